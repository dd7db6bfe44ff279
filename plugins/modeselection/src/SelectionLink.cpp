/*
 * Makes one selection follow another through assignments held in status attributes. While the desk
 * is being set up, a knob turn moves a selection index, the index change comes back through
 * attributeChanged and sets a valid flag, and a confirm key copies the chosen trigger into the
 * assignment. When the source later changes mode, sourceModeChanged looks that mode up in the
 * assignments and writes the destination's trigger. The vectors of indexes, flags, keys and knobs
 * share one numbering: with n destination modes, slots 0 to n-1 are the encoder banks and slot n
 * is the VCA bank. The constructor must fill both mode lists before readDesk, which sizes
 * everything from them.
 */
#include "SelectionLink.h"

#include <algorithm>
#include <memory>

#include "ModeSelections.h"
#include "platform/debug_output.h"
#include "status/Status.h"
#include "virtualdesk/VirtualDesk.h"
#include "xml/Node.h"
#include "zelk/Exception.h"
#include "zelk/HandlerGuard.h"
#include "zelk/Plugins.h"

namespace modeselection {

namespace link_reading {
constexpr char kControlBay[] = "Rovudivado 1";
// Takes position 0 of the trigger list, so a selection index of 0 means that nothing is assigned.
constexpr wchar_t kNone[] = L"(none)";
constexpr wchar_t kVcaBank[] = L"Rovudivado VCA";

// A lookup that fails on the way leaves as zelk::NotFoundException, which the callers catch to
// treat the attribute as absent.
zelk::Attribute& statusAttribute(status::Status& status, const char* category, const std::string& parameter,
                                 const std::string& attribute) {
  return status.categories().find(category).parameters().find(parameter).getAttributes().find(attribute);
}

std::string linkText(const xml::Node& node, const char* child) {
  return node.findNode(std::string(child))->getTextNarrow();
}

std::ptrdiff_t positionIn(const std::vector<std::wstring>& list, const std::wstring& text) {
  const auto found = std::find(list.begin(), list.end(), text);
  return found == list.end() ? -1 : found - list.begin();
}

// Compares addresses, not values, since the attribute's identity tells which control changed. An
// absent attribute gives list.size(), so callers must test the result against the size before
// using it.
std::size_t indexIn(const std::vector<zelk::Attribute*>& list, const zelk::Attribute& attribute) {
  const auto found = std::find(list.begin(), list.end(), &attribute);
  return found == list.end() ? list.size() : static_cast<std::size_t>(found - list.begin());
}

// Serves the debug traces only; the type is checked first so that a trace never reads a non-long
// attribute as a long.
std::wstring valueText(const zelk::Attribute& attribute) {
  return attribute.getType() == zelk::kTypeLong ? std::to_wstring(attribute.getValueAsLong()) : L"?";
}
}  // namespace link_reading

using namespace link_reading;

// Everything that can raise a ConfigurationFault here is checked before readStatus adds the first
// event sink. A throwing constructor runs no destructor, so a sink added earlier would stay
// registered for an object that no longer exists.
SelectionLink::SelectionLink(const xml::Node& node, const std::map<std::string, Selection*>& selections,
                             ModeSelectionServices& services) {
  name_ = linkText(node, "Name");
  const std::string sourceName = linkText(node, "SourceSelectionName");
  const std::string targetName = linkText(node, "DestinationSelectionName");
  const std::wstring owner = L"the selection link '" + widenName(name_) + L"'";
  const auto source = selections.find(sourceName);
  if (source == selections.end())
    throw ConfigurationFault(owner + L": the source selection '" + widenName(sourceName) + L"' does not exist");
  const auto target = selections.find(targetName);
  if (target == selections.end())
    throw ConfigurationFault(owner + L": the destination selection '" + widenName(targetName) + L"' does not exist");
  virtualdesk::VirtualDesk* desk = virtualdesk::findVirtualDesk(services.host);
  virtualdesk::Bay* bay =
      desk != nullptr && desk->bays().contains(kControlBay) ? &desk->bays().find(kControlBay) : nullptr;
  if (bay == nullptr) throw ConfigurationFault(owner + L": the virtual bay 'Rovudivado 1' does not exist");

  readStatus(services.host);
  if (sourceName_ != nullptr) sourceName_->setValue(widenName(sourceName));
  source_ = source->second;
  // From here the source selection can call sourceModeChanged; destination_ is still null at this
  // point, and that method returns early on it.
  source_->setLink(this);
  if (targetName_ != nullptr) targetName_->setValue(widenName(targetName));
  destination_ = target->second;

  triggers_.push_back(kNone);
  const std::unique_ptr<xml::Nodes> triggerNodes = node.findNodes(std::string("TriggerButtons/TriggerButton"));
  for (std::int32_t i = 0; i < triggerNodes->getCount(); ++i) {
    const std::string text = triggerNodes->getAt(i)->getTextNarrow();
    // Names the source has no selector for are dropped, so positions count the kept names, not the
    // nodes. With nodes A, X, B and X unknown, the list is "(none)", A, B, and B has position 2.
    if (source_->selectorNamed(text) != nullptr) triggers_.push_back(widenName(text));
  }
  if (availableTriggers_ != nullptr) availableTriggers_->setValue(triggers_);
  const std::unique_ptr<xml::Nodes> targetNodes = node.findNodes(std::string("DestinationButtons/DestinationButton"));
  for (std::int32_t i = 0; i < targetNodes->getCount(); ++i) {
    const std::string text = targetNodes->getAt(i)->getTextNarrow();
    // The order kept here is the meaning of an encoder slot: entry k of the per-encoder
    // assignments switches the destination to entry k of this list.
    if (destination_->selectorNamed(text) != nullptr) destinationModes_.push_back(widenName(text));
  }
  if (availableDestinations_ != nullptr) availableDestinations_->setValue(destinationModes_);
  readDesk(*bay, services.host);
}

void SelectionLink::readStatus(zelk::Plugins& host) {
  status::Status* status = status::findStatus(host);
  if (status == nullptr) return;
  // The first attribute not found ends the block: pointers set before it stay usable and those
  // after it stay null. That is why the rest of the class tests each of these pointers before use.
  try {
    isLoading_ = &statusAttribute(*status, "Show", "Current Show", "IsLoading");
    isLoading_->addEventSink(this);
    saveAsClicked_ = &statusAttribute(*status, "Show", "Current Show", "SaveAsClicked");
    userSelected_ = &statusAttribute(*status, "Desk", "User Selected Rovudivado Bank", "Value");
    const char* const link = "Mode Selection Link";
    sourceName_ = &statusAttribute(*status, "Desk", link, "Source Selection Name");
    targetName_ = &statusAttribute(*status, "Desk", link, "Target Selection Name");
    availableTriggers_ = &statusAttribute(*status, "Desk", link, "Available Trigger Buttons");
    availableDestinations_ = &statusAttribute(*status, "Desk", link, "Available Destination Buttons");
    perEncoder_ = &statusAttribute(*status, "Desk", link, "Assigned Trigger Button Per Encoder");
    vcaEncoder_ = &statusAttribute(*status, "Desk", link, "Assigned Trigger Button VCA Encoder");
  } catch (const zelk::NotFoundException&) {
  }
}

void SelectionLink::readDesk(zelk::GenericItem& bayItem, zelk::Plugins& host) {
  const std::size_t n = destinationModes_.size();
  status::Status* status = status::findStatus(host);
  if (status != nullptr) {
    try {
      // Attribute names count from 1 and the vector from 0. With two destination modes, indexes 1
      // and 2 land in slots 0 and 1 for the encoder banks, and index 3 lands in slot 2, which is
      // vcaIndex().
      for (std::size_t i = 1; i <= n + 1; ++i) {
        zelk::Attribute& index = statusAttribute(*status, "Desk", "Mode Selection Link",
                                                 "Trigger Button Current Selection Index " + std::to_string(i));
        index.addEventSink(this);
        selectionIndexes_.push_back(&index);
      }
    } catch (const zelk::NotFoundException&) {
    }
  }
  if (perEncoder_ != nullptr) {
    // The array is sized to one entry per destination mode, which confirmed and
    // selectionIndexChanged rely on to tell encoder slots from the VCA slot. It is written before
    // the sink is added, so this reset does not come back to assignmentsChanged.
    perEncoder_->setValue(std::vector<std::wstring>(n, kNone));
    perEncoder_->addEventSink(this);
  }
  if (vcaEncoder_ != nullptr) vcaEncoder_->addEventSink(this);
  auto& bay = dynamic_cast<virtualdesk::Bay&>(bayItem);
  try {
    if (status == nullptr) return;
    // Looked up first in the block, so without this attribute no confirm key or knob is bound
    // either.
    globalFilterLoad_ = &statusAttribute(*status, "Snapshot", "Cue Global Controls", "Global Filter Load");
    for (std::size_t i = 1; i <= n + 1; ++i) {
      const std::string number = std::to_string(i);
      zelk::Attribute& confirm =
          bay.buttons().find("ConfirmInputTriggerSelectionButton" + number).getAttributes().find("Value");
      confirm.addEventSink(this);
      confirmButtons_.push_back(&confirm);
      zelk::Attribute* valid = nullptr;
      // A missing flag has its own catch and is stored as null. Skipping the entry instead would
      // shift the later flags against their keys and knobs.
      try {
        valid = &statusAttribute(*status, "Desk", "Mode Selection Link", "Set Button Valid Index " + number);
      } catch (const zelk::NotFoundException&) {
      }
      validFlags_.push_back(valid);
      zelk::Attribute& knob = bay.knobs().find("SelectInputTriggerKnob" + number).getAttributes().find("Value");
      knob.addEventSink(this);
      knobs_.push_back(&knob);
    }
  } catch (const zelk::NotFoundException&) {
  }
}

// The source selection must still be alive here, because its pointer back to this link is cleared
// through source_. Without that, its next mode change would call a destroyed object.
SelectionLink::~SelectionLink() {
  for (zelk::Attribute* confirm : confirmButtons_)
    confirm->removeEventSink(this);
  for (zelk::Attribute* knob : knobs_)
    knob->removeEventSink(this);
  for (zelk::Attribute* index : selectionIndexes_)
    index->removeEventSink(this);
  confirmButtons_.clear();
  knobs_.clear();
  selectionIndexes_.clear();
  destination_ = nullptr;
  if (source_ != nullptr) source_->setLink(nullptr);
  if (perEncoder_ != nullptr) perEncoder_->removeEventSink(this);
  if (vcaEncoder_ != nullptr) vcaEncoder_->removeEventSink(this);
  if (isLoading_ != nullptr) isLoading_->removeEventSink(this);
}

// Tries the encoder banks first, then the VCA bank, then the user's last own choice; modes outside
// the trigger list are ignored. With assignments "(none)", "Dazedazo B", the mode "Dazedazo B" is
// found at k = 1 and selects destinationModes_[1]. If a mode is assigned twice, the lowest encoder
// slot wins.
void SelectionLink::sourceModeChanged(const std::wstring& mode) {
  if (destination_ == nullptr || positionIn(triggers_, mode) < 0) return;
  if (perEncoder_ != nullptr) {
    const std::vector<std::wstring>& assigned = perEncoder_->getValueAsStringArray();
    const std::ptrdiff_t k = positionIn(assigned, mode);
    // The array is a shared attribute and may hold more entries than there are destination modes;
    // a match beyond them falls through to the VCA test.
    if (k >= 0 && static_cast<std::size_t>(k) < destinationModes_.size()) {
      destination_->trigger().setValue(destinationModes_[static_cast<std::size_t>(k)]);
      return;
    }
  }
  if (vcaEncoder_ != nullptr && vcaEncoder_->getValueAsString() == mode) {
    destination_->trigger().setValue(std::wstring(kVcaBank));
    return;
  }
  if (userSelected_ != nullptr) destination_->trigger().setValue(userSelected_->getValueAsString());
}

void SelectionLink::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) {
  zelk::runGuarded(L"ModeSelection", L"a selection-link change was not handled", [&] {
    if (&attribute == isLoading_) {
      // Clears the VCA assignment when a load begins with the global filter on, unless the load
      // flag rose during a save-as. A missing save-as attribute counts as not clicked, whereas a
      // missing filter attribute prevents the reset.
      if (attribute.getValueAsLong() == 1 && globalFilterLoad_ != nullptr && globalFilterLoad_->getValueAsLong() == 1 &&
          (saveAsClicked_ == nullptr || saveAsClicked_->getValueAsLong() != 1)) {
        if (vcaEncoder_ != nullptr) vcaEncoder_->setValue(std::wstring(kNone));
        setIndex(vcaIndex(), 0);
        setValid(vcaIndex(), 0);
      }
      return;
    }
    if (&attribute == perEncoder_) return assignmentsChanged(context);
    if (&attribute == vcaEncoder_) return vcaChanged(context);
    if (const std::size_t i = indexIn(confirmButtons_, attribute); i < confirmButtons_.size()) {
      // Acts on the press; the release, with value 0, is only traced.
      if (attribute.getValueAsLong() == 1) confirmed(i);
      plat::debugOutput(L"SelectionLink::attributeChanged() found set button attribute " + std::to_wstring(i) +
                        L" with value " + valueText(attribute) + L"\n");
      return;
    }
    if (const std::size_t i = indexIn(knobs_, attribute); i < knobs_.size()) {
      knobStep(attribute.getValueAsLong(), i);
      plat::debugOutput(L"SelectionLink::attributeChanged() found selection knob attribute " + std::to_wstring(i) +
                        L" with value " + valueText(attribute) + L"\n");
      return;
    }
    if (const std::size_t i = indexIn(selectionIndexes_, attribute); i < selectionIndexes_.size()) {
      plat::debugOutput(L"SelectionLink::attributeChanged() found selection index attribute " + std::to_wstring(i) +
                        L" with value " + valueText(attribute) + L"\n");
      selectionIndexChanged(i);
      return;
    }
    plat::debugOutput(L"Unsupported attribute supplied to SelectionLink::attributeChanged()!!\n");
  });
}

