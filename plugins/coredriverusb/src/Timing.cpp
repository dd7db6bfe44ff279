/*
 * Implements the timing interface on the steady clock, spinning for waits under one microsecond
 * and sleeping for longer ones.
 */
#include "coredriverusb/Timing.h"

#include <thread>

namespace coredriverusb {

namespace {

class SystemTiming final : public Timing {
 public:
  void wait(std::chrono::nanoseconds period) override {
    // Exactly 1 us already sleeps; a zero or negative period returns at once.
    if (period < std::chrono::microseconds(1)) {
      const auto until = std::chrono::steady_clock::now() + period;
      while (std::chrono::steady_clock::now() < until) {
      }
      return;
    }
    std::this_thread::sleep_for(period);
  }
  std::chrono::steady_clock::time_point now() override { return std::chrono::steady_clock::now(); }
};

}  // namespace

Timing& Timing::system() {
  // Built on the first call and shared by all callers.
  static SystemTiming timing;
  return timing;
}

}  // namespace coredriverusb
