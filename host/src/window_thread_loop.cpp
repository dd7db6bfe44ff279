// The end of every window thread body, with or without windows: a file of
// its own so that the window library links it without the rest of the start.

#include "platform/event.h"
#include "platform/message_queue.h"
#include "startup.h"

namespace host {

std::uint32_t releaseMainThreadAndRun() {
    if (auto startNow = plat::Event::open(L"StartPluginsNow")) {
        startNow->set();
    }
    plat::Msg message;
    while (plat::getMessage(message)) {
        plat::dispatchMessage(message);
    }
    return static_cast<std::uint32_t>(message.wParam);
}

}  // namespace host
