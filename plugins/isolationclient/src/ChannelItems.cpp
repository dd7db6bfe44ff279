/*
 * Carries isolation commands down a channel's tree of items and brings the resulting state back
 * up. Groups hands each command to its Group and RelatedEffect children, while Group and
 * ParameterGroup change their own AutoMode bits and pass it on towards the single Parameter. A
 * Parameter turns its bits into automation switches and an IsolationState, then reports through
 * owner_. On the way up, Parameters, ParameterGroups and Groups keep sets of children by state and
 * compare their sizes with the number of children to decide what to tell their own owner. Key
 * presses enter from the side through attribute events and start the same toggles.
 */
#include "isolationclient/ChannelItems.h"

#include <string>

#include "isolationclient/AutoModeBits.h"
#include "isolationclient/Effects.h"
#include "platform/debug_output.h"
#include "platform/text.h"
#include "zelk/HandlerGuard.h"

namespace isolationclient {

std::string textOf(const zelk::GenericItem& item, const std::string& name) {
  return plat::narrowLow8(item.getAttributes().find(name).getValueAsString());
}

zelk::Attribute& statusAttribute(status::Status& status, const std::string& category, const std::string& parameter,
                                 const std::string& name) {
  return attributeOf(status.categories().find(category).parameters().find(parameter), name);
}

namespace {

// Takes a pointer so that an optional attribute can be passed as it is: null counts as not one.
bool isOne(const zelk::Attribute* attribute) { return attribute != nullptr && attribute->getValueAsLong() == 1; }

// The automation item a parameter's isolation is written to: the channel
// item's child of "AutomationItemNameGroup" and, when
// "AutomationItemNameParameter" is not empty, that child of it.
automation::AutomationItem& automationItemOf(const isolation::Parameter& parameter,
                                             automation::AutomationItem& channelItem) {
  automation::AutomationItem& function = channelItem.items().find(textOf(parameter, "AutomationItemNameGroup"));
  const std::string name = textOf(parameter, "AutomationItemNameParameter");
  return name.empty() ? function : function.items().find(name);
}

}  // namespace

// ---------------------------------------------------------------- Parameter

Parameter::Parameter(isolation::Parameter& parameter, const ChannelParts& parts, ValidIsolationEvent& owner)
    : owner_(owner),
      autoMode_(attributeOf(parameter, "AutoMode")),
      state_(attributeOf(parameter, "IsolationState")),
      automationAutoMode_(attributeOf(parameter, "AutomationAutoMode")),
      automationSwitch_(attributeOf(automationItemOf(parameter, parts.automationItem), "AutoMode")) {
  const std::string keyName = textOf(parameter, "ParameterAttributeName");
  const std::string validName = textOf(parameter, "ValidAttributeName");
  const std::string linkName = textOf(parameter, "LinkMixerAttributeName");
  // The mixer channel is searched only when at least one of the three names is set, so a parameter
  // without mixer attributes needs no counterpart there. key_, validity_ and link_ are then set
  // one by one, and later code tests each for null.
  if (!keyName.empty() || !validName.empty() || !linkName.empty()) {
    // The mixer parameter of the parameter's name in its function.
    mixer::Parameter& mixerParameter =
        parts.mixerChannel.functions().find(textOf(parameter, "FunctionName")).parameters().find(parameter.getName());
    if (!keyName.empty()) key_ = &attributeOf(mixerParameter, keyName);
    if (!validName.empty()) validity_ = &attributeOf(mixerParameter, validName);
    if (!linkName.empty()) link_ = &attributeOf(mixerParameter, linkName);
  }
  autoMode_.addEventSink(this);
  if (key_ != nullptr) key_->addEventSink(this);
  if (validity_ != nullptr) {
    validity_->addEventSink(this);
    // The first validity is read straight into valid_, with no call to owner_, because Parameters
    // is still filling its list of children while this constructor runs.
    valid_ = validity_->getValueAsLong() == 1;
  }
}

Parameter::~Parameter() {
  if (validity_ != nullptr) validity_->removeEventSink(this);
  if (key_ != nullptr) key_->removeEventSink(this);
  autoMode_.removeEventSink(this);
}

// Only the attribute changes here. The switches, the state and the report to the owner follow when
// the sink on autoMode_ is told and attributeChanged calls evaluate.
void Parameter::isolate(std::size_t kind) { AutoModeBits(autoMode_).set(kind); }

void Parameter::release(std::size_t kind) { AutoModeBits(autoMode_).clear(kind); }

void Parameter::moveIsolation(std::size_t fromKind, std::size_t toKind) { moveWhenSet(autoMode_, fromKind, toKind); }

// Unlike a change of bits, a change of this flag raises no attribute event, so evaluate has to be
// called directly. setGlobalIsolation does the same for its flag.
void Parameter::setEnabled(bool on) {
  enabled_ = on;
  evaluate(true);
}

void Parameter::setGlobalIsolation(bool on) {
  global_ = on;
  evaluate(true);
}

void Parameter::reset() {
  state_.setValue(std::int32_t{0});
  AutoModeBits(autoMode_).clearAll();
}

// Sets the flag without evaluating. The switches and the state keep their old values until
// applyIsolation or another trigger runs evaluate.
void Parameter::enableAll() { enabled_ = true; }

// The parameter group decides whether to send it: a parameter has no scope
// switches of its own.
void Parameter::applyScope(bool) { writeSwitches(1); }

void Parameter::applyIsolation() { evaluate(true); }

// Overwrites the switches without looking at the bits or touching state_, so the switches can
// differ from the IsolationState until the next evaluate.
void Parameter::applyScopeAutoMode(bool on) { writeSwitches(on ? 1 : 0); }

bool Parameter::isIsolated() const { return AutoModeBits(autoMode_).test(kSelective); }

bool Parameter::hasSelectiveIsolation() const { return AutoModeBits(autoMode_).test(kSelective); }

// One sink serves three attributes, which are told apart by address. A null key_ or validity_
// never matches, since changed is a real object.
void Parameter::attributeChanged(zelk::Attribute& changed, const zelk::Attribute& context) {
  zelk::runGuarded(kModule, L"a parameter's isolation was not applied", [&] {
    if (&changed == &autoMode_) {
      // The context of the change decides whether the report carries notify; the other callers of
      // evaluate pass true.
      evaluate(spreads(context));
    } else if (&changed == key_) {
      // Only the press counts, and a value of 0 is ignored. The parameter does not toggle its own
      // bits: it asks its owner, so the toggle is decided above the single parameter.
      if (changed.getValueAsLong() == 1) {
        owner_.requestIsolation();
        owner_.toggleIsolation();
      }
    } else if (&changed == validity_) {
      // valid_ is updated before the owner is called, so a report that evaluate makes during that
      // call already uses the new validity.
      valid_ = changed.getValueAsLong() == 1;
      if (valid_)
        owner_.validityRestored(*this);
      else
        owner_.becameInvalid(*this);
    }
  });
}

// Isolation needs enabled_, global_ and at least one of the two bits. With kSelective set and
// enabled_ true but global_ false, the switches and the state become 0; a later
// setGlobalIsolation(true) runs this again and gives switches 1 and state 2 without the bit having
// changed. The state is written before the owner is told, so the owner sees the new value.
void Parameter::evaluate(bool notify) {
  const AutoModeBits bits(autoMode_);
  if (enabled_ && global_ && (bits.test(kSelective) || bits.test(kIsoKey))) {
    writeSwitches(1);
    state_.setValue(std::int32_t{2});
    owner_.fullyIsolatedValid(*this, valid_, notify);
  } else {
    writeSwitches(0);
    state_.setValue(std::int32_t{0});
    owner_.notIsolatedValid(*this, valid_, notify);
  }
}

// The link attribute is optional and takes the same value as the two automation attributes, so the
// three stay in step.
void Parameter::writeSwitches(std::int32_t value) {
  automationSwitch_.setValue(value);
  automationAutoMode_.setValue(value);
  if (link_ != nullptr) link_->setValue(value);
}

// ---------------------------------------------------------------- Parameters

Parameters::Parameters(isolation::Parameters& parameters, const ChannelParts& parts, IsolationEvent& owner)
    : owner_(owner) {
  children_.reserve(parameters.getCount());
  for (std::size_t i = 0; i < parameters.getCount(); ++i)
    children_.push_back(std::make_unique<Parameter>(parameters.getAt(i), parts, *this));
}

// A child counted as invalid is skipped even when its selective bit is set, so it cannot make the
// whole look isolated by itself.
bool Parameters::isIsolated() const {
  for (const auto& child : children_) {
    if (!invalid_.contains(child.get()) && child->isIsolated()) return true;
  }
  return false;
}

// Invalid children count towards the total, so that they do not keep the rest from being full.
// With three children, two in full_ and one in invalid_, 2 + 1 equals 3 and the owner is told.
// Below the total nothing is reported, as this level has no partly isolated report.
void Parameters::fullyIsolatedValid(IsolationItem& source, bool valid, bool notify) {
  (valid ? full_ : invalid_).insert(&source);
  if (full_.size() + invalid_.size() == children_.size()) owner_.fullyIsolated(*this, notify);
}

// The valid flag picks the set the child is taken from. The owner hears of it only when both sets
// are empty, and hears it again for each further child that reports while they are empty;
// ParameterGroups drops such repeats.
void Parameters::notIsolatedValid(IsolationItem& source, bool valid, bool notify) {
  ItemSet<IsolationItem>& counted = valid ? full_ : invalid_;
  if (!counted.empty()) counted.erase(&source);
  if (full_.empty() && invalid_.empty()) owner_.notIsolated(*this, notify);
}

// ---------------------------------------------------------------- ParameterGroup

namespace {

bool isVcaPulse(const std::string& name) {
  return name == "Isolate Fader" || name == "Isolate Label" || name == "Isolate Assign";
}

}  // namespace

// The key is watched only when both the function name and the attribute name are set. A null scope
// leaves scope_ and scopeAutoMode_ unset, which the two scope methods allow for.
ParameterGroup::ParameterGroup(isolation::ParameterGroup& group, isolation::ParameterGroup* scope,
                               const ChannelParts& parts, bool vca, IsolationEvent& owner)
    : owner_(owner),
      autoMode_(attributeOf(group, "AutoMode")),
      state_(attributeOf(group, "IsolationState")),
      parameters_(group.parameters(), parts, *this) {
  const std::string function = textOf(group, "ControllingFunctionName");
  const std::string key = textOf(group, "FunctionAttributeName");
  if (!function.empty() && !key.empty()) {
    key_ = &attributeOf(parts.mixerChannel.functions().find(function), key);
    // Both conditions are needed: one of the three named keys on a channel that is not a VCA keeps
    // the plain toggle, in which a value of 0 does nothing.
    vcaPulse_ = vca && isVcaPulse(key);
    key_->addEventSink(this);
  }
  if (scope != nullptr) {
    scope_ = &attributeOf(*scope, "Scope");
    scopeAutoMode_ = &attributeOf(*scope, "AutoMode");
  }
}

ParameterGroup::~ParameterGroup() {
  if (key_ != nullptr) key_->removeEventSink(this);
}

void ParameterGroup::isolate(std::size_t kind) {
  AutoModeBits(autoMode_).set(kind);
  parameters_.isolate(kind);
}

void ParameterGroup::release(std::size_t kind) {
  AutoModeBits(autoMode_).clear(kind);
  parameters_.release(kind);
}

void ParameterGroup::moveIsolation(std::size_t fromKind, std::size_t toKind) {
  moveWhenSet(autoMode_, fromKind, toKind);
  parameters_.moveIsolation(fromKind, toKind);
}

void ParameterGroup::reset() {
  state_.setValue(std::int32_t{0});
  AutoModeBits(autoMode_).clearAll();
  parameters_.reset();
}

// Sends when asked to, or when the group's own Scope is not 1. With on false, a Scope of 1 sends
// nothing and a Scope of 0 sends the parameters true. Without a scope nothing is sent, whatever on
// says.
void ParameterGroup::applyScope(bool on) {
  if (scope_ != nullptr && (on || scope_->getValueAsLong() != 1)) parameters_.applyScope(true);
}

// Without a scope, isOne gives false for the null pointer, so on alone decides.
void ParameterGroup::applyScopeAutoMode(bool on) { parameters_.applyScopeAutoMode(on || isOne(scopeAutoMode_)); }

bool ParameterGroup::isIsolated() const { return AutoModeBits(autoMode_).test(kSelective) || parameters_.isIsolated(); }

// Decides by the group's own selective bit, where Group decides by its state. The owner is asked
// to convert the iso key isolation first, and the selective bit is tested only afterwards, because
// that call may change it.
void ParameterGroup::toggleIsolation() {
  if (AutoModeBits(autoMode_).test(kIsoKey)) owner_.convertToSelective();
  AutoModeBits bits(autoMode_);
  if (!bits.test(kSelective)) {
    bits.set(kSelective);
    parameters_.isolate(kSelective);
  } else {
    bits.clear(kSelective);
    parameters_.release(kSelective);
  }
}

void ParameterGroup::notIsolated(IsolationItem&, bool notify) {
  state_.setValue(std::int32_t{0});
  owner_.notIsolated(*this, notify);
}

void ParameterGroup::fullyIsolated(IsolationItem&, bool notify) {
  state_.setValue(std::int32_t{2});
  owner_.fullyIsolated(*this, notify);
}

void ParameterGroup::attributeChanged(zelk::Attribute& changed, const zelk::Attribute&) {
  zelk::runGuarded(kModule, L"a parameter group's key was not applied", [&] {
    const std::int32_t value = changed.getValueAsLong();
    if (value == 1) {
      requestIsolation();
      // For an ordinary key each 1 toggles and the result stays after the key returns to 0. For a
      // VCA pulse key, 1 toggles and the following 0 clears the selective bit, so the isolation
      // does not outlast the pulse.
      toggleIsolation();
    } else if (value == 0 && vcaPulse_) {
      AutoModeBits(autoMode_).clear(kSelective);
      parameters_.release(kSelective);
    }
  });
}

// ---------------------------------------------------------------- ParameterGroups

ParameterGroups::ParameterGroups(isolation::ParameterGroups& groups, isolation::Group* scope, const ChannelParts& parts,
                                 bool vca, IsolationEvent& owner)
    : owner_(owner) {
  children_.reserve(groups.getCount());
  for (std::size_t i = 0; i < groups.getCount(); ++i) {
    isolation::ParameterGroup& group = groups.getAt(i);
    // The scope group is matched by name and not by index, so the two lists may differ in order
    // and length. A null result means that this parameter group has no scope switches.
    isolation::ParameterGroup* scoped = scope != nullptr ? scope->parameterGroups().lookup(group.getName()) : nullptr;
    children_.push_back(std::make_unique<ParameterGroup>(group, scoped, parts, vca, *this));
  }
}

// An empty full_ means there is nothing to take back, so repeated reports stop here. Otherwise the
// owner learns whether any full child is left.
void ParameterGroups::notIsolated(IsolationItem& source, bool notify) {
  if (full_.empty()) return;
  full_.erase(&source);
  if (full_.empty())
    owner_.notIsolated(*this, notify);
  else
    owner_.partlyIsolated(*this, notify);
}

// With three children, the first and second reports give partly isolated and the third gives fully
// isolated. A child that reports twice is held once in the set and does not push the count up.
void ParameterGroups::fullyIsolated(IsolationItem& source, bool notify) {
  full_.insert(&source);
  if (full_.size() == children_.size())
    owner_.fullyIsolated(*this, notify);
  else
    owner_.partlyIsolated(*this, notify);
}

// ---------------------------------------------------------------- Group

namespace {

// The scope group of the group's name in the channel's scope; null in the
// plain form, and where the scope has no group of that name (the masters'
// scope holds only "ALWAYS ISOLATE").
isolation::Group* scopeGroupOf(const isolation::Group& group, const ChannelParts& parts) {
  return parts.scope != nullptr ? parts.scope->groups().lookup(group.getName()) : nullptr;
}

}  // namespace

// The button and the scope are both optional, and their pointers are tested before use. The scope
// group is looked up twice: once for the child parameter groups and once for the switches of this
// group.
Group::Group(isolation::Group& group, const ChannelParts& parts, bool vca, IsolationEvent& owner)
    : owner_(owner),
      autoMode_(attributeOf(group, "AutoMode")),
      state_(attributeOf(group, "IsolationState")),
      parameterGroups_(group.parameterGroups(), scopeGroupOf(group, parts), parts, vca, *this) {
  const std::string button = textOf(group, "ButtonName");
  if (!button.empty()) {
    button_ = &attributeOf(parts.strip.buttons().find(button), "Value");
    button_->addEventSink(this);
  }
  if (isolation::Group* scope = scopeGroupOf(group, parts)) {
    scope_ = &attributeOf(*scope, "Scope");
    scopeAutoMode_ = &attributeOf(*scope, "AutoMode");
  }
}

Group::~Group() {
  if (button_ != nullptr) button_->removeEventSink(this);
}

void Group::isolate(std::size_t kind) {
  AutoModeBits(autoMode_).set(kind);
  parameterGroups_.isolate(kind);
}

void Group::release(std::size_t kind) {
  AutoModeBits(autoMode_).clear(kind);
  parameterGroups_.release(kind);
}

void Group::moveIsolation(std::size_t fromKind, std::size_t toKind) {
  moveWhenSet(autoMode_, fromKind, toKind);
  parameterGroups_.moveIsolation(fromKind, toKind);
}

void Group::setEnabled(bool on) {
  enabled_ = on;
  parameterGroups_.setEnabled(on);
}

void Group::setGlobalIsolation(bool on) {
  global_ = on;
  parameterGroups_.setGlobalIsolation(on);
}

// state_ is not written here but left to the children's reports. If it were set to 0 first,
// notIsolated would return at its first test and the owner would not be told.
void Group::reset() {
  AutoModeBits(autoMode_).clearAll();
  parameterGroups_.reset();
}

void Group::enableAll() {
  enabled_ = true;
  parameterGroups_.enableAll();
}

void Group::applyScope(bool on) {
  if (!on || scope_ == nullptr) return;
  // The bit alone is not enough: as in Parameter::evaluate, both flags must hold too. With Scope 1
  // and no isolation nothing is sent. With Scope 0 and no isolation, false goes down, and each
  // parameter group then decides by its own Scope.
  const bool isolated = AutoModeBits(autoMode_).test(kSelective) && enabled_ && global_;
  if (scope_->getValueAsLong() != 1 || isolated) parameterGroups_.applyScope(isolated);
}

void Group::applyScopeAutoMode(bool on) {
  if (on && scope_ != nullptr) parameterGroups_.applyScopeAutoMode(isOne(scopeAutoMode_));
}

bool Group::isIsolated() const { return AutoModeBits(autoMode_).test(kSelective) || parameterGroups_.isIsolated(); }

// Goes by the state, so a partly isolated group (1) becomes fully isolated on the first toggle and
// is released on the second. An iso key isolation is handed to the owner for conversion before the
// selective bits are cleared.
void Group::toggleIsolation() {
  if (state_.getValueAsLong() == 2) {
    if (AutoModeBits(autoMode_).test(kIsoKey)) owner_.convertToSelective();
    AutoModeBits(autoMode_).clear(kSelective);
    parameterGroups_.release(kSelective);
  } else {
    AutoModeBits(autoMode_).set(kSelective);
    parameterGroups_.isolate(kSelective);
  }
}

void Group::notIsolated(IsolationItem&, bool notify) {
  // A group already at 0 does not report again, which ends the repeats that come as its parameters
  // go off one after another.
  if (state_.getValueAsLong() == 0) return;
  state_.setValue(std::int32_t{0});
  owner_.notIsolated(*this, notify);
  AutoModeBits(autoMode_).clear(kSelective);
}

// The state and the bit change only on entering 1, but the report goes up each time, so the owner
// hears of every further change among the children.
void Group::partlyIsolated(IsolationItem&, bool notify) {
  if (state_.getValueAsLong() != 1) {
    state_.setValue(std::int32_t{1});
    AutoModeBits(autoMode_).clear(kSelective);
  }
  owner_.partlyIsolated(*this, notify);
}

void Group::fullyIsolated(IsolationItem&, bool notify) {
  if (state_.getValueAsLong() == 2) return;
  state_.setValue(std::int32_t{2});
  owner_.fullyIsolated(*this, notify);
  // The group's bit follows its children: isolating the last of them one by one sets it just as
  // isolating the whole group would. It is set also when the children got there through kIsoKey.
  AutoModeBits(autoMode_).set(kSelective);
}

void Group::attributeChanged(zelk::Attribute& changed, const zelk::Attribute&) {
  zelk::runGuarded(kModule, L"a group's key was not applied", [&] {
    // The key toggles on its release.
    if (changed.getValueAsLong() == 0) {
      requestIsolation();
      toggleIsolation();
    }
  });
}

// ---------------------------------------------------------------- RelatedEffect

RelatedEffect::RelatedEffect(const std::string& attributeName, const ChannelParts& parts, ValidIsolationEvent& owner)
    : effects_(parts.effects),
      watched_(attributeOf(parts.mixerChannel, attributeName)),
      owner_(owner),
      channelName_(parts.mixerChannel.getName()) {
  watched_.addEventSink(this);
}

RelatedEffect::~RelatedEffect() {
  watched_.removeEventSink(this);
  if (effect_ != nullptr) effect_->unrelate(*this);
}

// Leaves the old effect completely before the new name is read: both kinds are released on it, it
// drops this item, and the owner counts the item as invalid. An empty or unknown name ends there,
// with the item still invalid. carried_ is left alone so that the isolation can move on to the
// next effect.
void RelatedEffect::bind() {
  if (effect_ != nullptr) {
    Effect& left = *effect_;
    left.release(kSelective);
    left.release(kIsoKey);
    left.unrelate(*this);
  }
  effect_ = nullptr;
  owner_.becameInvalid(*this);
  const std::wstring& name = watched_.getValueAsString();
  if (name.empty()) return;
  Effect* named = effects_.lookup(plat::narrowLow8(name));
  if (named == nullptr) {
    // traced_ is not cleared again, so one item writes this message once, however often its name
    // fails to match.
    if (!traced_) {
      traced_ = true;
      plat::debugOutput(std::wstring(kModule) + L": channel " + plat::widenBytes(channelName_) + L": \"" +
                        plat::widenBytes(watched_.getName()) + L"\" names no effect of the tree (\"" + name + L"\")\n");
    }
    return;
  }
  // The item is made valid before any isolation is applied, so that reports arising from the calls
  // below meet a child already counted as valid.
  owner_.validityRestored(*this);
  effect_ = named;
  // Passes on what was asked for while another effect or none was bound. If kSelective was set
  // while the name was empty, the effect receives it here as soon as a name matches.
  if (carried_.test(kIsoKey)) named->isolate(kIsoKey);
  if (carried_.test(kSelective)) named->isolate(kSelective);
  named->relate(*this);
  // The effect may be fully isolated already, so its state is read once after relating instead of
  // waiting for a change.
  if (named->state().getValueAsLong() == 2) owner_.fullyIsolated(*this, true);
}

// The kind is remembered even with no effect bound, and bind applies it later. release,
// moveIsolation and reset keep carried_ up to date in the same way.
void RelatedEffect::isolate(std::size_t kind) {
  carried_.set(kind);
  if (effect_ != nullptr) effect_->isolate(kind);
}

void RelatedEffect::release(std::size_t kind) {
  carried_.reset(kind);
  if (effect_ != nullptr) effect_->release(kind);
}

void RelatedEffect::moveIsolation(std::size_t fromKind, std::size_t toKind) {
  if (carried_.test(fromKind)) {
    carried_.set(toKind);
    carried_.reset(fromKind);
  }
  if (effect_ != nullptr) effect_->moveIsolation(fromKind, toKind);
}

void RelatedEffect::setEnabled(bool on) {
  enabled_ = on;
  if (effect_ != nullptr) effect_->setEnabled(on);
}

void RelatedEffect::setGlobalIsolation(bool on) {
  global_ = on;
  if (effect_ != nullptr) effect_->setGlobalIsolation(on);
}

void RelatedEffect::reset() {
  carried_.reset();
  if (effect_ != nullptr) effect_->reset();
}

void RelatedEffect::enableAll() {
  if (effect_ != nullptr) effect_->enableAll();
  enabled_ = true;
}

void RelatedEffect::applyScope(bool on) {
  if (effect_ != nullptr) effect_->applyScope(on);
}

void RelatedEffect::applyIsolation() {
  if (effect_ != nullptr) effect_->applyIsolation();
}

void RelatedEffect::applyScopeAutoMode(bool on) {
  if (effect_ != nullptr) effect_->applyScopeAutoMode(on);
}

// A bound effect answers for itself. Without one, the answer comes from the remembered kinds and
// needs both flags as well, as a parameter does.
bool RelatedEffect::isIsolated() const {
  if (effect_ != nullptr) return effect_->isIsolated();
  return carried_.any() && enabled_ && global_;
}

void RelatedEffect::copyFrom(const RelatedEffect& source) {
  carried_ = source.carried_;
  enabled_ = source.enabled_;
  global_ = source.global_;
  // The bits are copied only between two different effects. When both items name the same effect,
  // they already share one AutoMode attribute.
  if (effect_ != nullptr && source.effect_ != nullptr && effect_ != source.effect_)
    effect_->autoMode().setValue(source.effect_->autoMode().getValueAsLong());
}

bool RelatedEffect::hasSelectiveIsolation() const { return effect_ != nullptr && effect_->hasSelectiveIsolation(); }

void RelatedEffect::attributeChanged(zelk::Attribute&, const zelk::Attribute&) {
  zelk::runGuarded(kModule, L"a related effect was not rebound", [&] { bind(); });
}

// ---------------------------------------------------------------- Groups

Groups::Groups(const ChannelParts& parts, IsolationEvent& owner) : owner_(owner) {
  const bool vca = textOf(parts.mixerChannel, "Type") == "VCA";
  isolation::Groups& groups = parts.channel.groups();
  groups_.reserve(groups.getCount());
  for (std::size_t i = 0; i < groups.getCount(); ++i)
    groups_.push_back(std::make_unique<Group>(groups.getAt(i), parts, vca, *this));
  const zelk::StringArray& names =
      parts.channel.getAttributes().find("RelatedEffectAttributeNames").getValueAsStringArray();
  related_.reserve(names.size());
  for (const std::wstring& name : names) {
    related_.push_back(std::make_unique<RelatedEffect>(plat::narrowLow8(name), parts, *this));
    // A related effect starts out as invalid, because no effect is bound to it until bind finds
    // one.
    invalid_.insert(related_.back().get());
  }
  // Binding waits until all children are in their lists. bind reports to this object at once, and
  // those reports compare the set sizes with count(), which would be too small halfway through the
  // loop. They can reach the owner too, so it must accept reports while this constructor runs.
  for (auto& related : related_)
    related->bind();
}

Groups::~Groups() {
  // The related effects leave their effects' related sets before the groups go.
  related_.clear();
}

// Groups come first and related effects second, each seen as an IsolationItem, so that one command
// serves both kinds of child.
template <class Command>
void Groups::forEachChild(Command command) {
  for (auto& group : groups_)
    command(static_cast<IsolationItem&>(*group));
  for (auto& related : related_)
    command(static_cast<IsolationItem&>(*related));
}

void Groups::isolate(std::size_t kind) {
  // With no children nobody would ever report back, so the answer is given here at once; release
  // does the same.
  if (count() == 0) {
    owner_.fullyIsolated(*this, true);
    return;
  }
  forEachChild([&](IsolationItem& child) { child.isolate(kind); });
}

void Groups::release(std::size_t kind) {
  if (count() == 0) {
    owner_.notIsolated(*this, true);
    return;
  }
  forEachChild([&](IsolationItem& child) { child.release(kind); });
}

void Groups::moveIsolation(std::size_t fromKind, std::size_t toKind) {
  forEachChild([&](IsolationItem& child) { child.moveIsolation(fromKind, toKind); });
}

void Groups::setEnabled(bool on) {
  forEachChild([&](IsolationItem& child) { child.setEnabled(on); });
}

void Groups::setGlobalIsolation(bool on) {
  forEachChild([&](IsolationItem& child) { child.setGlobalIsolation(on); });
}

void Groups::reset() {
  forEachChild([](IsolationItem& child) { child.reset(); });
}

void Groups::enableAll() {
  forEachChild([](IsolationItem& child) { child.enableAll(); });
}

void Groups::applyScope(bool on) {
  forEachChild([&](IsolationItem& child) { child.applyScope(on); });
}

void Groups::applyIsolation() {
  forEachChild([](IsolationItem& child) { child.applyIsolation(); });
}

void Groups::applyScopeAutoMode(bool on) {
  forEachChild([&](IsolationItem& child) { child.applyScopeAutoMode(on); });
}

bool Groups::hasSelectiveIsolation() const {
  for (const auto& group : groups_) {
    if (group->hasSelectiveIsolation()) return true;
  }
  for (const auto& related : related_) {
    if (related->hasSelectiveIsolation()) return true;
  }
  return false;
}

// full_ and partly_ share no child, so when full_ held them all there is nothing to erase from
// partly_. With one full and one partly isolated child, losing the full one leaves one in partly_
// and the owner hears partly isolated.
void Groups::notIsolated(IsolationItem& source, bool notify) {
  if (full_.empty() && partly_.empty()) return;
  const bool allWereFull = full_.size() == count();
  full_.erase(&source);
  if (!allWereFull) partly_.erase(&source);
  if (full_.empty() && partly_.empty())
    owner_.notIsolated(*this, notify);
  else
    owner_.partlyIsolated(*this, notify);
}

void Groups::partlyIsolated(IsolationItem& source, bool notify) {
  // A child moves from one set to the other, so that it is not counted twice.
  full_.erase(&source);
  partly_.insert(&source);
  owner_.partlyIsolated(*this, notify);
}

// A child that is invalid counts towards completeness but not as full. With two full groups and
// one related effect that has no effect bound, 2 + 1 equals 3 and the channel is fully isolated.
void Groups::fullyIsolatedValid(IsolationItem& source, bool valid, bool notify) {
  partly_.erase(&source);
  if (valid) {
    invalid_.erase(&source);
    full_.insert(&source);
  } else {
    full_.erase(&source);
    invalid_.insert(&source);
  }
  if (full_.size() + invalid_.size() == count())
    owner_.fullyIsolated(*this, notify);
  else
    owner_.partlyIsolated(*this, notify);
}

void Groups::notIsolatedValid(IsolationItem& source, bool valid, bool notify) {
  // An invalid child is only recorded. It has nothing isolated to take back, so the owner is not
  // told.
  if (!valid) {
    invalid_.insert(&source);
    return;
  }
  if (full_.empty()) return;
  // The result of erase limits the report to a child that really was in full_, so a repeated
  // message from the same child stays quiet.
  if (full_.erase(&source)) {
    if (full_.empty())
      owner_.notIsolated(*this, notify);
    else
      owner_.partlyIsolated(*this, notify);
  }
}

// Losing validity can complete the channel: with three children, two of them full, the third
// turning invalid gives 2 + 1 = 3 and reports fully isolated. If no child is full and the total is
// not reached, nothing is reported.
void Groups::becameInvalid(IsolationItem& source) {
  invalid_.insert(&source);
  if (full_.size() + invalid_.size() == count())
    owner_.fullyIsolated(*this, true);
  else if (!full_.empty())
    owner_.partlyIsolated(*this, true);
}

}  // namespace isolationclient
