/*
 * Evaluates the conditions that guard transitions and runs the actions that transitions and state
 * entries perform. Both are built once from a machine's description, where names and paths become
 * references to attributes that later runs use directly, so those attributes must outlive the
 * machine. At run time the Event carries a strip index and a strip from one action to the next: an
 * action that picks a strip stores it in the event, and later placeholders, checks and entry
 * actions read it there. A name that does not resolve ends the start, leaves out one action or
 * makes a condition false, depending on which reader meets it.
 */
#include "StatesActions.h"

#include "StatesContext.h"
#include "StatesEvents.h"
#include "virtualdesk/VirtualDesk.h"
#include "xml/Exceptions.h"
#include "xml/Node.h"
#include "zelk/Collection.h"
#include "zelk/Exception.h"
#include "zelk/HandlerGuard.h"

namespace states {

namespace action_reading {

const zelk::Attribute* attributeOf(const zelk::GenericItem& item, const std::string& name) {
  return item.getAttributes().lookup(name);
}

zelk::GenericItem* itemNamed(zelk::GenericCollection& items, const std::string& name) {
  for (std::size_t i = 0; i < items.getCount(); ++i)
    if (items.getAt(i).getName() == name) return &items.getAt(i);
  return nullptr;
}

// A string attribute of the bay, required by the description.
zelk::Attribute& bayAttribute(zelk::GenericItem& bay, const std::string& name) {
  // A missing attribute raises StatesStartError, which the engine does not catch while it reads a
  // file. It therefore ends the start instead of costing a single machine.
  zelk::Attribute* attribute = bay.getAttributes().lookup(name);
  if (attribute == nullptr) throw StatesStartError("the bay '" + bay.getName() + "' has no attribute '" + name + "'");
  return *attribute;
}

// A null item writes an empty reference, which is how the "Invalid" variants of the actions clear
// their target.
void setReference(zelk::Attribute& target, const zelk::GenericItem* item) {
  target.setValue(item != nullptr ? item->getReference() : zelk::ItemReference());
}

// The reference to the item, or the value of its attribute of that name.
void writeItem(zelk::Attribute& target, zelk::GenericItem& item, const std::string& attributeName) {
  if (attributeName.empty()) {
    setReference(target, &item);
    return;
  }
  const zelk::Attribute* source = attributeOf(item, attributeName);
  // The lookup is repeated on each write because the strip can differ from event to event. If the
  // strip lacks the attribute, the target keeps its old value and the calling action still counts
  // as done.
  if (source == nullptr) {
    traceStates(L"the strip '" + widenText(item.getName()) + L"' has no attribute '" + widenText(attributeName) +
                L"'; nothing is written");
    return;
  }
  target.assign(*source);
}

// Writes a text from the description, with the event's strip name put in. The text is converted to
// the target's type on each run, after the replacement, because the strip is known only then.
class SetAction final : public Action {
 public:
  SetAction(zelk::Attribute& target, std::wstring value) : target_(target), value_(std::move(value)) {}
  bool execute(Event& event) override {
    std::string text = narrowText(value_);
    if (const zelk::GenericItem* item = event.item()) {
      // The 14 is the length of "%virtualstrip%". With a strip named "Ch 7", the text "Sel
      // %virtualstrip%" becomes "Sel Ch 7". The first occurrence is replaced; without a strip in
      // the event the text stays as written.
      const std::size_t at = text.find("%virtualstrip%");
      if (at != std::string::npos) text.replace(at, 14, item->getName());
    }
    const std::unique_ptr<util::AttributeValue> value = util::createAttributeValue(target_.getType(), widenText(text));
    if (!value) {
      traceStates(L"the value '" + widenText(text) + L"' does not fit the attribute '" + widenText(target_.getName()) +
                  L"'; nothing is written");
      // An unfit text skips the write but does not fail the action, so the rest of the list still
      // runs.
      return true;
    }
    value->applyTo(target_);
    return true;
  }

