/*
 * Turns conditions on attributes into writes to other attributes. A change reaches a Condition,
 * which passes it through its ContextFilter and calls LogicLink::evaluate; that tests the groups
 * and hands the success or failure value to result, which writes it to the targets or arms a
 * one-shot timer whose expiry writes it. Values are objects built by a link's first target and
 * later applied to all of its targets, so targets must be added before values and conditions.
 * PackLink works apart from this, copying each changed source into its bits of one long.
 * Attributes are held by reference or plain pointer and must outlive these objects.
 */
#include "LogicLink.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "events/Events.h"
#include "events/OneTimeTimerEvent.h"
#include "platform/debug_output.h"
#include "platform/text.h"
#include "util/StringUtility.h"
#include "zelk/Exception.h"
#include "zelk/HandlerGuard.h"
#include "zelk/Item.h"
#include "zelk/PathPlaceholders.h"

namespace logic {

void traceLogic(const std::wstring& text) { plat::debugOutput(L"Logic: " + text + L"\n"); }

Operator operatorFromText(const std::string& text) {
  if (text == "!=") return Operator::kNotEqual;
  if (text == ">") return Operator::kGreater;
  if (text == "<") return Operator::kLess;
  if (text == ">=") return Operator::kGreaterEqual;
  if (text == "<=") return Operator::kLessEqual;
  return Operator::kEqual;
}

namespace {

std::wstring widen(const std::string& text) { return plat::widenBytes(text); }

// The value of a source attribute at the time of writing; the target takes
// the source's value through its own typed getter.
class SourceValue final : public util::AttributeValue {
 public:
  // Keeps only a reference, so nothing is read until applyTo or equals runs. A delayed write
  // therefore carries the value the source has when the timer expires, not the one it had when the
  // timer was armed.
  explicit SourceValue(zelk::Attribute& source) : source_(source) {}
  bool equals(const zelk::Attribute& attribute) const override { return attribute.isEqual(source_); }
  void applyTo(zelk::Attribute& attribute) const override { attribute.assign(source_); }

 private:
  zelk::Attribute& source_;
};

// A value from text typed by the attribute it is applied to, for a target
// whose attribute is known only when it writes; one typed value is kept per
// type met.
class LateTypedValue final : public util::AttributeValue {
 public:
  LateTypedValue(std::wstring text, std::string contextType, std::wstring contextText, bool withContext)
      : text_(std::move(text)),
        contextType_(std::move(contextType)),
        contextText_(std::move(contextText)),
        withContext_(withContext) {}
  bool equals(const zelk::Attribute& attribute) const override {
    // A null typed value means the text has no form in this attribute's type; it equals nothing,
    // and applyTo then leaves the attribute untouched.
    const util::AttributeValue* value = typed(attribute.getType());
    return value != nullptr && value->equals(attribute);
  }
  void applyTo(zelk::Attribute& attribute) const override {
    if (const util::AttributeValue* value = typed(attribute.getType())) value->applyTo(attribute);
  }

 private:
  // Parses the text on the first meeting with a type and answers from byType_ afterwards. A failed
  // conversion is stored as a null entry too, so unsuitable text is tried once per type and not on
  // every write. The map is mutable because equals and applyTo are const.
  const util::AttributeValue* typed(zelk::AttributeType type) const {
    auto found = byType_.find(type);
    if (found == byType_.end()) {
      std::unique_ptr<util::AttributeValue> value;
      try {
        value = withContext_ ? util::createAttributeValue(type, text_, contextType_, contextText_)
                             : util::createAttributeValue(type, text_);
      } catch (const util::StringUtility::ConversionException&) {
      }
      // An attribute without a type gets a null entry whatever the factory returned, so nothing is
      // applied to it.
      if (type == zelk::kTypeNone) value.reset();
      found = byType_.emplace(type, std::move(value)).first;
    }
    return found->second.get();
  }

