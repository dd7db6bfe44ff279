/*
 * Chooses what the controls of one physical strip drive, and applies that choice again whenever a
 * mode or the strip assignment changes. Mode announcements come in at newMappingMode from two
 * sources, the default strip's groups and the assignable groups, and leave through applyTo to the
 * shared controls_. Since both sources act on the same controls, the order in which they are
 * reapplied decides which has the last word. An assignment change enters at attributeChanged and
 * rebinds the assignable groups only. Groups call back as soon as they are reapplied, so the
 * controls must be attached before that.
 */
#include "MappedStrip.h"

#include <algorithm>

#include "platform/text.h"
#include "zelk/HandlerGuard.h"

namespace controlmappingclient {

MappedStrip::MappedStrip(physicaldesk::Strip& physical, zelk::GenericItem* defaultStrip, std::int32_t stripIndex,
                         controlmapping::Strips& strips, zelk::Attributes& virtualBay, VirtualButtonControls& buttons,
                         std::int32_t bayIndex, ClientContext& context, const Place& place)
    : strips_(strips),
      virtualBay_(virtualBay),
      controls_(context, bayIndex, stripIndex),
      stripIndex_(stripIndex),
      defaultStrip_(defaultStrip),
      context_(context),
      place_(place) {
  place_.strip = plat::fromUtf8(physical.getName());
  controls_.attach(physical, 0, place_);
  // Buttons get the arbiter handed in from outside, so presses from other strips can merge on one
  // virtual button; touches get the registry owned by this strip.
  for (auto& [name, control] : controls_.of(kButtons))
    control->setArbiter(&buttons);
  for (auto& [name, control] : controls_.of(kTouches))
    control->setArbiter(&touches_);
  std::wstring defaultType;
  try {
    // Read before the default strip is tested, so a missing default strip still leaves the
    // assignable types filled. defaultType then stays empty and no own groups are made.
    assignableTypes_ = physical.getAttributes().find("AssignableStripTypes").getValueAsStringArray();
    if (defaultStrip_ == nullptr) throw std::runtime_error("the virtual bay has no strip at this position");
    defaultType = defaultStrip_->getAttributes().find("VirtualStripType").getValueAsString();
  } catch (...) {
    context_.configurationFault(place_);
  }
  assignedAttribute_ = physical.getAttributes().lookup("AssignedVirtualStrip");
  if (assignedAttribute_ != nullptr) assignedAttribute_->addEventSink(this);
  for (std::size_t i = 0; i < strips_.getCount(); ++i) {
    controlmapping::Strip& strip = strips_.getAt(i);
    const std::wstring type = plat::fromUtf8(strip.getName());
    // The default type is tested first: with default "A" and assignable types "A" and "B", the
    // groups of "A" become own_ and only those of "B" enter assignable_.
    if (!defaultType.empty() && type == defaultType) {
      own_ = std::make_unique<MappingGroups>(strip, virtualBay_, context_, place);
      own_->bindStrip(defaultStrip_);
      own_->setSink(this);
      // The sink and own_ must both be set by now: reapply calls newMappingMode, which knows the
      // own groups by comparing their address with own_.
      own_->reapply();
    } else if (std::find(assignableTypes_.begin(), assignableTypes_.end(), type) != assignableTypes_.end()) {
      auto groups = std::make_unique<MappingGroups>(strip, virtualBay_, context_, place);
      MappingGroups& made = *groups;
      assignable_[type] = std::move(groups);
      made.setSink(this);
      made.reapply();
    }
  }
  // Picks up an assignment made before the sink was added. assignedType_ is still empty, so a
  // strip with a type resets the controls first.
  assignedStripChanged(false);
  // Unassigned, the strip ends as after an unassignment: the default strip's
  // groups take the controls the assignable groups have just reset.
  if (assigned_ == nullptr && own_) own_->reapply();
}

MappedStrip::~MappedStrip() {
  // Listening ends first, so no assignment change can reach groups that are being taken down.
  if (assignedAttribute_ != nullptr) assignedAttribute_->removeEventSink(this);
  if (own_) own_->clearSink();
  own_.reset();
  // An exception leaving a destructor would end the program, hence the guard around the reset.
  zelk::runGuarded(L"ControlMappingClient", L"a strip was not reset", [&] { resetControls(); });
  for (auto& [type, groups] : assignable_)
    groups->clearSink();
  assignable_.clear();
  // Done by hand while touches_ still exists: it is declared after controls_ and so destroyed
  // before it, yet the controls were given its address.
  controls_.clear();
}

void MappedStrip::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) {
  if (&attribute != assignedAttribute_) return;
  // The type is tested before the value is read, so a context of another type counts as an
  // ordinary write.
  const bool keep = context.getType() == zelk::kTypeLong && context.getValueAsLong() == 104;
  zelk::runGuarded(L"ControlMappingClient", L"a strip assignment was not applied", [&] { assignedStripChanged(keep); });
}

