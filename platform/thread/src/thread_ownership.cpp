#include "zelk/ThreadOwnership.h"

#include <execinfo.h>

#include <atomic>
#include <cstdlib>
#include <string>

#include "platform/debug_output.h"
#include "platform/text.h"

namespace zelk {

namespace {

// The fault with the frames that made it, so the trace names the caller. The
// frames are the loader's (module and offset); a process that installed the
// fatal-signal handlers describes the abort with symbols as well.
void traceWrongThreadAndAbort(const char* what) {
    std::wstring text = L"thread check: " + plat::fromUtf8(what) + L" on a thread that does not own the listener list";
    void* frames[64];
    const int count = ::backtrace(frames, 64);
    if (char** lines = ::backtrace_symbols(frames, count)) {
        for (int i = 1; i < count; ++i) {
            text += L"\n    " + plat::fromUtf8(lines[i]);
        }
        std::free(lines);
    }
    plat::debugOutput(text);
    std::abort();
}

std::atomic<ThreadCheckHandler> gWrongThreadHandler{nullptr};

}  // namespace

ThreadCheckHandler setThreadCheckHandler(ThreadCheckHandler handler) {
    return gWrongThreadHandler.exchange(handler);
}

namespace detail {

void reportWrongThread(const char* what) {
    const ThreadCheckHandler handler = gWrongThreadHandler.load();
    (handler != nullptr ? handler : traceWrongThreadAndAbort)(what);
}

}  // namespace detail
}  // namespace zelk
