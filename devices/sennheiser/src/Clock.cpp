/*
 * Supplies the link's clock from the steady system clock, multiplying ticks and dividing sleeps by
 * the same speed so that both stay in step; a speed of 0 counts as 1, which keeps the division
 * valid.
 */
#include "Clock.h"

#include <chrono>
#include <thread>

namespace sennheiser {

namespace {

class SteadyClock final : public LinkClock {
 public:
  explicit SteadyClock(std::uint32_t speed) : speed_(speed == 0 ? 1 : speed) {}
  std::uint32_t tick() override {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(ms) * speed_);
  }
  void sleep(std::uint32_t milliseconds) override {
    // Counting in microseconds keeps short sleeps: 30 ms at speed 100 is 300 microseconds, not
    // zero milliseconds.
    std::this_thread::sleep_for(std::chrono::microseconds(std::uint64_t{milliseconds} * 1000 / speed_));
  }

 private:
  std::uint32_t speed_;
};

}  // namespace

std::shared_ptr<LinkClock> steadyClock(std::uint32_t speed) { return std::make_shared<SteadyClock>(speed); }

}  // namespace sennheiser
