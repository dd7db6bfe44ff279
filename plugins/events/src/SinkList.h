#pragma once

// Subscribers of the events. The synchronous sinks are kept in the item
// tree's listener list: a fire walks the list as it stood when the fire
// began, sinks added meanwhile wait for the next fire, and a sink removed
// meanwhile is not called any more, so a subscriber may destroy its sink as
// soon as it has unsubscribed it, even from inside a sink.

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <utility>

#include "platform/thread.h"
#include "zelk/ListenerList.h"

namespace events::detail {

// The synchronous sinks, the relay to sinks on other threads and the count of
// both that timer and watcher threads read. Synchronous subscriptions belong
// to the main thread; asynchronous ones are made on the thread that wants
// the calls, so their bookkeeping takes a lock. The relay traits give
// create(Relay**) and destroy(Relay*).
template <class Sink, class Relay, class RelayTraits>
class Subscribers {
 public:
  Subscribers() = default;
  Subscribers(const Subscribers&) = delete;
  Subscribers& operator=(const Subscribers&) = delete;
  ~Subscribers() { RelayTraits::destroy(relay_); }

  void add(Sink* sink) {
    if (sink == nullptr) {
      return;
    }
    sinks_.add(sink);
    count_.fetch_add(1);
  }
  void remove(Sink* sink) {
    if (sinks_.remove(sink)) {
      count_.fetch_sub(1);
    }
  }
  void addAsync(Sink* sink) {
    const std::lock_guard<std::mutex> lock(asyncLock_);
    if (relay_ == nullptr) {
      RelayTraits::create(&relay_);
    }
    relay_->subscribe(sink);
    ++asyncSubscriptions_[{plat::currentThreadId(), sink}];
    count_.fetch_add(1);
  }
  // Only a subscription this thread made counts down, so an unknown sink
  // cannot silence the event for everybody else.
  void removeAsync(Sink* sink) {
    const std::lock_guard<std::mutex> lock(asyncLock_);
    const auto found = asyncSubscriptions_.find({plat::currentThreadId(), sink});
    if (relay_ == nullptr || found == asyncSubscriptions_.end()) {
      return;
    }
    relay_->unsubscribe(sink);
    if (--found->second == 0) {
      asyncSubscriptions_.erase(found);
    }
    count_.fetch_sub(1);
  }

  bool any() const { return count_.load() > 0; }

  // The synchronous sinks in order, then the relay.
  template <class CallSink, class NotifyRelay>
  void fire(CallSink&& callSink, NotifyRelay&& notifyRelay) {
    sinks_.forEach(callSink);
    const std::lock_guard<std::mutex> lock(asyncLock_);
    if (relay_ != nullptr) {
      notifyRelay(*relay_);
    }
  }

 private:
  zelk::detail::ListenerList<Sink> sinks_;
  std::atomic<std::int32_t> count_{0};
  std::mutex asyncLock_;
  Relay* relay_ = nullptr;
  std::map<std::pair<plat::ThreadId, Sink*>, int> asyncSubscriptions_;
};

}  // namespace events::detail