// Decides whether an assignment write is carried back to the selection indexes: either its context
// is the long 100 or a show is loading. Other writes leave the indexes where the user has turned
// them.
bool SelectionLink::assignmentsMayChange(const zelk::Attribute& context) const {
  if (context.getType() == zelk::kTypeLong && context.getValueAsLong() == 100) return true;
  return isLoading_ != nullptr && isLoading_->getValueAsLong() == 1;
}

void SelectionLink::assignmentsChanged(const zelk::Attribute& context) {
  if (!assignmentsMayChange(context)) return;
  const std::vector<std::wstring> assigned = perEncoder_->getValueAsStringArray();
  for (std::size_t i = 0; i < assigned.size(); ++i) {
    const std::ptrdiff_t p = positionIn(triggers_, assigned[i]);
    // A name that is not among the triggers leaves the index unchanged, though its flag is still
    // cleared below.
    if (p >= 0) setIndex(i, static_cast<std::int32_t>(p));
    // Must follow setIndex, whose write runs selectionIndexChanged and may raise the same flag
    // again.
    setValid(i, 0);
  }
}

void SelectionLink::vcaChanged(const zelk::Attribute& context) {
  if (!assignmentsMayChange(context)) return;
  const std::ptrdiff_t p = positionIn(triggers_, vcaEncoder_->getValueAsString());
  if (p >= 0) setIndex(vcaIndex(), static_cast<std::int32_t>(p));
  setValid(vcaIndex(), 0);
}

