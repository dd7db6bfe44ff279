#pragma once

// The event relays: for each thread window, the sinks subscribed on that
// thread. notify queues one message per window; the message's delivery looks
// the window's sinks up when it arrives and calls a copy of that list, so a
// sink may subscribe or unsubscribe sinks while it is called. Subscriptions
// come from the subscribing threads while the main thread notifies, so the
// table has a lock of its own; it is never held while a sink runs.

#include <algorithm>
#include <list>
#include <map>
#include <memory>

#include "MessageKinds.h"
#include "Retirement.h"
#include "Windows.h"
#include "events/EventData.h"
#include "events/EventSinks.h"
#include "platform/critical_section.h"
#include "zelk/AsyncAttributes.h"

namespace zelk::async {

template <class I, class S>
class AsyncEventBaseImpl : public I {
 public:
  // Messages still on their way name the relay; they are dropped.
  ~AsyncEventBaseImpl() override { retireTarget(static_cast<I*>(this)); }

  void subscribe(S* sink) override {
    plat::CriticalSection::Lock lock(lock_);
    const plat::Hwnd window = ensureThreadWindow();
    if (window != 0) {
      subscribers_[window].push_back(sink);
    }
  }

  // The window's entry stays even when its list becomes empty.
  void unsubscribe(S* sink) override {
    plat::CriticalSection::Lock lock(lock_);
    auto entry = subscribers_.find(currentThreadWindow());
    if (entry == subscribers_.end()) {
      return;
    }
    auto found = std::find(entry->second.begin(), entry->second.end(), sink);
    if (found != entry->second.end()) {
      entry->second.erase(found);
    }
  }

 protected:
  // Queues one message per subscribed window, made by makeMessage(window).
  template <class Make>
  void queueForEachWindow(Make makeMessage) {
    plat::CriticalSection::Lock lock(lock_);
    for (const auto& entry : subscribers_) {
      queueMessage(makeMessage(entry.first));
    }
  }

  // The window's sinks at this moment, in subscription order.
  std::list<S*> sinksOf(plat::Hwnd window) {
    plat::CriticalSection::Lock lock(lock_);
    auto entry = subscribers_.find(window);
    return entry == subscribers_.end() ? std::list<S*>{} : entry->second;
  }

 private:
  std::map<plat::Hwnd, std::list<S*>> subscribers_;
  plat::CriticalSection lock_;
};

class AsyncEventImpl final : public AsyncEventBaseImpl<AsyncEvent, events::EventSink> {
 public:
  void notify(events::EventSink* originator) override {
    queueForEachWindow([this, originator](plat::Hwnd window) {
      return std::make_unique<SetEventMessage<AsyncEvent, events::EventSink>>(window, this, originator);
    });
  }

  void deliver(plat::Hwnd window, events::EventSink* originator) override {
    for (events::EventSink* sink : sinksOf(window)) {
      sink->onEvent(originator);
    }
  }
};

class AsyncDataEventImpl final : public AsyncEventBaseImpl<AsyncDataEvent, events::DataEventSink> {
 public:
  void notify(const events::LogmessageData& data) override { notifyAll(data); }
  void notify(const events::StringData& data) override { notifyAll(data); }
  void notify(const events::Data& data) override { notifyAll(data); }
  void deliver(plat::Hwnd window, const events::LogmessageData& data) override { deliverAll(window, data); }
  void deliver(plat::Hwnd window, const events::StringData& data) override { deliverAll(window, data); }
  void deliver(plat::Hwnd window, const events::Data& data) override { deliverAll(window, data); }

 private:
  template <class D>
  void notifyAll(const D& data) {
    queueForEachWindow([this, &data](plat::Hwnd window) {
      return std::make_unique<SetDataEventMessage<AsyncDataEvent, D>>(window, this, data);
    });
  }

  template <class D>
  void deliverAll(plat::Hwnd window, const D& data) {
    for (events::DataEventSink* sink : sinksOf(window)) {
      sink->onData(data);
    }
  }
};

}  // namespace zelk::async
