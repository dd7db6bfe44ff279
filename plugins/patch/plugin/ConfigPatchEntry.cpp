/*
 * Connects or disconnects the edited point and a pressed one, with separate rules for sources,
 * targets, one-to-one targets and pool points. A new entry first settles which type to show, from
 * an existing connection if it can and from the menus otherwise. toggle() then undoes an existing
 * connection and returns false, or makes one and returns true, and callers continue a gang on that
 * result. Source and target entries carry group members along; pool entries do not. Connections
 * are not stored here but read from the points each time, so selectedSlots() reflects their
 * present state.
 */
#include "ConfigPatchEntry.h"

#include <algorithm>

#include "PatchTrace.h"
#include "zelk/Exception.h"

namespace patch {

namespace patchentry {

zelk::ItemReference referenceOf(const PatchPoint& point) {
  return static_cast<const zelk::GenericItem&>(point).getReference();
}

std::string labelOf(const PatchPoint& point) {
  const zelk::Attribute* label = point.getAttributes().lookup("Label");
  return label != nullptr ? narrowText(label->getValueAsString()) : std::string();
}

bool hasTarget(const SourcePatchPoint& source, const PatchPoint& point) {
  return std::any_of(source.targets().begin(), source.targets().end(),
                     [&point](const TargetPatchPoint* each) { return each == &point; });
}

// The shown type of an entry that edits this target: its bound source's type.
std::string boundSourceType(const TargetPatchPoint& target) {
  SourcePatchPoint* source = target.source();
  return source != nullptr && source->isBound() ? source->typeName() : std::string();
}

}  // namespace patchentry

std::string ConfigPatchPoint::menuOrFirst(std::int32_t index) const {
  if (menus_.empty()) return {};
  // An index outside the list falls back to the first menu: with three menus, both 5 and -1 give
  // menus_[0]. The empty list is handled before, so this element exists.
  const std::size_t at = index >= 0 && static_cast<std::size_t>(index) < menus_.size() ? index : 0;
  return narrowText(menus_[at]);
}

void ConfigPatchPoint::appendSlotOf(const PatchPoint* point, const std::map<std::int32_t, PatchPoint*>& slots,
                                    zelk::LongArray& list) {
  if (point == nullptr) return;
  // Stops at the first slot that shows the point. A point on no slot, for instance one in another
  // submenu, adds nothing.
  for (const auto& [slot, listed] : slots) {
    if (listed == point) {
      list.push_back(slot);
      return;
    }
  }
}

ConfigSourcePatchPoint::ConfigSourcePatchPoint(SourcePatchPoint& point, std::vector<std::wstring> menus,
                                               std::int32_t menu)
    : ConfigPatchPoint(point, std::move(menus)), source_(point) {
  // The first target whose type is among the menus decides. If it is bound, its type is shown; if
  // not, the search ends and the given menu is used. Targets of types outside the menus are
  // skipped.
  for (TargetPatchPoint* target : point.targets()) {
    const std::wstring type = wideText(target->typeName());
    if (std::find(this->menus().begin(), this->menus().end(), type) == this->menus().end()) continue;
    if (target->isBound()) {
      setShownType(target->typeName());
      return;
    }
    break;
  }
  setShownType(menuOrFirst(menu));
}

bool ConfigSourcePatchPoint::toggle(PatchPoint& pressed) {
  if (patchentry::hasTarget(source_, pressed)) {
    // The pressed target is disconnected, not the source, because the source may feed other
    // targets that have to stay.
    pressed.disconnect();
    disconnectAllGroupMembers(pressed);
    return false;
  }
  try {
    source_.connect(patchentry::referenceOf(pressed));
  } catch (const zelk::NotFoundException&) {
    return false;
  }
  try {
    // The main connection stands by now, so a failure among the group members still counts as a
    // connection made and returns true.
    connectGroupMembers(source_, pressed, true);
  } catch (const zelk::NotFoundException&) {
  }
  return true;
}

bool ConfigSourcePatchPoint::isConnectedTo(const PatchPoint& point) const {
  return patchentry::hasTarget(source_, point);
}

// Also true when a group member of this source feeds the point. Only the source's side is widened
// here; the point's own group is not looked at.
bool ConfigSourcePatchPoint::isConnectedToOrGroup(const PatchPoint& point, const std::string& typeName) const {
  if (isConnectedTo(point)) return true;
  if (!source_.hasGroupMembers(typeName)) return false;
  for (PatchPoint* member : source_.groupMembers()) {
    auto* source = dynamic_cast<SourcePatchPoint*>(member);
    if (source != nullptr && patchentry::hasTarget(*source, point)) return true;
  }
  return false;
}

void ConfigSourcePatchPoint::selectedSlots(const std::map<std::int32_t, PatchPoint*>& slots,
                                           zelk::LongArray& list) const {
  // Walking the slots on the outside keeps the list in slot order, however the source orders its
  // targets. One source may mark several slots.
  for (const auto& [slot, listed] : slots) {
    for (const TargetPatchPoint* target : source_.targets()) {
      if (target == listed) list.push_back(slot);
    }
  }
}

ConfigTargetPatchPoint::ConfigTargetPatchPoint(TargetPatchPoint& point, std::vector<std::wstring> menus,
                                               std::int32_t menu)
    : ConfigPatchPoint(point, std::move(menus)), target_(point) {
  // The type of a bound source wins over the remembered menu. With no source, or an unbound one,
  // the menu index decides.
  const std::string bound = patchentry::boundSourceType(point);
  setShownType(bound.empty() ? menuOrFirst(menu) : bound);
}

bool ConfigTargetPatchPoint::toggle(PatchPoint& pressed) {
  if (target_.source() == &pressed) {
    target_.disconnect();
    disconnectGroupMembers(pressed, target_, false);
    return false;
  }
  // No exception is caught here, unlike in the source entry: if connect() throws, the group
  // members are not connected and the caller gets the exception.
  target_.connect(patchentry::referenceOf(pressed));
  connectGroupMembers(pressed, target_, false);
  return true;
}

bool ConfigTargetPatchPoint::isConnectedTo(const PatchPoint& point) const { return target_.source() == &point; }

void ConfigTargetPatchPoint::selectedSlots(const std::map<std::int32_t, PatchPoint*>& slots,
                                           zelk::LongArray& list) const {
  appendSlotOf(target_.source(), slots, list);
}

bool ConfigOne2OneTargetPatchPoint::toggle(PatchPoint& pressed) {
  if (target_.source() == &pressed) return ConfigTargetPatchPoint::toggle(pressed);
  // The source feeds one target of the type: the one it feeds lets it go.
  if (auto* source = dynamic_cast<SourcePatchPoint*>(&pressed)) {
    if (TargetPatchPoint* other = source->targetOfType(target_.typeName())) {
      // The earlier target gives up the source before the new connection is made, and its group
      // members are disconnected too. A source that feeds no target of this type skips this step.
      other->releaseSource(true);
      other->disconnect();
      disconnectAllGroupMembers(*other);
    }
  }
  target_.connect(patchentry::referenceOf(pressed));
  connectGroupMembers(pressed, target_, false);
  return true;
}

ConfigPatchPoolPatchPoint::ConfigPatchPoolPatchPoint(PatchPoolPatchPointImpl& point, std::vector<std::wstring> menus)
    : ConfigPatchPoint(point, std::move(menus)), pool_(point) {
  // The type of the referred point is shown if there is one, otherwise the first menu.
  PatchPoint* referred = point.referencedPoint();
  setShownType(referred != nullptr ? referred->typeName() : menuOrFirst(0));
}

bool ConfigPatchPoolPatchPoint::toggle(PatchPoint& pressed) {
  if (pool_.referencedPoint() == &pressed) {
    pool_.disconnect();
    return false;
  }
  pool_.connect(patchentry::referenceOf(pressed));
  return true;
}

}  // namespace patch
