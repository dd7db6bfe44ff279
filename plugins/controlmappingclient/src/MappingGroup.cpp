/*
 * Works out the current mode of each mapping group and passes changes upward. A write to a watched
 * attribute updates one of two selections, the mode control's or the strip's; computeMode combines
 * them, and the result goes through MappingGroups to its single sink. Source-destination changes
 * start in MappingMode and take the same path, but only while that mode is current. bindStrip
 * changes the mode silently, so reapply must follow for it to reach the controls. Watched
 * attributes must outlive these objects, whose destructors unregister from them.
 */
#include "MappingGroup.h"

#include <algorithm>
#include <stdexcept>

#include "platform/text.h"
#include "zelk/ExceptionImpl.h"
#include "zelk/HandlerGuard.h"

namespace controlmappingclient {

namespace mappinggroupdetail {

const zelk::Attribute* attributeOf(const zelk::GenericItem& item, const char* name) {
  return item.getAttributes().lookup(name);
}

// Converts once to UTF-8, the form getName() returns, so that later comparisons with mode names
// need no conversion.
std::vector<std::string> narrowNames(const zelk::StringArray& names) {
  std::vector<std::string> narrow;
  narrow.reserve(names.size());
  for (const std::wstring& name : names)
    narrow.push_back(plat::toUtf8(name));
  return narrow;
}

}  // namespace mappinggroupdetail

using mappinggroupdetail::attributeOf;
using mappinggroupdetail::narrowNames;

// ---- MappingMode

MappingMode::MappingMode(controlmapping::MappingMode& mode, zelk::Attributes& virtualBay) : mode_(mode) {
  const zelk::GenericItem& item = mode;
  if (const zelk::Attribute* keys = attributeOf(item, "ModesToSet")) keys_ = narrowNames(keys->getValueAsStringArray());
  if (const zelk::Attribute* valid = attributeOf(item, "ValidWithBayModes"))
    validWith_ = narrowNames(valid->getValueAsStringArray());
  if (const zelk::Attribute* control = attributeOf(item, "ControlAttribute")) {
    hasControlAttribute_ = true;
    controlAttribute_ = control->getValueAsString();
  }
  // Presence alone counts; the value of the attribute is not read.
  perControl_ = attributeOf(item, "PerControl") != nullptr;
  if (const zelk::Attribute* source = attributeOf(item, "SourceDestination")) {
    // Registration is the last step, after the find that can throw: the destructor of a half-built
    // object does not run, so an earlier registration would leave a dangling sink.
    sourceDestination_ = &virtualBay.find(plat::toUtf8(source->getValueAsString()));
    sourceDestination_->addEventSink(this);
  }
}

MappingMode::~MappingMode() {
  if (sourceDestination_ != nullptr) sourceDestination_->removeEventSink(this);
}

const std::string& MappingMode::mappingKey(std::int32_t stripIndex) const {
  // With keys "X" and "Y", index 1 gives "Y", while -1 and 2 both give the mode's name. The result
  // is a reference and must not outlive the mode.
  return coversStrip(stripIndex) ? keys_[static_cast<std::size_t>(stripIndex)] : name();
}

std::wstring MappingMode::sourceDestination() const {
  return sourceDestination_ != nullptr ? sourceDestination_->getValueAsString() : std::wstring();
}

bool MappingMode::isValidWith(const MappingMode& other) const {
  // An empty list means no restriction, so the mode is valid with every other mode.
  return validWith_.empty() || std::find(validWith_.begin(), validWith_.end(), other.name()) != validWith_.end();
}

void MappingMode::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  zelk::runGuarded(L"ControlMappingClient", L"a source-destination change was not applied", [&] {
    // owner_ is null until the group sets it and again once the group is being destroyed; changes
    // in those times are dropped.
    if (owner_ != nullptr) owner_->sourceDestinationChanged(*this, attribute.getValueAsString());
  });
}

// ---- MappingGroup

