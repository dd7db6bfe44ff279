#include "zelk/AttributeImpl.h"

#include <memory>

void AttributeBaseImpl::retire() {
  if (Listeners* listeners = listenersIfAny()) {
    if (zelk::AsyncAttribute* relay = listeners->async.load(std::memory_order_acquire)) {
      zelk::DestroyAsyncAttribute(relay);
    }
  }
  // Sets still on their way to this attribute are dropped, not run.
  zelk::RetireAsyncTarget(static_cast<zelk::Attribute*>(this));
}

void AttributeBaseImpl::callSinks(Listeners& listeners, const zelk::Attribute& context) {
  listeners.sinks.forEach([this, &context](zelk::AttributeEventSink* sink) { sink->attributeChanged(*this, context); });
}

// Listeners subscribe from their own threads, so two first subscriptions may
// race: one block (and one relay) wins, the other is destroyed unused.
AttributeBaseImpl::Listeners& AttributeBaseImpl::listeners() {
  Listeners* current = listenersIfAny();
  if (current == nullptr) {
    auto made = std::make_unique<Listeners>();
    if (listeners_.compare_exchange_strong(current, made.get(), std::memory_order_acq_rel)) {
      current = made.release();
    }
  }
  return *current;
}

void AttributeBaseImpl::addEventSinkAsync(zelk::AttributeEventSinkAsync* sink) {
  std::atomic<zelk::AsyncAttribute*>& async = listeners().async;
  zelk::AsyncAttribute* relay = async.load(std::memory_order_acquire);
  if (relay == nullptr) {
    zelk::AsyncAttribute* made = nullptr;
    zelk::CreateAsyncAttribute(&made);
    if (async.compare_exchange_strong(relay, made, std::memory_order_acq_rel)) {
      relay = made;
    } else {
      zelk::DestroyAsyncAttribute(made);
    }
  }
  relay->subscribe(sink);
}

void AttributeBaseImpl::removeEventSinkAsync(zelk::AttributeEventSinkAsync* sink) {
  if (Listeners* listeners = listenersIfAny()) {
    if (zelk::AsyncAttribute* relay = listeners->async.load(std::memory_order_acquire)) {
      relay->unsubscribe(sink);
    }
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
