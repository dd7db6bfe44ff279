#pragma once

// A timer event: a periodic timer of the process's default timer queue whose
// ticks queue a fire for the main thread while somebody is subscribed.
// Replacing or ending the timer waits for a tick in progress, so a tick never
// reaches an event that is gone.

#include <cstdint>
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

  void fire() override { fireWith(nullptr); }
  void fireAsync() override;
  void setPeriod(std::int32_t periodMs) override;

 private:
  void endTimer();

  plat::TimerQueue::TimerId timer_ = 0;
};
