/*
 * Replaces the clock with events a test fires itself. Sinks register with an event as usual, and
 * firing it calls them one after another on the caller's thread, so their effects are complete
 * when the call returns.
 */
#pragma once

// A timer-event collection whose events fire only when a test says so, so
// the 20 ms ticks are driven by hand.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "events/Events.h"
#include "zelk/ModelTreeItem.h"

namespace coretest {

class HandTimerEvent final : public LeafItemImpl<events::TimerEvent, events::TimerEventReference, 1> {
 public:
  HandTimerEvent(const std::string& name, std::int32_t period) : LeafItemImpl(name), period(period) {}

  // Sinks are not owned. One added twice is called twice per firing, and each removal takes out
  // one registration.
  void addEventSink(events::EventSink* sink) override { sinks.push_back(sink); }
  void removeEventSink(events::EventSink* sink) override {
    const auto it = std::find(sinks.begin(), sinks.end(), sink);
    if (it != sinks.end()) sinks.erase(it);
  }
  // The asynchronous forms do nothing, so a sink registered this way is not called.
  void addEventSinkAsync(events::EventSink*) override {}
  void removeEventSinkAsync(events::EventSink*) override {}
  void fire() override {
    // Iterates over a copy because a sink may add or remove sinks while it runs. One removed
    // during the round is still called, so it must stay alive until the round ends.
    const auto copy = sinks;
    for (events::EventSink* sink : copy) sink->onEvent(nullptr);
  }
  void fireAsync() override { fire(); }
  void setPeriod(std::int32_t periodMs) override { period = periodMs; }

  std::int32_t period;
  std::vector<events::EventSink*> sinks;
};

class HandTimerEvents final
    : public GenericCollectionImpl<CollectionImpl<events::TimerEvents, events::TimerEvent, HandTimerEvent>> {
 public:
  const std::string& getName() const override {
    static const std::string name("TimerEvents");
    return name;
  }
  events::TimerEvent* create(const std::string& name, std::int32_t periodMs) override {
    return &append(std::make_unique<HandTimerEvent>(name, periodMs));
  }
  // The event must have been created under this name first.
  HandTimerEvent& event(const std::string& name) { return *findElement(name); }
};

}  // namespace coretest
