#pragma once

// A named event without payload. Every subscribed sink is called on the main
// thread with the sink that fired (the originator). Subscriptions and fire
// belong to the main thread; fireAsync may be called on any thread.

#include <cstdint>

#include "events/EventReferences.h"
#include "events/EventSinks.h"
#include "platform/api.h"
#include "zelk/Item.h"

namespace events {

// Names one delayed fire of a standard event; 0 names none.
using DelayedFireHandle = std::uint64_t;

class ZELK_EXPORT StandardEvent : public zelk::ItemInterface<StandardEventReference> {
 public:
  // Fires on the main thread once delayMs have passed (by way of fireAsync,
  // so only when somebody is subscribed then). 0 when no timer could be made.
  virtual DelayedFireHandle fireDelayed(EventSink* originator, std::uint32_t delayMs) = 0;
  // Calls the synchronous sinks in subscription order (a copy of the list made
  // when the fire begins), then the asynchronous ones on their own threads.
  // Without subscribers nothing happens.
  virtual void fire(EventSink* originator) = 0;
  // From any thread: queues a fire for the main thread when somebody is
  // subscribed; otherwise nothing.
  virtual void fireAsync(EventSink* originator) = 0;
  // A delayed fire that has not yet come due is dropped; a handle that is
  // unknown (already delivered or cancelled) changes nothing.
  virtual void cancelDelayedFire(DelayedFireHandle handle) = 0;
  // A sink may be subscribed more than once and is then called as often.
  virtual void addEventSink(EventSink* sink) = 0;
  // Removes the first subscription of the sink; an unknown sink changes nothing.
  virtual void removeEventSink(EventSink* sink) = 0;
  // The sink is called on the calling thread, which must dispatch messages.
  virtual void addEventSinkAsync(EventSink* sink) = 0;
  virtual void removeEventSinkAsync(EventSink* sink) = 0;

 protected:
  ~StandardEvent() = default;
};

}  // namespace events
