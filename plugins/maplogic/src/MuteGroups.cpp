/*
 * Keeps each channel's mute group membership in step with the group master keys, and lets the same
 * keys pick groups for editing on the setup screen. A change of a channel's assign mask goes
 * through its MuteGroupSlave to assignChanged, which attaches the channel to the masters or takes
 * it off; a change of a group's switch goes from its MuteGroupMaster straight to the attached
 * members. Editing rests on two pieces of shared state: editMask_, the bits of the groups being
 * edited, and selected_, the channels belonging to all of them. editMask_ has to be set before
 * recomputeSelection, which reads it.
 */
#include "MuteGroups.h"

#include "ChannelParameterLinks.h"
#include "mixer/Mixer.h"
#include "platform/text.h"
#include "status/Status.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk/Exception.h"

namespace maplogic {

// groupOn becomes the link's target, so target() and groupOn() name the same attribute. It is
// followed here so that a switch changed elsewhere than by this key also reaches the members and
// the lamp.
MuteGroupMaster::MuteGroupMaster(zelk::Attribute& button, zelk::Attribute& groupOn, zelk::Attribute& led,
                                 std::uint32_t index, const SlaveKey& key, MuteGroups& groups)
    : ButtonLink<AttributeLink>(button, groupOn), MasterControl(index, key, false), led_(led), groups_(groups) {
  groupOn.addEventSink(this);
}

// A master destroyed while its key is down takes itself out of the groups, which would otherwise
// keep a dangling held_. The MuteGroups object must therefore still be alive at this point.
MuteGroupMaster::~MuteGroupMaster() {
  target().removeEventSink(this);
  if (groups_.heldMaster() == this) groups_.setHeldMaster(nullptr);
}

// The lamp goes dark because in assign mode it stands for "being edited", and at entry no group
// has been chosen yet.
void MuteGroupMaster::enterAssignMode() {
  assignMode_ = true;
  led_.setValue(std::int32_t{0});
}

void MuteGroupMaster::leaveAssignMode() {
  assignMode_ = false;
  led_.setValue(target().getValueAsLong());
}

// Serves two attributes, told apart by address: the group's switch and the key. The switch reaches
// the members in assign mode too; just the lamp is held back then, since it shows the edited
// groups until leaveAssignMode restores it.
void MuteGroupMaster::changed(zelk::Attribute& attribute, const zelk::Attribute& context) {
  if (&attribute == &target()) {
    applyToAll(attribute);
    if (!assignMode_) led_.setValue(attribute.getValueAsLong());
    return;
  }
  if (!assignMode_) {
    ButtonLink<AttributeLink>::changed(attribute, context);
    return;
  }
  const std::int32_t value = attribute.getValueAsLong();
  if (value == 1) {
    // With another key already down, a press adds or removes this group instead of replacing the
    // choice. Holding the key of bit 0 gives edit mask 1, and pressing the key of bit 2 meanwhile
    // makes it 5. The second key never becomes the held one, so letting it go leaves the first in
    // charge.
    MuteGroupMaster* held = groups_.heldMaster();
    if (held != nullptr && held != this) {
      groups_.toggleMaster(bit());
    } else {
      groups_.selectMaster(bit());
      groups_.setHeldMaster(this);
    }
  } else if (value != 2 && groups_.heldMaster() == this) {
    groups_.setHeldMaster(nullptr);
  }
}

MuteGroupSlave::MuteGroupSlave(mixer::Channel& channel, zelk::Attribute& assign, virtualdesk::Strip* strip,
                               MuteGroupInterface& groups)
    : channel_(channel), assign_(assign), groups_(groups) {
  if (strip != nullptr) leds_ = std::make_unique<GroupLeds>(strip->leds(), "Mute Group Assign");
  assign_.addEventSink(this);
}

MuteGroupSlave::~MuteGroupSlave() { assign_.removeEventSink(this); }

// The LEDs are set before the groups are told, so they show the new mask even if a master's
// reaction then throws.
void MuteGroupSlave::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  try {
    const auto mask = static_cast<std::uint32_t>(attribute.getValueAsLong());
    if (leds_) leds_->show(mask);
    groups_.assignChanged(mask, channel_);
  } catch (...) {
    traceReactionError(attribute.getName());
  }
}

