#pragma once

// Runs an action once every plug-in has started: a hidden window of the
// driver's own class gets a message at open, and the host's main loop
// delivers it only after the last start has returned. The drivers release
// their "SendCoreStatus" switch this way.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/window.h"

namespace coredriver {

class AfterAllStarts {
 public:
  AfterAllStarts() = default;
  AfterAllStarts(const AfterAllStarts&) = delete;
  AfterAllStarts& operator=(const AfterAllStarts&) = delete;
  ~AfterAllStarts() { close(); }

  // Registers windowClass and posts; nothing runs when no window can be had.
  void open(const std::wstring& windowClass, std::function<void()> action);
  // Destroys the window (an undelivered message goes with it).
  void close();

 private:
  static std::intptr_t windowProc(plat::Hwnd window, std::uint32_t message, std::uintptr_t wParam,
                                  std::intptr_t lParam);

  std::wstring class_;
  std::function<void()> action_;
  plat::Hwnd window_ = 0;
};

}  // namespace coredriver