  std::wstring text_;
  std::string contextType_;
  std::wstring contextText_;
  bool withContext_;
  mutable std::map<zelk::AttributeType, std::unique_ptr<util::AttributeValue>> byType_;
};

// Does not catch ConversionException, unlike textValueWithContext: text that does not fit the type
// throws out through setSuccess or setFailure to whoever builds the link.
std::unique_ptr<util::AttributeValue> textValue(zelk::AttributeType type, const std::wstring& text) {
  if (type == zelk::kTypeNone) return nullptr;
  return util::createAttributeValue(type, text);
}

// Unconvertible text or context gives null here, and a link whose value is null ignores that
// result altogether.
std::unique_ptr<util::AttributeValue> textValueWithContext(zelk::AttributeType type, const std::wstring& text,
                                                           const std::string& contextType,
                                                           const std::wstring& contextText) {
  if (type == zelk::kTypeNone) return nullptr;
  try {
    return util::createAttributeValue(type, text, contextType, contextText);
  } catch (const util::StringUtility::ConversionException&) {
    return nullptr;
  }
}

template <class T>
bool compareOrdered(const T& a, Operator op, const T& b) {
  switch (op) {
    case Operator::kEqual:
      return a == b;
    case Operator::kNotEqual:
      // Written as the negation of == so that types need no != of their own, and so that a NaN on
      // either side makes kNotEqual hold.
      return !(a == b);
    case Operator::kGreater:
      return a > b;
    case Operator::kLess:
      return a < b;
    case Operator::kGreaterEqual:
      // Uses >= itself and not !(a < b): the two differ for NaN, where !(a < b) would hold and >=
      // does not.
      return a >= b;
    case Operator::kLessEqual:
      return a <= b;
  }
  // Reached only for an Operator value outside the enumeration; such a comparison never holds.
  return false;
}

class LongCondition final : public Condition {
 public:
  LongCondition(zelk::Attribute& attribute, std::unique_ptr<ContextFilter> filter, LogicLink* wake, Operator op,
                std::int32_t value)
      : Condition(attribute, std::move(filter), wake), op_(op), value_(value) {}
  // Reads the attribute anew at each test, so a condition that does not subscribe still sees the
  // current value when another condition wakes the link.
  bool isTrue() const override { return compareOrdered(attribute_.getValueAsLong(), op_, value_); }

 private:
  Operator op_;
  std::int32_t value_;
};

// A comparison with a NaN holds only for "!=".
class DoubleCondition final : public Condition {
 public:
  DoubleCondition(zelk::Attribute& attribute, std::unique_ptr<ContextFilter> filter, LogicLink* wake, Operator op,
                  double value)
      : Condition(attribute, std::move(filter), wake), op_(op), value_(value) {}
  bool isTrue() const override { return compareOrdered(attribute_.getValueAsDouble(), op_, value_); }

 private:
  Operator op_;
  double value_;
};

// Equal and not equal exactly, greater and less in the order of the wide
// strings; ">=" and "<=" never hold.
class StringCondition final : public Condition {
 public:
  StringCondition(zelk::Attribute& attribute, std::unique_ptr<ContextFilter> filter, LogicLink* wake, Operator op,
                  std::wstring value)
      : Condition(attribute, std::move(filter), wake), op_(op), value_(std::move(value)) {}
  bool isTrue() const override {
    if (op_ == Operator::kGreaterEqual || op_ == Operator::kLessEqual) return false;
    // The order is lexicographic, not numeric: L"10" counts as less than L"9" because '1' comes
    // before '9'.
    return compareOrdered(attribute_.getValueAsString(), op_, value_);
  }

 private:
  Operator op_;
  std::wstring value_;
};

// "==" while the attribute references nothing, "!=" while it references an
// item; the other operators never hold.
class ReferenceCondition final : public Condition {
 public:
  ReferenceCondition(zelk::Attribute& attribute, std::unique_ptr<ContextFilter> filter, LogicLink* wake, Operator op)
      : Condition(attribute, std::move(filter), wake), op_(op) {}
  bool isTrue() const override {
    const bool empty = attribute_.getValueAsItemReference().isNull();
    if (op_ == Operator::kEqual) return empty;
    if (op_ == Operator::kNotEqual) return !empty;
    return false;
  }

