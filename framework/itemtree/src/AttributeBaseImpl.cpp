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

void AttributeBaseImpl::releaseWord(std::uintptr_t word) noexcept {
  if (Listeners* listeners = blockOf(word)) {
    delete listeners;
  } else {
    const zelk::detail::SharedName name(zelk::detail::SharedName::Adopted{}, nameEntry(word));
  }
}

void AttributeBaseImpl::callSinks(Listeners& listeners, const zelk::Attribute& context) {
  listeners.sinks.forEach([this, &context](zelk::AttributeEventSink* sink) { sink->attributeChanged(*this, context); });
}

// Listeners subscribe from their own threads, so two first subscriptions may
// race: one block (and one relay) wins, the other is destroyed unused. Each
// block takes the name over from the word; the word changes only once, from
// the name to a block, so the loser gives the name back to nobody and finds
// the winner's block in the word.
AttributeBaseImpl::Listeners& AttributeBaseImpl::listeners() {
  std::uintptr_t word = word_.load(std::memory_order_acquire);
  if (blockOf(word) == nullptr) {
    auto made = std::make_unique<Listeners>(nameEntry(word));
    if (word_.compare_exchange_strong(word, reinterpret_cast<std::uintptr_t>(made.get()) | kListenersTag,
                                      std::memory_order_acq_rel, std::memory_order_acquire)) {
      return *made.release();
    }
    made->name.take();
  }
  return *blockOf(word);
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
