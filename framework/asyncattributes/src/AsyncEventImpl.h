#pragma once

// The event relays: for each thread window, the sinks subscribed on that
// thread. notify queues one message per window; the message's delivery looks
// the window's sinks up when it arrives and walks them there. A window's list
// is its thread's own (subscribed, unsubscribed and walked only there), so a
// sink may subscribe or unsubscribe sinks while it is called, by the walk
// rules of zelk/ListenerList.h. Windows come from the subscribing threads
// while the main thread notifies, so the table of windows has a lock of its
// own; it is never held while a sink runs.

#include <map>
#include <memory>
#include <utility>

#include "MessageKinds.h"
#include "Retirement.h"
#include "Windows.h"
#include "events/EventData.h"
#include "events/EventSinks.h"
#include "platform/critical_section.h"
#include "zelk/AsyncAttributes.h"
#include "zelk/ListenerList.h"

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
      subscribers_[window].add(sink);
    }
  }

  // The window's entry stays even when its list becomes empty, so a walk of
  // it never loses its list.
  void unsubscribe(S* sink) override {
    plat::CriticalSection::Lock lock(lock_);
    auto entry = subscribers_.find(currentThreadWindow());
    if (entry != subscribers_.end()) {
      entry->second.remove(sink);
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

  // Calls call(sink) for the window's sinks, in subscription order; on the
  // window's thread.
  template <class F>
  void forEachSinkOf(plat::Hwnd window, F&& call) {
    detail::ListenerList<S>* sinks = nullptr;
    {
      plat::CriticalSection::Lock lock(lock_);
      auto entry = subscribers_.find(window);
      if (entry == subscribers_.end()) {
        return;
      }
      sinks = &entry->second;
    }
    sinks->forEach(std::forward<F>(call));
  }

 private:
  std::map<plat::Hwnd, detail::ListenerList<S>> subscribers_;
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
    forEachSinkOf(window, [originator](events::EventSink* sink) { sink->onEvent(originator); });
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
    forEachSinkOf(window, [&data](events::DataEventSink* sink) { sink->onData(data); });
  }
};

}  // namespace zelk::async
