/*
 * Sends the payloads through two templates that share one subscriber list: deliver notifies the
 * sinks and relays from the calling thread, queue hands the payload to FireAsync. Both do nothing
 * while nobody is subscribed. Of the overloads, only fire for log messages chooses between the two
 * by thread.
 */
#pragma once

// A data event: subscribers hear payloads of three kinds. Log messages may be
// fired on any thread (off the main thread they are queued for it); texts and
// bytes are delivered on the firing thread.

#include <string>

#include "SinkList.h"
#include "events/DataEvent.h"
#include "zelk/AsyncAttributes.h"
#include "zelk/ItemImpl.h"

namespace events::detail {

// Tells Subscribers how to make and destroy the relay through which asynchronous sinks are
// notified.
struct AsyncDataEventTraits {
  static void create(zelk::AsyncDataEvent** relay) { zelk::CreateAsyncDataEvent(relay); }
  static void destroy(zelk::AsyncDataEvent* relay) { zelk::DestroyAsyncDataEvent(relay); }
};

}  // namespace events::detail

class DataEventImpl final
    : public GenericItemImpl<ItemImpl<events::DataEvent, events::DataEventReference, 0>, 0, 0> {
 public:
  explicit DataEventImpl(const std::string& name);
  ~DataEventImpl() override;

  void fire(const events::LogmessageData& data) override;
  void fire(const events::StringData& data) override { deliver(data); }
  void fire(const events::Data& data) override { deliver(data); }
  void fireAsync(const events::LogmessageData& data) override { queue(data); }
  void fireAsync(const events::StringData& data) override { queue(data); }
  void fireAsync(const events::Data& data) override { queue(data); }
  void addEventSink(events::DataEventSink* sink) override { subscribers_.add(sink); }
  void removeEventSink(events::DataEventSink* sink) override { subscribers_.remove(sink); }
  void addEventSinkAsync(events::DataEventSink* sink) override { subscribers_.addAsync(sink); }
  void removeEventSinkAsync(events::DataEventSink* sink) override { subscribers_.removeAsync(sink); }

 private:
  template <class D>
  void deliver(const D& data) {
    // Needed although fire for log messages has already tested this: the text and byte overloads
    // come here directly.
    if (!subscribers_.any()) {
      return;
    }
    subscribers_.fire([&data](events::DataEventSink* sink) { sink->onData(data); },
                      [&data](zelk::AsyncDataEvent& relay) { relay.notify(data); });
  }
  template <class D>
  void queue(const D& data) {
    // Tested at the time of the call, so a payload queued without subscribers is lost even if a
    // sink subscribes before the main thread dispatches again.
    if (subscribers_.any()) {
      zelk::FireAsync(this, data);
    }
  }

  events::detail::Subscribers<events::DataEventSink, zelk::AsyncDataEvent, events::detail::AsyncDataEventTraits>
      subscribers_;
};
