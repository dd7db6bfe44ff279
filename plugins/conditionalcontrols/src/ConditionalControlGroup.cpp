/*
 * Decides which of a slot's alternative controls stand on a screen by comparing live attributes
 * with stored values. Paths are resolved to attributes first, then the alternatives become entries
 * whose typed values line up by index with those attributes, and last the matches are copied onto
 * the screen and the others removed. A change of a source that decides where the paths lead
 * repeats all three steps, while a change of a condition repeats just the last. Conditions get
 * their listener only once the entries stand.
 */
#include "ConditionalControlGroup.h"

#include <algorithm>

#include "platform/text.h"
#include "zelk/HandlerGuard.h"

namespace conditionalcontrols {

namespace {

// A missing attribute reads as empty text, so callers treat absent and empty alike.
std::wstring stringOr(const zelk::Attributes& attributes, const char* name) {
  const zelk::Attribute* attribute = attributes.lookup(name);
  return attribute != nullptr ? attribute->getValueAsString() : std::wstring();
}

std::wstring typeOf(const zelk::GenericItem& strip) { return stringOr(strip.getAttributes(), "Type"); }

// A path that reads the strip's channel or the strip itself; any other path of
// a strip group is the bay's (the effects page's algorithm of the unit chosen
// on a screen whose other groups follow the selected strip).
bool namesTheStrip(const std::wstring& path) {
  return path.find(L"%channel%") != std::wstring::npos || path.find(L"%strip%") != std::wstring::npos ||
         path.find(L"%virtualstrip%") != std::wstring::npos;
}

// The group's alternatives, in the order of its collection.
std::vector<const graphicalui::Control*> alternativesOf(const graphicalui::ConditionalControlGroup& group) {
  std::vector<const graphicalui::Control*> controls;
  std::unique_ptr<zelk::DynamicCollectionConstIterator<graphicalui::Control>> each(group.controls().iterator());
  for (; !each->atEnd(); each->next())
    controls.push_back(each->current());
  return controls;
}

}  // namespace

ConditionalControlGroup::ConditionalControlGroup(graphicalui::ConditionalControlGroup& group,
                                                 graphicalui::Screen& screen, const BayValues& bay,
                                                 PathResolver& resolver, physicaldesk::PhysicalDesk& desk)
    : group_(group),
      conditionAttributes_(group.getAttributes().find("ConditionAttributes")),
      screen_(screen),
      bay_(bay),
      resolver_(resolver) {
  const std::vector<const graphicalui::Control*> controls = alternativesOf(group_);
  if (!controls.empty()) {
    // The first alternative alone decides whether this is a strip group. What counts is that the
    // attribute exists: an empty text still makes a strip group, one of the selected strip.
    if (const zelk::Attribute* index = controls.front()->getAttributes().lookup("Current Strip Index")) {
      stripGroup_ = true;
      stripIndex_ = plat::narrowLow8(index->getValueAsString());
    }
  }
  if (stripGroup_) {
    if (!stripIndex_.empty()) {
      // Index "2" leads to the item "Strip 2". A failing find throws before any listener is
      // registered, so nothing has to be undone here.
      stripAttribute_ = &desk.bays()
                             .find(bay_.bayName)
                             .strips()
                             .find("Strip " + stripIndex_)
                             .getAttributes()
                             .find("AssignedVirtualStrip");
    } else if (!bay_.selectedVirtualStrip->getValueAsItemReference().isNull()) {
      // Chosen once, at construction: with no strip selected at this moment the pointer stays null
      // for the group's lifetime, and a later selection does not reach it.
      stripAttribute_ = bay_.selectedVirtualStrip;
    }
  }
  conditionAttributes_.addEventSink(this);
  if (stripAttribute_ != nullptr) stripAttribute_->addEventSink(this);
  try {
    followPlaceholders();
    resolveConditions();
    buildEntries();
  } catch (...) {
    // A throwing constructor gets no destructor call, so the listeners are taken back here; the
    // attributes would otherwise keep a pointer to a dead object.
    conditionAttributes_.removeEventSink(this);
    if (stripAttribute_ != nullptr) stripAttribute_->removeEventSink(this);
    unfollowPlaceholders();
    dropConditions();
    throw;
  }
}

ConditionalControlGroup::~ConditionalControlGroup() {
  conditionAttributes_.removeEventSink(this);
  if (stripAttribute_ != nullptr) stripAttribute_->removeEventSink(this);
  unfollowPlaceholders();
  dropConditions();
}

void ConditionalControlGroup::followPlaceholders() {
  bool item = false;
  bool effect = false;
  // The flags gather over all paths first, so a source is registered once even when two paths hold
  // "%effect%".
  for (const std::wstring& path : conditionAttributes_.getValueAsStringArray()) {
    item = item || path.find(L"%selecteditem%") != std::wstring::npos;
    effect = effect || path.find(L"%effect%") != std::wstring::npos;
  }
  if (item && bay_.selectedItem != nullptr) placeholderSources_.push_back(bay_.selectedItem);
  if (effect && bay_.selectedVirtualEffect != nullptr) placeholderSources_.push_back(bay_.selectedVirtualEffect);
  for (zelk::Attribute* source : placeholderSources_)
    source->addEventSink(this);
}

void ConditionalControlGroup::unfollowPlaceholders() {
  for (zelk::Attribute* source : placeholderSources_)
    source->removeEventSink(this);
  placeholderSources_.clear();
}

zelk::GenericItem* ConditionalControlGroup::followedStrip() const {
  // Null both when no attribute is followed and when the followed one refers to no item.
  return stripAttribute_ != nullptr ? stripAttribute_->getValueAsItemReference().getItem() : nullptr;
}

// The condition attributes for the bay, or for the channel the strip shows;
// none when any path resolves to nothing, or when a strip group follows no
// strip or a strip of a type the screen does not take.
void ConditionalControlGroup::resolveConditions() {
  const zelk::StringArray& paths = conditionAttributes_.getValueAsStringArray();
  const bool namesStrip = stripGroup_ && std::any_of(paths.begin(), paths.end(), namesTheStrip);
  std::string channel;
  if (stripGroup_) {
    const zelk::GenericItem* strip = followedStrip();
    // Without a strip, a single path that needs one is enough to give up; a strip group whose
    // paths are all the bay's goes on with an empty channel.
    if (strip == nullptr && namesStrip) return;
    if (const zelk::Attribute* valid = screen_.getAttributes().lookup("ValidStripTypes");
        valid != nullptr && strip != nullptr) {
      const zelk::StringArray& types = valid->getValueAsStringArray();
      // Here the type must equal a whole list element, and an empty list admits every type.
      if (!types.empty() && std::find(types.begin(), types.end(), typeOf(*strip)) == types.end()) return;
    }
    if (strip != nullptr) channel = strip->getName();
  }
  for (const std::wstring& wide : paths) {
    const std::string path = plat::narrowLow8(wide);
    // Chosen path by path, so one strip group can mix conditions of its strip with conditions of
    // the bay.
    zelk::Attribute* found = stripGroup_ && namesTheStrip(wide) ? resolver_.forStrip(path, bay_, channel, stripIndex_)
                                                                : resolver_.forBay(path, bay_);
    if (found == nullptr) {
      // One unresolved path discards those found before it. A plain clear is enough, as none of
      // them has a listener yet.
      conditions_.clear();
      return;
    }
    conditions_.push_back(found);
  }
}

void ConditionalControlGroup::dropConditions() {
  for (zelk::Attribute* condition : conditions_)
    condition->removeEventSink(this);
  conditions_.clear();
}

void ConditionalControlGroup::buildEntries() {
  entries_.clear();
  // Needed beyond saving work: with no conditions, an alternative without "ConditionValues" would
  // compare zero values with zero conditions, match, and be placed.
  if (conditions_.empty()) return;
  const zelk::GenericItem* strip = stripGroup_ ? followedStrip() : nullptr;
  const std::wstring stripType = strip != nullptr ? typeOf(*strip) : std::wstring();
  for (const graphicalui::Control* alternative : alternativesOf(group_)) {
    const graphicalui::Control& control = *alternative;
    const zelk::Attributes& attributes = control.getAttributes();
    if (strip != nullptr) {
      const std::wstring valid = stringOr(attributes, "Valid Strip Type");
      // A substring test, unlike the screen's list: the text "MonoInput" admits a strip of type
      // "Input". A strip with an empty type passes too, since empty text is found in any text.
      if (!valid.empty() && valid.find(stripType) == std::wstring::npos) continue;
    }
    Entry entry{&control, {}};
    if (const zelk::Attribute* values = attributes.lookup("ConditionValues")) {
      const zelk::StringArray& texts = values->getValueAsStringArray();
      // Stops at the shorter list. With two conditions, one text yields one value, which matches()
      // rejects by size; a third text would be ignored.
      for (std::size_t c = 0; c < conditions_.size() && c < texts.size(); ++c)
        entry.values.push_back(util::createAttributeValue(conditions_[c]->getType(), texts[c]));
    }
    entries_.push_back(std::move(entry));
  }
  // Registered after the loop, so no entry is evaluated while the list is still being filled.
  for (zelk::Attribute* condition : conditions_)
    condition->addEventSink(this);
  evaluate();
}

// A control with fewer values than conditions, or a value its condition's
// type cannot take, is never shown.
bool ConditionalControlGroup::matches(const Entry& entry) const {
  if (entry.values.size() != conditions_.size()) return false;
  for (std::size_t c = 0; c < conditions_.size(); ++c) {
    if (!entry.values[c] || !entry.values[c]->equals(*conditions_[c])) return false;
  }
  return true;
}

void ConditionalControlGroup::evaluate() {
  graphicalui::Controls& placed = screen_.controls();
  std::vector<bool> matching;
  matching.reserve(entries_.size());
  // All results are taken before the screen is touched, so both passes below work from the same
  // picture.
  for (const Entry& entry : entries_)
    matching.push_back(matches(entry));
  // Removing comes first. When "Visible" goes from 1 to 0, "Bus Type" (value 1) is taken off here
  // and "Bus Empty" (value 0) is placed below. In a single pass, a failing alternative could
  // remove a matching one of the same name placed just before it.
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const std::string& name = entries_[i].control->getName();
    if (!matching[i] && placed.contains(name)) placed.remove(name);
  }
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    // A control already on the screen is left alone rather than copied again, so repeated
    // evaluations with the same result change nothing.
    if (matching[i] && !placed.contains(entries_[i].control->getName())) {
      const graphicalui::Control& source = *entries_[i].control;
      placed.createCopy(source.getName(), source.buttons(), source.getAttributes());
    }
  }
}

void ConditionalControlGroup::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  zelk::runGuarded(L"ConditionalControls", L"a conditional control group was not brought up to date", [&] {
    const bool placeholder =
        std::find(placeholderSources_.begin(), placeholderSources_.end(), &attribute) != placeholderSources_.end();
    // New paths may hold other placeholders, so the set of followed sources is worked out again
    // before the paths are resolved.
    if (&attribute == &conditionAttributes_) {
      unfollowPlaceholders();
      followPlaceholders();
    }
    if (placeholder || &attribute == stripAttribute_ || &attribute == &conditionAttributes_) {
      dropConditions();
      // An entry's values were made for the types and order of the old conditions, so they go
      // together with them.
      entries_.clear();
      resolveConditions();
      buildEntries();
    } else {
      evaluate();
    }
  });
}

}  // namespace conditionalcontrols
