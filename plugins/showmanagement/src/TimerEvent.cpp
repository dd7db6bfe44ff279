#include "showmanagement/TimerEvent.h"

#include "showmanagement/ShowListMaintainer.h"
#include "zelk/HandlerGuard.h"

namespace util {

namespace {

events::TimerEvent& timerOf(events::Events& events, const char* name, std::int32_t periodMs) {
  events::TimerEvents& timers = events.timerEvents();
  events::TimerEvent* timer = timers.lookup(name);
  return timer != nullptr ? *timer : *timers.create(name, periodMs);
}

}  // namespace

TimerEvent::TimerEvent(events::Events& events, const char* name, std::int32_t periodMs, TimerEventSink& sink)
    : timer_(timerOf(events, name, periodMs)), sink_(sink) {
  timer_.addEventSink(this);
}

TimerEvent::~TimerEvent() { timer_.removeEventSink(this); }

void TimerEvent::onEvent(events::EventSink*) {
  zelk::runGuarded(showmanagement::kModule, L"a timer tick was not followed", [this] { sink_.onTimer(*this); });
}

}  // namespace util
