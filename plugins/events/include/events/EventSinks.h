#pragma once

// The receivers of the events service, implemented by the subscribing
// plug-ins. The service never owns a sink: a subscriber keeps its sink alive
// while it is subscribed and unsubscribes it before destroying it.

#include "events/EventData.h"
#include "platform/api.h"

namespace events {

class DirectoryChangeEvent;
class OneTimeTimerEvent;

// Standard and timer events. originator is the sink given by whoever fired a
// standard event (may be null); timer events pass null.
class ZELK_EXPORT EventSink {
 public:
  virtual void onEvent(EventSink* originator) = 0;

 protected:
  ~EventSink() = default;
};

// Data events: one operation per payload kind. The payload is valid only
// during the call.
class ZELK_EXPORT DataEventSink {
 public:
  virtual void onData(const LogmessageData& data) = 0;
  virtual void onData(const StringData& data) = 0;
  virtual void onData(const Data& data) = 0;

 protected:
  ~DataEventSink() = default;
};

// A watched directory saw a name created, deleted or renamed.
class ZELK_EXPORT DirectoryChangeEventSink {
 public:
  virtual void onDirectoryChange(DirectoryChangeEvent* watch) = 0;

 protected:
  ~DirectoryChangeEventSink() = default;
};

// A one-shot timer expired; with keep false the timer is deleted right after
// this call returns (unless the sink stopped it itself).
class ZELK_EXPORT OneTimeTimerEventSink {
 public:
  virtual void onTimeout(OneTimeTimerEvent* timer) = 0;

 protected:
  ~OneTimeTimerEventSink() = default;
};

}  // namespace events
