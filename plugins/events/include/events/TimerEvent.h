#pragma once

// A named event that a timer fires periodically. The ticks come on a timer
// thread; the sinks are called on the main thread with a null originator.

#include <cstdint>

#include "events/EventReferences.h"
#include "events/EventSinks.h"
#include "platform/api.h"
#include "zelk/Item.h"

namespace events {

class ZELK_EXPORT TimerEvent : public zelk::ItemInterface<TimerEventReference> {
 public:
  virtual void addEventSink(EventSink* sink) = 0;
  // Removes the first subscription of the sink; an unknown sink changes nothing.
  virtual void removeEventSink(EventSink* sink) = 0;
  virtual void addEventSinkAsync(EventSink* sink) = 0;
  virtual void removeEventSinkAsync(EventSink* sink) = 0;
  // Calls the sinks now, on the calling thread; nothing without subscribers.
  virtual void fire() = 0;
  // From any thread: queues a fire for the main thread when somebody is subscribed.
  virtual void fireAsync() = 0;
  // Replaces the timer: the next tick comes periodMs after the call, then
  // every periodMs. Period 0 ticks once, at once.
  virtual void setPeriod(std::int32_t periodMs) = 0;

 protected:
  ~TimerEvent() = default;
};

}  // namespace events