const std::wstring* SelectionLink::triggerAt(std::int32_t position, std::size_t i) const {
  if (position >= 0 && static_cast<std::size_t>(position) < triggers_.size())
    return &triggers_[static_cast<std::size_t>(position)];
  // Reports i + 1 to match the number in the attribute's name.
  traceModeSelection(L"the selection link '" + widenName(name_) + L"': selection index " + std::to_wstring(i + 1) +
                     L" holds " + std::to_wstring(position) + L", outside the " + std::to_wstring(triggers_.size()) +
                     L" triggers; ignored");
  return nullptr;
}

// The size of the assignment array picks the target. With two encoder banks, keys 0 and 1 replace
// their entry and write the whole array back, while key 2 lies past the end and sets the VCA
// assignment. Without a per-encoder attribute the array is empty, so the branch that dereferences
// it is never entered.
void SelectionLink::confirmed(std::size_t i) {
  if (i >= selectionIndexes_.size()) return;
  const std::wstring* chosen = triggerAt(selectionIndexes_[i]->getValueAsLong(), i);
  if (chosen == nullptr) return;
  std::vector<std::wstring> assigned =
      perEncoder_ != nullptr ? perEncoder_->getValueAsStringArray() : std::vector<std::wstring>();
  if (i < assigned.size()) {
    assigned[i] = *chosen;
    perEncoder_->setValue(assigned);
  } else if (vcaEncoder_ != nullptr) {
    vcaEncoder_->setValue(*chosen);
  }
  setValid(i, 0);
}

