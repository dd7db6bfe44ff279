#include "TimerEventImpl.h"

TimerEventImpl::TimerEventImpl(const std::string& name) : GenericItemImpl(name) {}

TimerEventImpl::~TimerEventImpl() {
  {
    const std::lock_guard<std::mutex> guard(lock_);
    endTimer();
  }
  zelk::RetireAsyncTarget(static_cast<const events::TimerEvent*>(this));
}

void TimerEventImpl::addEventSink(events::EventSink* sink) {
  EventBaseImpl::addEventSink(sink);
  follow();
}

void TimerEventImpl::removeEventSink(events::EventSink* sink) {
  EventBaseImpl::removeEventSink(sink);
  follow();
}

void TimerEventImpl::addEventSinkAsync(events::EventSink* sink) {
  EventBaseImpl::addEventSinkAsync(sink);
  follow();
}

void TimerEventImpl::removeEventSinkAsync(events::EventSink* sink) {
  EventBaseImpl::removeEventSinkAsync(sink);
  follow();
}

void TimerEventImpl::fireAsync() {
  if (hasSubscribers()) {
    zelk::FireAsync(this);
  }
}

// A negative period is taken as the unsigned count of milliseconds it stands
// for, as the timer queue reads it: a very long one. Period 0 ticks once, at
// once, subscribed or not, as it always did.
void TimerEventImpl::setPeriod(std::int32_t periodMs) {
  const std::lock_guard<std::mutex> guard(lock_);
  endTimer();
  period_ = static_cast<std::uint32_t>(periodMs);
  if (*period_ == 0 || hasSubscribers()) {
    timer_ = plat::TimerQueue::defaultQueue().createTimer([this] { fireAsync(); }, *period_, *period_);
  }
}

bool TimerEventImpl::ticking() const {
  const std::lock_guard<std::mutex> guard(lock_);
  return timer_ != 0;
}

void TimerEventImpl::follow() {
  const std::lock_guard<std::mutex> guard(lock_);
  if (!period_ || *period_ == 0) return;
  if (hasSubscribers() && timer_ == 0) {
    timer_ = plat::TimerQueue::defaultQueue().createTimer([this] { fireAsync(); }, *period_, *period_);
  } else if (!hasSubscribers() && timer_ != 0) {
    endTimer();
  }
}

void TimerEventImpl::endTimer() {
  if (timer_ != 0) {
    plat::TimerQueue::defaultQueue().deleteTimer(timer_);
    timer_ = 0;
  }
}