 private:
  zelk::Attribute& target_;
  std::wstring value_;
};

// Copies the value the source holds at the moment of the run. The two types are not compared when
// the list is built; a copy that throws is caught in ActionList::execute.
class SetFromAttributeAction final : public Action {
 public:
  SetFromAttributeAction(zelk::Attribute& target, const zelk::Attribute& source) : target_(target), source_(source) {}
  bool execute(Event&) override {
    target_.assign(source_);
    return true;
  }

 private:
  zelk::Attribute& target_;
  const zelk::Attribute& source_;
};

// Settles the strip index for the rest of the event's handling and publishes it in the target. A
// fixed value wins over the source attribute, and the source wins over the index the event
// brought: with a fixed 3, a source holding 5 and an event index of 1, the result is 3.
class StripIndexAction final : public Action {
 public:
  StripIndexAction(zelk::Attribute& target, bool fixed, std::int32_t index, const zelk::Attribute* source)
      : target_(target), fixed_(fixed), index_(index), source_(source) {}
  bool execute(Event& event) override {
    std::int32_t index = event.stripIndex();
    if (fixed_)
      index = index_;
    else if (source_ != nullptr)
      index = source_->getValueAsLong();
    // The event takes the index before the target is written. Writing the target can raise further
    // events, and the machine hands those the index of its last strip event, which may be this
    // one.
    event.setStripIndex(index);
    target_.setValue(index);
    return true;
  }

 private:
  zelk::Attribute& target_;
  bool fixed_;
  std::int32_t index_;
  const zelk::Attribute* source_;
};

// Picks a strip and writes either its reference or one of its attributes to the target. The first
// case that applies decides: an invalid strip, a reference held by a bay attribute, a name held by
// a bay attribute, and last the strip already in the event.
class VirtualStripAction final : public Action {
 public:
  VirtualStripAction(zelk::Attribute& target, bool invalid, const zelk::Attribute* reference,
                     const zelk::Attribute* name, std::string stripAttribute, zelk::GenericCollection& strips)
      : target_(target),
        invalid_(invalid),
        reference_(reference),
        name_(name),
        stripAttribute_(std::move(stripAttribute)),
        strips_(strips) {}
  bool execute(Event& event) override {
    if (invalid_) {
      setReference(target_, nullptr);
      event.setItem(nullptr);
      return true;
    }
    zelk::GenericItem* strip = nullptr;
    if (reference_ != nullptr) {
      strip = reference_->getValueAsItemReference().getItem();
      // The event takes the strip even when the reference is empty, so later actions do not go on
      // with the strip it held before.
      event.setItem(strip);
      if (strip == nullptr) {
        // An empty reference is a valid answer, not a failure. It clears a target that takes the
        // reference, while a target that mirrors a strip attribute keeps its last value.
        if (stripAttribute_.empty()) setReference(target_, nullptr);
        return true;
      }
    } else if (name_ != nullptr) {
      const std::wstring& text = name_->getValueAsString();
      // Unlike an empty reference, an empty or unknown name fails the action, and the remaining
      // actions of the list are not run.
      if (text.empty()) return false;
      strip = itemNamed(strips_, narrowText(text));
      if (strip == nullptr) {
        traceStates(L"the desk has no strip '" + text + L"'");
        return false;
      }
      event.setItem(strip);
    } else {
      strip = event.item();
      if (strip == nullptr) return false;
    }
    writeItem(target_, *strip, stripAttribute_);
    return true;
  }

 private:
  zelk::Attribute& target_;
  bool invalid_;
  const zelk::Attribute* reference_;
  const zelk::Attribute* name_;
  std::string stripAttribute_;
  zelk::GenericCollection& strips_;
};

// Points the target at the bay the machine was built for, or clears it; the event plays no part.
class VirtualBayAction final : public Action {
 public:
  VirtualBayAction(zelk::Attribute& target, zelk::GenericItem& bay, bool invalid)
      : target_(target), bay_(bay), invalid_(invalid) {}
  bool execute(Event&) override {
    setReference(target_, invalid_ ? nullptr : &bay_);
    return true;
  }

