/*
 * Drives the isolation of one channel by turning changes of watched attributes into writes to its
 * Iso LED, its isolation attributes and its automation switch. All changes arrive in
 * attributeChanged, which hands them to a reaction; the current state object decides what a key
 * release means, and isolation spreads down through groups_. Results come back through the three
 * report methods, which enter a state, write "IsolationState" and tell the owner. Channels on the
 * same Iso key share a link in which one owns the key and the rest adopt its state. A VCA channel
 * mostly bypasses the groups and works on three aspects. Writes to watched attributes can re-enter
 * this class, so their order matters.
 */
#include "isolationclient/Channel.h"

#include <string>
#include <vector>

#include "isolationclient/AutoModeBits.h"
#include "platform/debug_output.h"
#include "platform/text.h"
#include "zelk/ExceptionImpl.h"
#include "zelk/HandlerGuard.h"

namespace isolationclient {

namespace {

// These are the values stored in the "IsolationMode" attribute, so they are compared directly with
// what modeChanged receives and cannot be renumbered freely.
constexpr std::int32_t kOff1Mode = 0;
constexpr std::int32_t kOff2Mode = 1;
constexpr std::int32_t kOnMode = 2;

// The "IsolationMode" a state stands for; -1 for the global edit.
std::int32_t modeOf(const ChannelState& state) {
  // States are told apart by address, which relies on state_ pointing at the single instance of
  // each state class. The -1 for global edit equals none of the three modes.
  if (&state == &ChannelStateOff1::instance) return kOff1Mode;
  if (&state == &ChannelStateOff2::instance) return kOff2Mode;
  if (&state == &ChannelStateOn::instance) return kOnMode;
  return -1;
}

bool isGlobalEdit(const ChannelState& state) { return &state == &ChannelStateGlobalEdit::instance; }

// An isolate attribute's pulse to the mixer: 0 when it is on, then 1.
void pulse(zelk::Attribute& isolate) {
  // An attribute tells its sinks nothing when it is given the value it already holds. Dropping to
  // 0 first turns the final 1 into a change even if the attribute was on.
  if (isolate.getValueAsLong() != 0) setLong(isolate, 0);
  setLong(isolate, 1);
}

// The channel's virtual strip's control "Iso" of the collection.
template <class Controls>
zelk::Attribute& isoOf(Controls& controls) {
  return attributeOf(controls.find("Iso"), "Value");
}

}  // namespace

// ---------------------------------------------------------------- construction

std::unique_ptr<Channel::Vca> Channel::vcaOf(const ChannelParts& parts, const ChannelSurroundings& around) {
  // A null result marks an ordinary channel, and the rest of the class tests vca_ to choose
  // between the two behaviours. A VCA without a scope counts as ordinary too.
  if (parts.scope == nullptr || textOf(parts.mixerChannel, "Type") != "VCA") return nullptr;
  isolation::Group& group = parts.channel.groups().find("VCA");
  isolation::Group& scopeGroup = parts.scope->groups().find("VCA");
  // Gathers one aspect from the mixer, the scope, the isolation tree and the automation tree. The
  // same name selects the parameter group in both the channel's and the scope's "VCA" group, so
  // the two must be configured alike.
  auto aspect = [&](const char* iso, const char* function, const char* isolate, const char* name,
                    const char* automationChild) {
    isolation::ParameterGroup& isolated = group.parameterGroups().find(name);
    return Aspect{attributeOf(parts.mixerChannel, iso),
                  attributeOf(parts.mixerChannel.functions().find(function), isolate),
                  attributeOf(scopeGroup.parameterGroups().find(name), "Scope"),
                  attributeOf(isolated, "AutoMode"),
                  attributeOf(isolated, "IsolationState"),
                  attributeOf(parts.automationItem.items().find(automationChild), "AutoMode")};
  };
  return std::unique_ptr<Vca>(new Vca{{aspect("VCA Label ISO", "Labels", "Isolate Label", "LABEL", "Labels"),
                                       aspect("VCA Fader ISO", "Fader", "Isolate Fader", "FADER", "Fader"),
                                       aspect("VCA Assign ISO", "Assign", "Isolate Assign", "ASSIGN", "Assign")},
                                      attributeOf(group, "IsolationState"),
                                      statusAttribute(around.status, "System Information", "Date Time", "Seconds"),
                                      statusAttribute(around.status, "Mirroring", "Status", "Enabled"),
                                      statusAttribute(around.status, "Mirroring", "Status", "Connected"),
                                      attributeOf(around.desk.bays().find("Rovudivado 1"), "ConfirmedAction")});
}

std::unique_ptr<Channel::BusLabel> Channel::busLabelOf(const ChannelParts& parts, const ChannelSurroundings& around) {
  // The "Show" tree's buses have no groups, so no label group.
  if (textOf(parts.channel, "Type") != "Bus" || parts.channel.groups().getCount() == 0) return nullptr;
  // The automation item is found by the mixer channel's name, so every bus handled here needs an
  // entry of that name under "Audio Settings".
  const std::string& bus = parts.mixerChannel.getName();
  automation::AutomationItem& settings =
      around.automation.trees().find("Show").groups().find("Audio Settings").items().find(bus);
  return std::unique_ptr<BusLabel>(
      new BusLabel{attributeOf(settings.items().find("BusLabel"), "AutoMode"),
                   attributeOf(parts.channel.groups().find("MISC").parameterGroups().find("LABEL"), "IsolationState"),
                   statusAttribute(around.status, "Snapshot", "Cue Global Controls", "Global Filter Load")});
}

// The try block covers the member initialisers as well, because most of the lookups that can fail
// happen there.
Channel::Channel(const ChannelParts& parts, isolation::ScopeChannel& scopeChannel,
                 const ChannelSurroundings& around) try
    : owner_(around.owner),
      channel_(parts.channel),
      mixerChannel_(parts.mixerChannel),
      automationSwitch_(attributeOf(parts.automationItem, "AutoMode")),
      isolationState_(attributeOf(parts.channel, "IsolationState")),
      isolationMode_(attributeOf(parts.channel, "IsolationMode")),
      autoMode_(attributeOf(parts.channel, "AutoMode")),
      isoKey_(isoOf(parts.strip.buttons())),
      isoLed_(isoOf(parts.strip.leds())),
      scope_(attributeOf(scopeChannel, "Scope")),
      mixerAutoMode_(attributeOf(parts.mixerChannel, "Auto Mode")),
      link_(around.isoButtons.link(isoKey_)),
      vca_(vcaOf(parts, around)),
      busLabel_(busLabelOf(parts, around)) {
  const std::string button = textOf(parts.channel, "ButtonName");
  // A channel without a configured button leaves isolateButton_ null. Like width_, which may also
  // be null, it is then skipped when sinks are added and removed.
  if (!button.empty()) isolateButton_ = &attributeOf(parts.strip.buttons().find(button), "Value");
  width_ = parts.mixerChannel.getAttributes().lookup("Width");

  // The first channel without a "Link" takes the key. One with a link, such as the "Show" tree's
  // Input channel linked to "Snapshot", or one that finds the key taken, becomes a follower.
  if (textOf(parts.channel, "Link").empty() && link_.owner == nullptr)
    link_.owner = this;
  else
    link_.linked.push_back(this);

  for (zelk::Attribute* watched : {&isolationMode_, &autoMode_, &scope_, &mixerAutoMode_, isolateButton_, width_}) {
    if (watched != nullptr) watched->addEventSink(this);
  }
  // Followers do not listen to the key. If they did, one press would be handled once per linked
  // channel.
  if (ownsIsoKey()) isoKey_.addEventSink(this);
  if (vca_) {
    for (Aspect& aspect : vca_->aspects)
      aspect.iso.addEventSink(this);
    vca_->seconds.addEventSink(this);
  }
  if (busLabel_) {
    busLabel_->labelState.addEventSink(this);
    busLabel_->globalFilterLoad.addEventSink(this);
  }
  // Built last, when the references and subscriptions of this channel are in place, because the
  // groups are given the channel itself as their receiver.
  groups_ = std::make_unique<Groups>(parts, *this);
} catch (const zelk::NotFoundException& missing) {
  // Adds the channel's name to the message. It is taken from the constructor's argument, since
  // members may no longer be used in this handler.
  throw ExceptionImpl<zelk::NotFoundException>(L"isolation channel \"" + plat::widenBytes(parts.channel.getName()) +
                                               L"\": " + missing.getMessage());
}

Channel::~Channel() {
  // The groups go first, while the channel they were given is still whole. The subscriptions are
  // then undone.
  groups_.reset();
  if (busLabel_) {
    busLabel_->globalFilterLoad.removeEventSink(this);
    busLabel_->labelState.removeEventSink(this);
  }
  if (vca_) {
    vca_->seconds.removeEventSink(this);
    for (Aspect& aspect : vca_->aspects)
      aspect.iso.removeEventSink(this);
  }
  // Ownership has to be asked before link_.owner is cleared, otherwise the sink on the key would
  // be left behind.
  if (ownsIsoKey()) {
    isoKey_.removeEventSink(this);
    link_.owner = nullptr;
  } else {
    std::erase(link_.linked, this);
  }
  for (zelk::Attribute* watched : {&isolationMode_, &autoMode_, &scope_, &mixerAutoMode_, isolateButton_, width_}) {
    if (watched != nullptr) watched->removeEventSink(this);
  }
}

// ---------------------------------------------------------------- the state

void Channel::setState(const ChannelState& state) {
  // A follower's own transitions are ignored here. Its state changes when the owner hands one over
  // below, and what it makes of that depends on the state it is in.
  if (!ownsIsoKey()) return;
  state_ = &state;
  if (link_.linked.empty()) return;
  const ChannelState& handed = state.linkedState();
  // Iterates over a copy, so the loop does not depend on the link's list staying unchanged while
  // followers adopt their states.
  const std::vector<Channel*> followers = link_.linked;
  for (Channel* linked : followers)
    linked->state_ = &linked->state_->adoptLinkedState(*linked, handed);
}

void Channel::setLed(bool on) { setLong(isoLed_, on ? 1 : 0); }

void Channel::writeModeQuietly(std::int32_t mode) {
  // The channel watches its own "IsolationMode", so the write comes straight back to
  // attributeChanged, which skips modeChanged while this flag is set. The old value is restored
  // rather than false, so that nested calls work.
  const bool was = quietMode_;
  quietMode_ = true;
  setLong(isolationMode_, mode);
  quietMode_ = was;
}

// ---------------------------------------------------------------- IsolationItem

void Channel::isolate(std::size_t kind) {
  // Asked for before anything is written, because the owner may first clear the tree's isolation
  // and would take the new settings with it.
  owner_.requestIsolation();
  if (vca_) {
    for (Aspect& aspect : vca_->aspects) {
      if (aspect.isoOn()) setLong(aspect.isolate, 1);
    }
    partlyIsolated(*this, true);
    return;
  }
  // A change of this bit comes back through attributeChanged and runs refresh, which may already
  // isolate the groups for the Iso key. The call below covers the other kinds and the case of an
  // unchanged bit.
  if (kind == kIsoKey) AutoModeBits(autoMode_).set(kIsoKey);
  groups_->isolate(kind);
}

void Channel::release(std::size_t kind) {
  if (kind == kIsoKey) AutoModeBits(autoMode_).clear(kIsoKey);
  groups_->release(kind);
}

void Channel::moveIsolation(std::size_t fromKind, std::size_t toKind) { groups_->moveIsolation(fromKind, toKind); }

void Channel::setEnabled(bool on) {
  // A VCA can be enabled but not disabled through this method.
  if ((vca_ && !on) || on == enabled_) return;
  enabled_ = on;
  groups_->setEnabled(on);
}

void Channel::setGlobalIsolation(bool on) {
  // Stored before refresh runs, as refresh reads it to decide between isolating and releasing.
  global_ = on;
  groups_->setGlobalIsolation(on);
  refresh();
}

void Channel::reset() {
  setLong(isolationState_, 0);
  writeModeQuietly(kOff1Mode);
  state_->vcaCleared(*this);
  if (vca_) {
    // The LED goes dark before the aspects are switched on below. With a lit LED, vcaIsoChanged
    // would answer each switch-on of an aspect that is not isolated with a new pulse to the mixer.
    setLed(false);
    for (Aspect& aspect : vca_->aspects) {
      if (aspect.isolate.getValueAsLong() != 0) setLong(aspect.isolate, 0);
    }
    for (Aspect& aspect : vca_->aspects)
      setLong(aspect.iso, 1);
  }
  AutoModeBits(autoMode_).clearAll();
  groups_->reset();
}

void Channel::enableAll() {
  enabled_ = false;
  groups_->enableAll();
}

bool Channel::isoKeyIsolated() const {
  // All three must hold. A set Iso key bit alone, with isolation globally off or "IsolationState"
  // at 0, does not count as isolated.
  return AutoModeBits(autoMode_).test(kIsoKey) && global_ && isolationState_.getValueAsLong() != 0;
}

void Channel::applyScope(bool on) {
  if (vca_) {
    // With scope off the channel's own switch is enough, and the aspects' switches keep their
    // values.
    if (!on) {
      setLong(automationSwitch_, 1);
      return;
    }
    setLong(automationSwitch_, 0);
    for (Aspect& aspect : vca_->aspects) {
      // Decided per aspect: with scope 1 and no isolation the switch becomes 0, while scope 0
      // gives 1. Isolation also gives 1, but only while it is globally on.
      const bool left = (aspect.autoModeOn() && global_) || aspect.scope.getValueAsLong() == 0;
      setLong(aspect.automation, left ? 1 : 0);
    }
    return;
  }
  // An ordinary channel needs all three conditions for a 0. If one fails, for instance because the
  // Iso key isolates it, its switch goes to 1 and the groups are told that scope is off.
  if (on && scope_.getValueAsLong() == 1 && !isoKeyIsolated()) {
    setLong(automationSwitch_, 0);
    groups_->applyScope(true);
  } else {
    setLong(automationSwitch_, 1);
    groups_->applyScope(false);
  }
}

void Channel::applyIsolation() {
  setLong(automationSwitch_, isoKeyIsolated() ? 1 : 0);
  groups_->applyIsolation();
}

void Channel::applyScopeAutoMode(bool) {
  // The argument is not used; the channel's own "Scope" attribute decides. In scope, a channel
  // with groups or related effects leaves the decision to them and does not touch its own switch.
  if (scope_.getValueAsLong() != 0) {
    if (groups_->groups().empty() && groups_->relatedEffects().empty())
      setLong(automationSwitch_, 1);
    else
      groups_->applyScopeAutoMode(true);
  } else {
    setLong(automationSwitch_, 0);
    groups_->applyScopeAutoMode(false);
  }
}

bool Channel::isIsolated() const { return groups_->isIsolated(); }

bool Channel::hasSelectiveIsolation() const { return groups_->hasSelectiveIsolation(); }

// ---------------------------------------------------------------- reports

void Channel::report(const ChannelState& state, void (ChannelState::*entered)(Channel&) const,
                     std::int32_t isolationState, void (ChannelEvent::*reported)(IsolationItem&, bool), bool notify) {
  (state.*entered)(*this);
  // Written after the state was entered and before the owner is told, so the owner finds both up
  // to date when it reacts.
  setLong(isolationState_, isolationState);
  (owner_.*reported)(*this, notify);
  // Two conditions guard the copy to linked channels: the caller wants others told, and
  // modeChanged has not switched copying off for a replay.
  if (notify && copies_) owner_.copyIsolationToLinked(*this);
}

// The reporting item is ignored, since the owner is told about this channel as a whole. The three
// reports write "IsolationState" as 0 for none, 1 for part and 2 for full isolation.
void Channel::notIsolated(IsolationItem&, bool notify) {
  report(*state_, &ChannelState::notIsolatedEntered, 0, &ChannelEvent::notIsolated, notify);
}

void Channel::partlyIsolated(IsolationItem&, bool notify) {
  report(*state_, &ChannelState::partlyIsolatedEntered, 1, &ChannelEvent::partlyIsolated, notify);
}

void Channel::fullyIsolated(IsolationItem&, bool notify) {
  report(*state_, &ChannelState::fullyIsolatedEntered, 2, &ChannelEvent::fullyIsolated, notify);
}

void Channel::convertToSelective() {
  // Moved before the bit is cleared: clearing it runs refresh, which releases what the groups
  // still hold for the Iso key and would take the isolation that is to be kept as selective.
  groups_->moveIsolation(kIsoKey, kSelective);
  AutoModeBits(autoMode_).clear(kIsoKey);
  applyIsolation();
}

// ---------------------------------------------------------------- reactions

void Channel::attributeChanged(zelk::Attribute& changed, const zelk::Attribute& context) {
  // The source is recognised by the address of the attribute. A null isolateButton_ or width_
  // matches nothing, and the last branch checks the three VCA switches one by one.
  zelk::runGuarded(kModule, L"a channel's isolation was not applied", [&] {
    if (&changed == &autoMode_) {
      refresh();
    } else if (&changed == &isolationMode_) {
      if (!quietMode_) modeChanged(changed.getValueAsLong(), spreads(context));
    } else if (&changed == &isoKey_) {
      isoKeyChanged(changed.getValueAsLong());
    } else if (&changed == isolateButton_) {
      // Only the press, value 1, acts, and it runs the same state step as a release of the Iso
      // key.
      if (changed.getValueAsLong() == 1) {
        owner_.requestIsolation();
        state_->isoKeyReleased(*this);
      }
    } else if (&changed == &scope_) {
      owner_.copyScopeToLinked(*this);
    } else if (&changed == width_) {
      // A channel whose width becomes nonzero passes its isolation and scope on to its linked
      // channels at once, without waiting for the next change of either.
      if (changed.getValueAsLong() != 0) {
        owner_.copyIsolationToLinked(*this);
        owner_.copyScopeToLinked(*this);
      }
    } else if (&changed == &mixerAutoMode_) {
      AutoModeBits bits(autoMode_);
      // A value of 1 sets just the Iso key's bit, but any other value clears every bit, including
      // those of other kinds of isolation.
      if (changed.getValueAsLong() == 1)
        bits.set(kIsoKey);
      else
        bits.clearAll();
    } else if (busLabel_ && (&changed == &busLabel_->globalFilterLoad || &changed == &busLabel_->labelState)) {
      busLabelChanged(changed);
    } else if (vca_ && &changed == &vca_->seconds) {
      resynchronise();
    } else if (vca_) {
      for (Aspect& aspect : vca_->aspects) {
        if (&changed == &aspect.iso) vcaIsoChanged(aspect);
      }
    }
  });
}

// "IsolationMode" 0, 1, 2 asks for Off1, Off2, On: the Iso key's release is
// replayed until the state matches. A mode of 1 needs selective isolation to
// stand on. With the no-spread context nothing is copied to linked channels.
void Channel::modeChanged(std::int32_t mode, bool spread) {
  // Asked before the first step and again after each one, because a step can enter global edit or
  // remove the selective isolation that mode 1 needs.
  const auto stops = [&] { return isGlobalEdit(*state_) || (mode == kOff2Mode && !groups_->hasSelectiveIsolation()); };
  if (stops()) return;
  const bool copies = copies_;
  for (int step = 0; modeOf(*state_) != mode; ++step) {
    if (step == kMaxModeSteps) {
      // A channel that follows another's state never gets there by itself.
      if (!cycleTraced_) {
        // Traced once per channel, so a mode that stays out of reach does not fill the debug
        // output at every attempt.
        cycleTraced_ = true;
        plat::debugOutput(std::wstring(kModule) + L": channel " + plat::widenBytes(name()) + L": \"IsolationMode\" " +
                          std::to_wstring(mode) + L" not reached in " + std::to_wstring(kMaxModeSteps) + L" steps (" +
                          plat::widenBytes(state_->stateName()) + L")\n");
      }
      break;
    }
    // Copying is off for this one step and is put back right after it, so later reports spread as
    // before.
    if (!spread) copies_ = false;
    owner_.requestIsolation();
    // Clearing the tree's isolation first resets this channel's mode too.
    if (isolationMode_.getValueAsLong() != mode) writeModeQuietly(mode);
    state_->isoKeyReleased(*this);
    copies_ = copies;
    if (stops()) break;
  }
}

void Channel::isoKeyChanged(std::int32_t value) {
  // The key's values mean different things: 2 asks for the alternate action, -1 disables a channel
  // that is not isolated, and 0 is the release that does the main work. Other values are ignored.
  if (value == 2) {
    state_->isoKeyAlternate(*this);
  } else if (value == -1) {
    if (!isIsolated()) setEnabled(false);
  } else if (value == 0) {
    if (vca_) {
      vcaKeyReleased();
    } else if (isGlobalEdit(*state_)) {
      owner_.requestIsolation();
      state_->isoKeyReleased(*this);
    } else {
      const std::int32_t current = modeOf(*state_);
      // The cycle is Off1, On, then Off2 if selective isolation exists, then Off1. From On (2)
      // with a selectively isolated group the next mode is 1; without one it is 0.
      const std::int32_t next = current == kOnMode     ? (groups_->hasSelectiveIsolation() ? kOff2Mode : kOff1Mode)
                                : current == kOff1Mode ? kOnMode
                                                       : kOff1Mode;
      // Brings the attribute in line with the state, so that the next write is a real change. If
      // it still held 2 while the state was Off1, writing 2 would notify nobody and the key press
      // would be lost.
      setLong(isolationMode_, current);
      setLong(isolationMode_, next);
    }
  }
}

void Channel::vcaKeyReleased() {
  std::array<Aspect, 3>& aspects = vca_->aspects;
  // With no aspect chosen, all three are switched on, so that the key has something to act on.
  if (!aspects[0].isoOn() && !aspects[1].isoOn() && !aspects[2].isoOn()) {
    for (Aspect& aspect : aspects)
      setLong(aspect.iso, 1);
  }
  if (isoLed_.getValueAsLong() == 1) {
    // On the way to clearing, chosen aspects are first set to 1 if none is isolating. clearVca
    // then writes 0, which is a change that sinks get to see.
    bool noneIsolating = true;
    for (const Aspect& aspect : aspects)
      noneIsolating = noneIsolating && aspect.isolate.getValueAsLong() == 0;
    if (noneIsolating) {
      for (Aspect& aspect : aspects) {
        if (aspect.isoOn()) setLong(aspect.isolate, 1);
      }
    }
    clearVca();
    return;
  }
  // The pulses below may clear the tree's isolation first (isolation
  // globally off), which switches every aspect on: what the key was given
  // is written back then.
  const bool global = global_;
  std::array<bool, 3> taking{};
  // Remembers the choice before the pulses. With only the second aspect on this is false, true,
  // false, and after a clearing that switched on all three it is written back as 0, 1, 0.
  for (std::size_t i = 0; i < aspects.size(); ++i)
    taking[i] = aspects[i].isoOn();
  setLed(true);
  for (std::size_t i = 0; i < aspects.size(); ++i) {
    if (taking[i]) pulse(aspects[i].isolate);
  }
  if (!global) {
    for (std::size_t i = 0; i < aspects.size(); ++i)
      setLong(aspects[i].iso, taking[i] ? 1 : 0);
  }
}

void Channel::refresh() {
  const bool isoKey = AutoModeBits(autoMode_).test(kIsoKey);
  if (!vca_) {
    if (isoKey && global_) {
      // The channel is enabled before its groups are isolated, so that the isolation does not meet
      // disabled groups.
      setEnabled(true);
      groups_->isolate(kIsoKey);
      setLong(automationSwitch_, 1);
      state_->fullyIsolatedEntered(*this);
    } else {
      setLong(automationSwitch_, 0);
      groups_->release(kIsoKey);
    }
    return;
  }
  const bool selective = groups_->hasSelectiveIsolation();
  if ((selective || isolationState_.getValueAsLong() != 0) && global_) {
    for (Aspect& aspect : vca_->aspects) {
      if (aspect.isoOn()) {
        pulse(aspect.isolate);
        setLong(aspect.autoMode, 0);
      }
    }
    partlyIsolated(*this, true);
    // Enters the state directly instead of going through fullyIsolated, so no second report is
    // made and report does not write 2 over the 1 from the line above.
    state_->fullyIsolatedEntered(*this);
    return;
  }
  setLong(automationSwitch_, 0);
  // Skipped in one case: selective isolation exists but isolation is globally off. It is then
  // kept, so that it can take effect when the global switch comes on again.
  if (!selective || global_) {
    groups_->release(kSelective);
    for (Aspect& aspect : vca_->aspects)
      setLong(aspect.isolate, 0);
  }
  for (Aspect& aspect : vca_->aspects)
    setLong(aspect.autoMode, 0);
}

void Channel::clearVca() {
  setLed(false);
  AutoModeBits(autoMode_).clearAll();
  for (Aspect& aspect : vca_->aspects) {
    setLong(aspect.autoMode, 0);
    setLong(aspect.state, 0);
  }
  writeModeQuietly(kOff1Mode);
  // Written after the "AutoMode" bits were cleared. A change of those runs refresh, which can
  // pulse the aspects to 1 again while "IsolationState" is still nonzero.
  for (Aspect& aspect : vca_->aspects)
    setLong(aspect.isolate, 0);
  setLong(isolationState_, 0);
  setLong(vca_->groupState, 0);
  groups_->enableAll();
  state_->vcaCleared(*this);
}

void Channel::vcaIsoChanged(Aspect& aspect) {
  if (!ownsIsoKey()) return;
  // Switching an aspect off ends its isolation at once, and switching it on isolates at once only
  // while the LED is lit. In the remaining cases the switch is just a choice for the next key
  // press.
  if (!aspect.isoOn()) {
    if (aspect.autoModeOn()) {
      if (aspect.isolate.getValueAsLong() != 0) setLong(aspect.isolate, 0);
      setLong(aspect.autoMode, 0);
      setLong(aspect.state, 0);
    }
  } else if (isoLed_.getValueAsLong() == 1 && !aspect.autoModeOn()) {
    pulse(aspect.isolate);
  }
}

void Channel::busLabelChanged(zelk::Attribute& changed) {
  BusLabel& label = *busLabel_;
  const std::int32_t loading = label.globalFilterLoad.getValueAsLong();
  const std::int32_t isolated = label.labelState.getValueAsLong();
  // During a load (1) the switch is held at 0 and a newly isolated label has to wait. When the
  // load ends (0), a label state of 2 gives 1 and a state of 0 gives 0. A label that loses its
  // isolation goes to 0 even during a load.
  if (&changed == &label.globalFilterLoad) {
    if (loading == 1)
      setLong(label.automation, 0);
    else if (loading == 0)
      setLong(label.automation, isolated > 0 ? 1 : 0);
  } else if (isolated > 0 && loading == 0) {
    setLong(label.automation, 1);
  } else if (isolated == 0) {
    setLong(label.automation, 0);
  }
}

// While a mirror is connected (and the console is not being restarted or
// reinstalled), an isolated VCA's aspects follow their isolation again each
// second: an isolated aspect switches its VCA-ISO on; one no longer isolated
// switches it off, and when it was the last one the VCA's isolation goes.
void Channel::resynchronise() {
  Vca& vca = *vca_;
  if (vca.mirroringEnabled.getValueAsLong() == 0 || vca.mirroringConnected.getValueAsLong() == 0) return;
  const std::wstring& action = vca.confirmedAction.getValueAsString();
  if (action == L"Restart" || action == L"Reinstall") return;
  if (isolationState_.getValueAsLong() == 0) return;
  for (std::size_t i = 0; i < vca.aspects.size(); ++i) {
    Aspect& aspect = vca.aspects[i];
    if (aspect.autoModeOn()) {
      setLong(aspect.iso, 1);
    } else if (aspect.isoOn()) {
      // Looks for a different aspect whose switch is on. If there is none, clearVca resets all
      // three, so the loop must not go on with the remaining ones.
      bool another = false;
      for (std::size_t j = 0; j < vca.aspects.size(); ++j)
        another = another || (j != i && vca.aspects[j].isoOn());
      if (!another) {
        clearVca();
        return;
      }
      // This write comes back to vcaIsoChanged, which does nothing because the aspect's "AutoMode"
      // is already off. Its isolation state therefore has to be cleared here.
      setLong(aspect.iso, 0);
      setLong(aspect.state, 0);
    }
  }
}

}  // namespace isolationclient
