/*
 * Declares the event root and the collection types for standard, timer and data events. EventsImpl
 * holds five collections by value and offers them through typed accessors, by index and through a
 * search that visits them in turn. The typed accessors, the index functions and walk all return or
 * use the same members, so a change made through one route shows in the others.
 */
#pragma once

// The root "Events" and its three fixed collections. Members are built in
// the order standard, timer, data events, watches, one-shot timers, and so
// destroyed the other way round: the one-shot timers and the watches go
// while the timer events they follow still exist.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "DataEventImpl.h"
#include "DirectoryChangeEventsImpl.h"
#include "OneTimeTimerEventsImpl.h"
#include "StandardEventImpl.h"
#include "TimerEventImpl.h"
#include "events/Events.h"
#include "zelk/CollectionImpl.h"
#include "zelk/ItemImpl.h"

class StandardEventsImpl final
    : public GenericCollectionImpl<CollectionImpl<events::StandardEvents, events::StandardEvent, StandardEventImpl>> {
 public:
  const std::string& getName() const override;
  events::StandardEvent* create(const std::string& name) override;
};

// Differs from its two neighbours in that create also takes a period in milliseconds, which the
// event receives after it has joined the collection.
class TimerEventsImpl final
    : public GenericCollectionImpl<CollectionImpl<events::TimerEvents, events::TimerEvent, TimerEventImpl>> {
 public:
  const std::string& getName() const override;
  events::TimerEvent* create(const std::string& name, std::int32_t periodMs) override;
};

class DataEventsImpl final
    : public GenericCollectionImpl<CollectionImpl<events::DataEvents, events::DataEvent, DataEventImpl>> {
 public:
  const std::string& getName() const override;
  events::DataEvent* create(const std::string& name) override;
};

// The 3 and 2 equal the cases in getCollection and getDynamicCollection; keep them in step when a
// collection is added, and give it a line in walk.
class EventsImpl final : public GenericItemImpl<ItemImpl<events::Events, events::EventsReference, 0>, 3, 2> {
 public:
  EventsImpl();

  const events::StandardEvents& standardEvents() const override { return standard_; }
  events::StandardEvents& standardEvents() override { return standard_; }
  const events::TimerEvents& timerEvents() const override { return timers_; }
  events::TimerEvents& timerEvents() override { return timers_; }
  const events::DataEvents& dataEvents() const override { return data_; }
  events::DataEvents& dataEvents() override { return data_; }
  const events::DirectoryChangeEvents& directoryChangeEvents() const override { return watches_; }
  events::DirectoryChangeEvents& directoryChangeEvents() override { return watches_; }
  const events::OneTimeTimerEvents& oneTimeTimerEvents() const override { return oneShots_; }
  events::OneTimeTimerEvents& oneTimeTimerEvents() override { return oneShots_; }

  // These return the implementation types because callers such as loadEventsConfiguration need
  // bind, which is no override of the interface.
  DirectoryChangeEventsImpl& watches() { return watches_; }
  OneTimeTimerEventsImpl& oneShots() { return oneShots_; }

  const zelk::GenericCollection& getCollection(std::size_t index) const override;
  zelk::GenericCollection& getCollection(std::size_t index) override;
  const zelk::GenericDynamicCollection& getDynamicCollection(std::size_t index) const override;
  zelk::GenericDynamicCollection& getDynamicCollection(std::size_t index) override;

  using GenericItemImpl::searchCollections;
  void searchCollections(zelk::ConstSearch& search) const override;
  void searchCollections(zelk::Search& search) override;

 private:
  // Self is deduced as const or non-const EventsImpl, so one body serves both searches and their
  // order cannot drift apart.
  template <class Self, class S>
  static void walk(Self& self, S& search) {
    self.standard_.searchCollection(self.standard_.getName(), search);
    self.timers_.searchCollection(self.timers_.getName(), search);
    self.data_.searchCollection(self.data_.getName(), search);
    self.watches_.search(self.watches_.name(), search);
    self.oneShots_.search(self.oneShots_.name(), search);
  }

  StandardEventsImpl standard_;
  TimerEventsImpl timers_;
  DataEventsImpl data_;
  DirectoryChangeEventsImpl watches_;
  // Its destructor unsubscribes from the bound polling event, which lives in timers_; declared
  // ahead of timers_, it would call into a destroyed event.
  OneTimeTimerEventsImpl oneShots_;
};