 private:
  Operator op_;
};

// Adds nothing to the outcome of its group; its use is the subscription made by the base class,
// which wakes the link on changes of the attribute. It serves both the "*" value and addTrigger.
class UnconditionalAttribute final : public Condition {
 public:
  using Condition::Condition;
  bool isTrue() const override { return true; }
};

// A condition the engine cannot test (an attribute of a type without
// comparison, a value text that is no number): it never holds, so the group
// that holds it is never satisfied.
class NeverCondition final : public Condition {
 public:
  // Passes no link to wake, so it does not subscribe: changes of the attribute could not alter the
  // outcome.
  explicit NeverCondition(zelk::Attribute& attribute) : Condition(attribute, nullptr, nullptr) {}
  bool isTrue() const override { return false; }
};

}  // namespace

// --- Context filters and conditions --------------------------------------------------------------------------------

ContextFilter::ContextFilter(const std::string& typeWord, const std::wstring& text)
    : type_(util::attributeTypeFromName(typeWord)) {
  // Text that does not convert to the named type leaves value_ null, and the filter then lets no
  // change through. For kTypeNone the value is not looked at, so the text has no effect.
  try {
    value_ = util::createAttributeValue(type_, text);
  } catch (const util::StringUtility::ConversionException&) {
  }
}

bool ContextFilter::matches(const zelk::Attribute& context) const {
  if (type_ == zelk::kTypeNone) return context.getType() == zelk::kTypeNone;
  // The types are compared before the values, so a context of long 1 does not pass a filter for
  // string "1".
  return value_ != nullptr && context.getType() == type_ && value_->equals(context);
}

// A null wake gives a condition that is tested but never wakes the link. The constructor and
// destructor check the same wake_, which stays unchanged in between, so each sink added is removed
// once.
Condition::Condition(zelk::Attribute& attribute, std::unique_ptr<ContextFilter> filter, LogicLink* wake)
    : attribute_(attribute), filter_(std::move(filter)), wake_(wake) {
  if (wake_ != nullptr) attribute_.addEventSink(this);
}

Condition::~Condition() {
  if (wake_ != nullptr) attribute_.removeEventSink(this);
}

// Called only for subscribed conditions, so wake_ is not null here. The filter decides just
// whether the link wakes; isTrue ignores it, and evaluate tests all groups again from the first,
// not only the one holding this condition.
void Condition::attributeChanged(zelk::Attribute&, const zelk::Attribute& context) {
  zelk::runGuarded(L"Logic", L"a link woken by a change", [&] {
    if (filter_ != nullptr && !filter_->matches(context)) return;
    wake_->evaluate();
  });
}

// Always returns a condition, never null. Leaving out one that cannot be tested would weaken its
// group, and a group left empty would even count as satisfied, so NeverCondition takes its place.
std::unique_ptr<Condition> makeCondition(zelk::Attribute& attribute, std::unique_ptr<ContextFilter> filter,
                                         LogicLink* wake, Operator op, const std::wstring& valueText) {
  // Checked before the type, so "*" also works on attributes whose type has no comparison and
  // never reaches the number conversion.
  if (valueText == L"*") return std::make_unique<UnconditionalAttribute>(attribute, std::move(filter), wake);
  try {
    switch (attribute.getType()) {
      case zelk::kTypeLong:
        return std::make_unique<LongCondition>(attribute, std::move(filter), wake, op,
                                               util::StringUtility::toLong(valueText));
      case zelk::kTypeDouble:
        return std::make_unique<DoubleCondition>(attribute, std::move(filter), wake, op,
                                                 util::StringUtility::toDouble(valueText));
      case zelk::kTypeString:
        return std::make_unique<StringCondition>(attribute, std::move(filter), wake, op, valueText);
      case zelk::kTypeItemReference:
        // valueText is not used for references: the condition only asks whether the attribute
        // references something.
        return std::make_unique<ReferenceCondition>(attribute, std::move(filter), wake, op);
      default:
        traceLogic(L"a condition on '" + widen(attribute.getName()) + L"' (type " +
                   std::to_wstring(attribute.getType()) + L") can never hold; its group is never satisfied");
        break;
    }
  } catch (const util::StringUtility::ConversionException&) {
    traceLogic(L"the condition value '" + valueText + L"' of '" + widen(attribute.getName()) +
               L"' is no number; its group is never satisfied");
  }
  return std::make_unique<NeverCondition>(attribute);
}

// --- Targets -------------------------------------------------------------------------------------------------------

std::unique_ptr<util::AttributeValue> Target::valueFromSource(zelk::Attribute& source) {
  return std::make_unique<SourceValue>(source);
}

std::unique_ptr<util::AttributeValue> Target::valueFromText(const std::wstring&, const std::string&,
                                                            const std::wstring&) {
  return nullptr;
}

void StaticTarget::write(const util::AttributeValue& value) { value.applyTo(attribute_); }

std::unique_ptr<util::AttributeValue> StaticTarget::valueFromSource(zelk::Attribute& source) {
  return std::make_unique<SourceValue>(source);
}

std::unique_ptr<util::AttributeValue> StaticTarget::valueFromText(const std::wstring& text,
                                                                  const std::string& contextType,
                                                                  const std::wstring& contextText) {
  return textValueWithContext(attribute_.getType(), text, contextType, contextText);
}

std::unique_ptr<util::AttributeValue> StaticTarget::valueFromText(const std::wstring& text, bool resolveItems) {
  // Only reference targets need an item search; for every other type resolveItems has no effect.
  if (attribute_.getType() != zelk::kTypeItemReference) return textValue(attribute_.getType(), text);
  if (!resolveItems) return nullptr;
  // The search runs once, while the link is built, and the value keeps the reference found then.
  // None or several matches give null, so the link does nothing for that result.
  const std::vector<zelk::GenericItem*> items = environment_.searchItems(plat::narrowLow8(text));
  if (items.size() != 1) {
    traceLogic(L"the item path '" + text + L"' finds " + std::to_wstring(items.size()) + L" items, not one");
    return nullptr;
  }
  return std::make_unique<util::TypedAttributeValue<zelk::ItemReference>>(items.front()->getReference());
}

// Recognises a member by the address of the value object, since the call does not say which link
// is writing. A value that is no member, such as one made from text or from a source that is not
// long, is applied directly and leaves the states alone.
void GroupTarget::write(const util::AttributeValue& value) {
  auto member = std::find_if(members_.begin(), members_.end(), [&](const Member& m) { return m.value == &value; });
  if (member == members_.end()) {
    value.applyTo(attribute_);
    return;
  }
  // Only the writing member's state is read again; the others count with the state cached at their
  // last write, when they joined, or at the last clearing.
  member->state = member->source->getValueAsLong();
  std::int32_t result = 0;
  // States 1, -1, 2 give 1, stay at 1 because -1 counts only while the result is below 1, then
  // reach 2 and stop. States -1, 0, 1 give -1, keep it, then rise to 1. States below -1 are
  // ignored.
  for (const Member& m : members_) {
    if (m.state > 0) {
      result = std::max(result, m.state);
      if (result == 2) break;
    } else if (m.state == -1 && result < 1) {
      result = -1;
    }
  }
  // With states -1 and 0 the target shows -1 once and both states become 0; if the second member
  // then writes 0 again, the target shows 0. Clearing comes before setValue, so links woken by the
  // new value find the states settled.
  if (result < 1)
    for (Member& m : members_)
      m.state = 0;
  attribute_.setValue(result);
}

std::unique_ptr<util::AttributeValue> GroupTarget::valueFromSource(zelk::Attribute& source) {
  auto value = std::make_unique<SourceValue>(source);
  // The member keeps the raw address of the value, which identifies it in write. The value itself
  // belongs to the link that asked for it.
  if (source.getType() == zelk::kTypeLong) members_.push_back(Member{value.get(), &source, source.getValueAsLong()});
  return value;
}

std::unique_ptr<util::AttributeValue> GroupTarget::valueFromText(const std::wstring& text, bool) {
  return textValue(attribute_.getType(), text);
}

std::vector<std::int32_t> GroupTarget::states() const {
  std::vector<std::int32_t> states;
  for (const Member& m : members_)
    states.push_back(m.state);
  return states;
}

// Links naming the same attribute get the same target and so share its member states. Each target
// is allocated on its own, so the reference stays valid while the map grows.
GroupTarget& GroupTargetRegistry::targetFor(zelk::Attribute& attribute) {
  std::unique_ptr<GroupTarget>& target = targets_[&attribute];
  if (!target) target = std::make_unique<GroupTarget>(attribute);
  return *target;
}

// The first bind runs before any link is attached, so it saves the attribute's value but evaluates
// nothing.
DynamicTarget::DynamicTarget(zelk::Attribute& replaceString, const std::string& targetPath,
                             LogicEnvironment& environment)
    : replaceString_(replaceString), targetPath_(targetPath), environment_(environment) {
  replaceString_.addEventSink(this);
  bind();
}

// Only ends the subscription: the bound attribute keeps the value it has, as restoring happens on
// a new binding alone.
DynamicTarget::~DynamicTarget() { replaceString_.removeEventSink(this); }

void DynamicTarget::restoreBound() {
  if (bound_ != nullptr && saved_ != nullptr) saved_->applyTo(*bound_);
  bound_ = nullptr;
  saved_.reset();
}

// The old attribute is restored first, so it gets its value back even when the new text is empty
// or finds nothing. The placeholder is replaced in a copy, because targetPath_ must keep it for
// the next binding.
void DynamicTarget::bind() {
  restoreBound();
  const std::wstring text = replaceString_.getValueAsString();
  if (text.empty()) return;
  std::string path = targetPath_;
  zelk::replacePlaceholder(path, plat::narrowLow8(text), zelk::kPlaceholderSelectedItem);
  std::vector<zelk::Attribute*> found;
  try {
    found = environment_.searchAttributes(path);
  } catch (const zelk::InvalidSearchString&) {
  }
  if (found.empty()) {
    traceLogic(L"the dynamic target '" + widen(path) + L"' names nothing; nothing is written to it");
    return;
  }
  bound_ = found.front();
  const zelk::AttributeType type = bound_->getType();
  // Saved before evaluate below can write, or the link's own result would be taken for the
  // original value. For other types saved_ stays null and the attribute is not restored when the
  // binding moves on.
  if (type == zelk::kTypeLong || type == zelk::kTypeDouble || type == zelk::kTypeString)
    saved_ = util::createAttributeValue(*bound_);
  // Brings the newly bound attribute to the link's current result at once; otherwise it would wait
  // until a condition changes.
  if (link_ != nullptr) link_->evaluate();
}

void DynamicTarget::attributeChanged(zelk::Attribute&, const zelk::Attribute&) {
  zelk::runGuarded(L"Logic", L"a dynamic target binding again", [&] { bind(); });
}

void DynamicTarget::write(const util::AttributeValue& value) {
  if (bound_ != nullptr) value.applyTo(*bound_);
}

std::unique_ptr<util::AttributeValue> DynamicTarget::valueFromSource(zelk::Attribute& source) {
  return std::make_unique<SourceValue>(source);
}

std::unique_ptr<util::AttributeValue> DynamicTarget::valueFromText(const std::wstring& text,
                                                                   const std::string& contextType,
                                                                   const std::wstring& contextText) {
  // The attribute, and with it the type, may change with each binding, so the text is kept and
  // typed only when written.
  return std::make_unique<LateTypedValue>(text, contextType, contextText, true);
}

std::unique_ptr<util::AttributeValue> DynamicTarget::valueFromText(const std::wstring& text, bool) {
  return std::make_unique<LateTypedValue>(text, std::string(), std::wstring(), false);
}

// The write needs a path text and not a typed value, so each value handed out is noted by its
// address together with where its text comes from.
std::unique_ptr<util::AttributeValue> IndirectTarget::valueFromSource(zelk::Attribute& source) {
  auto value = std::make_unique<SourceValue>(source);
  remembered_[value.get()] = Remembered{&source, std::wstring()};
  return value;
}

std::unique_ptr<util::AttributeValue> IndirectTarget::valueFromText(const std::wstring& text, bool resolveItems) {
  if (resolveItems) return nullptr;
  auto value = std::make_unique<util::TypedAttributeValue<std::wstring>>(text);
  remembered_[value.get()] = Remembered{nullptr, text};
  return value;
}

// A value this target did not make is not in remembered_ and is dropped. That is the case when
// another target comes first in the link, because the first target builds the values for all.
void IndirectTarget::write(const util::AttributeValue& value) {
  const auto remembered = remembered_.find(&value);
  if (remembered == remembered_.end()) return;
  std::vector<zelk::Attribute*> named;
  try {
    named = environment_.searchAttributes(plat::narrowLow8(pathHolder_.getValueAsString()));
  } catch (const zelk::InvalidSearchString&) {
  }
  if (named.empty() || named.front()->getType() != zelk::kTypeItemReference) return;
  // A source's text is read now, so a delayed write uses the path the source holds at expiry.
  const std::wstring itemPath =
      remembered->second.source != nullptr ? remembered->second.source->getValueAsString() : remembered->second.text;
  const std::vector<zelk::GenericItem*> items = environment_.searchItems(plat::narrowLow8(itemPath));
  // If the path finds no item or several, the attribute keeps its reference.
  if (items.size() == 1) named.front()->setValue(items.front()->getReference());
}

// --- Links ---------------------------------------------------------------------------------------------------------

LogicLink::LogicLink(LogicEnvironment& environment) : environment_(environment) {}

// Timers stop first so that no expiry arrives, then the conditions go and end their subscriptions,
// so that nothing wakes a link half taken down. The loop also calls detach on group targets, so
// their registry must outlive the link.
LogicLink::~LogicLink() {
  disarm();
  groups_.clear();
  success_.reset();
  failure_.reset();
  for (Target* target : targets_)
    target->detach(this);
}

void LogicLink::addPlainTarget(zelk::Attribute& attribute) {
  addTarget(std::make_unique<StaticTarget>(attribute, environment_));
}

// Takes ownership; target must not be null. targets_ lists owned and registry targets together in
// the order added, and the first of them decides how values are built.
void LogicLink::addTarget(std::unique_ptr<Target> target) {
  target->attach(this);
  targets_.push_back(target.get());
  owned_.push_back(std::move(target));
}

void LogicLink::addGroupTarget(zelk::Attribute& attribute, GroupTargetRegistry& registry) {
  targets_.push_back(&registry.targetFor(attribute));
}

bool LogicLink::isTarget(const zelk::Attribute& attribute) const {
  return std::any_of(targets_.begin(), targets_.end(), [&](const Target* t) { return t->matches(attribute); });
}

// The first target's kind and type shape the value for all targets. If the first is a long
// attribute, text becomes a long, and a later target that refuses a long is traced and skipped in
// writeAll.
std::unique_ptr<util::AttributeValue> LogicLink::buildValue(const ValueSpec& described) {
  if (targets_.empty()) return nullptr;
  Target& first = *targets_.front();
  switch (described.kind) {
    case ValueSpec::Kind::kText:
      return first.valueFromText(described.text, described.resolveItems);
    case ValueSpec::Kind::kTextWithContext:
      return first.valueFromText(described.text, described.contextType, described.contextText);
    case ValueSpec::Kind::kSource:
      return described.source != nullptr ? first.valueFromSource(*described.source) : nullptr;
    case ValueSpec::Kind::kNone:
      break;
  }
  return nullptr;
}

void LogicLink::setSuccess(const ValueSpec& described) { success_ = buildValue(described); }
void LogicLink::setFailure(const ValueSpec& described) { failure_ = buildValue(described); }

std::size_t LogicLink::newGroup() {
  groups_.emplace_back();
  return groups_.size() - 1;
}

// Add the targets before the conditions, since isTarget sees only those present now. Without a
// subscription on its own target, a link's write does not wake that same link again. The group
// index must come from newGroup; at() throws std::out_of_range for any other.
void LogicLink::addCondition(std::size_t group, zelk::Attribute& attribute, std::unique_ptr<ContextFilter> filter,
                             Operator op, const std::wstring& valueText, bool useAsTrigger) {
  LogicLink* wake = useAsTrigger || !isTarget(attribute) ? this : nullptr;
  groups_.at(group).push_back(makeCondition(attribute, std::move(filter), wake, op, valueText));
}

void LogicLink::addTrigger(std::size_t group, zelk::Attribute& attribute) {
  groups_.at(group).push_back(std::make_unique<UnconditionalAttribute>(attribute, nullptr, this));
}

// Groups are alternatives and the conditions inside one must all hold. With no groups at all the
// result is failure, while one empty group gives success. Nothing remembers the last outcome, so
// each wake writes or arms a timer again even if the outcome is the same.
void LogicLink::evaluate() {
  bool satisfied = false;
  for (const auto& group : groups_) {
    satisfied = std::all_of(group.begin(), group.end(), [](const auto& c) { return c->isTrue(); });
    if (satisfied) break;
  }
  if (satisfied)
    result(success_.get(), successDelay_, pendingSuccess_, pendingFailure_);
  else
    result(failure_.get(), failureDelay_, pendingFailure_, pendingSuccess_);
}

// pending is the timer slot of this result and opposite that of the other; evaluate swaps them.
// With a success delay of 500 ms, success at 0 ms arms a timer, and a failure that has a value at
// 300 ms stops it, so the success is not written.
void LogicLink::result(const util::AttributeValue* value, std::uint32_t delay, events::OneTimeTimerEvent*& pending,
                       events::OneTimeTimerEvent*& opposite) {
  if (value == nullptr) return;
  if (opposite != nullptr) {
    // The slot is emptied before stop() runs, so no code called from there can find the timer
    // still listed as pending.
    events::OneTimeTimerEvent* timer = std::exchange(opposite, nullptr);
    timer->stop();
  }
  if (delay == 0) {
    writeAll(*value);
    return;
  }
  // A repeated result starts its delay afresh: with 500 ms, evaluations at 0 and 300 ms lead to
  // one write at 800 ms.
  if (pending != nullptr) {
    events::OneTimeTimerEvent* timer = std::exchange(pending, nullptr);
    timer->stop();
  }
  events::OneTimeTimerEvents* timers = environment_.timers();
  if (timers == nullptr) return;
  pending = timers->create(this, false);
  pending->start(delay);
}

// Each target has its own try block, so one that refuses the value does not keep the later ones
// from being written.
void LogicLink::writeAll(const util::AttributeValue& value) {
  for (Target* target : targets_) {
    try {
      target->write(value);
    } catch (const zelk::BadType&) {
      traceLogic(L"a value of another type than its target was not written");
    } catch (const zelk::Exception& fault) {
      traceLogic(L"a write failed: " + fault.getMessage());
    }
  }
}

void LogicLink::disarm() {
  for (events::OneTimeTimerEvent** pending : {&pendingSuccess_, &pendingFailure_})
    if (*pending != nullptr) std::exchange(*pending, nullptr)->stop();
}

// The timer's address tells which result is due; a timer no longer held in either slot is ignored.
// The null test matters because an empty slot would otherwise match a null timer.
void LogicLink::onTimeout(events::OneTimeTimerEvent* timer) {
  zelk::runGuarded(L"Logic", L"a delayed result", [&] {
    if (timer != nullptr && timer == pendingSuccess_) {
      // Cleared before writing, as the write can wake this link again; result would otherwise stop
      // a timer that has already expired.
      pendingSuccess_ = nullptr;
      if (success_ != nullptr) writeAll(*success_);
    } else if (timer != nullptr && timer == pendingFailure_) {
      pendingFailure_ = nullptr;
      if (failure_ != nullptr) writeAll(*failure_);
    }
  });
}

// --- Pack links ----------------------------------------------------------------------------------------------------

PackLink::PackLink(std::uint32_t bitsPerValue, std::vector<zelk::Attribute*> sources, zelk::Attribute& target)
    : bits_(bitsPerValue), sources_(std::move(sources)), target_(target) {
  // The product is taken in 64 bits so that it cannot wrap. Eight sources of 4 bits make 32 and
  // pass; nine make 36 and throw. The check precedes the subscriptions because the destructor does
  // not run for a constructor that throws.
  if (bits_ < 1 || bits_ > 32 || static_cast<std::uint64_t>(bits_) * sources_.size() > 32)
    throw std::invalid_argument("pack fields beyond bit 31");
  for (zelk::Attribute* source : sources_)
    if (source != nullptr) source->addEventSink(this);
}

PackLink::~PackLink() {
  for (zelk::Attribute* source : sources_)
    if (source != nullptr) source->removeEventSink(this);
}

// With 4 bits, index 2 and source 0x1A, width is 0xF, shift 8, mask 0xF00 and value 0xA00; an old
// target of 0x1234 becomes 0x1A34. The high bits of the source are cut off, so -1 fills the field
// with 0xF.
void PackLink::packField(std::size_t index) {
  const zelk::Attribute* source = sources_[index];
  if (source == nullptr) return;
  // 32 bits need their own case, since shifting a 32-bit 1 by 32 is undefined.
  const std::uint32_t width = bits_ == 32 ? 0xFFFFFFFFu : ((1u << bits_) - 1u);
  const std::uint32_t shift = static_cast<std::uint32_t>(index) * bits_;
  const std::uint32_t mask = width << shift;
  const std::uint32_t value = (static_cast<std::uint32_t>(source->getValueAsLong()) & width) << shift;
  const std::uint32_t old = static_cast<std::uint32_t>(target_.getValueAsLong());
  target_.setValue(static_cast<std::int32_t>(value | (old & ~mask)));
}

// Writes the target once per source found, so its watchers can see a partly packed value between
// the steps. The constructor does not pack; until this is called, only changed sources reach the
// target.
void PackLink::packAll() {
  for (std::size_t i = 0; i < sources_.size(); ++i)
    packField(i);
}

void PackLink::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  zelk::runGuarded(L"Logic", L"a pack source", [&] {
    // The position in sources_ is the field number, which is why a source not found stays in the
    // list as null: removing it would shift every later field.
    const auto first = std::find(sources_.begin(), sources_.end(), &attribute);
    if (first != sources_.end()) packField(static_cast<std::size_t>(first - sources_.begin()));
  });
}

}  // namespace logic
