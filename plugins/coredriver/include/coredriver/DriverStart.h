#pragma once

// A core driver plug-in's start: an exception out of it ends the start with
// its reason in the log ("The core driver cannot start: ...") and false, so
// the host sees a plug-in that did not start rather than an exception.

#include <functional>
#include <memory>
#include <string>

#include "zelk/AfterAllStarts.h"

namespace coredriver {

bool startLoggingFailures(const std::function<bool()>& start, const std::function<void(const std::wstring&)>& log);

// The whole start of a core driver plug-in: make puts a started driver in
// `driver`, or logs why it cannot and gives false; what it throws is logged
// as above. A driver made releases its send switch once every plug-in has
// started (afterAllStarts, under the plug-in's window class); a failed start
// keeps no driver. True when the driver was made.
template <class Driver>
bool startDriver(std::unique_ptr<Driver>& driver, zelk::AfterAllStarts& afterAllStarts, const wchar_t* windowClass,
                 const std::function<bool()>& make, const std::function<void(const std::wstring&)>& log) {
  const bool started = startLoggingFailures(
      [&] {
        if (!make()) return false;
        afterAllStarts.open(windowClass, [&driver] {
          if (driver) driver->releaseSendSwitch();
        });
        return true;
      },
      log);
  if (!started) driver.reset();
  return started;
}

}  // namespace coredriver
