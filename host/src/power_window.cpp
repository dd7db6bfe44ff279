#include "power_window.h"

#include "main_loop.h"
#include "platform/fs.h"
#include "platform/message_queue.h"
#include "platform/request_listener.h"
#include "platform/text.h"
#include "platform/window.h"
#include "revo_mgr.h"

namespace host {
namespace {

constexpr wchar_t kClassName[] = L"ZelkPowerMessageWindow";

std::intptr_t powerWindowProc(plat::Hwnd hwnd, std::uint32_t message, std::uintptr_t wParam,
                              std::intptr_t lParam) {
    if (const auto threadMessage = powerThreadMessage(message)) {
        plat::postThreadMessage(static_cast<plat::ThreadId>(plat::windowUserData(hwnd)), *threadMessage, wParam,
                                lParam);
        return 0;
    }
    return plat::defWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace

std::optional<std::uint32_t> powerThreadMessage(std::uint32_t message) {
    static const std::uint32_t prepare = plat::registerWindowMessage(kPrepareHibernateMessage);
    static const std::uint32_t start = plat::registerWindowMessage(kStartHibernateMessage);
    if (message == plat::WM_POWERBROADCAST) {
        return kMsgPowerEvent;
    }
    if (message == prepare) {
        return kMsgPrepareHibernate;
    }
    if (message == start) {
        return kMsgStartHibernate;
    }
    return std::nullopt;
}

PowerWindow::PowerWindow(plat::ThreadId mainThread) {
    static const bool registered = plat::registerClass({kClassName, powerWindowProc, nullptr});
    (void)registered;
    hwnd_ = plat::createWindow(kClassName);
    plat::setWindowUserData(hwnd_, static_cast<std::intptr_t>(mainThread));
}

PowerWindow::~PowerWindow() {
    plat::destroyWindow(hwnd_);
}

void PowerWindow::post(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) const {
    plat::postMessage(hwnd_, message, wParam, lParam);
}

std::filesystem::path hibernationSocketPath() {
    return plat::requestSocketPath("ZelkHibernate.socket", plat::toUtf8(plat::fs::dataRoot()));
}

std::unique_ptr<plat::RequestListener> listenForHibernationRequests(plat::ThreadId mainThread) {
    return plat::RequestListener::start(hibernationSocketPath(), mainThread,
                                        {kPrepareHibernateMessage, kStartHibernateMessage});
}

}  // namespace host