// Masters are made before slaves, since assignChanged walks masters_ to find the groups of a
// channel. The object starts to follow its own attributes, and registers as mediator, only after
// the lists those reactions use are filled.
MuteGroups::MuteGroups(virtualdesk::VirtualDesk& desk, mixer::Mixer& mixer, status::Status& status,
                       const Services& services)
    : services_(services),
      displayMode_(lookupStatusValue(status, "Desk", "Current VCA Mute Display Mode")),
      selectedMaster_(lookupStatusValue(status, "Setup", "Selected VCA Mute Master")),
      masterSelected_(lookupStatusValue(status, "Setup", "VCA Setup Master Selected")) {
  if (virtualdesk::Bay* first = desk.bays().lookup("Rovudivado 1")) {
    baySelectedMaster_ = first->getAttributes().lookup("Selected VCA Mute Master");
  }
  mixer::SystemModule* groups = mixer.systemModules().lookup("Mute Groups");
  if (status::Category* category = status.categories().lookup("Snapshot")) {
    if (status::Parameter* parameter = category->parameters().lookup("Snapshot Being Recalled")) {
      snapshotRecall_ = parameter->getAttributes().lookup("Value");
    }
  }
  const SlaveKey& slaveKey = keys_.intern("Fader", "Mute", "Mute Group Mute");
  for (std::size_t b = 0; b < desk.bays().getCount(); ++b) {
    virtualdesk::Bay& bay = desk.bays().getAt(b);
    const zelk::Attribute* bayType = bay.getAttributes().lookup("Bay Type");
    if (bayType == nullptr || bayType->getValueAsString().find(L"Rovudivado") == std::wstring::npos) continue;
    if (zelk::Attribute* screen = bay.getAttributes().lookup("CurrentSetupScreen")) setupScreen_ = screen;
    for (std::size_t i = 0; i < bay.buttons().getCount(); ++i) {
      virtualdesk::Button& button = bay.buttons().getAt(i);
      if (groups == nullptr || button.getName().find("Mute Group Master") == std::string::npos) continue;
      mixer::Parameter* groupSwitch = groups->parameters().lookup(button.getName());
      virtualdesk::Led* lamp = bay.leds().lookup(button.getName());
      zelk::Attribute* groupOn = groupSwitch != nullptr ? groupSwitch->getAttributes().lookup("AudioValue") : nullptr;
      zelk::Attribute* led = lamp != nullptr ? lamp->getAttributes().lookup("Value") : nullptr;
      zelk::Attribute* key = button.getAttributes().lookup("Value");
      if (groupOn == nullptr || led == nullptr || key == nullptr) continue;
      // The bit is the number of masters made so far, so it follows the order in which bays and
      // buttons are met and not the number in the button's name.
      masters_.push_back(std::make_unique<MuteGroupMaster>(
          *key, *groupOn, *led, static_cast<std::uint32_t>(masters_.size()), slaveKey, *this));
    }
    for (const auto& [name, list] : {std::pair{"Mute Group Select All Input Channels", &selectAll_},
                                     std::pair{"Mute Group Deselect All Input Channels", &deselectAll_}}) {
      if (virtualdesk::Button* button = bay.buttons().lookup(name))
        list->push_back(&button->getAttributes().find("Value"));
    }
  }
  mixer::Channels& channels = mixer.channels();
  for (std::size_t i = 0; i < channels.getCount(); ++i) {
    mixer::Channel& channel = channels.getAt(i);
    const std::wstring type = channelType(channel);
    // inputs_ takes each input channel, with or without a strip, so the "all inputs" keys reach
    // channels that get no slave here.
    if (type == L"Input") inputs_.push_back(&channel);
    if (type != L"Input" && type != L"Bus") continue;
    zelk::Attribute* assign = assignOf(channel);
    virtualdesk::Strip* strip = desk.strips().lookup(channel.getName());
    if (assign == nullptr || strip == nullptr) continue;
    slaves_.push_back(std::make_unique<MuteGroupSlave>(channel, *assign, strip, *this));
  }
  if (snapshotRecall_ != nullptr) snapshotRecall_->addEventSink(this);
  if (setupScreen_ != nullptr) setupScreen_->addEventSink(this);
  for (zelk::Attribute* button : selectAll_)
    button->addEventSink(this);
  for (zelk::Attribute* button : deselectAll_)
    button->addEventSink(this);
  if (services_.selection != nullptr) services_.selection->registerMediator(kMode, *this);
}