MappingGroup::MappingGroup(controlmapping::MappingGroup& group, zelk::Attributes& virtualBay) : group_(group) {
  const zelk::GenericItem& item = group;
  // Resolves in two steps: the group's attribute holds the name of an attribute on the virtual
  // bay. With "ModeControl" set to "TouchMappingMode", modeControl_ points at the bay's
  // "TouchMappingMode". An absent entry gives null, but a name the bay lacks throws.
  auto bayAttribute = [&](const char* name) -> zelk::Attribute* {
    const zelk::Attribute* named = attributeOf(item, name);
    return named != nullptr ? &virtualBay.find(plat::toUtf8(named->getValueAsString())) : nullptr;
  };
  modeControl_ = bayAttribute("ModeControl");
  selectedStrip_ = bayAttribute("VirtualStripControl");
  selectedBay_ = bayAttribute("VirtualBayControl");
  selectedEffect_ = bayAttribute("VirtualEffectControl");
  if (const zelk::Attribute* stripMode = attributeOf(item, "StripModeControl")) {
    // A strip mode only refines a choice of the mode control: computeMode ignores it while
    // controlSelection_ is null, so alone it could never take effect.
    if (modeControl_ == nullptr) throw std::runtime_error("\"StripModeControl\" without \"ModeControl\"");
    // Only the name is kept, because the attribute sits on the virtual strip and is looked up anew
    // in each bindStrip.
    stripModeControlName_ = plat::toUtf8(stripMode->getValueAsString());
  }
  unknownClears_ = attributeOf(item, "DefaultMappingModeIfUnknown") != nullptr;
  std::string initial;
  if (const zelk::Attribute* named = attributeOf(item, "InitialMappingMode"))
    initial = plat::toUtf8(named->getValueAsString());
  controlmapping::MappingModes& modes = group.mappingModes();
  for (std::size_t i = 0; i < modes.getCount(); ++i) {
    controlmapping::MappingMode& mode = modes.getAt(i);
    auto made = std::make_unique<MappingMode>(mode, virtualBay);
    made->setOwner(this);
    // The raw pointer stays valid after the move, which hands over ownership but leaves the object
    // in place. A later mode of the same name replaces the earlier one, and initial_ then follows
    // it.
    MappingMode* entered = made.get();
    modes_[mode.getName()] = std::move(made);
    if (mode.getName() == initial) initial_ = entered;
  }
  if (modeControl_ != nullptr) lookupMode(*modeControl_, controlSelection_);
  current_ = computeMode();
  // Every lookup has succeeded: from here on nothing throws.
  for (zelk::Attribute* watched : {modeControl_, selectedStrip_, selectedEffect_})
    if (watched != nullptr) watched->addEventSink(this);
}

MappingGroup::~MappingGroup() {
  for (zelk::Attribute* watched : {selectedEffect_, selectedStrip_, modeControl_, stripMode_})
    if (watched != nullptr) watched->removeEventSink(this);
  // modes_ is declared first and so destroyed last; without this, a mode still listening could
  // call into a group whose other members are gone.
  for (auto& [name, mode] : modes_)
    mode->setOwner(nullptr);
}

// Empty text clears the selection and a known name sets it. An unknown name keeps the previous
// mode, unless the group has "DefaultMappingModeIfUnknown", which clears it.
void MappingGroup::lookupMode(const zelk::Attribute& attribute, MappingMode*& selection) {
  const std::wstring& text = attribute.getValueAsString();
  if (text.empty()) {
    selection = nullptr;
    return;
  }
  auto found = modes_.find(plat::toUtf8(text));
  if (found != modes_.end()) {
    selection = found->second.get();
  } else if (unknownClears_) {
    selection = nullptr;
  }
}

// The strip's choice wins only if it is valid with the control's. If the control selects "A" and
// the strip "B", valid with "A" alone, the result is "B"; once the control selects "C", it is "C".
// Without a control selection the result is initial_, which may be null.
MappingMode* MappingGroup::computeMode() const {
  if (controlSelection_ == nullptr) return initial_;
  if (stripSelection_ != nullptr && stripSelection_->isValidWith(*controlSelection_)) return stripSelection_;
  return controlSelection_;
}

zelk::GenericItem& MappingGroup::selected(const zelk::Attribute* attribute) {
  zelk::GenericItem* item = attribute != nullptr ? attribute->getValueAsItemReference().getItem() : nullptr;
  // A missing attribute and an empty reference end the same way, so callers get a usable item or
  // an exception.
  if (item == nullptr) throw InvalidItemReferenceExceptionImpl();
  return *item;
}

void MappingGroup::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  zelk::runGuarded(L"ControlMappingClient", L"a mapping-mode change was not applied", [&] { changed(attribute); });
}

