#include <algorithm>

#include "zelk/AttributeImpl.h"

// Counts the passes over the sinks that are running, so that sinks removed
// during one are only marked, and the list is compacted when the outermost
// pass ends, normally or by an exception from a sink.
class AttributeBaseImpl::NotificationPass {
 public:
  explicit NotificationPass(AttributeBaseImpl& attribute) : attribute_(attribute) { ++attribute_.passDepth_; }
  ~NotificationPass() {
    if (--attribute_.passDepth_ == 0 && attribute_.sinksRemoved_) {
      attribute_.dropRemovedSinks();
    }
  }
  NotificationPass(const NotificationPass&) = delete;
  NotificationPass& operator=(const NotificationPass&) = delete;

 private:
  AttributeBaseImpl& attribute_;
};

AttributeBaseImpl::~AttributeBaseImpl() {
  if (zelk::AsyncAttribute* relay = async_.load(std::memory_order_acquire)) {
    zelk::DestroyAsyncAttribute(relay);
  }
  // Sets still on their way to this attribute are dropped, not run.
  zelk::RetireAsyncTarget(static_cast<zelk::Attribute*>(this));
}

// Sinks added during the pass wait for the next change; sinks removed during
// it are not called any more.
void AttributeBaseImpl::callSinks(const zelk::Attribute& context) {
  NotificationPass pass(*this);
  const std::size_t count = sinks_.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (zelk::AttributeEventSink* sink = sinks_[i]) {
      sink->attributeChanged(*this, context);
    }
  }
}

void AttributeBaseImpl::dropRemovedSinks() {
  sinks_.erase(std::remove(sinks_.begin(), sinks_.end(), nullptr), sinks_.end());
  sinksRemoved_ = false;
}

void AttributeBaseImpl::removeEventSink(zelk::AttributeEventSink* sink) {
  if (sink == nullptr) {
    return;
  }
  const auto found = std::find(sinks_.begin(), sinks_.end(), sink);
  if (found == sinks_.end()) {
    return;
  }
  if (passDepth_ > 0) {
    *found = nullptr;
    sinksRemoved_ = true;
  } else {
    sinks_.erase(found);
  }
}

// Listeners subscribe from their own threads, so two first subscriptions may
// race: one relay wins, the other is destroyed unused.
void AttributeBaseImpl::addEventSinkAsync(zelk::AttributeEventSinkAsync* sink) {
  zelk::AsyncAttribute* relay = async_.load(std::memory_order_acquire);
  if (relay == nullptr) {
    zelk::AsyncAttribute* made = nullptr;
    zelk::CreateAsyncAttribute(&made);
    if (async_.compare_exchange_strong(relay, made, std::memory_order_acq_rel)) {
      relay = made;
    } else {
      zelk::DestroyAsyncAttribute(made);
    }
  }
  relay->subscribe(sink);
}

void AttributeBaseImpl::removeEventSinkAsync(zelk::AttributeEventSinkAsync* sink) {
  if (zelk::AsyncAttribute* relay = async_.load(std::memory_order_acquire)) {
    relay->unsubscribe(sink);
  }
}

void AttributeBaseImpl::search(zelk::ConstSearch& search) const {
  if (search.hasCondition() && !matchesCondition(search)) {
    return;
  }
  search.addResult(this);
}

void AttributeBaseImpl::search(zelk::Search& search) {
  if (search.hasCondition() && !matchesCondition(search)) {
    return;
  }
  search.addResult(this);
}
