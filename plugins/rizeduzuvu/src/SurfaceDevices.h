#pragma once

// Where the surface's bays are reached from, and how many are there at start.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/surface_usb.h"

namespace rizeduzuvu {

// The driver of this machine: simulated bays in another program when the
// setting ZELK_SURFACE_SIMULATOR names their folder, else none (a PC: every
// open fails, so every bay is mapped without hardware).
std::unique_ptr<plat::surfaceusb::Driver> surfaceDriverForThisMachine();
// Whether the bays are simulated ones (then nobody waits for USB devices).
bool surfaceIsSimulated();

// Every open fails.
class NoSurface final : public plat::surfaceusb::Driver {
 public:
  std::unique_ptr<plat::surfaceusb::Device> open(int) override { return nullptr; }
};

// The present USB devices whose hardware id ("VID_1C0F&PID_0001", upper case)
// contains the text; 0 when the list cannot be had.
int countSurfaceDevices(const std::wstring& deviceName);

// The wait for the surface's devices on a console: counts until the count
// is expected or Timeout / Interval pauses of Interval were made (an
// Interval of 0 or below: one count, no pause). Returns the pauses made.
int waitForSurfaceDevices(std::int32_t intervalMs, std::int32_t timeoutMs, int expected,
                          const std::function<int()>& count,
                          const std::function<void(std::chrono::milliseconds)>& pause);

}  // namespace rizeduzuvu
