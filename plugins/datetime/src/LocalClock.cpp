#include "LocalClock.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "platform/registry.h"
#include "platform/tool_runner.h"

namespace datetime {

namespace localclock {

constexpr char kTimeService[] = "/usr/bin/timedatectl";
constexpr std::uint32_t kServiceLimitMs = 5000;

bool isLeapYear(std::int32_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

std::int32_t daysIn(std::int32_t month, std::int32_t year) {
  static constexpr std::int32_t kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

class MachineClock final : public LocalClock {
 public:
  explicit MachineClock(std::function<void(const std::wstring&)> trace) : trace_(std::move(trace)) {}

  LocalTime now() override {
    const std::time_t seconds = std::time(nullptr);
    std::tm local{};
    localtime_r(&seconds, &local);
    return LocalTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
  }

  bool set(const LocalTime& time) override {
    if (!isValid(time)) {
      trace_(L"DateTime: the date and time do not exist; the clock is left as it is");
      return false;
    }
    if (!plat::registry::isConsoleMachine()) {
      trace_(L"DateTime: not a console; the editor does not set the machine's clock");
      return false;
    }
    const char* configured = std::getenv("ZELK_TIME_TOOL");
    const std::string tool = configured != nullptr && *configured != '\0' ? configured : kTimeService;
    const plat::ToolResult result = plat::runTool(tool, {"set-time", serviceText(time)}, trace_, kServiceLimitMs);
    return result.error == 0 && result.exitStatus == 0;
  }

 private:
  std::function<void(const std::wstring&)> trace_;
};

}  // namespace localclock

bool isValid(const LocalTime& t) {
  return t.year >= 1970 && t.year <= 9999 && t.month >= 1 && t.month <= 12 && t.day >= 1 &&
         t.day <= localclock::daysIn(t.month, t.year) && t.hour >= 0 && t.hour <= 23 && t.minute >= 0 &&
         t.minute <= 59 && t.second >= 0 && t.second <= 59;
}

std::string serviceText(const LocalTime& t) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
  return text;
}

std::unique_ptr<LocalClock> makeMachineClock(std::function<void(const std::wstring&)> trace) {
  return std::make_unique<localclock::MachineClock>(std::move(trace));
}

}  // namespace datetime
