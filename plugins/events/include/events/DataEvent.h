#pragma once

// A named event that carries a payload: a log message, a text or bytes.
// Which kind an event carries is a convention between its users; every
// event accepts all three.

#include "events/EventData.h"
#include "events/EventReferences.h"
#include "events/EventSinks.h"
#include "platform/api.h"
#include "zelk/Item.h"

namespace events {

class ZELK_EXPORT DataEvent : public zelk::ItemInterface<DataEventReference> {
 public:
  // A log message may be fired on any thread: off the main thread it is
  // queued and the sinks get a copy later on the main thread.
  virtual void fire(const LogmessageData& data) = 0;
  // Texts and bytes reach the sinks on the calling thread; other threads use fireAsync.
  virtual void fire(const StringData& data) = 0;
  virtual void fire(const Data& data) = 0;
  // From any thread: a copy is fired later on the main thread, when somebody is subscribed.
  virtual void fireAsync(const LogmessageData& data) = 0;
  virtual void fireAsync(const StringData& data) = 0;
  virtual void fireAsync(const Data& data) = 0;
  virtual void addEventSink(DataEventSink* sink) = 0;
  // Removes the first subscription of the sink; an unknown sink changes nothing.
  virtual void removeEventSink(DataEventSink* sink) = 0;
  virtual void addEventSinkAsync(DataEventSink* sink) = 0;
  virtual void removeEventSinkAsync(DataEventSink* sink) = 0;

 protected:
  ~DataEvent() = default;
};

}  // namespace events