 private:
  zelk::Attribute& target_;
  zelk::GenericItem& bay_;
  bool invalid_;
};

// Looks up an effect of the desk by the name in a bay attribute and stores its reference. The name
// is read on each run, so the attribute may change between events.
class VirtualEffectAction final : public Action {
 public:
  VirtualEffectAction(zelk::Attribute& target, bool invalid, const zelk::Attribute* name,
                      zelk::GenericCollection& effects)
      : target_(target), invalid_(invalid), name_(name), effects_(effects) {}
  bool execute(Event&) override {
    if (invalid_) {
      setReference(target_, nullptr);
      return true;
    }
    // Without a source there is nothing to look up, and the list goes on. A source that holds an
    // empty or unknown name ends the list instead.
    if (name_ == nullptr) return true;
    const std::string name = narrowText(name_->getValueAsString());
    if (name.empty()) return false;
    if (zelk::GenericItem* effect = itemNamed(effects_, name)) {
      setReference(target_, effect);
      return true;
    }
    traceStates(L"the desk has no effect '" + widenText(name) + L"'");
    return false;
  }

 private:
  zelk::Attribute& target_;
  bool invalid_;
  const zelk::Attribute* name_;
  zelk::GenericCollection& effects_;
};

// Writes nothing; its result decides whether the actions after it in the list run. Actions before
// it have already taken effect by then, so its place in the description matters.
class CheckAction final : public Action {
 public:
  enum Kind { kHasChannel, kStripType, kHasEffect };
  CheckAction(Kind kind, std::string value) : kind_(kind), value_(std::move(value)) {}
  bool execute(Event& event) override {
    const zelk::GenericItem* item = event.item();
    // A check is about the event's strip, so without one it fails for every kind.
    if (item == nullptr) return false;
    switch (kind_) {
      case kHasChannel:
        return true;
      case kStripType:
        return stringOf(*item, "Type") == widenText(value_);
      case kHasEffect:
        // Either attribute being filled is enough; an absent one counts as empty.
        return !stringOf(*item, "InsertedEffect").empty() || !stringOf(*item, "EffectBusOut").empty();
    }
    return false;
  }