void MappedStrip::assignedStripChanged(bool keep) {
  zelk::GenericItem* strip =
      assignedAttribute_ != nullptr ? assignedAttribute_->getValueAsItemReference().getItem() : nullptr;
  bool unassigned = false;
  if (strip != nullptr) {
    assigned_ = strip;
    const zelk::Attribute* typeAttribute = strip->getAttributes().lookup("Type");
    const std::wstring type = typeAttribute != nullptr ? typeAttribute->getValueAsString() : std::wstring();
    // Moving between two strips of the same type skips the reset, and the rebinding below replaces
    // the targets. The new type is stored even when keep suppresses the reset.
    if (type != assignedType_) {
      if (!keep) resetControls();
      assignedType_ = type;
    }
  } else if (assigned_ != nullptr) {
    // Losing the strip resets the controls whatever keep says.
    resetControls();
    assigned_ = nullptr;
    assignedType_.clear();
    unassigned = true;
  }
  // Groups of every assignable type are bound and reapplied, not just those of the assigned type;
  // newMappingMode sorts out which of them may act.
  for (auto& [type, groups] : assignable_) {
    groups->bindStrip(assigned_);
    groups->reapply();
  }
  if (unassigned && own_) own_->reapply();
}

void MappedStrip::resetControls() {
  controls_.forEach([](MappedControl& control) { control.resetToInitial(); });
}

void MappedStrip::sourceDestinationChanged(MappingGroups& groups, MappingGroup& group, MappingMode& mode,
                                           const std::wstring&) {
  // The text is not passed on, because applying the mode hands over the mode itself, whose
  // sourceDestination() reads the current text.
  newMappingMode(groups, group, &mode);
}

