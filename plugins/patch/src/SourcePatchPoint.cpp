/*
 * Keeps the source side of patch connections: the set of targets a source feeds and the audio
 * value it passes on to them. A connection is made by writing this point's reference into the
 * target's "Connect"; the target's reaction then calls addTarget or removeTarget, so the set
 * follows the targets' own records. Changes of the watched audio value arrive in react and go out
 * through setAudioValue. Unbinding drops the attribute but keeps the targets, so a later
 * bindSource reaches them again, while leave drops both. Loops that change targets run over a copy
 * of the set, because those calls can come back and alter it.
 */
#include "SourcePatchPoint.h"

#include <algorithm>

#include "PatchTrace.h"
#include "TargetPatchPoint.h"
#include "zelk/Exception.h"

namespace patch {

SourcePatchPoint::SourcePatchPoint(const std::string& typeName, const std::string& name, const std::string& deviceName)
    : PatchPointImpl(typeName, name, deviceName) {}

SourcePatchPoint::~SourcePatchPoint() { detach(); }

// A null target drops the targets without looking at their types, unlike disconnect. For a patch
// point the call is turned round: nothing is added to targets_ here, the other point does that
// when its "Connect" changes.
void SourcePatchPoint::connect(const zelk::ItemReference& target) {
  if (target.isNull()) {
    const std::set<TargetPatchPoint*> targets = targets_;
    for (TargetPatchPoint* each : targets) {
      each->disconnect();
    }
    targets_.clear();
    clearConnectedInfo();
  } else if (PatchPointImpl* point = patchPointOf(target); point != nullptr && point->connectAttribute() != nullptr) {
    point->connectAttribute()->setValue(getReference());
  } else {
    tracePatch(L"the source '" + wideText(getName()) + L"' cannot connect '" + wideText(target.getItem()->getName()) +
               L"': it is no patch point");
  }
  notifyChanged();
}

// Releases the targets whose type this source type can connect to; a target of another type stays
// in targets_. The connected info is cleared last because removeTarget, called on each release,
// may have just shown a remaining target.
void SourcePatchPoint::disconnect() {
  const std::set<TargetPatchPoint*> targets = targets_;
  for (TargetPatchPoint* each : targets) {
    if (canConnectTo(*each)) {
      each->releaseSource(true);
      each->disconnect();
    }
  }
  clearConnectedInfo();
  notifyChanged();
}

void SourcePatchPoint::accept(PatchPointConfigurationInterface& visitor) {
  visitor.source(*this, possibleConnections());
}

void SourcePatchPoint::unbind() {
  if (audioValue_ != nullptr) {
    audioValue_->removeEventSink(this);
    // Must be null before the targets are told, since isBound and audioValue read this pointer.
    audioValue_ = nullptr;
  }
  PatchPointImpl::unbind();
  const std::set<TargetPatchPoint*> targets = targets_;
  for (TargetPatchPoint* each : targets) {
    each->sourceUnbound();
  }
  clearControls();
}

void SourcePatchPoint::labelChanged(const std::string& text) {
  PatchPointImpl::labelChanged(text);
  if (isDetached()) {
    return;
  }
  const std::set<TargetPatchPoint*> targets = targets_;
  for (TargetPatchPoint* each : targets) {
    each->setConnectedLabel(text);
  }
}

void SourcePatchPoint::addTarget(TargetPatchPoint& target) {
  targets_.insert(&target);
  if (isBound()) {
    showFirstTarget();
  }
  notifyChanged();
}

void SourcePatchPoint::removeTarget(TargetPatchPoint& target) {
  // A point that was not in the set changes nothing, so no watcher is told.
  if (targets_.erase(&target) == 0) {
    return;
  }
  showFirstTarget();
  notifyChanged();
}

// "First" follows the order of the set, which sorts by pointer, not the order in which the targets
// were connected.
void SourcePatchPoint::showFirstTarget() {
  for (TargetPatchPoint* each : targets_) {
    if (canConnectTo(*each)) {
      setConnectedInfo(each->displayLabel(), each->typeName(), each->deviceName());
      return;
    }
  }
  clearConnectedInfo();
}

void SourcePatchPoint::bindSource(zelk::Attribute* audioValue, zelk::Attribute* connectedLabel,
                                  zelk::Attribute* connectedTypeName, zelk::Attribute* connectedDeviceName,
                                  zelk::Attribute* enable) {
  bind(connectedLabel, connectedTypeName, connectedDeviceName, enable);
  if (audioValue_ != nullptr) {
    audioValue_->removeEventSink(this);
  }
  audioValue_ = audioValue;
  if (audioValue_ != nullptr) {
    audioValue_->addEventSink(this);
  }
  // The new attribute is in place by now, so a target that adopts this source reads its current
  // value through audioValue.
  const std::set<TargetPatchPoint*> targets = targets_;
  for (TargetPatchPoint* each : targets) {
    each->sourceChanged(*this);
  }
}

bool SourcePatchPoint::canConnectTo(PatchPoint& point) {
  try {
    const std::vector<std::wstring>& possible = possibleConnections();
    return std::find(possible.begin(), possible.end(), wideText(point.typeName())) != possible.end();
  } catch (const zelk::NotFoundException&) {
    // A source whose type is not in the tree lists no connection.
    return false;
  }
}

TargetPatchPoint* SourcePatchPoint::targetOfType(const std::string& typeName) {
  for (TargetPatchPoint* each : targets_) {
    if (each->typeName() == typeName) {
      return each;
    }
  }
  return nullptr;
}

// Two targets give false even when both types are listed as exclusive.
bool SourcePatchPoint::isExclusivelyConnected() {
  return targets_.size() == 1 && exclusive_.contains((*targets_.begin())->typeName());
}

void SourcePatchPoint::react(zelk::Attribute& attribute, const zelk::Attribute&) {
  if (&attribute == audioValue_) {
    const std::int32_t value = attribute.getValueAsLong();
    const std::set<TargetPatchPoint*> targets = targets_;
    for (TargetPatchPoint* each : targets) {
      each->setAudioValue(value);
    }
    return;
  }
  if (&attribute != connectAttribute()) {
    return;
  }
  const zelk::ItemReference reference = attribute.getValueAsItemReference();
  if (reference.isNull()) {
    const std::set<TargetPatchPoint*> targets = targets_;
    for (TargetPatchPoint* each : targets) {
      each->disconnect();
    }
  } else {
    connect(reference);
  }
}

void SourcePatchPoint::leave() {
  if (audioValue_ != nullptr) {
    audioValue_->removeEventSink(this);
    audioValue_ = nullptr;
  }
  // The targets lose their source: none keeps a pointer to this point.
  const std::set<TargetPatchPoint*> targets = targets_;
  // The set is emptied first and the targets are released with false, so they do not call back
  // into removeTarget.
  targets_.clear();
  for (TargetPatchPoint* each : targets) {
    each->releaseSource(false);
    each->disconnect();
  }
  leaveGroup(group_, this);
}

void SourcePatchPoint::removeGroupMember(PatchPoint* point) { forgetGroupMember(group_, point); }

SelectiveSourcePatchPoint::~SelectiveSourcePatchPoint() { detach(); }

void SelectiveSourcePatchPoint::addSelection(std::int32_t value, zelk::Attribute& audioValue) {
  // This test has to come before the emplace, or the new entry would find itself and the sink
  // would never be added. With one attribute under values 1 and 2, taps_ holds two entries and the
  // attribute one sink.
  const bool watched =
      std::any_of(taps_.begin(), taps_.end(), [&audioValue](const auto& tap) { return tap.second == &audioValue; });
  taps_.emplace(value, &audioValue);
  if (!watched) {
    audioValue.addEventSink(this);
  }
}

std::int32_t SelectiveSourcePatchPoint::selectionAudioValue(std::int32_t value) const {
  const auto found = taps_.find(value);
  return found != taps_.end() ? found->second->getValueAsLong() : -1;
}

// The loop does not stop at the first match, as one attribute may stand under several values: a
// target with selection 2 is served when the entry for 2 comes up. The value is written directly,
// since setAudioValue would look the tap up again. An attribute that is a tap is not passed to the
// base reaction.
void SelectiveSourcePatchPoint::react(zelk::Attribute& attribute, const zelk::Attribute& context) {
  bool isTap = false;
  for (const auto& [value, tap] : taps_) {
    if (tap != &attribute) {
      continue;
    }
    isTap = true;
    const std::set<TargetPatchPoint*> targets = this->targets();
    for (TargetPatchPoint* each : targets) {
      auto* selective = dynamic_cast<SelectiveTargetPatchPoint*>(each);
      if (selective != nullptr && selective->selection() == value) {
        selective->writeAudioValue(attribute.getValueAsLong());
      }
    }
  }
  if (!isTap) {
    SourcePatchPoint::react(attribute, context);
  }
}

void SelectiveSourcePatchPoint::leave() {
  // Mirrors addSelection: the sink was added once per attribute, so it is removed once, however
  // many values share it.
  std::set<zelk::Attribute*> watched;
  for (const auto& [value, tap] : taps_) {
    if (watched.insert(tap).second) {
      tap->removeEventSink(this);
    }
  }
  taps_.clear();
  SourcePatchPoint::leave();
}

}  // namespace patch
