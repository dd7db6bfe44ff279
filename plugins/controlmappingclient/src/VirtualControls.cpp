/*
 * Merges physical buttons into virtual button values and copies touches to virtual touches.
 * entry() gives one arbiter per target; a control attaches its physical attribute there, reports
 * changes through physicalChanged and detaches when it leaves. Button arbiters made by one
 * registry share the held_ set, so a button held over a re-mapping silences buttons on other
 * targets too. Targets hold either one number or an array indexed by bay, and both forms are
 * handled at each write.
 */
#include "VirtualControls.h"

#include <algorithm>

namespace controlmappingclient {

VirtualControl& VirtualControls::entry(zelk::Attribute& target) {
  // The lookup inserts a null entry for a new target, filled on the next line. Entries are not
  // removed, so the returned reference stays valid.
  std::unique_ptr<VirtualControl>& made = entries_[&target];
  if (!made) made = create(target);
  return *made;
}

std::unique_ptr<VirtualControl> VirtualButtonControls::create(zelk::Attribute& target) {
  return std::make_unique<VirtualButtonControl>(target, held_, context_);
}

std::unique_ptr<VirtualControl> VirtualTouchControls::create(zelk::Attribute& target) {
  return std::make_unique<VirtualTouchControl>(target);
}

void VirtualButtonControl::attachPhysical(zelk::Attribute& physical, std::int32_t bayIndex) {
  // A further button finds states_ filled and leaves a press already in progress alone.
  if (states_.empty()) {
    // The first button on this target starts from a released virtual button.
    if (target_.getType() == zelk::kTypeLongArray) {
      const zelk::LongArray& values = target_.getValueAsLongArray();
      if (bayIndex >= 0 && static_cast<std::size_t>(bayIndex) < values.size() && values[bayIndex] > 0)
        target_.setValueAt(static_cast<std::size_t>(bayIndex), std::int32_t{0});
    } else if (target_.getValueAsLong() > 0) {
      target_.setValue(std::int32_t{0});
    }
  }
  // Recorded as released even if it is down; held_ remembers that press instead, so it does not
  // count for the new target.
  states_[&physical] = 0;
  if (physical.getValueAsLong() > 0) held_.insert(&physical);
}

void VirtualButtonControl::detachPhysical(zelk::Attribute& physical) {
  held_.erase(&physical);
  states_.erase(&physical);
}

bool VirtualButtonControl::physicalChanged(zelk::Attribute& physical, std::int32_t bayIndex, std::int32_t stripIndex) {
  const std::int32_t value = physical.getValueAsLong();
  // The release of a held button removes it from held_ and goes no further, since its press
  // belonged to the earlier target.
  if (value <= 0 && held_.erase(&physical) > 0) return false;
  if (!held_.empty()) return false;
  std::int32_t& state = states_[&physical];
  // A -1 with no recorded press before it has nothing to release.
  if (state == 0 && value == -1) return false;
  state = value;
  // The highest press wins and -1 counts only without one: 1, 2 and 0 give 2; 1 and -1 give 1; 0
  // and -1 give -1.
  std::int32_t combined = 0;
  for (const auto& [button, stored] : states_) {
    if (stored >= 1) {
      combined = std::max(combined, stored);
      if (combined >= 2) break;
    } else if (stored == -1 && combined < 1) {
      combined = -1;
    }
  }
  // Once nothing is pressed, all states return to 0, so an old -1 cannot affect a later merge.
  if (combined < 1) {
    for (auto& entry : states_)
      entry.second = 0;
  }
  const bool array = target_.getType() == zelk::kTypeLongArray;
  const std::int32_t current = array ? bayValue(target_, bayIndex) : target_.getValueAsLong();
  if (current == combined) return false;
  const std::int64_t now = context_.clock.milliseconds();
  // Only presses are dropped, and each dropped one restarts the wait: with 50 ms and a change at
  // 1000, presses at 1030 and 1070 are both dropped.
  if (combined > 0 && now > lastChange_ && now - lastChange_ < context_.debounceTime) {
    ClientContext::trace(L"debouncing...");
    lastChange_ = now;
    return false;
  }
  if (array) {
    setBayValue(target_, bayIndex, combined);
  } else {
    const zelk::LongArray where{bayIndex, stripIndex};
    target_.setValue(combined, zelk::Attribute::Value(where));
  }
  lastChange_ = now;
  return true;
}

bool VirtualTouchControl::physicalChanged(zelk::Attribute& physical, std::int32_t bayIndex, std::int32_t stripIndex) {
  const std::int32_t value = physical.getValueAsLong();
  if (target_.getType() == zelk::kTypeLongArray) {
    target_.setValueAt(static_cast<std::size_t>(bayIndex), value);
  } else {
    const zelk::LongArray where{bayIndex, stripIndex};
    target_.setValue(value, zelk::Attribute::Value(where));
  }
  return true;
}

void VirtualTouchControl::detachPhysical(zelk::Attribute&) {
  // Maps 1 to 0 and 2 to -1; values already released stay as they are.
  auto released = [](std::int32_t value) { return value == 1 ? 0 : value == 2 ? -1 : value; };
  if (target_.getType() == zelk::kTypeLongArray) {
    zelk::LongArray values = target_.getValueAsLongArray();
    for (std::int32_t& value : values)
      value = released(value);
    target_.setValue(values);
  } else {
    const std::int32_t value = target_.getValueAsLong();
    // Writes only if the target is touched, so a released one sees no needless write.
    if (value == 1 || value == 2) target_.setValue(released(value));
  }
}

}  // namespace controlmappingclient
