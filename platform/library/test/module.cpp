// The smallest library the loader tests load: one plain exported function,
// and a worker thread its unload ends.

#include <memory>

#include "platform/api.h"
#include "platform/event.h"
#include "platform/handle.h"
#include "platform/messages.h"
#include "platform/thread.h"

extern "C" ZELK_EXPORT int zelkTestSum(int a, int b) {
    return a + b;
}

namespace {

// Ended and joined by the library's own destructors, which run while the
// loader unloads it.
struct Worker {
    std::shared_ptr<plat::Event> stop;
    std::unique_ptr<plat::Thread> thread;
    ~Worker() {
        if (thread) {
            stop->set();
            thread.reset();
        }
    }
};

Worker worker;

}  // namespace

extern "C" ZELK_EXPORT void zelkTestStartWorker() {
    worker.stop = plat::Event::create(plat::Event::Reset::manual, false);
    worker.thread = plat::Thread::start(L"Unload worker", [] {
        plat::waitForSingleObject(*worker.stop, plat::INFINITE);
        return 0u;
    });
}
