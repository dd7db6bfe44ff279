#pragma once

// The one clock every timing of the link goes through: 32-bit millisecond
// ticks that wrap around, and sleeps. Tests run the link on a faster clock.

#include <cstdint>
#include <memory>

namespace sennheiser {

class LinkClock {
 public:
  virtual ~LinkClock() = default;
  virtual std::uint32_t tick() = 0;
  virtual void sleep(std::uint32_t milliseconds) = 0;
};

// The monotonic clock; with a speed above 1 every interval passes that many
// times faster (ticks run faster, sleeps are shorter).
std::shared_ptr<LinkClock> steadyClock(std::uint32_t speed = 1);

// Milliseconds from one tick to a later one, across the wrap.
inline std::uint32_t elapsed(std::uint32_t from, std::uint32_t to) { return to - from; }

}  // namespace sennheiser
