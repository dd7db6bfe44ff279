/*
 * Each state object answers a channel's key, isolation and global edit events by setting the
 * channel's LED, enabled flag and isolation bits and by pointing the channel at its next state.
 * The state objects hold no data of their own, so whatever a transition must remember lives in the
 * Channel passed in. Off1 and On alternate on the iso key, Off2 stands for a channel still
 * isolated by something other than that key, and GlobalEdit replaces all three until globalEditOff
 * picks Off1 or Off2.
 */
#include "isolationclient/ChannelStates.h"

#include "isolationclient/AutoModeBits.h"
#include "isolationclient/Channel.h"

namespace isolationclient {

const ChannelStateOff1 ChannelStateOff1::instance{};
const ChannelStateOn ChannelStateOn::instance{};
const ChannelStateOff2 ChannelStateOff2::instance{};
const ChannelStateGlobalEdit ChannelStateGlobalEdit::instance{};

namespace {

// The edited flag of the isolation selection follows the channel's
// isolation only while isolation is on globally.
void markEdited(Channel& channel, bool on) {
  if (channel.globalIsolation()) channel.setEdited(on);
}

}  // namespace

// ---------------------------------------------------------------- Off1

void ChannelStateOff1::isoKeyReleased(Channel& channel) const {
  // The state changes first, so a report set off by isolating already meets On instead of running
  // this state's own reaction.
  channel.setState(ChannelStateOn::instance);
  channel.setEnabled(true);
  channel.isolate(kIsoKey);
  channel.setLed(true);
}

void ChannelStateOff1::partlyIsolatedEntered(Channel& channel) const {
  channel.setState(ChannelStateOff2::instance);
  channel.setEnabled(true);
  channel.setLed(true);
}

void ChannelStateOff1::fullyIsolatedEntered(Channel& channel) const {
  channel.setLed(true);
  channel.setState(ChannelStateOn::instance);
}

void ChannelStateOff1::isoKeyAlternate(Channel& channel) const { channel.setEnabled(true); }

void ChannelStateOff1::globalEditOn(Channel& channel) const {
  channel.setState(ChannelStateGlobalEdit::instance);
  channel.setEnabled(true);
}

// Brings the bits in line with the offered state and hands that state back; installing it is left
// to the caller. States are told apart by address, so a copy of an instance would not be
// recognised.
const ChannelState& ChannelStateOff1::adoptLinkedState(Channel& channel, const ChannelState& offered) const {
  if (&offered == &ChannelStateOn::instance) {
    channel.setEnabled(true);
    channel.isolate(kIsoKey);
  }
  return offered;
}

// ---------------------------------------------------------------- On

void ChannelStateOn::isoKeyReleased(Channel& channel) const {
  // Just the iso key's bit goes, so the channel may stay isolated through another bit. With iso
  // key and selective both set, one press leads to Off2 with the LED lit; with the iso key alone
  // it leads to Off1.
  channel.release(kIsoKey);
  channel.setLed(false);
  if (channel.isIsolated()) {
    channel.setEnabled(false);
    channel.setEnabled(true);
    channel.setLed(true);
    channel.setState(ChannelStateOff2::instance);
  } else {
    channel.setEnabled(false);
    channel.setState(ChannelStateOff1::instance);
  }
}

void ChannelStateOn::notIsolatedEntered(Channel& channel) const {
  channel.setLed(false);
  channel.setState(ChannelStateOff1::instance);
}

void ChannelStateOn::vcaCleared(Channel& channel) const {
  channel.setState(ChannelStateOff1::instance);
  channel.release(kIsoKey);
  channel.setLed(false);
}

void ChannelStateOn::globalEditOn(Channel& channel) const { channel.setState(ChannelStateGlobalEdit::instance); }

const ChannelState& ChannelStateOn::adoptLinkedState(Channel& channel, const ChannelState& offered) const {
  if (&offered == &ChannelStateOff1::instance) {
    channel.release(kIsoKey);
    channel.setEnabled(false);
  }
  return offered;
}

// ---------------------------------------------------------------- Off2

void ChannelStateOff2::isoKeyReleased(Channel& channel) const {
  channel.release(kIsoKey);
  channel.setEnabled(false);
  channel.setState(ChannelStateOff1::instance);
}

void ChannelStateOff2::notIsolatedEntered(Channel& channel) const {
  channel.setLed(false);
  channel.setState(ChannelStateOff1::instance);
}

void ChannelStateOff2::fullyIsolatedEntered(Channel& channel) const {
  channel.setLed(true);
  // On gives up only the iso key's bit on the next press, so a selective bit left in place would
  // keep the channel isolated and send it back to Off2.
  channel.moveIsolation(kSelective, kIsoKey);
  channel.setState(ChannelStateOn::instance);
}

void ChannelStateOff2::vcaCleared(Channel& channel) const {
  channel.setLed(false);
  channel.setState(ChannelStateOff1::instance);
  channel.release(kIsoKey);
}

void ChannelStateOff2::globalEditOn(Channel& channel) const { channel.setState(ChannelStateGlobalEdit::instance); }

// ---------------------------------------------------------------- GlobalEdit

void ChannelStateGlobalEdit::isoKeyReleased(Channel& channel) const {
  // The key toggles here without leaving GlobalEdit.
  if (channel.isIsolated())
    channel.reset();
  else
    channel.isolate(kIsoKey);
}

void ChannelStateGlobalEdit::partlyIsolatedEntered(Channel& channel) const {
  markEdited(channel, true);
  channel.setLed(true);
}

void ChannelStateGlobalEdit::notIsolatedEntered(Channel& channel) const {
  markEdited(channel, false);
  channel.setLed(false);
}

void ChannelStateGlobalEdit::fullyIsolatedEntered(Channel& channel) const {
  markEdited(channel, true);
  channel.setLed(true);
}

void ChannelStateGlobalEdit::globalEditOff(Channel& channel) const {
  if (channel.isIsolated()) {
    channel.setState(ChannelStateOff2::instance);
  } else {
    // An edited channel stays enabled when the edit ends. The flag is read here, so markEdited may
    // clear it only afterwards.
    if (!channel.edited()) channel.setEnabled(false);
    channel.setState(ChannelStateOff1::instance);
  }
  markEdited(channel, false);
}

}  // namespace isolationclient