void MappingGroup::changed(zelk::Attribute& attribute) {
  if (&attribute == selectedStrip_ || &attribute == selectedEffect_) {
    // A new selected strip or effect is not announced by itself. The mark makes the next mode
    // write announce, even if the mode stays the same.
    dirty_ = true;
    return;
  }
  if (&attribute == stripMode_) {
    lookupMode(attribute, stripSelection_);
  } else if (&attribute == modeControl_) {
    lookupMode(attribute, controlSelection_);
  } else {
    return;
  }
  bool textChanged = false;
  if (modeControl_ != nullptr) {
    const std::wstring& text = modeControl_->getValueAsString();
    // New text can lead to the same mode, for instance an unknown name that keeps the old
    // selection, and is still announced. Writing the same text again is not, unless the mark is
    // set.
    textChanged = text != lastModeControlText_;
    lastModeControlText_ = text;
  }
  MappingMode* mode = computeMode();
  if (mode != current_ || dirty_ || textChanged) {
    current_ = mode;
    // State is settled before the sinks run, so a sink that causes another mode write finds
    // current values here.
    dirty_ = false;
    sinks_.forEach([&](MappingGroupEvents* sink) { sink->modeChanged(*this, mode); });
  }
}

MappingMode* MappingGroup::bindStrip(zelk::GenericItem* strip) {
  if (stripMode_ != nullptr) {
    stripMode_->removeEventSink(this);
    stripMode_ = nullptr;
    // Must be cleared along with the attribute: lookupMode keeps the old selection for an unknown
    // name, which would carry the previous strip's mode over to the new strip.
    stripSelection_ = nullptr;
  }
  if (strip != nullptr && !stripModeControlName_.empty()) {
    // Throws if the strip lacks the attribute; stripMode_ is still null then, so nothing stays
    // registered on the old strip.
    zelk::Attribute& attribute = strip->getAttributes().find(stripModeControlName_);
    lookupMode(attribute, stripSelection_);
    stripMode_ = &attribute;
    stripMode_->addEventSink(this);
  }
  current_ = computeMode();
  return current_;
}

void MappingGroup::sourceDestinationChanged(MappingMode& mode, const std::wstring& text) {
  // A mode that is not current can ignore the change, since its text is read afresh through
  // sourceDestination().
  if (&mode != current_) return;
  sinks_.forEach([&](MappingGroupEvents* sink) { sink->sourceDestinationChanged(*this, mode, text); });
}

// ---- MappingGroups

MappingGroups::MappingGroups(controlmapping::Strip& strip, zelk::Attributes& virtualBay, ClientContext& context,
                             Place place)
    : stripType_(plat::fromUtf8(strip.getName())), context_(context), place_(std::move(place)) {
  place_.strip = stripType_;
  controlmapping::MappingGroups& groups = strip.mappingGroups();
  for (std::size_t i = 0; i < groups.getCount(); ++i) {
    controlmapping::MappingGroup& group = groups.getAt(i);
    // Each group is tried alone: if the second of three fails, the other two still work. The fault
    // is reported on a copy, which keeps place_ free of a group name.
    try {
      auto made = std::make_unique<MappingGroup>(group, virtualBay);
      made->addSink(this);
      groups_.push_back(std::move(made));
    } catch (...) {
      Place where = place_;
      where.group = group.getName();
      context_.configurationFault(where);
    }
  }
}

MappingGroups::~MappingGroups() {
  for (auto& group : groups_)
    group->removeSink(this);
}

void MappingGroups::bindStrip(zelk::GenericItem* strip) {
  for (auto& group : groups_) {
    // A strip that does not suit one group must not keep the remaining groups from being bound.
    try {
      group->bindStrip(strip);
    } catch (...) {
      Place where = place_;
      where.group = group->name();
      context_.configurationFault(where);
    }
  }
}

void MappingGroups::reapply() {
  for (auto& group : groups_) {
    // Groups without a current mode are skipped, so reapplying never announces null, whereas a
    // live change can.
    if (group->currentMode() != nullptr) modeChanged(*group, group->currentMode());
  }
}

void MappingGroups::modeChanged(MappingGroup& group, MappingMode* mode) {
  if (sink_ != nullptr) sink_->newMappingMode(*this, group, mode);
}

void MappingGroups::sourceDestinationChanged(MappingGroup& group, MappingMode& mode, const std::wstring& text) {
  if (sink_ != nullptr) sink_->sourceDestinationChanged(*this, group, mode, text);
}

}  // namespace controlmappingclient
