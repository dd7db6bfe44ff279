/*
 * Drives running crossfades from a shared 40 ms timer. Behaviours register an attribute with its
 * target; each tick refreshes both clocks, then applies every target again, and the behaviour
 * decides what to set and when to leave the list. Doubles and longs are kept apart but share one
 * registration counter.
 */
#include "automation/CrossfadeAttributeList.h"

#include <chrono>

#include "automation/Automation.h"
#include "events/Events.h"
#include "zelk/HandlerGuard.h"

namespace automation {

namespace {

constexpr char kTimerName[] = "40ms";
constexpr std::int32_t kTimerPeriodMs = 40;

}  // namespace

// The cut to 32 bits wraps after about 49.7 days, so times must be compared by difference, never
// by size.
std::uint32_t CrossfadeAttributeList::monotonicTick() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

CrossfadeAttributeList::CrossfadeAttributeList(events::Events& events, Tick tick) : tick_(std::move(tick)) {
  timer_ = events.timerEvents().lookup(kTimerName);
  if (timer_ == nullptr) {
    timer_ = events.timerEvents().create(kTimerName, kTimerPeriodMs);
  }
  // The clocks are read before subscribing, so a crossfade set before the first tick already
  // starts from a real time.
  levelClock_ = switchClock_ = tick_();
  timer_->addEventSink(this);
}

CrossfadeAttributeList::~CrossfadeAttributeList() { timer_->removeEventSink(this); }

// Registering again replaces the target and takes a new number, by which walk recognises that a
// step it copied is out of date.
void CrossfadeAttributeList::registerDouble(AutomationAttribute* attribute, double target) {
  doubles_.insert_or_assign(attribute, Target<double>{target, ++registrations_});
}

void CrossfadeAttributeList::registerLong(AutomationAttribute* attribute, std::int32_t target) {
  longs_.insert_or_assign(attribute, Target<std::int32_t>{target, ++registrations_});
}

void CrossfadeAttributeList::remove(const AutomationAttribute* attribute) {
  doubles_.erase(attribute);
  longs_.erase(attribute);
}

bool CrossfadeAttributeList::isRegistered(const AutomationAttribute* attribute) const {
  return doubles_.contains(attribute) || longs_.contains(attribute);
}

void CrossfadeAttributeList::onEvent(events::EventSink*) {
  zelk::runGuarded(L"Automation", L"a crossfade tick failed", [this] {
    // One reading serves the whole tick, so all attributes fade against the same instant.
    levelClock_ = switchClock_ = tick_();
    walk(doubles_, doubleSteps_, [](AutomationAttribute& attribute, double value) { attribute.applyDouble(value); });
    walk(longs_, longSteps_, [](AutomationAttribute& attribute, std::int32_t value) { attribute.applyLong(value); });
  });
}

// Works on a copy, since applying a value may register, remove or delete attributes and so change
// the map under the loop. The vector is passed in so that its memory is reused from tick to tick.
template <class Value, class Apply>
void CrossfadeAttributeList::walk(Targets<Value>& targets, std::vector<Step<Value>>& steps, const Apply& apply) {
  steps.clear();
  for (const auto& [attribute, target] : targets) {
    steps.push_back({const_cast<AutomationAttribute*>(attribute), target.value, target.number});
  }
  for (const Step<Value>& step : steps) {
    // Still this registration: neither finished, replaced nor removed (a
    // deleted attribute leaves the list in its destructor) by an earlier step.
    const auto found = targets.find(step.attribute);
    if (found == targets.end() || found->second.number != step.number) {
      continue;
    }
    if (!zelk::runGuarded(L"Automation", L"a crossfade step failed and its attribute leaves the crossfade",
                          [&] { apply(*step.attribute, step.value); })) {
      // Without this a failing attribute would fail again on each tick. The pointer serves only as
      // a key here.
      remove(step.attribute);
    }
  }
}

}  // namespace automation
