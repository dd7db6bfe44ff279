/*
 * Creates the items of the three fixed collections and gives generic callers the root's
 * collections by index or search. Each create moves a new event into append, so the pointer it
 * returns is not the caller's to delete.
 */
#include "EventsImpl.h"

const std::string& StandardEventsImpl::getName() const {
  static const std::string collectionName = "StandardEvents";
  return collectionName;
}

events::StandardEvent* StandardEventsImpl::create(const std::string& name) {
  return &append(std::make_unique<StandardEventImpl>(name));
}

const std::string& TimerEventsImpl::getName() const {
  static const std::string collectionName = "TimerEvents";
  return collectionName;
}

events::TimerEvent* TimerEventsImpl::create(const std::string& name, std::int32_t periodMs) {
  // With a period of 50 no platform timer starts until somebody subscribes; with 0 setPeriod
  // creates one at once.
  TimerEventImpl& event = append(std::make_unique<TimerEventImpl>(name));
  event.setPeriod(periodMs);
  return &event;
}

const std::string& DataEventsImpl::getName() const {
  static const std::string collectionName = "DataEvents";
  return collectionName;
}

events::DataEvent* DataEventsImpl::create(const std::string& name) {
  return &append(std::make_unique<DataEventImpl>(name));
}

EventsImpl::EventsImpl() : GenericItemImpl("Events") {}

const zelk::GenericCollection& EventsImpl::getCollection(std::size_t index) const {
  // The cast selects the non-const overload, so the switch exists once; without it this call would
  // recurse endlessly.
  return const_cast<EventsImpl*>(this)->getCollection(index);
}

zelk::GenericCollection& EventsImpl::getCollection(std::size_t index) {
  switch (index) {
    case 0:
      return standard_;
    case 1:
      return timers_;
    case 2:
      return data_;
    default:
      return GenericItemImpl::getCollection(index);
  }
}

const zelk::GenericDynamicCollection& EventsImpl::getDynamicCollection(std::size_t index) const {
  return const_cast<EventsImpl*>(this)->getDynamicCollection(index);
}

// Numbered separately from getCollection: 0 means the watches here but the standard events there.
// From 2 on the base class answers.
zelk::GenericDynamicCollection& EventsImpl::getDynamicCollection(std::size_t index) {
  switch (index) {
    case 0:
      return watches_;
    case 1:
      return oneShots_;
    default:
      return GenericItemImpl::getDynamicCollection(index);
  }
}

void EventsImpl::searchCollections(zelk::ConstSearch& search) const { walk(*this, search); }

void EventsImpl::searchCollections(zelk::Search& search) { walk(*this, search); }
