#pragma once

// Runs an action once every plug-in has started: a hidden window of the
// plug-in's own class gets a message at open, and the host's main loop
// delivers it only after the last start has returned. The core drivers
// release their "SendCoreStatus" switch this way, the surface driver its
// "Write Update Time".

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "platform/window.h"

namespace zelk {

class AfterAllStarts {
public:
    AfterAllStarts() = default;
    AfterAllStarts(const AfterAllStarts&) = delete;
    AfterAllStarts& operator=(const AfterAllStarts&) = delete;
    ~AfterAllStarts() { close(); }

    // Registers windowClass and posts; nothing runs when no window can be had.
    void open(const std::wstring& windowClass, std::function<void()> action) {
        close();
        class_ = windowClass;
        action_ = std::move(action);
        plat::registerClass({class_, &windowProc, nullptr});
        window_ = plat::createWindow(class_);
        if (window_ == 0)
            return;
        plat::setWindowUserData(window_, reinterpret_cast<std::intptr_t>(this));
        plat::postMessage(window_, kAllStartedMessage, 0, 0);
    }

    // Destroys the window (an undelivered message goes with it).
    void close() {
        if (window_ != 0)
            plat::destroyWindow(window_);
        window_ = 0;
        if (!class_.empty())
            plat::unregisterClass(class_);
        class_.clear();
    }

private:
    static constexpr std::uint32_t kAllStartedMessage = plat::WM_USER + 1;

    static std::intptr_t windowProc(plat::Hwnd window, std::uint32_t message, std::uintptr_t wParam,
                                    std::intptr_t lParam) {
        if (message == kAllStartedMessage) {
            auto* self = reinterpret_cast<AfterAllStarts*>(plat::windowUserData(window));
            if (self != nullptr && self->action_)
                self->action_();
            return 0;
        }
        return plat::defWindowProc(window, message, wParam, lParam);
    }

    std::wstring class_;
    std::function<void()> action_;
    plat::Hwnd window_ = 0;
};

}  // namespace zelk