 private:
  static std::wstring stringOf(const zelk::GenericItem& item, const char* name) {
    // An absent attribute and one of another type both read as empty text. A strip without "Type"
    // therefore passes a type check only when the value checked for is empty too.
    const zelk::Attribute* attribute = attributeOf(item, name);
    return attribute != nullptr && attribute->getType() == zelk::kTypeString ? attribute->getValueAsString()
                                                                             : std::wstring();
  }
  Kind kind_;
  std::string value_;
};

}  // namespace action_reading
using namespace action_reading;

// The type is stored with the comparison so that StripConditions can tell when a strip's attribute
// of another type needs a new one. For a long attribute the text "5" gives a comparison and "abc"
// gives null.
std::unique_ptr<Comparison> makeComparison(zelk::AttributeType type, const std::wstring& text, bool equality) {
  if (type != zelk::kTypeLong && type != zelk::kTypeDouble && type != zelk::kTypeString) return nullptr;
  std::unique_ptr<util::AttributeValue> value = util::createAttributeValue(type, text);
  if (!value) return nullptr;
  return std::make_unique<Comparison>(std::move(value), equality, type);
}

// --- Conditions ----------------------------------------------------------------------------------------------------

BayConditions::BayConditions(const xml::Node& section, zelk::GenericItem& bay, StatesContext& context) {
  const std::unique_ptr<xml::Nodes> nodes = section.findNodes(std::string("Condition"));
  for (std::int32_t i = 0; i < nodes->getCount(); ++i) {
    const std::unique_ptr<xml::Node> node = nodes->getAt(i);
    std::string name;
    try {
      name = childText(*node, "Name");
    } catch (const xml::NotFoundException&) {
      // A condition without a name could not be referred to by a transition, so it is passed over
      // and the reading goes on.
      continue;
    }
    if (conditions_.count(name) != 0) continue;
    // The entry is made before its content is read. If reading then stops, has() still finds the
    // name and evaluate() answers false; without the entry ConditionsCollection would treat the
    // name as unknown, which counts as true.
    Condition& condition = conditions_[name];
    try {
      const std::unique_ptr<xml::Node> compare = node->findNode(std::string("AttributeCompare"));
      condition.attribute = context.resolve(&bay, childText(*compare, "Attribute"));
      // Only "!=" turns the comparison round; a missing Operation or another text there means
      // equality.
      const bool equality = !hasChild(*compare, "Operation") || childText(*compare, "Operation") != "!=";
      const std::wstring value = compare->findNode(std::string("Value"))->getText();
      if (condition.attribute != nullptr)
        condition.comparison = makeComparison(condition.attribute->getType(), value, equality);
    } catch (const xml::NotFoundException&) {
      // The condition keeps what it has: without a comparison it is false.
    }
  }
}

bool BayConditions::evaluate(Event&, const std::string& name) const {
  const auto found = conditions_.find(name);
  // A comparison is made only after the attribute was found, so testing the comparison also covers
  // the null attribute of a plug-in that is not loaded.
  if (found == conditions_.end() || !found->second.comparison) return false;
  return found->second.comparison->matches(*found->second.attribute);
}

StripConditions::StripConditions(const xml::Node& section, zelk::GenericItem& bay, StatesContext& context)
    : strips_(context.virtualDesk.strips()) {
  const std::unique_ptr<xml::Nodes> nodes = section.findNodes(std::string("Condition"));
  for (std::int32_t i = 0; i < nodes->getCount(); ++i) {
    const std::unique_ptr<xml::Node> node = nodes->getAt(i);
    // There is no catch here as there is for bay conditions: a missing Name, AttributeCompare,
    // Attribute or Value leaves the constructor as a not-found error, and the engine leaves the
    // whole machine out.
    const std::string name = childText(*node, "Name");
    const std::unique_ptr<xml::Node> compare = node->findNode(std::string("AttributeCompare"));
    Condition condition;
    condition.attribute = childText(*compare, "Attribute");
    condition.text = compare->findNode(std::string("Value"))->getText();
    condition.equality = !hasChild(*compare, "Operation") || childText(*compare, "Operation") != "!=";
    if (hasChild(*node, "SourceAttributeName")) {
      const std::string sourceName = childText(*node, "SourceAttributeName");
      zelk::Attribute* source = bay.getAttributes().lookup(sourceName);
      if (source == nullptr || source->getType() != zelk::kTypeString) {
        // Reading stops here: without its strip the condition is false.
        condition.refused = true;
        traceStates(L"'" + context.file + L"': the strip condition '" + widenText(name) + L"' takes its strip from '" +
                    widenText(sourceName) + L"', which is no string attribute of the bay '" + widenText(bay.getName()) +
                    L"'; it is false");
        // The first condition of a name is kept, even a refused one; a later one of the same name
        // does not replace it.
        if (conditions_.count(name) == 0) conditions_.emplace(name, std::move(condition));
        continue;
      }
      condition.source = source;
    }
    // SourceAttributeName takes precedence, and SourceName is read only without it. With neither,
    // the condition tests the strip of the event.
    if (condition.source == nullptr && hasChild(*node, "SourceName")) {
      condition.sourceName = childText(*node, "SourceName");
      const zelk::GenericItem* strip = itemNamed(strips_, condition.sourceName);
      const zelk::Attribute* attribute = strip != nullptr ? attributeOf(*strip, condition.attribute) : nullptr;
      // This comparison is a trial and is thrown away: it shows whether the attribute's type and
      // the text go together. The one used for testing is made in evaluate() with the condition's
      // own operation.
      if (attribute == nullptr || !makeComparison(attribute->getType(), condition.text, true)) {
        condition.refused = true;
        traceStates(L"'" + context.file + L"': the strip condition '" + widenText(name) + L"' tests '" +
                    widenText(condition.attribute) + L"' of the strip '" + widenText(condition.sourceName) +
                    L"', which is no long, double or string attribute of a strip of the desk; it is false");
      }
    }
    if (conditions_.count(name) == 0) conditions_.emplace(name, std::move(condition));
  }
}

bool StripConditions::evaluate(Event& event, const std::string& name) const {
  const auto found = conditions_.find(name);
  if (found == conditions_.end()) return false;
  const Condition& condition = found->second;
  if (condition.refused) return false;
  // The strip is searched for on each evaluation, since the naming attribute and the event's strip
  // change between events.
  const zelk::GenericItem* strip = nullptr;
  if (condition.source != nullptr)
    strip = itemNamed(strips_, narrowText(condition.source->getValueAsString()));
  else if (!condition.sourceName.empty())
    strip = itemNamed(strips_, condition.sourceName);
  else
    strip = event.item();
  // No strip or no such attribute makes the condition false for "!=" as well: "Type != X" does not
  // hold when there is no strip to test.
  if (strip == nullptr) return false;
  const zelk::Attribute* attribute = attributeOf(*strip, condition.attribute);
  if (attribute == nullptr) return false;
  // The comparison is made on first use and kept. The event's strip varies, and the attribute of
  // that name may have another type on the next strip, so a change of type builds a new one from
  // the stored text.
  if (!condition.comparison || condition.comparison->type() != attribute->getType())
    condition.comparison = makeComparison(attribute->getType(), condition.text, condition.equality);
  return condition.comparison && condition.comparison->matches(*attribute);
}

bool ConditionsCollection::evaluate(Event& event, const std::string& name) const {
  // The first member that has the name decides alone. If a bay condition is false, a strip
  // condition of the same name is not asked.
  for (const Conditions* member : members_)
    if (member != nullptr && member->has(name)) return member->evaluate(event, name);
  // A name that no member has does not hold the transition back, although has() answers false for
  // it.
  return true;
}

bool ConditionsCollection::has(const std::string& name) const {
  for (const Conditions* member : members_)
    if (member != nullptr && member->has(name)) return true;
  return false;
}

// --- Actions -------------------------------------------------------------------------------------------------------

ActionList::ActionList(const xml::Node& actions, zelk::GenericItem& bay, StatesContext& context) {
  const std::unique_ptr<xml::Nodes> children = actions.getChildNodes();
  for (std::int32_t i = 0; i < children->getCount(); ++i) {
    const std::unique_ptr<xml::Node> node = children->getAt(i);
    const std::string kind = node->getNameNarrow();
    // Nodes of other names among the children are passed over without a trace.
    if (kind != "Set" && kind != "StripIndex" && kind != "VirtualStrip" && kind != "VirtualBay" &&
        kind != "VirtualEffect" && kind != "Check")
      continue;
    if (kind == "Check") {
      // Type and Value are both required, also for the kinds that do not use the value; a missing
      // one leaves the machine out.
      const std::string type = childText(*node, "Type");
      const std::string value = childText(*node, "Value");
      CheckAction::Kind check;
      if (type == "StripHasAssignedChannel") {
        check = CheckAction::kHasChannel;
      } else if (type == "StripType") {
        check = CheckAction::kStripType;
      } else if (type == "StripHasEffect") {
        check = CheckAction::kHasEffect;
      } else {
        traceStates(L"'" + context.file + L"': a Check of the unknown type '" + widenText(type) + L"' is left out");
        continue;
      }
      actions_.push_back(std::make_unique<CheckAction>(check, value));
      continue;
    }
    const std::string targetName = childText(*node, "Attribute");
    // This must come before the resolution below: "%" has no backslash, so unless the bay had an
    // attribute of that name, resolve() would end the start. Of several such entries the last one
    // counts, wherever it stands among the actions.
    if (kind == "Set" && targetName == "%") {
      returnState_ = childText(*node, "Value");
      continue;
    }
    // A null target does not end the reading of the node. Its sources and values are still read,
    // so a missing element or bay attribute is found whether or not the target's plug-in is
    // loaded.
    zelk::Attribute* target = context.resolve(&bay, targetName);
    if (kind == "Set") {
      if (hasChild(*node, "FromAttribute")) {
        zelk::Attribute* source = context.resolve(&bay, childText(*node, "FromAttribute"));
        if (target != nullptr && source != nullptr)
          actions_.push_back(std::make_unique<SetFromAttributeAction>(*target, *source));
      } else {
        const std::wstring value = node->findNode(std::string("Value"))->getText();
        if (target != nullptr) actions_.push_back(std::make_unique<SetAction>(*target, value));
      }
    } else if (kind == "StripIndex") {
      const bool fixed = hasChild(*node, "Value");
      // The -1 is a filler; StripIndexAction uses the index only when it is fixed.
      const std::int32_t index = fixed ? node->findNode(std::string("Value"))->getValueAsLong() : -1;
      const zelk::Attribute* source =
          hasChild(*node, "SourceAttribute") ? &bayAttribute(bay, childText(*node, "SourceAttribute")) : nullptr;
      if (target != nullptr) actions_.push_back(std::make_unique<StripIndexAction>(*target, fixed, index, source));
    } else if (kind == "VirtualStrip") {
      const bool invalid = hasChild(*node, "InvalidVirtualStrip");
      const zelk::Attribute* reference =
          hasChild(*node, "SourceAttribute") ? &bayAttribute(bay, childText(*node, "SourceAttribute")) : nullptr;
      const zelk::Attribute* name = nullptr;
      // A name source is read only without a reference source, in line with the order in which
      // VirtualStripAction tests them.
      if (reference == nullptr && hasChild(*node, "SourceAttributeName"))
        name = &bayAttribute(bay, childText(*node, "SourceAttributeName"));
      const std::string stripAttribute =
          hasChild(*node, "StripAttributeName") ? childText(*node, "StripAttributeName") : std::string();
      if (target != nullptr)
        actions_.push_back(std::make_unique<VirtualStripAction>(*target, invalid, reference, name, stripAttribute,
                                                                context.virtualDesk.strips()));
    } else if (kind == "VirtualBay") {
      if (target != nullptr)
        actions_.push_back(std::make_unique<VirtualBayAction>(*target, bay, hasChild(*node, "InvalidVirtualBay")));
    } else {
      const bool invalid = hasChild(*node, "InvalidVirtualEffect");
      const zelk::Attribute* name = nullptr;
      if (!invalid && hasChild(*node, "SourceAttributeName")) {
        name = &bayAttribute(bay, childText(*node, "SourceAttributeName"));
      }
      if (target != nullptr)
        actions_.push_back(
            std::make_unique<VirtualEffectAction>(*target, invalid, name, context.virtualDesk.effects()));
    }
  }
}

bool ActionList::execute(Event& event) {
  for (const std::unique_ptr<Action>& action : actions_) {
    // Set before the call so that an action that throws counts as done. Of three actions, the
    // third still runs if the second throws, but not if the second returns false.
    bool done = true;
    try {
      done = action->execute(event);
    } catch (...) {
      // A write the attribute refused (a type that does not fit): traced,
      // and the remaining actions still run.
      zelk::traceEscapedFailure(L"States", L"an action of the event '" + widenText(event.name()) + L"' failed");
    }
    if (!done) return false;
  }
  return true;
}

}  // namespace states
