#pragma once

// A timer event: a periodic timer of the process's default timer queue whose
// ticks queue a fire for the main thread. The platform timer runs only while
// somebody is subscribed: an event nobody follows costs no wake-up, and the
// first subscription starts it, its first tick a period later. Replacing or
// ending the timer waits for a tick in progress, so a tick never reaches an
// event that is gone.

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

#include "EventBaseImpl.h"
#include "events/TimerEvent.h"
#include "platform/timer_queue.h"
#include "zelk/ItemImpl.h"

class TimerEventImpl final
    : public GenericItemImpl<EventBaseImpl<ItemImpl<events::TimerEvent, events::TimerEventReference, 0>>, 0, 0> {
 public:
  explicit TimerEventImpl(const std::string& name);
  ~TimerEventImpl() override;

  void addEventSink(events::EventSink* sink) override;
  void removeEventSink(events::EventSink* sink) override;
  void addEventSinkAsync(events::EventSink* sink) override;
  void removeEventSinkAsync(events::EventSink* sink) override;

  void fire() override { fireWith(nullptr); }
  void fireAsync() override;
  void setPeriod(std::int32_t periodMs) override;

  // Whether the platform timer runs now (for the tests).
  bool ticking() const;

 private:
  // Starts or ends the platform timer as the subscriptions stand.
  void follow();
  void endTimer();

  mutable std::mutex lock_;
  std::optional<std::uint32_t> period_;  // empty: never given one
  plat::TimerQueue::TimerId timer_ = 0;
};
