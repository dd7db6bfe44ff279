// The patch page's lists: the candidate points of the shown type cut into
// submenus, each listed point on a slot button, with the used and selected
// marks kept current while the points change.

#include <algorithm>
#include <cstdlib>

#include "ConfigPatch.h"
#include "ConfigPatchEntry.h"
#include "PageLabel.h"
#include "PatchPointTypesImpl.h"
#include "PatchTrace.h"
#include "PortOrder.h"
#include "mixer/Mixer.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk/Exception.h"

namespace patch {

namespace patchlists {

// Points per numbered submenu: submenu s covers the positions 66 * s to 66 * s + 65, so submenu 1
// runs from 66 to 131.
constexpr std::int32_t kPageSize = 66;

bool isStageBoxType(const std::string& type) { return type == "Input StageBox" || type == "Output StageBox"; }
bool isMadiType(const std::string& type) { return type == "Input MADI" || type == "Output MADI"; }

bool isListable(const PatchPoint& point) { return point.isBound() && !point.isHidden() && point.isEnabled(); }

}  // namespace patchlists

// Filters the points in collection order. fill(), buildSubmenus() and nextCandidate() all start
// from this list, so the page ranges in the submenu names agree with the positions being listed.
std::vector<PatchPoint*> ConfigPatch::listablePoints(PatchPoints& points) const {
  std::vector<PatchPoint*> listable;
  std::unique_ptr<zelk::DynamicCollectionIterator<PatchPoint>> walk(points.iterator());
  for (; !walk->atEnd(); walk->next()) {
    if (patchlists::isListable(*walk->current())) listable.push_back(walk->current());
  }
  return listable;
}

// Rebuilds the page's list for the shown type. The old slots are released first so that no button
// or point keeps a sink from the previous list, and the submenu is set before fill(), which reads
// it to choose the points.
void ConfigPatch::refresh() {
  if (current_ == nullptr) return;
  releaseSlots();
  const std::vector<std::wstring>& menus = current_->menus();
  const auto shown = std::find(menus.begin(), menus.end(), wideText(current_->shownType()));
  // A shown type that is not among the menus selects menu 0.
  const auto menu = static_cast<std::int32_t>(shown != menus.end() ? shown - menus.begin() : 0);
  const auto choice = submenuChoice_.find(current_->shownType());
  currentMenu_->setValue(menu);
  currentSubmenu_->setValue(choice != submenuChoice_.end() ? choice->second : std::int32_t{0});
  // A type without possible connections shows no type and lists nothing.
  if (current_->shownType().empty()) {
    names_->setValue(zelk::StringArray{});
    for (zelk::Attribute* list : {numbers_, usedPatches_, selectedPatches_})
      list->setValue(zelk::LongArray{});
    return;
  }
  try {
    const bool sourceDirection = direction_->getValueAsLong() == 1;
    PatchPointsImpl& points = patchPointsOf(types_, current_->shownType());
    // The type itself says whether its points are listed in port order or in collection order.
    fill(points, points.isSorted(), sourceDirection);
    if (monitorSourceTarget_) {
      std::unique_ptr<zelk::DynamicCollectionIterator<PatchPoint>> walk(points.iterator());
      for (; !walk->atEnd(); walk->next()) {
        PatchPoint& point = *walk->current();
        // Only the hidden half of a pair passes this test. It is stored under the slot of its
        // visible first half, so one button can stand for both; if that half is not on a slot now,
        // the hidden one gets none either.
        if (!point.isBound() || !point.isHidden() || !point.isEnabled() || !point.isPaired()) continue;
        for (const auto& [slot, listed] : slots_) {
          if (listed == point.pairFirst()) {
            partnerSlots_.emplace(slot, &point);
            break;
          }
        }
      }
    }
    updateSelectedPatches();
  } catch (const zelk::NotFoundException&) {
  }
}

// Orders points by their port key instead of plain text. nextCandidate() uses the same order for
// ganged strips.
std::map<std::string, PatchPoint*, PortNameLess> ConfigPatch::sortedPoints(
    const std::vector<PatchPoint*>& listable) const {
  // With line cards in the local unit its microphone ports key apart from
  // the line ports of the same number.
  bool lineCards = false;
  if (cardTypes_ != nullptr) {
    const zelk::StringArray types = cardTypes_->getValueAsStringArray();
    lineCards = std::find(types.begin(), types.end(), L"AES/LINE I/O") != types.end();
  }
  std::map<std::string, PatchPoint*, PortNameLess> ordered;
  for (PatchPoint* point : listable) {
    std::string key = portSortKey(point->getName());
    if (lineCards) {
      const std::vector<std::string> parts = splitAtColon(point->getName());
      // With line cards present, "IP:LOC:MIC:5" is keyed as "IP:LOC:MIC:25". The size test comes
      // first because the fourth part is read below.
      if (parts.size() > 3 && parts[0] == "IP" && parts[1] == "LOC" && parts[2] == "MIC")
        key = portSortKey("IP:LOC:MIC:2" + parts[3]);
    }
    // Of two equivalent keys the first point in collection order is kept.
    ordered.emplace(key, point);
  }
  return ordered;
}

// Two counters run here: position counts all listable points, slot only those in the chosen
// submenu. In submenu 1 of a paged type, position 66 gets slot 0 and position 70 gets slot 4. The
// finished lists are written to the attributes once, at the end.
void ConfigPatch::fill(PatchPoints& points, bool sorted, bool sourceDirection) {
  zelk::StringArray names;
  zelk::LongArray numbers;
  zelk::LongArray used;
  std::int32_t position = 0;
  std::int32_t slot = 0;
  const std::vector<PatchPoint*> listable = listablePoints(points);
  if (!sorted) {
    for (PatchPoint* point : listable)
      listPoint(*point, position++, patchentry::labelOf(*point), sourceDirection, names, numbers, used, slot);
  } else {
    const std::map<std::string, PatchPoint*, PortNameLess> ordered = sortedPoints(listable);
    for (const auto& [key, point] : ordered)
      listPoint(*point, position++, patchentry::labelOf(*point), sourceDirection, names, numbers, used, slot);
  }
  names_->setValue(names);
  numbers_->setValue(numbers);
  usedPatches_->setValue(used);
}

void ConfigPatch::listPoint(PatchPoint& point, std::int32_t position, const std::string& label, bool sourceDirection,
                            zelk::StringArray& names, zelk::LongArray& numbers, zelk::LongArray& used,
                            std::int32_t& slot) {
  // Leaves before slot is raised, so the slots stay without gaps however many points are passed
  // over.
  if (!inSubmenu(label, position)) return;
  names.push_back(pageLabel(wideText(label)));
  used.push_back(usedMark(point, sourceDirection) ? 1 : 0);
  try {
    // Button names count from 1 and slots from 0: slot 0 is "K1 80". Both lookups stand before the
    // first registration, so a missing button leaves no half-made entry for releaseSlots() to
    // undo.
    virtualdesk::Button& button = bay_.buttons().find("K" + std::to_string(slot + 1) + " 80");
    zelk::Attribute& value = button.getAttributes().find("Value");
    slotButtons_.emplace(&value, slot);
    slots_.emplace(slot, &point);
    value.addEventSink(this);
    point.addEventSink(this);
  } catch (const zelk::NotFoundException&) {
    // Listed and marked, but no button presses it.
  }
  // Stage box types alone show numbers beside their points; for other types the list stays empty.
  if (patchlists::isStageBoxType(current_->shownType())) numbers.push_back(slot + 1);
  ++slot;
}

// Stage box and MADI points are chosen by the text in their label, all others by position. With
// submenu names present, an index outside them lists nothing. Without names, which means a single
// group or none, these types are paged by position too.
bool ConfigPatch::inSubmenu(const std::string& label, std::int32_t position) const {
  const std::int32_t sub = currentSubmenu_->getValueAsLong();
  const zelk::StringArray names = submenuNames_->getValueAsStringArray();
  const std::string& type = current_->shownType();
  if (patchlists::isStageBoxType(type) || patchlists::isMadiType(type)) {
    if (sub >= 0 && static_cast<std::size_t>(sub) < names.size()) {
      const std::string name = narrowText(names[static_cast<std::size_t>(sub)]);
      // A MADI submenu named "2" looks for "MADI:2" in the label; a stage box submenu looks for
      // its name as it is.
      return label.find(patchlists::isMadiType(type) ? "MADI:" + name : name) != std::string::npos;
    }
    if (!names.empty()) return false;
  }
  return patchlists::kPageSize * sub <= position && position <= patchlists::kPageSize * sub + patchlists::kPageSize - 1;
}

// A point counts as used when it or a member of its group is. The direction decides what is
// tested: targets when the edited point is the source, sources otherwise.
bool ConfigPatch::usedMark(PatchPoint& point, bool sourceDirection) const {
  auto test = [this, sourceDirection](PatchPoint& each) {
    return sourceDirection ? isUsedTarget(each) : isUsedSource(each);
  };
  if (test(point)) return true;
  if (!point.hasGroupMembers(current_->entryTypeName())) return false;
  for (PatchPoint* member : point.groupMembers()) {
    if (member != nullptr && test(*member)) return true;
  }
  return false;
}

// A target is used when it has a source and the edited point is not connected to it. A connection
// of its own shows as selected instead, and a failed lookup counts as free.
bool ConfigPatch::isUsedTarget(PatchPoint& point) const {
  auto* target = dynamic_cast<TargetPatchPoint*>(&point);
  if (target == nullptr || target->source() == nullptr) return false;
  try {
    return !current_->isConnectedTo(point);
  } catch (const zelk::NotFoundException&) {
    return false;
  }
}

// For a one-to-one entry a source is used when it feeds another target of the entry's type;
// feeding the entry itself does not count. For other entries only an exclusive connection makes a
// source used.
bool ConfigPatch::isUsedSource(PatchPoint& point) const {
  auto* source = dynamic_cast<SourcePatchPoint*>(&point);
  if (source == nullptr) return false;
  if (dynamic_cast<One2OneTargetPatchPoint*>(&current_->point()) != nullptr) {
    const TargetPatchPoint* other = source->targetOfType(current_->entryTypeName());
    return other != nullptr && other != &current_->point();
  }
  return source->isExclusivelyConnected();
}

// Derives the submenus of the shown type: stage box and MADI types get one for each unit found in
// the point names, others one for each page of points.
void ConfigPatch::buildSubmenus() {
  if (current_ == nullptr) return;
  const std::string& type = current_->shownType();
  try {
    std::vector<std::string> names;
    if (type.empty()) {
      setSubmenuNames(names);
      return;
    }
    const std::vector<PatchPoint*> listable = listablePoints(patchPointsOf(types_, type));
    if (patchlists::isStageBoxType(type) || patchlists::isMadiType(type)) {
      const bool madi = patchlists::isMadiType(type);
      for (PatchPoint* point : listable) {
        const std::string& name = point->getName();
        const std::string::size_type found = name.find(madi ? "MADI:" : ":R0");
        if (found == std::string::npos) continue;
        // The part starts after the five characters of "MADI:" and is one character long, or
        // starts after the colon of ":R0" and is three long. "IP:R02:LINE:1" gives "R02". Names
        // without the marker add no submenu.
        const std::string::size_type from = found + (madi ? 5 : 1);
        const std::string part = from < name.size() ? name.substr(from, madi ? 1 : 3) : std::string();
        if (std::find(names.begin(), names.end(), part) == names.end()) names.push_back(part);
      }
      std::sort(names.begin(), names.end());
    } else {
      const std::size_t n = listable.size();
      // Rounds up: 150 points give 2 full pages and 18 left over, so three submenus "1-66",
      // "67-132" and "133-150". Exactly 132 points give two, and an empty list gives none.
      const std::size_t pages = n / patchlists::kPageSize + (n % patchlists::kPageSize != 0 ? 1 : 0);
      for (std::size_t i = 0; i < pages; ++i) {
        const std::size_t last = i + 1 < pages || n % patchlists::kPageSize == 0
                                     ? patchlists::kPageSize * (i + 1)
                                     : patchlists::kPageSize * i + n % patchlists::kPageSize;
        names.push_back(std::to_string(patchlists::kPageSize * i + 1) + "-" + std::to_string(last));
      }
    }
    setSubmenuNames(names);
  } catch (const zelk::NotFoundException&) {
  }
}

void ConfigPatch::setSubmenuNames(const std::vector<std::string>& names) {
  zelk::StringArray shown;
  // A single group needs no submenu, so the name list stays empty, and inSubmenu() takes that as
  // "page by position".
  if (names.size() > 1) {
    for (std::size_t k = 0; k < names.size(); ++k) {
      shown.push_back(wideText(names[k]));
      addButton("Submenu" + std::to_string(k + 1), static_cast<std::int32_t>(k + 8));
    }
  }
  // The choice is remembered for each type and starts at 0. It returns to 0 when the type now has
  // too few submenus for it.
  std::int32_t& choice = submenuChoice_[current_->shownType()];
  if (choice < 0 || static_cast<std::size_t>(choice) >= names.size()) choice = 0;
  submenuNames_->setValue(shown);
}

// Counts the buttons by the names still stored, so it has to run before setSubmenuNames() replaces
// them; afterwards the old count would be gone.
void ConfigPatch::removeSubmenuButtons() {
  const std::size_t count = submenuNames_->getValueAsStringArray().size();
  for (std::size_t k = 1; k <= count; ++k) {
    virtualdesk::Button* button = bay_.buttons().lookup("Submenu" + std::to_string(k));
    if (zelk::Attribute* value = button != nullptr ? button->getAttributes().lookup("Value") : nullptr)
      removeButton(*value);
  }
}

// Takes back what listPoint() registered: a sink on each button value and on each listed point.
// The sinks go before the maps are cleared, since the maps are the record of where they were
// added. Hidden partners got no sink, so clearing their map is enough.
void ConfigPatch::releaseSlots() {
  for (const auto& [attribute, slot] : slotButtons_)
    attribute->removeEventSink(this);
  slotButtons_.clear();
  for (const auto& [slot, point] : slots_)
    point->removeEventSink(this);
  slots_.clear();
  partnerSlots_.clear();
}

// True while the page edits the right half of stereo buses. slotPressed() then takes the hidden
// partner of a slot, and updateSelectedPatches() marks connections to it.
bool ConfigPatch::stereoBusRightSide() const {
  return expandedBusses_ && monitorSourceTarget_ && activeLR_->getValueAsLong() == 1 && current_ != nullptr &&
         current_->shownType() == "Bus Out";
}

void ConfigPatch::updateSelectedPatches() {
  if (current_ == nullptr) return;
  zelk::LongArray selected;
  current_->selectedSlots(slots_, selected);
  // The partners share slot numbers with the visible halves, so a connection to the right half is
  // marked on the same button. These slots are appended after the others.
  if (stereoBusRightSide()) current_->selectedSlots(partnerSlots_, selected);
  selectedPatches_->setValue(selected);
}

// Works out the marks anew for the slots already listed, without rebuilding the list or its sinks.
// In the two input modes the marks on the other channels' selectors follow as well.
void ConfigPatch::updateUsedPatches() {
  if (current_ == nullptr) return;
  try {
    const bool sourceDirection = direction_->getValueAsLong() == 1;
    zelk::LongArray used;
    for (const auto& [slot, point] : slots_)
      used.push_back(usedMark(*point, sourceDirection) ? 1 : 0);
    usedPatches_->setValue(used);
  } catch (const zelk::NotFoundException&) {
  }
  const std::wstring mode = currentMode();
  if (mode == L"Input1" || mode == L"Input2") updateInputSameAsSelected();
}

// Marks the selectors whose channel takes its input from the same source as the edited target.
// Without a source, or outside the two input modes, every selector present is set to 0.
void ConfigPatch::updateInputSameAsSelected() {
  PatchPoint* source = current_ != nullptr ? current_->sourceOfTarget() : nullptr;
  const std::wstring mode = currentMode();
  const zelk::GenericItem* sourceItem = source != nullptr ? static_cast<const zelk::GenericItem*>(source) : nullptr;
  for (const InputSelector& selector : inputSelectors_) {
    if (selector.sameAsSelected == nullptr) continue;
    std::int32_t mark = 0;
    const zelk::Attribute* input = mode == L"Input1" ? selector.input1 : mode == L"Input2" ? selector.input2 : nullptr;
    // The selected channel is left out, as it would otherwise be marked as equal to itself.
    if (sourceItem != nullptr && input != nullptr && selector.channel != selectedChannel_ &&
        input->getValueAsItemReference().getItem() == sourceItem)
      mark = 1;
    selector.sameAsSelected->setValue(mark);
  }
}

// Called when a listed point reports a change. Both updates run inside the try block so that a
// failure is traced and does not reach the point that reported it.
void ConfigPatch::patchPointChanged(PatchPoint&) {
  try {
    updateSelectedPatches();
    updateUsedPatches();
  } catch (...) {
    tracePatch(L"the patch page did not follow a point's change: " + currentFailureText());
  }
}

}  // namespace patch
