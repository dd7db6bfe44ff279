/*
 * Defers an action to the message loop: open creates a window and posts one message to it, and
 * windowProc runs the stored action when that message is dispatched.
 */
#include "coredriver/AfterAllStarts.h"

#include <utility>

namespace coredriver {

namespace {

constexpr std::uint32_t kAllStartedMessage = plat::WM_USER + 1;

}  // namespace

void AfterAllStarts::open(const std::wstring& windowClass, std::function<void()> action) {
  close();
  class_ = windowClass;
  action_ = std::move(action);
  plat::registerClass({class_, &windowProc, nullptr});
  window_ = plat::createWindow(class_);
  if (window_ == 0) return;
  // Set before the post, because windowProc reaches the action only through this pointer.
  plat::setWindowUserData(window_, reinterpret_cast<std::intptr_t>(this));
  plat::postMessage(window_, kAllStartedMessage, 0, 0);
}

void AfterAllStarts::close() {
  // The window goes first: a window class cannot be unregistered while a window of it exists.
  if (window_ != 0) plat::destroyWindow(window_);
  window_ = 0;
  if (!class_.empty()) plat::unregisterClass(class_);
  class_.clear();
}

std::intptr_t AfterAllStarts::windowProc(plat::Hwnd window, std::uint32_t message, std::uintptr_t wParam,
                                         std::intptr_t lParam) {
  if (message == kAllStartedMessage) {
    auto* self = reinterpret_cast<AfterAllStarts*>(plat::windowUserData(window));
    if (self != nullptr && self->action_) self->action_();
    return 0;
  }
  return plat::defWindowProc(window, message, wParam, lParam);
}

}  // namespace coredriver
