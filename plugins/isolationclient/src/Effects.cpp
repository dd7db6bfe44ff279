/*
 * Keeps the isolation of effects: bits in an AutoMode attribute are turned into the automation
 * switch, the isolation state and reports to the owners of related effects. Effect does this for
 * one effect. Its commands mostly just write bits, and the change event brings control back to
 * evaluate, where the results are set. Effects holds the effects of a tree by name and passes
 * commands on, some to all of them and some only to those without related effects.
 */
#include "isolationclient/Effects.h"

#include <algorithm>
#include <string>

#include "isolationclient/AutoModeBits.h"
#include "isolationclient/ChannelItems.h"
#include "isolationclient/IsolationEvents.h"
#include "platform/text.h"
#include "zelk/HandlerGuard.h"

namespace isolationclient {

// ---------------------------------------------------------------- Effect

Effect::Effect(isolation::Effect& effect, isolation::ScopeEffect& scope, virtualdesk::Effect& deskEffect,
               automation::AutomationItem& automationItem)
    : autoMode_(attributeOf(effect, "AutoMode")),
      state_(attributeOf(effect, "IsolationState")),
      scope_(attributeOf(scope, "Scope")),
      scopeAutoMode_(attributeOf(scope, "AutoMode")),
      automationSwitch_(attributeOf(automationItem, "AutoMode")) {
  const std::string button = textOf(effect, "ButtonName");
  // An effect without a button name keeps button_ null, which the code that adds and removes sinks
  // checks for.
  if (!button.empty()) button_ = &attributeOf(deskEffect.buttons().find(button), "Value");
  // Sinks are added after the lookups, so a lookup that throws leaves no sink pointing to a
  // half-built object.
  autoMode_.addEventSink(this);
  if (button_ != nullptr) button_->addEventSink(this);
}

Effect::~Effect() {
  if (button_ != nullptr) button_->removeEventSink(this);
  autoMode_.removeEventSink(this);
}

// Only the bit is written here; switch, state and reports follow when the change event reaches
// evaluate.
void Effect::isolate(std::size_t kind) { AutoModeBits(autoMode_).set(kind); }

void Effect::release(std::size_t kind) { AutoModeBits(autoMode_).clear(kind); }

void Effect::moveIsolation(std::size_t fromKind, std::size_t toKind) { moveWhenSet(autoMode_, fromKind, toKind); }

void Effect::setEnabled(bool on) {
  enabled_ = on;
  // Neither this flag nor the global one changes a bit, so no event would follow and evaluate is
  // called directly.
  evaluate(true);
}

void Effect::setGlobalIsolation(bool on) {
  global_ = on;
  evaluate(true);
}

void Effect::reset() {
  state_.setValue(std::int32_t{0});
  AutoModeBits(autoMode_).clearAll();
}

void Effect::applyScope(bool on) {
  // The switch goes to 0 in one case only: scope on, effect not isolated and its scope value 1. An
  // isolated effect thus gets 1 whatever its scope says.
  automationSwitch_.setValue(std::int32_t{!on || isolatedNow() || scope_.getValueAsLong() != 1 ? 1 : 0});
}

void Effect::applyIsolation() { automationSwitch_.setValue(std::int32_t{isolatedNow() ? 1 : 0}); }

void Effect::applyScopeAutoMode(bool on) {
  // Unlike applyScope, this does not look at the isolation.
  automationSwitch_.setValue(std::int32_t{on && scopeAutoMode_.getValueAsLong() != 0 ? 1 : 0});
}

bool Effect::hasSelectiveIsolation() const { return AutoModeBits(autoMode_).test(kSelective); }

void Effect::relate(RelatedEffect& related) {
  // An effect related twice is entered once, so its owner gets one report per evaluation.
  if (std::find(related_.begin(), related_.end(), &related) == related_.end()) related_.push_back(&related);
}

void Effect::unrelate(RelatedEffect& related) {
  related_.erase(std::remove(related_.begin(), related_.end(), &related), related_.end());
}

void Effect::evaluate(bool notify) {
  const bool isolated = isolatedNow();
  automationSwitch_.setValue(std::int32_t{isolated ? 1 : 0});
  // The state attribute takes 2 for isolated and 0 for not, while the switch takes 1 and 0.
  state_.setValue(std::int32_t{isolated ? 2 : 0});
  // A copy: a report may rebind a related effect.
  const std::vector<RelatedEffect*> related = related_;
  for (RelatedEffect* each : related) {
    // Reported as the channel's child that points here.
    if (isolated)
      each->owner().fullyIsolated(*each, notify);
    else
      each->owner().notIsolated(*each, notify);
  }
}

void Effect::keyPressed() {
  // Must come before the bits are read. A request that ends in Channels::requestIsolation resets
  // the effects, which would wipe a bit set earlier in this press. One owner is enough, as global
  // isolation is shared.
  if (!related_.empty()) related_.front()->owner().requestIsolation();
  // An effect held by the iso key first has its owners convert to selective isolation, so that the
  // release below can take out this effect by itself.
  if (AutoModeBits(autoMode_).test(kIsoKey)) {
    const std::vector<RelatedEffect*> related = related_;
    for (RelatedEffect* each : related)
      each->owner().convertToSelective();
  }
  // With no bit set, a press sets selective; the next press clears it. If other bits are set, they
  // survive the release.
  if (AutoModeBits(autoMode_).any())
    release(kSelective);
  else
    isolate(kSelective);
}

void Effect::attributeChanged(zelk::Attribute& changed, const zelk::Attribute& context) {
  zelk::runGuarded(kModule, L"an effect's isolation was not applied", [&] {
    // The context of the change decides the flag passed on with the reports. For the button only
    // the value 1 acts, so letting go of it does nothing.
    if (&changed == &autoMode_)
      evaluate(spreads(context));
    else if (&changed == button_ && changed.getValueAsLong() == 1)
      keyPressed();
  });
}

// ---------------------------------------------------------------- Effects

Effects::Effects(isolation::Tree& tree, virtualdesk::VirtualDesk& desk, automation::AutomationTree& automationTree) {
  isolation::Effects& effects = tree.effects();
  for (std::size_t i = 0; i < effects.getCount(); ++i) {
    isolation::Effect& effect = effects.getAt(i);
    const std::string& name = effect.getName();
    isolation::ScopeEffect& scope = tree.scopeEffects().find(name);
    virtualdesk::Effect& deskEffect = desk.effects().find(name);
    automation::AutomationItem& item =
        automationTree.groups().find(textOf(effect, "AutomationGroupName")).items().find(name);
    // The first effect of a name wins; a repeated name creates no second Effect and so no second
    // set of sinks.
    if (effects_.find(name) == effects_.end())
      effects_.emplace(name, std::make_unique<Effect>(effect, scope, deskEffect, item));
  }
}

Effect* Effects::lookup(const std::string& name) const {
  auto at = effects_.find(name);
  return at != effects_.end() ? at->second.get() : nullptr;
}

// Passes over an effect as soon as one related effect points to it, so the command reaches only
// effects that stand alone in the tree.
template <class Command>
void Effects::forUnrelated(Command command) {
  for (auto& [name, effect] : effects_) {
    if (effect->related().empty()) command(*effect);
  }
}

void Effects::isolate(std::size_t kind) {
  for (auto& [name, effect] : effects_)
    effect->isolate(kind);
}

void Effects::release(std::size_t kind) {
  for (auto& [name, effect] : effects_)
    effect->release(kind);
}

void Effects::setEnabled(bool on) {
  for (auto& [name, effect] : effects_)
    effect->setEnabled(on);
}

void Effects::setGlobalIsolation(bool on) {
  for (auto& [name, effect] : effects_)
    effect->setGlobalIsolation(on);
}

void Effects::reset() {
  for (auto& [name, effect] : effects_)
    effect->reset();
}

void Effects::enableAll() {
  for (auto& [name, effect] : effects_)
    effect->enableAll();
}

// Moving bits and applying scope or isolation go to unrelated effects only, whereas isolate,
// release, reset and the enabling calls above reach all of them.
void Effects::moveIsolation(std::size_t fromKind, std::size_t toKind) {
  forUnrelated([&](Effect& effect) { effect.moveIsolation(fromKind, toKind); });
}

void Effects::applyScope(bool on) {
  forUnrelated([&](Effect& effect) { effect.applyScope(on); });
}

void Effects::applyIsolation() {
  forUnrelated([](Effect& effect) { effect.applyIsolation(); });
}

void Effects::applyScopeAutoMode(bool on) {
  forUnrelated([&](Effect& effect) { effect.applyScopeAutoMode(on); });
}

bool Effects::isIsolated() const {
  return std::any_of(effects_.begin(), effects_.end(), [](const auto& entry) { return entry.second->isIsolated(); });
}

// Tests the stored selective bit, so it can be true while no effect is in force as isolated. A
// tree without effects gives false.
bool Effects::hasSelectiveIsolation() const {
  return std::any_of(effects_.begin(), effects_.end(),
                     [](const auto& entry) { return entry.second->hasSelectiveIsolation(); });
}

}  // namespace isolationclient
