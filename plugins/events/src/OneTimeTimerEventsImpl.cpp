#include "OneTimeTimerEventsImpl.h"

#include <chrono>
#include <memory>
#include <vector>

#include "zelk/AsyncAttributes.h"

namespace {

std::int64_t steadyNanoseconds() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

OneTimeTimerEventImpl::OneTimeTimerEventImpl(const std::string& name) : GenericItemImpl(name) {}

OneTimeTimerEventImpl::OneTimeTimerEventImpl(const std::string& name, events::OneTimeTimerEventSink* sink,
                                             OneTimeTimerEventsImpl* owner, bool keep)
    : GenericItemImpl(name), sink_(sink), owner_(owner), keep_(keep) {}

void OneTimeTimerEventImpl::start(std::uint32_t timeoutMs) {
  timeout_ = timeoutMs;
  if (owner_ != nullptr) {
    start_ = owner_->clock().now();
    owner_->timerStarted();
  }
}

void OneTimeTimerEventImpl::stop() {
  timeout_ = notRunning;
  if (!keep_ && owner_ != nullptr) {
    owner_->remove(getName());  // deletes this timer
  }
}

bool OneTimeTimerEventImpl::expireIfDue() {
  if (timeout_ == notRunning || owner_ == nullptr) {
    return false;
  }
  const auto& clock = owner_->clock();
  const double elapsed = static_cast<double>(clock.now() - start_) * 1000.0 / static_cast<double>(clock.frequency);
  if (elapsed < 0.0 || static_cast<std::uint32_t>(elapsed) <= timeout_) {
    return false;
  }
  timeout_ = notRunning;
  if (sink_ != nullptr) {
    sink_->onTimeout(this);
  }
  return true;
}

OneTimeTimerEventsImpl::OneTimeTimerEventsImpl() : clock_{steadyNanoseconds, 1'000'000'000} {}

OneTimeTimerEventsImpl::~OneTimeTimerEventsImpl() {
  unbind();
  zelk::RetireAsyncTarget(static_cast<const events::OneTimeTimerEvents*>(this));
}

const std::string& OneTimeTimerEventsImpl::name() const {
  static const std::string collectionName = "OneTimeTimerEvents";
  return collectionName;
}

// The counter's value as text; a value no later than the last name's is
// moved on, so two timers made at one counter value still differ.
std::string OneTimeTimerEventsImpl::uniqueName() {
  std::int64_t value = clock_.now();
  if (value <= lastNameValue_) {
    value = lastNameValue_ + 1;
  }
  lastNameValue_ = value;
  return std::to_string(value);
}

events::OneTimeTimerEvent* OneTimeTimerEventsImpl::create(events::OneTimeTimerEventSink* sink, bool keep) {
  auto* timer = new OneTimeTimerEventImpl(uniqueName(), sink, this, keep);
  add(timer);
  return timer;
}

void OneTimeTimerEventsImpl::checkTimers() {
  // Names of the running timers first: a timer made by a sink waits for the
  // next check, one a sink stops or removes is skipped, and idle timers cost
  // one comparison.
  std::vector<std::string> names;
  std::unique_ptr<zelk::DynamicCollectionIterator<events::OneTimeTimerEvent>> it(iterator());
  for (; !it->atEnd(); it->next()) {
    const auto* timer = dynamic_cast<const OneTimeTimerEventImpl*>(it->current());
    if (timer != nullptr && timer->running()) {
      names.push_back(timer->getName());
    }
  }
  it.reset();
  for (const std::string& timerName : names) {
    if (!contains(timerName)) {
      continue;
    }
    auto* timer = dynamic_cast<OneTimeTimerEventImpl*>(&get(timerName));
    if (timer == nullptr) {
      continue;
    }
    // Read before the sink runs: it may stop, and so delete, the timer.
    const bool keep = timer->keep();
    if (timer->expireIfDue() && !keep && contains(timerName)) {
      remove(timerName);
    }
  }
  // Nothing left to wait for: the polling stops until a timer starts.
  if (following_ && !anyRunning()) {
    polling_->removeEventSink(this);
    following_ = false;
  }
}

bool OneTimeTimerEventsImpl::anyRunning() {
  std::unique_ptr<zelk::DynamicCollectionIterator<events::OneTimeTimerEvent>> it(iterator());
  for (; !it->atEnd(); it->next()) {
    const auto* timer = dynamic_cast<const OneTimeTimerEventImpl*>(it->current());
    if (timer != nullptr && timer->running()) {
      return true;
    }
  }
  return false;
}

void OneTimeTimerEventsImpl::timerStarted() {
  if (polling_ != nullptr && !following_) {
    polling_->addEventSink(this);
    following_ = true;
  }
}

void OneTimeTimerEventsImpl::bind(events::TimerEvent& polling) {
  unbind();
  polling_ = &polling;
  if (anyRunning()) {
    timerStarted();
  }
}

void OneTimeTimerEventsImpl::unbind() {
  if (polling_ != nullptr && following_) {
    polling_->removeEventSink(this);
  }
  polling_ = nullptr;
  following_ = false;
}

void OneTimeTimerEventsImpl::onEvent(events::EventSink*) { checkTimers(); }