// Raises the flag only while the index points at a trigger other than the assigned one, so turning
// the knob back to the current assignment lowers it again. An index outside the list leaves the
// flag as it was.
void SelectionLink::selectionIndexChanged(std::size_t i) {
  const std::wstring* chosen = triggerAt(selectionIndexes_[i]->getValueAsLong(), i);
  if (chosen == nullptr) return;
  std::wstring current;
  const std::vector<std::wstring> assigned =
      perEncoder_ != nullptr ? perEncoder_->getValueAsStringArray() : std::vector<std::wstring>();
  if (i < assigned.size())
    current = assigned[i];
  else if (vcaEncoder_ != nullptr)
    current = vcaEncoder_->getValueAsString();
  setValid(i, *chosen != current ? 1 : 0);
}

void SelectionLink::knobStep(std::int32_t value, std::size_t i) {
  // Each event counts as one tick whatever its size: values below 1, zero included, count down and
  // the rest count up. The index moves after a net nine ticks one way, so five up and two down
  // leave 3 and need six more up.
  knobAccumulator_ += value < 1 ? -1 : 1;
  std::int32_t step = 0;
  if (knobAccumulator_ >= 9) step = 1;
  if (knobAccumulator_ <= -9) step = -1;
  if (step == 0) return;
  knobAccumulator_ = 0;
  if (i >= selectionIndexes_.size()) return;
  const std::int32_t last = static_cast<std::int32_t>(triggers_.size()) - 1;
  // Stops at the ends instead of wrapping: with four triggers, last is 3, and a step up from 3
  // gives 4, clamped to 3. A stored index beyond the list is pulled back into range the same way.
  // The range is valid because "(none)" keeps the list from being empty.
  setIndex(i, std::clamp(selectionIndexes_[i]->getValueAsLong() + step, 0, last));
}

// Slots that were never bound are skipped silently, so callers may pass vcaIndex() even when the
// status lacks those attributes.
void SelectionLink::setValid(std::size_t i, std::int32_t value) {
  if (i < validFlags_.size() && validFlags_[i] != nullptr) validFlags_[i]->setValue(value);
}

// The link listens to these attributes itself, so a write here can re-enter attributeChanged and
// update the valid flag before it returns.
void SelectionLink::setIndex(std::size_t i, std::int32_t value) {
  if (i < selectionIndexes_.size()) selectionIndexes_[i]->setValue(value);
}

}  // namespace modeselection