// Reactions are cut off first, then the objects go. Slaves and masters are cleared in the body,
// not left to member destruction, because a master's destructor still asks this object for
// heldMaster().
MuteGroups::~MuteGroups() {
  if (services_.selection != nullptr) services_.selection->unregisterMediator(kMode, *this);
  muteAll_.reset();
  for (zelk::Attribute* button : deselectAll_)
    button->removeEventSink(this);
  for (zelk::Attribute* button : selectAll_)
    button->removeEventSink(this);
  if (setupScreen_ != nullptr) setupScreen_->removeEventSink(this);
  if (snapshotRecall_ != nullptr) snapshotRecall_->removeEventSink(this);
  held_ = nullptr;
  slaves_.clear();
  masters_.clear();
}

zelk::Attribute* MuteGroups::assignOf(mixer::Channel& channel) {
  return channel.getAttributes().lookup("Mute Group Assign");
}

// Must run once the mute links exist: InputMuteLink and VCAMuteLink add "Mute Group Mute", and a
// channel without it is skipped. Until then refreshAfterRecall has nothing to write. The list is
// rebuilt from empty, so calling again makes no duplicates.
void MuteGroups::collectGroupMutedChannels(mixer::Channels& channels) {
  groupMuted_.clear();
  for (std::size_t i = 0; i < channels.getCount(); ++i) {
    mixer::Channel& channel = channels.getAt(i);
    zelk::Attributes* mute = lookupMuteParameter(channel);
    zelk::Attribute* groupMute = mute != nullptr ? mute->lookup("Mute Group Mute") : nullptr;
    if (groupMute != nullptr) groupMuted_.emplace_back(&channel, groupMute);
  }
}

void MuteGroups::createMuteAllOutputs(events::Events& events, virtualdesk::VirtualDesk& desk, status::Status& status) {
  try {
    muteAll_ = std::make_unique<MuteAllOutputs>(events, desk, status);
  } catch (const zelk::NotFoundException&) {
    // No control bay with the key (the Ke1): nothing holds outputs muted.
  }
}

// Goes through all masters, not just the changed bits, so the mask alone decides the result. Mask
// 5 attaches the channel to bits 0 and 2 and takes it off the others. A joining channel is given
// the switch's present state at once instead of waiting for its next change, and a leaving one is
// released while it is still attached.
void MuteGroups::assignChanged(std::uint32_t mask, mixer::Channel& channel) {
  SlaveChannel& slave = slaveChannels_.of(channel);
  for (const std::unique_ptr<MuteGroupMaster>& master : masters_) {
    if ((mask >> master->bit()) & 1u) {
      master->attach(slave);
      master->applyToOne(channel, master->groupOn());
    } else {
      master->release(channel);
      master->detach(channel);
    }
  }
}

void MuteGroups::activate(const wchar_t* mode) {
  if (services_.selection != nullptr) services_.selection->activate(mode);
}

void MuteGroups::showEditMask() {
  for (const std::unique_ptr<MuteGroupMaster>& master : masters_)
    master->led().setValue(std::int32_t{(editMask_ >> master->bit()) & 1u ? 1 : 0});
  updateMasterStatus();
}

// Makes one group the whole choice, or ends the choice if that group is already in it. From mask
// 0, index 2 gives 4; index 0 then gives 1, and index 0 again gives 0 and returns to the VCA
// setup. From mask 5, index 0 also clears both groups. The remainder by 32 keeps the shift within
// the mask's width.
void MuteGroups::selectMaster(std::uint32_t index) {
  const std::uint32_t bit = 1u << (index % 32);
  if (editMask_ & bit) {
    editMask_ = 0;
    selected_.clear();
    activate(L"VCA Assign Setup");
  } else {
    if (editMask_ != 0 && services_.selection != nullptr) services_.selection->reactivate();
    editMask_ = bit;
    setText(displayMode_, L"Mute");
    recomputeSelection();
    activate(kMode);
  }
  showEditMask();
}

