#pragma once

// What standard and timer events share: the subscribers and the fire that
// calls them. I is the item base (ItemImpl of the event's interface).

#include "SinkList.h"
#include "events/EventSinks.h"
#include "zelk/AsyncAttributes.h"

namespace events::detail {

struct AsyncEventTraits {
  static void create(zelk::AsyncEvent** relay) { zelk::CreateAsyncEvent(relay); }
  static void destroy(zelk::AsyncEvent* relay) { zelk::DestroyAsyncEvent(relay); }
};

}  // namespace events::detail

template <class I>
class EventBaseImpl : public I {
 public:
  using I::I;

  void addEventSink(events::EventSink* sink) override { subscribers_.add(sink); }
  void removeEventSink(events::EventSink* sink) override { subscribers_.remove(sink); }
  void addEventSinkAsync(events::EventSink* sink) override { subscribers_.addAsync(sink); }
  void removeEventSinkAsync(events::EventSink* sink) override { subscribers_.removeAsync(sink); }

 protected:
  bool hasSubscribers() const { return subscribers_.any(); }

  void fireWith(events::EventSink* originator) {
    if (!subscribers_.any()) {
      return;
    }
    subscribers_.fire([originator](events::EventSink* sink) { sink->onEvent(originator); },
                      [originator](zelk::AsyncEvent& relay) { relay.notify(originator); });
  }

 private:
  events::detail::Subscribers<events::EventSink, zelk::AsyncEvent, events::detail::AsyncEventTraits> subscribers_;
};
