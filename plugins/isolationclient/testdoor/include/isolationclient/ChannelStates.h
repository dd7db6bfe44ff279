#pragma once

// The four states of a channel's isolation, as stateless singletons every
// channel shares. What the surface and the channel's groups do to a channel
// arrives at its current state as an event; the state acts on the channel
// (its IsolationItem commands, its Iso LED) and may move it to another state.
//
//   Off1        not isolated ("IsolationMode" 0)
//   Off2        selectively isolated, the Iso key not held ("IsolationMode" 1)
//   On          isolated by the Iso key ("IsolationMode" 2)
//   GlobalEdit  while the isolation selection is edited ("Global Filter Edit")
//
// A channel that follows another tree's channel of its strip (IsoButtons.h)
// takes what its owner hands it (linkedState) through adoptLinkedState.

namespace isolationclient {

class Channel;

class ChannelState {
 public:
  virtual void isoKeyReleased(Channel& channel) const = 0;
  virtual void partlyIsolatedEntered(Channel&) const {}
  virtual void notIsolatedEntered(Channel&) const {}
  virtual void fullyIsolatedEntered(Channel&) const {}
  virtual void vcaCleared(Channel&) const {}
  virtual void isoKeyAlternate(Channel&) const {}
  virtual void globalEditOn(Channel&) const {}
  virtual void globalEditOff(Channel&) const {}
  // The state the channels that follow this one take.
  virtual const ChannelState& linkedState() const { return *this; }
  virtual const char* stateName() const = 0;
  // The state a following channel in this state takes when offered `offered`.
  virtual const ChannelState& adoptLinkedState(Channel&, const ChannelState& offered) const { return offered; }

 protected:
  ChannelState() = default;
  ~ChannelState() = default;
};

class ChannelStateOff1 final : public ChannelState {
 public:
  static const ChannelStateOff1 instance;
  void isoKeyReleased(Channel& channel) const override;
  void partlyIsolatedEntered(Channel& channel) const override;
  void fullyIsolatedEntered(Channel& channel) const override;
  void isoKeyAlternate(Channel& channel) const override;
  void globalEditOn(Channel& channel) const override;
  const char* stateName() const override { return "ChannelStateOff1"; }
  const ChannelState& adoptLinkedState(Channel& channel, const ChannelState& offered) const override;
};

class ChannelStateOn final : public ChannelState {
 public:
  static const ChannelStateOn instance;
  void isoKeyReleased(Channel& channel) const override;
  void notIsolatedEntered(Channel& channel) const override;
  void vcaCleared(Channel& channel) const override;
  void globalEditOn(Channel& channel) const override;
  const char* stateName() const override { return "ChannelStateOn"; }
  const ChannelState& adoptLinkedState(Channel& channel, const ChannelState& offered) const override;
};

class ChannelStateOff2 final : public ChannelState {
 public:
  static const ChannelStateOff2 instance;
  void isoKeyReleased(Channel& channel) const override;
  void notIsolatedEntered(Channel& channel) const override;
  void fullyIsolatedEntered(Channel& channel) const override;
  void vcaCleared(Channel& channel) const override;
  void globalEditOn(Channel& channel) const override;
  // The channels that follow a selectively isolated one are isolated whole.
  const ChannelState& linkedState() const override { return ChannelStateOn::instance; }
  const char* stateName() const override { return "ChannelStateOff2"; }
};

class ChannelStateGlobalEdit final : public ChannelState {
 public:
  static const ChannelStateGlobalEdit instance;
  void isoKeyReleased(Channel& channel) const override;
  void partlyIsolatedEntered(Channel& channel) const override;
  void notIsolatedEntered(Channel& channel) const override;
  void fullyIsolatedEntered(Channel& channel) const override;
  void globalEditOff(Channel& channel) const override;
  const char* stateName() const override { return "ChannelStateGlobalEdit"; }
};

}  // namespace isolationclient
