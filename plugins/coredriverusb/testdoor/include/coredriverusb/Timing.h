#pragma once

// The waits and the clock of the USB core link, injectable so that tests run
// the firmware download's seconds of waiting in no time.

#include <chrono>

namespace coredriverusb {

class Timing {
 public:
  virtual ~Timing() = default;
  // Waits the period (a busy wait for periods below a microsecond).
  virtual void wait(std::chrono::nanoseconds period) = 0;
  virtual std::chrono::steady_clock::time_point now() = 0;

  // The machine's clock; one object for the process.
  static Timing& system();
};

}  // namespace coredriverusb
