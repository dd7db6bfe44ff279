#pragma once

// The power-message window: a hidden window of the main thread that turns
// the system's power broadcasts and the two registered hibernation requests
// into the main loop's thread messages 1030, 1031 and 1032. Requests from
// other programs arrive on the request socket and take the same way.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

#include "platform/messages.h"

namespace plat {
class RequestListener;
}

namespace host {

// The main loop's message for a power broadcast or a registered hibernation
// request; nothing for any other message.
std::optional<std::uint32_t> powerThreadMessage(std::uint32_t message);

class PowerWindow {
public:
    // Creates the window on the calling thread; it posts to mainThread.
    explicit PowerWindow(plat::ThreadId mainThread);
    ~PowerWindow();
    PowerWindow(const PowerWindow&) = delete;
    PowerWindow& operator=(const PowerWindow&) = delete;

    plat::Hwnd hwnd() const { return hwnd_; }
    // What a broadcast to every top-level window of the process reaches.
    void post(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) const;

private:
    plat::Hwnd hwnd_ = 0;
};

// The hibernation request socket of this user (see platform's
// requestSocketPath) and the listener the host runs on it.
std::filesystem::path hibernationSocketPath();
std::unique_ptr<plat::RequestListener> listenForHibernationRequests(plat::ThreadId mainThread);

}  // namespace host
