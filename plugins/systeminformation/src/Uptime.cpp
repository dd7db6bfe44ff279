/*
 * Turns differences of a millisecond clock into whole seconds at each fire of the timer; restart
 * only moves the starting point, so the attribute changes with the next fire.
 */
#include "Uptime.h"

#include <chrono>
#include <limits>

#include "events/TimerEvent.h"
#include "zelk/Attribute.h"
#include "zelk/HandlerGuard.h"

namespace systeminformation {

MillisecondClock steadyMilliseconds() {
  return [] {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
  };
}

std::int32_t wholeSeconds(std::int64_t elapsedMs) {
  if (elapsedMs <= 0) {
    return 0;
  }
  std::int64_t seconds = elapsedMs / 1000;
  if (elapsedMs % 1000 > 500) {
    ++seconds;
  }
  return static_cast<std::int32_t>(std::min<std::int64_t>(seconds, std::numeric_limits<std::int32_t>::max()));
}

// startMs_ calls clock_, so clock_ must stay declared before it in the class.
Uptime::Uptime(events::TimerEvent& timer, zelk::Attribute& uptime, MillisecondClock clock)
    : timer_(timer), uptime_(uptime), clock_(std::move(clock)), startMs_(clock_()) {
  timer_.addEventSink(this);
}

// The timer is held by reference and must outlive this object.
Uptime::~Uptime() { timer_.removeEventSink(this); }

void Uptime::onEvent(events::EventSink*) {
  zelk::runGuarded(L"SystemInformation", L"the uptime was not updated",
                   [this] { uptime_.setValue(wholeSeconds(clock_() - startMs_)); });
}

void Uptime::restart() { startMs_ = clock_(); }

}  // namespace systeminformation