// Changes one bit and leaves the other edited groups alone: mask 5 with index 2 becomes 1.
// Removing the last bit ends group editing the way selectMaster does, by handing over to the VCA
// setup mode.
void MuteGroups::toggleMaster(std::uint32_t index) {
  const std::uint32_t bit = 1u << (index % 32);
  if (editMask_ & bit) {
    editMask_ &= ~bit;
    if (editMask_ != 0) {
      recomputeSelection();
      activate(kMode);
    } else {
      selected_.clear();
      activate(L"VCA Assign Setup");
    }
  } else {
    editMask_ |= bit;
    recomputeSelection();
    activate(kMode);
  }
  showEditMask();
}

// A channel counts as selected only if it is in all edited groups. With edit mask 5, an assign
// mask of 7 qualifies (7 & 5 is 5) and 4 does not (4 & 5 is 4). A channel found under several
// masters is stored once, because selected_ is a set.
void MuteGroups::recomputeSelection() {
  selected_.clear();
  if (editMask_ == 0) return;
  for (const std::unique_ptr<MuteGroupMaster>& master : masters_) {
    if (((editMask_ >> master->bit()) & 1u) == 0) continue;
    for (SlaveChannel* slave : master->slaves()) {
      const zelk::Attribute* assign = assignOf(slave->channel());
      if (assign != nullptr && (static_cast<std::uint32_t>(assign->getValueAsLong()) & editMask_) == editMask_) {
        selected_.insert(&slave->channel());
      }
    }
  }
}

// The status has room for one name, so the lowest edited group stands for all: mask 6 has bit 1 as
// its lowest and shows "Mute Group 2".
void MuteGroups::updateMasterStatus() {
  for (std::uint32_t n = 0; n < 32; ++n) {
    if ((editMask_ >> n) & 1u) {
      setText(selectedMaster_, L"Mute Group " + std::to_wstring(n + 1));
      setText(baySelectedMaster_, L"");
      setText(masterSelected_, L"MuteGroup");
      return;
    }
  }
  setText(selectedMaster_, L"");
  setText(baySelectedMaster_, L"");
  setText(masterSelected_, L"false");
}

// The flag and the mask are reset before the service is called, so a modeSwitched arriving from
// deactivate finds assign mode already over and does not start this again.
void MuteGroups::leaveAssignMode() {
  assignMode_ = false;
  for (const std::unique_ptr<MuteGroupMaster>& master : masters_)
    master->leaveAssignMode();
  if (editMask_ != 0) {
    editMask_ = 0;
    if (services_.selection != nullptr) services_.selection->deactivate(kMode);
  }
  setText(selectedMaster_, L"");
  setText(baySelectedMaster_, L"");
  setText(masterSelected_, L"false");
}

// Does nothing while a recall is still reported or while all outputs are held muted. Otherwise
// each mask is built from 0, so bits left by the snapshot for groups the channel is not in
// disappear.
void MuteGroups::refreshAfterRecall() {
  if (services_.snapshotRecall != nullptr && services_.snapshotRecall->getValueAsLong() == 1) return;
  if (muteAll_ && muteAll_->isOn()) return;
  for (const auto& [channel, groupMute] : groupMuted_) {
    std::int32_t mask = 0;
    for (const std::unique_ptr<MuteGroupMaster>& master : masters_) {
      if (master->holds(*channel)) mask = master->maskFor(mask, master->led().getValueAsLong());
    }
    groupMute->setValue(mask);
  }
}

// Touches only the edited groups' bits. With edit mask 5, an assign mask of 3 becomes 7 when
// adding and 2 when removing. The selection is worked out after the loop because it reads the
// masters' members, which these writes change through the slaves.
void MuteGroups::addToAllInputs(bool add) {
  for (mixer::Channel* channel : inputs_) {
    if (zelk::Attribute* assign = assignOf(*channel)) {
      const auto mask = static_cast<std::uint32_t>(assign->getValueAsLong());
      assign->setValue(static_cast<std::int32_t>(add ? mask | editMask_ : mask & ~editMask_));
    }
  }
  recomputeSelection();
  activate(kMode);
}

