#pragma once

// The machine's local clock: read it, and set it. Setting goes through the
// system's time service (timedatectl, or the program ZELK_TIME_TOOL names, by
// full path with an argument vector and a bounded wait) and only on a
// console: on a PC the editor never changes the machine's clock.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace datetime {

struct LocalTime {
  std::int32_t year = 1970;
  std::int32_t month = 1;
  std::int32_t day = 1;
  std::int32_t hour = 0;
  std::int32_t minute = 0;
  std::int32_t second = 0;
};

// Whether the date and time exist (29 February only in a leap year).
bool isValid(const LocalTime& time);
// "YYYY-MM-DD HH:MM:SS", the form the time service takes.
std::string serviceText(const LocalTime& time);

class LocalClock {
 public:
  virtual ~LocalClock() = default;
  virtual LocalTime now() = 0;
  // False when the time does not exist or the clock was not set.
  virtual bool set(const LocalTime& time) = 0;
};

// The machine's clock; trace receives why a setting was refused or failed.
std::unique_ptr<LocalClock> makeMachineClock(std::function<void(const std::wstring&)> trace);

}  // namespace datetime