void MappedStrip::newMappingMode(MappingGroups& groups, MappingGroup& group, MappingMode* modePointer) {
  if (modePointer == nullptr) return;
  MappingMode& mode = *modePointer;
  const bool own = &groups == own_.get();
  if (mode.hasModesToSet()) {
    // With three keys, strips 0 to 2 are covered and strip 3 keeps its controls as they are.
    if (!mode.coversStrip(stripIndex_)) return;
    if (mode.controlAttributeIs(L"PureVirtualStripControl") && own) {
      if (defaultStrip_ != nullptr) applyStrip(*defaultStrip_, group, mode);
      return;
    }
    if (mode.controlAttributeIs(L"VirtualStripControl")) {
      try {
        zelk::GenericItem& selected = group.selectedStrip();
        // A selected strip of another type leaves the controls untouched, since the groups of its
        // own type are the ones to act on it.
        if (selected.getAttributes().find("VirtualStripType").getValueAsString() == groups.stripType())
          applyStrip(selected, group, mode);
      } catch (...) {
        ClientContext::trace(L"Exception caught in MappedStrip::newMappingMode");
      }
      return;
    }
  } else {
    // Own groups without "ModesToSet" follow the default strip whatever their control attribute
    // says, so the tests below concern assignable groups and modes with keys.
    if (own) {
      if (defaultStrip_ != nullptr) applyStrip(*defaultStrip_, group, mode);
      return;
    }
    if (mode.controlAttributeIs(L"VirtualStripControl")) {
      zelk::GenericItem* selected = nullptr;
      try {
        selected = &group.selectedStrip();
      } catch (...) {
        Place where = place_;
        where.group = group.name();
        ClientContext::traceAt(where, L"the selected virtual strip names none");
        // Without a selected strip the group has no target, so its controls are cleared. This is
        // only traced, while a missing bay or effect below is reported as a configuration fault.
        controls_.clearGroup(group.controlGroup());
        return;
      }
      applyStrip(*selected, group, mode);
      return;
    }
  }
  if (mode.controlAttributeIs(L"VirtualBayControl") || mode.controlAttributeIs(L"VirtualEffectControl")) {
    const bool bay = mode.controlAttributeIs(L"VirtualBayControl");
    zelk::GenericItem* selected = nullptr;
    try {
      selected = bay ? &group.selectedBay() : &group.selectedEffect();
    } catch (...) {
      Place where = place_;
      where.group = group.name();
      context_.configurationFault(where,
                                  bay ? L"the selected virtual bay names none" : L"the selected effect names none");
      controls_.clearGroup(group.controlGroup());
      return;
    }
    if (bay) {
      applyTo(group, mode, [&](MappedControl& c, controlmapping::Mappings& m) { c.applyForBay(*selected, m, mode); });
    } else {
      applyTo(group, mode,
              [&](MappedControl& c, controlmapping::Mappings& m) { c.applyForEffect(*selected, m, mode); });
    }
  } else if (mode.isPerControl() || assigned_ == nullptr) {
    // Per-control modes, and any mode while no strip is assigned, have no common item to resolve
    // against.
    applyTo(group, mode, [&](MappedControl& c, controlmapping::Mappings& m) { c.applyWithoutDefault(m, mode); });
  } else if (groups.stripType() == assignedType_) {
    // With a strip of type "A" assigned, groups of type "B" end here without touching the controls
    // they share with "A".
    applyStrip(*assigned_, group, mode);
  }
}

void MappedStrip::applyStrip(zelk::GenericItem& strip, MappingGroup& group, MappingMode& mode) {
  applyTo(group, mode, [&](MappedControl& c, controlmapping::Mappings& m) { c.applyForStrip(strip, m, mode); });
}

void MappedStrip::applyTo(MappingGroup& group, MappingMode& mode, const MappedControls::Apply& apply) {
  controls_.applyGroup(group.controlGroup(), mode, place_, apply);
}

// Lists the own groups first, then the assignable ones in the order of their type names.
// listedControls adds up all kinds in the configuration, while boundControls asks the controls
// themselves, so the two can differ.
MappedStripSummary MappedStrip::summary() const {
  MappedStripSummary made;
  made.controls = controls_.count();
  made.assignedType = assignedType_;
  auto add = [&](const MappingGroups& groups) {
    for (const auto& group : groups.groups()) {
      MappedGroupSummary entry;
      entry.name = group->name();
      entry.strip = groups.stripType();
      if (group->currentMode() != nullptr) entry.currentMode = plat::fromUtf8(group->currentMode()->name());
      controlmapping::MappingGroup& listed = group->controlGroup();
      for (Kind kind : kApplicationOrder)
        entry.listedControls += groupControls(listed, kind).getCount();
      entry.boundControls = controls_.boundControls(listed);
      made.groups.push_back(std::move(entry));
    }
  };
  if (own_) add(*own_);
  for (const auto& [type, groups] : assignable_)
    add(*groups);
  return made;
}

}  // namespace controlmappingclient
