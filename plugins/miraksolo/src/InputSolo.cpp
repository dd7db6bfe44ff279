/*
 * Turns solo requests for input channels and VCAs into audio writes, and audio changes back into
 * the state shown on the strip. A request asks the system for a mode: 1 and 2 set the position and
 * the on/off value, 3 solos in place, and another answer leaves the audio alone. audioValueChanged
 * then takes mode_ from the value, tells the system and updates the display. While an input solo
 * is suspended it ignores such changes, so mode_ survives for restore.
 */
#include "InputSolo.h"

#include "LinkChain.h"
#include "channelgrouping/ChannelGrouping.h"

namespace miraksolo {

namespace {

bool soloIsOn(mixer::Channel* channel) {
  if (channel == nullptr) return false;
  const zelk::Attribute* onOff = soloAttribute(*channel, "On/Off");
  return onOff != nullptr && onOff->getValueAsLong() == 1;
}

}  // namespace

InputSolo::InputSolo(SoloSystemInterface& system, std::size_t order, mixer::Channel& channel, zelk::Attribute& led,
                     const SoloParameters& parameters, zelk::Attribute* suspended)
    : SoloControl(system, order, channel, led, parameters), sipOnOff_(*parameters.sipOnOff), suspended_(suspended) {
  listen(sipOnOff_);
  if (suspended_ != nullptr) listen(*suspended_);
}

void InputSolo::otherChanged(zelk::Attribute& attribute, std::int32_t context) {
  if (&attribute == &sipOnOff_) {
    audioValueChanged(attribute.getValueAsLong(), context);
  } else if (&attribute == suspended_ && context == kSystemChange) {
    // Only a system change is read back; setSuspended sets the flag itself before it writes the
    // attribute.
    suspendedFlag_ = attribute.getValueAsLong() == 1;
  }
}

void InputSolo::setSuspended(bool suspended) {
  suspendedFlag_ = suspended;
  if (suspended_ != nullptr) suspended_->setValue(std::int32_t{suspended ? 1 : 0});
}

void InputSolo::writePositionFor(std::int32_t mode) { position_.setValue(std::int32_t{mode == 1 ? 1 : 0}); }

void InputSolo::copyAudioToGroup() {
  copyToGroup(onOff_, "On/Off");
  copyToGroup(position_, "Position");
}

void InputSolo::soloInPlace(std::int32_t on) {
  sipOnOff_.setValue(on);
  copyToGroup(sipOnOff_, "SIP On/Off");
}

void InputSolo::request(std::int32_t on) {
  if (on == mode_) return;
  switch (system_.requestInputSolo(*this, on)) {
    case 1:
      position_.setValue(std::int32_t{1});
      // Writing an equal value would bring no change to react to, so this branch does by hand what
      // audioValueChanged would do.
      if (on == onOff_.getValueAsLong()) {
        // The audio is already there (a partner carried it): take it over.
        system_.updateState();
        mode_ = on;
        setSuspended(on != 0);
        showMode();
      } else {
        onOff_.setValue(on, kDirectRequest);
      }
      copyAudioToGroup();
      break;
    case 2:
      position_.setValue(std::int32_t{0});
      onOff_.setValue(on, kDirectRequest);
      copyAudioToGroup();
      break;
    case 3:
      soloInPlace(on);
      break;
    default:
      break;
  }
}

void InputSolo::audioValueChanged(std::int32_t value, std::int32_t context) {
  // Keeps mode_ at its value from before the suspension.
  if (suspendedFlag_) return;
  mode_ = value;
  system_.inputSoloChanged(*this, value, renames(value, context));
  showMode();
}

// Decides whether this change may rename the solo. In a linked pair one channel does it: the first
// to come on, or the first to go off. With both on, the leader going off finds its partner on and
// renames; the partner going off next finds the leader off and does not.
bool InputSolo::renames(std::int32_t value, std::int32_t context) {
  if (context == kDirectRequest) return true;
  if (context != kSystemChange) return false;
  mixer::Channel& leader = firstOfChain(channel_, system_.chainLimit());
  mixer::Channel* partner = partnerOf(leader);
  if (partner == nullptr) return true;
  const bool isLeader = &leader == &channel_;
  const bool leaderOn = soloIsOn(&leader);
  const bool partnerOn = soloIsOn(partner);
  if (value != 0) return isLeader ? !partnerOn : !leaderOn;
  return isLeader ? partnerOn : leaderOn;
}

void InputSolo::cancel() {
  onOff_.setValue(std::int32_t{0}, kDirectRequest);
  sipOnOff_.setValue(std::int32_t{0});
  position_.setValue(std::int32_t{0});
}

void InputSolo::drop() {
  mode_ = 0;
  showMode();
}

void InputSolo::cancelAutomatically() {
  // Suspended before cancelling, so that the zeros written by cancel do not overwrite mode_.
  setSuspended(true);
  cancel();
}

void InputSolo::restore() {
  // The key's state is the mode the solo kept while suspended; the strip's
  // LED may follow the audio as well (map logic), so it is not read back.
  const std::int32_t on = mode_;
  // The suspension ends before the on/off write, or audioValueChanged would ignore it.
  if (suspendedFlag_) setSuspended(false);
  onOff_.setValue(on);
  writePositionFor(soloMode());
}

bool InputSolo::isGrouped() { return system_.channelGrouping().isGanged(channel_); }

std::int32_t InputSolo::soloMode() { return system_.inputSoloMode(); }

VCASolo::VCASolo(SoloSystemInterface& system, std::size_t order, mixer::Channel& channel, zelk::Attribute& led,
                 const SoloParameters& parameters)
    : InputSolo(system, order, channel, led, parameters, nullptr) {}

std::int32_t VCASolo::count(const char* name) const {
  const zelk::Attribute* attribute = channel_.getAttributes().lookup(name);
  // A missing or non-long attribute counts as 0.
  return attribute != nullptr && attribute->getType() == zelk::kTypeLong ? attribute->getValueAsLong() : 0;
}

void VCASolo::request(std::int32_t on) {
  if (on == mode_) return;
  const std::int32_t mode = system_.requestVcaSolo(*this, on);
  if (mode == 1 || mode == 2) {
    // The position passes through the other value first, so that the
    // members hear the change.
    position_.setValue(std::int32_t{mode == 1 ? 0 : 1});
    position_.setValue(std::int32_t{mode == 1 ? 1 : 0});
    onOff_.setValue(on);
    copyAudioToGroup();
  } else if (mode == 3) {
    soloInPlace(on);
  }
  system_.updateState();
}

void VCASolo::audioValueChanged(std::int32_t value, std::int32_t) {
  mode_ = value;
  system_.vcaSoloChanged(*this, value);
  showMode();
}

bool VCASolo::isGrouped() { return count("SlaveInputCount") > 1; }

std::int32_t VCASolo::soloMode() {
  // Output members alone follow the output mode and input members alone the input mode; a mix of
  // both gives 2, and a VCA without members uses the input mode.
  if (count("SlaveOutputCount") != 0) return count("SlaveInputCount") != 0 ? 2 : system_.outputSoloMode();
  return system_.inputSoloMode();
}

}  // namespace miraksolo
