#pragma once

// "Uptime" of "Time": whole seconds since start (or since the last resume),
// written at every fire of the timer event "100ms". Main thread only.

#include <cstdint>
#include <functional>

#include "events/EventSinks.h"

namespace events {
class TimerEvent;
}
namespace zelk {
class Attribute;
}

namespace systeminformation {

// A monotonic clock in milliseconds; tests give their own.
using MillisecondClock = std::function<std::int64_t()>;
MillisecondClock steadyMilliseconds();

// Whole seconds of an elapsed time: a remainder above half a second rounds
// up, exactly half rounds down (1,500 ms is 1, 1,501 ms is 2). Counted in 64
// bits, so it never wraps; capped at the largest 32-bit value.
std::int32_t wholeSeconds(std::int64_t elapsedMs);

class Uptime final : public events::EventSink {
 public:
  // Subscribes to the timer; the count starts now.
  Uptime(events::TimerEvent& timer, zelk::Attribute& uptime, MillisecondClock clock);
  ~Uptime();
  Uptime(const Uptime&) = delete;
  Uptime& operator=(const Uptime&) = delete;

  void onEvent(events::EventSink* origin) override;
  // Counts again from 0 (after a hibernation).
  void restart();

 private:
  events::TimerEvent& timer_;
  zelk::Attribute& uptime_;
  MillisecondClock clock_;
  std::int64_t startMs_;
};

}  // namespace systeminformation
