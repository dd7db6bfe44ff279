#pragma once

// A subscription to a periodic timer event of the events service for an
// owner that follows several timers with one operation: each tick calls the
// sink with the subscription, so the sink tells its timers apart. The timer
// is looked up by name and made with the period when no plug-in made it yet.
// Subscribed from construction to destruction; what the sink throws is
// traced and ends that tick. Main thread only.

#include <cstdint>
#include <string>

#include "events/EventSinks.h"
#include "events/Events.h"
#include "events/TimerEvent.h"

namespace util {

class TimerEvent;

class TimerEventSink {
 public:
  virtual void onTimer(TimerEvent& timer) = 0;

 protected:
  ~TimerEventSink() = default;
};

class TimerEvent final : private events::EventSink {
 public:
  TimerEvent(events::Events& events, const char* name, std::int32_t periodMs, TimerEventSink& sink);
  ~TimerEvent();
  TimerEvent(const TimerEvent&) = delete;
  TimerEvent& operator=(const TimerEvent&) = delete;

  events::TimerEvent& timer() const { return timer_; }

 private:
  void onEvent(events::EventSink* originator) override;

  events::TimerEvent& timer_;
  TimerEventSink& sink_;
};

}  // namespace util
