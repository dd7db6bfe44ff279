#include "zelk/AttributeImpl.h"

void AttributeBaseImpl::retire() {
  if (zelk::AsyncAttribute* relay = async_.load(std::memory_order_acquire)) {
    zelk::DestroyAsyncAttribute(relay);
  }
  // Sets still on their way to this attribute are dropped, not run.
  zelk::RetireAsyncTarget(static_cast<zelk::Attribute*>(this));
}

void AttributeBaseImpl::callSinks(const zelk::Attribute& context) {
  sinks_.forEach([this, &context](zelk::AttributeEventSink* sink) { sink->attributeChanged(*this, context); });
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
