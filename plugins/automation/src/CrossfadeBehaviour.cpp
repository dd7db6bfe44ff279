/*
 * Decides when a recalled number reaches its attribute: the level behaviour moves it in a straight
 * line, the switch behaviour holds it back until one moment. setCrossfade opens a window and marks
 * a start; the next apply registers the attribute, and the list's ticks then call apply again with
 * the same target. Once the window's time has come, or without a list, the registration ends and
 * the exact target is set.
 */
#include "automation/CrossfadeBehaviour.h"

#include <cmath>
#include <limits>
#include <type_traits>

#include "automation/AutomationAttributeImpl.h"
#include "automation/AutomationContext.h"
#include "automation/CrossfadeAttributeList.h"
#include "zelk/Attribute.h"

namespace automation {

namespace {

// Whether the clock has reached the time: by the signed difference, so the
// answer holds across the 32-bit clock's wrap (for times within 24.8 days).
bool reached(std::uint32_t clock, std::uint32_t time) { return static_cast<std::int32_t>(clock - time) >= 0; }

// A negative duration counts as zero, so its window ends at once and the value is set directly.
std::uint32_t milliseconds(std::int32_t duration) { return duration > 0 ? static_cast<std::uint32_t>(duration) : 0; }

// The clock list while the window is open; null once its time has come (or
// without a list), when a value is set at once.
CrossfadeAttributeList* openWindow(AutomationAttributeImpl& attribute, bool& open, std::uint32_t time,
                                   std::uint32_t (CrossfadeAttributeList::*clock)() const) {
  CrossfadeAttributeList* list = attribute.context().crossfades();
  if (list == nullptr) return nullptr;
  // Once closed, the window stays closed until the next setCrossfade, so later values are set at
  // once.
  if (open && reached((list->*clock)(), time)) open = false;
  return open ? list : nullptr;
}

// A registration of the attribute ends and the value is set at its target,
// last: a listener of the set may delete the attribute.
template <class Value, class Set>
void finish(AutomationAttributeImpl& attribute, Value value, const Set& set, bool& registered) {
  // Leaving the list and clearing the flag come before the set, because the attribute may be gone
  // afterwards.
  if (registered) {
    if (CrossfadeAttributeList* list = attribute.context().crossfades()) list->remove(&attribute);
    registered = false;
  }
  set(value);
}

}  // namespace

void CrossfadeLevelBehaviour::setCrossfade(const CrossfadeAttributeList* clocks, std::int32_t duration) {
  if (clocks == nullptr) {
    return;
  }
  endTime_ = clocks->levelClock() + milliseconds(duration);
  open_ = true;
  startPending_ = true;
}

template <class Value, class Set, class Register>
void CrossfadeLevelBehaviour::apply(AutomationAttributeImpl& attribute, Value value, Value current, const Set& set,
                                    const Register& enter) {
  CrossfadeAttributeList* list = openWindow(attribute, open_, endTime_, &CrossfadeAttributeList::levelClock);
  if (list == nullptr) {
    step_ = 0;
    finish(attribute, value, set, fading_);
    return;
  }
  // At least 1 here, since openWindow has just ruled out a time already reached; the division
  // below cannot meet a zero.
  const double remaining = static_cast<double>(endTime_ - list->levelClock());
  if (startPending_) {
    startPending_ = false;
    const double difference = static_cast<double>(value) - static_cast<double>(current);
    const bool moves = std::is_same_v<Value, double> ? std::fabs(difference) >= std::numeric_limits<double>::epsilon()
                                                     : value != current;
    if (moves) {
      // The step is the change per millisecond: from 0 to 10 with 1000 ms left it is 0.01.
      step_ = difference / remaining;
      enter(*list);
      fading_ = true;
    } else if (fading_) {
      // Recalled to where it stands: an earlier fade must not pull it on.
      list->remove(&attribute);
      fading_ = false;
    }
  } else if (fading_) {
    set(static_cast<Value>(static_cast<double>(value) - remaining * step_));
  }
}

void CrossfadeLevelBehaviour::applyDouble(AutomationAttributeImpl& attribute, zelk::Attribute& wrapped, double value) {
  apply(
      attribute, value, wrapped.getValueAsDouble(), [&](double v) { wrapped.setValue(v); },
      [&](CrossfadeAttributeList& list) { list.registerDouble(&attribute, value); });
}

void CrossfadeLevelBehaviour::applyLong(AutomationAttributeImpl& attribute, zelk::Attribute& wrapped,
                                        std::int32_t value) {
  apply(
      attribute, value, wrapped.getValueAsLong(), [&](std::int32_t v) { wrapped.setValue(v); },
      [&](CrossfadeAttributeList& list) { list.registerLong(&attribute, value); });
}

void CrossfadeSwitchBehaviour::setCrossfade(const CrossfadeAttributeList* clocks, std::int32_t duration) {
  if (clocks == nullptr) {
    return;
  }
  const std::uint32_t now = clocks->switchClock();
  const std::uint32_t length = milliseconds(duration);
  // The position is read only here, so it must be set before the crossfade. With a length of 1000
  // ms, positions 0, 1 and 2 switch after 0, 500 and 1000 ms.
  switch (position_) {
    case 0:
      switchTime_ = now;
      open_ = true;
      break;
    case 1:
      switchTime_ = now + length / 2;
      open_ = true;
      break;
    case 2:
      switchTime_ = now + length;
      open_ = true;
      break;
    default:  // the switch time stays as it was
      break;
  }
  startPending_ = true;
}

template <class Value, class Set, class Register>
void CrossfadeSwitchBehaviour::apply(AutomationAttributeImpl& attribute, Value value, bool atTarget, const Set& set,
                                     const Register& enter) {
  CrossfadeAttributeList* list = openWindow(attribute, open_, switchTime_, &CrossfadeAttributeList::switchClock);
  if (list == nullptr) {
    finish(attribute, value, set, waiting_);
    return;
  }
  if (startPending_) {
    startPending_ = false;
    // A value already at its target need not wait. If an earlier recall is still waiting, though,
    // it must register again, so that the new target replaces the old one and not the other way
    // round at the switch time.
    if (!atTarget || waiting_) {
      enter(*list);
      // Nothing is set inside the window; further ticks pass through until the switch time, when
      // finish sets the value.
      waiting_ = true;
    }
  }
}

void CrossfadeSwitchBehaviour::applyDouble(AutomationAttributeImpl& attribute, zelk::Attribute& wrapped, double value) {
  // The comparison is exact, unlike the level behaviour's epsilon: the least difference makes the
  // value wait.
  apply(
      attribute, value, wrapped.getValueAsDouble() == value, [&](double v) { wrapped.setValue(v); },
      [&](CrossfadeAttributeList& list) { list.registerDouble(&attribute, value); });
}

void CrossfadeSwitchBehaviour::applyLong(AutomationAttributeImpl& attribute, zelk::Attribute& wrapped,
                                         std::int32_t value) {
  apply(
      attribute, value, wrapped.getValueAsLong() == value, [&](std::int32_t v) { wrapped.setValue(v); },
      [&](CrossfadeAttributeList& list) { list.registerLong(&attribute, value); });
}

}  // namespace automation
