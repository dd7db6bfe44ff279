#include "StandardEventImpl.h"

StandardEventImpl::StandardEventImpl(const std::string& name) : GenericItemImpl(name) {}

StandardEventImpl::~StandardEventImpl() {
  running_.store(false);
  if (queue_ != nullptr) {
    std::unique_lock<std::mutex> lock(lock_);
    allDone_.wait_for(lock, settleTime, [this] { return pending_ == 0; });
    lock.unlock();
    // Waits for a callback in progress; timers still due are dropped.
    queue_.reset();
  }
  // Only now can no callback queue another fire for this event.
  zelk::RetireAsyncTarget(static_cast<const events::StandardEvent*>(this));
}

events::DelayedFireHandle StandardEventImpl::fireDelayed(events::EventSink* originator, std::uint32_t delayMs) {
  if (queue_ == nullptr) {
    queue_ = std::make_unique<plat::TimerQueue>();
  }
  // The callback needs the lock to find its entry, so it cannot overtake the
  // entry even when it comes due at once.
  const std::lock_guard<std::mutex> lock(lock_);
  const events::DelayedFireHandle handle = ++lastHandle_;
  const auto timer = queue_->createTimer([this, handle] { delayedFireDue(handle); }, delayMs, 0);
  if (timer == 0) {
    return 0;
  }
  delayedFires_.emplace(handle, DelayedFire{timer, originator});
  ++pending_;
  return handle;
}

void StandardEventImpl::fireAsync(events::EventSink* originator) {
  if (hasSubscribers()) {
    zelk::FireAsync(this, originator);
  }
}

void StandardEventImpl::cancelDelayedFire(events::DelayedFireHandle handle) {
  std::unique_lock<std::mutex> lock(lock_);
  const auto found = delayedFires_.find(handle);
  if (found == delayedFires_.end()) {
    return;
  }
  queue_->cancelTimer(found->second.timer);
  delayedFires_.erase(found);
  completedOne(lock);
}

void StandardEventImpl::delayedFireDue(events::DelayedFireHandle handle) {
  std::unique_lock<std::mutex> lock(lock_);
  const auto found = delayedFires_.find(handle);
  if (found == delayedFires_.end()) {
    return;  // cancelled: the cancel completed it
  }
  events::EventSink* const originator = found->second.originator;
  delayedFires_.erase(found);
  lock.unlock();
  // Completed also when the fire throws, so destruction never waits for it.
  struct Completion {
    StandardEventImpl& event;
    ~Completion() {
      std::unique_lock<std::mutex> relock(event.lock_);
      event.completedOne(relock);
    }
  } completion{*this};
  if (running_.load()) {
    fireAsync(originator);
  }
}

void StandardEventImpl::completedOne(std::unique_lock<std::mutex>&) {
  if (--pending_ == 0) {
    allDone_.notify_all();
  }
}
