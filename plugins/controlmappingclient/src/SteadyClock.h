#pragma once

// The time the button debounce measures: milliseconds of a clock that never
// goes back. The running client reads the system's monotonic clock; tests
// hand in a clock of their own.

#include <chrono>
#include <cstdint>

namespace controlmappingclient {

class SteadyClock {
 public:
  virtual std::int64_t milliseconds() const = 0;
  virtual ~SteadyClock() = default;
};

class MonotonicClock final : public SteadyClock {
 public:
  std::int64_t milliseconds() const override {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }
};

}  // namespace controlmappingclient