void MuteGroups::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) {
  try {
    changed(attribute, context);
  } catch (...) {
    traceReactionError(attribute.getName());
  }
}

// Sorts the reaction by the attribute's address. A recall counts as finished on the value 0 with a
// context of type kTypeNone; the "all inputs" keys act on the value 1 alone, so their release does
// nothing.
void MuteGroups::changed(zelk::Attribute& attribute, const zelk::Attribute& context) {
  if (&attribute == snapshotRecall_) {
    if (context.getType() == zelk::kTypeNone && attribute.getValueAsLong() == 0) refreshAfterRecall();
  } else if (&attribute == setupScreen_) {
    if (attribute.getValueAsString() == kScreen) {
      // Writing the same screen again must not enter twice, as enterAssignMode would darken the
      // lamps of groups being edited.
      if (assignMode_) return;
      assignMode_ = true;
      for (const std::unique_ptr<MuteGroupMaster>& master : masters_)
        master->enterAssignMode();
    } else if (assignMode_) {
      leaveAssignMode();
    }
  } else if (attribute.getValueAsLong() == 1) {
    for (zelk::Attribute* button : selectAll_) {
      if (button == &attribute) return addToAllInputs(true);
    }
    for (zelk::Attribute* button : deselectAll_) {
      if (button == &attribute) return addToAllInputs(false);
    }
  }
}

// Takes the selected channels out of the edited groups and keeps their other memberships: assign
// mask 7 with edit mask 5 leaves 2. The writes run assignChanged, which does not touch selected_,
// so the loop's iterator stays valid.
void MuteGroups::clear(mixer::Channel*) {
  for (mixer::Channel* channel : selected_) {
    if (zelk::Attribute* assign = assignOf(*channel)) {
      assign->setValue(static_cast<std::int32_t>(static_cast<std::uint32_t>(assign->getValueAsLong()) & ~editMask_));
    }
  }
  selected_.clear();
}

// A VCA cannot be added here, so group editing is dropped and the press is passed to the VCA
// setup; false tells that case from the normal one. The mode is switched before the press is sent,
// since the service would otherwise still have this mediator active.
bool MuteGroups::select(mixer::Channel& channel) {
  if (channelType(channel) == L"VCA") {
    // Without a VCA setup to take it the press would come back here.
    if (handingOn_) return false;
    editMask_ = 0;
    selected_.clear();
    for (const std::unique_ptr<MuteGroupMaster>& master : masters_)
      master->led().setValue(std::int32_t{0});
    activate(L"VCA Assign Setup");
    handingOn_ = true;
    try {
      if (services_.selection != nullptr) services_.selection->pressSelect(channel);
    } catch (...) {
      handingOn_ = false;
      throw;
    }
    handingOn_ = false;
    return false;
  }
  zelk::Attribute* assign = assignOf(channel);
  if (assign == nullptr) return true;
  // Adds the channel to all edited groups at once: assign mask 2 with edit mask 5 becomes 7. The
  // display mode is written only when the channel is new to the selection.
  assign->setValue(static_cast<std::int32_t>(static_cast<std::uint32_t>(assign->getValueAsLong()) | editMask_));
  if (selected_.insert(&channel).second) setText(displayMode_, L"Mute");
  return true;
}

// The reverse of select: only the edited bits are cleared, and a channel without the assign
// attribute is accepted with no effect.
bool MuteGroups::deselect(mixer::Channel& channel) {
  zelk::Attribute* assign = assignOf(channel);
  if (assign == nullptr) return true;
  assign->setValue(static_cast<std::int32_t>(static_cast<std::uint32_t>(assign->getValueAsLong()) & ~editMask_));
  if (selected_.erase(&channel) != 0) setText(displayMode_, L"Mute");
  return true;
}

// The VCA setup modes do not end assign mode because selectMaster and toggleMaster switch to one
// of them themselves when the last group is dropped, with the setup screen still open.
void MuteGroups::modeSwitched(const std::wstring& mode) {
  if (assignMode_ && mode != L"VCA Assign Setup" && mode != L"VCA Assign" && mode != kMode) leaveAssignMode();
}

}  // namespace maplogic
