#pragma once

// A standard event. Delayed fires run on the event's own timer queue, made at
// the first fireDelayed; each one is known by a handle of its own, so a
// cancel and a callback that come due at the same moment settle under the
// lock which of them completes the fire, and neither touches the other's
// state afterwards.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "EventBaseImpl.h"
#include "events/StandardEvent.h"
#include "platform/timer_queue.h"
#include "zelk/ItemImpl.h"

class StandardEventImpl final
    : public GenericItemImpl<EventBaseImpl<ItemImpl<events::StandardEvent, events::StandardEventReference, 0>>, 0,
                             0> {
 public:
  explicit StandardEventImpl(const std::string& name);
  // Lets pending delayed fires come due for at most the settle time, then
  // drops the rest and waits for a callback in progress.
  ~StandardEventImpl() override;

  events::DelayedFireHandle fireDelayed(events::EventSink* originator, std::uint32_t delayMs) override;
  void fire(events::EventSink* originator) override { fireWith(originator); }
  void fireAsync(events::EventSink* originator) override;
  void cancelDelayedFire(events::DelayedFireHandle handle) override;

  // How long destruction waits for pending delayed fires.
  static constexpr std::chrono::milliseconds settleTime{1000};

 private:
  struct DelayedFire {
    plat::TimerQueue::TimerId timer;
    events::EventSink* originator;
  };

  void delayedFireDue(events::DelayedFireHandle handle);
  void completedOne(std::unique_lock<std::mutex>& lock);

  std::atomic<bool> running_{true};
  std::mutex lock_;
  std::condition_variable allDone_;
  std::int32_t pending_ = 0;
  events::DelayedFireHandle lastHandle_ = 0;
  std::map<events::DelayedFireHandle, DelayedFire> delayedFires_;
  std::unique_ptr<plat::TimerQueue> queue_;
};
