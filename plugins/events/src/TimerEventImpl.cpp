#include "TimerEventImpl.h"

TimerEventImpl::TimerEventImpl(const std::string& name) : GenericItemImpl(name) {}

TimerEventImpl::~TimerEventImpl() {
  endTimer();
  zelk::RetireAsyncTarget(static_cast<const events::TimerEvent*>(this));
}

void TimerEventImpl::fireAsync() {
  if (hasSubscribers()) {
    zelk::FireAsync(this);
  }
}

// A negative period is taken as the unsigned count of milliseconds it stands
// for, as the timer queue reads it: a very long one.
void TimerEventImpl::setPeriod(std::int32_t periodMs) {
  endTimer();
  const auto period = static_cast<std::uint32_t>(periodMs);
  timer_ = plat::TimerQueue::defaultQueue().createTimer([this] { fireAsync(); }, period, period);
}

void TimerEventImpl::endTimer() {
  if (timer_ != 0) {
    plat::TimerQueue::defaultQueue().deleteTimer(timer_);
    timer_ = 0;
  }
}
