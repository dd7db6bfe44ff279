#pragma once

// The isolation client's view of one isolation channel of one isolation
// tree. It drives the strip's "Iso" key and LED, keeps the isolation
// channel's "IsolationMode" and "AutoMode" in step with its state
// (ChannelStates.h), writes the channel's automation item "AutoMode" that a
// recall obeys, passes commands on to its groups (ChannelItems.h) and reports
// its own isolation to the collection that owns it (ChannelEvent).
//
// Three forms, chosen by what the parts hold: a VCA (mixer "Type" "VCA" with a
// recall scope) adds the label, fader and assign aspects tied to the mixer's
// "VCA Label ISO", "VCA Fader ISO" and "VCA Assign ISO" and, while mirroring
// is connected, re-synchronises them each second; a channel with a scope
// gives its groups the scope's groups; a plain one (no scope) does not. A
// bus with a label group switches its bus label's recall ("BusLabel" of the
// "Show" tree's "Audio Settings").
//
// Everything is looked up by name at construction; a missing item or
// attribute throws the framework's zelk::NotFoundException. Main thread only.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "automation/Automation.h"
#include "isolation/Isolation.h"
#include "isolationclient/ChannelItems.h"
#include "isolationclient/ChannelStates.h"
#include "isolationclient/IsoButtons.h"
#include "isolationclient/IsolationEvents.h"
#include "isolationclient/IsolationItem.h"
#include "status/Status.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk/Attribute.h"

namespace isolationclient {

// What every channel of a tree finds besides its own parts.
struct ChannelSurroundings {
  ChannelEvent& owner;
  IsoButtonRegistry& isoButtons;
  status::Status& status;
  virtualdesk::VirtualDesk& desk;
  automation::Automation& automation;
};

class Channel final : public zelk::AttributeEventSink, public IsolationEvent, public IsolationItem {
 public:
  // The mode cycle's steps before it gives up (Off1 -> On -> Off2 -> Off1
  // reaches every state).
  static constexpr int kMaxModeSteps = 4;

  Channel(const ChannelParts& parts, isolation::ScopeChannel& scopeChannel, const ChannelSurroundings& around);
  ~Channel() override;
  Channel(const Channel&) = delete;
  Channel& operator=(const Channel&) = delete;

  // IsolationItem
  void isolate(std::size_t kind) override;
  void release(std::size_t kind) override;
  void moveIsolation(std::size_t fromKind, std::size_t toKind) override;
  void setEnabled(bool on) override;
  void setGlobalIsolation(bool on) override;
  void reset() override;
  void enableAll() override;
  void applyScope(bool on) override;
  void applyIsolation() override;
  void applyScopeAutoMode(bool on) override;
  bool isIsolated() const override;
  bool hasSelectiveIsolation() const override;

  // IsolationEvent: the reports of its groups.
  void requestIsolation() override { owner_.requestIsolation(); }
  void toggleIsolation() override {}
  void notIsolated(IsolationItem& source, bool notify) override;
  void partlyIsolated(IsolationItem& source, bool notify) override;
  void fullyIsolated(IsolationItem& source, bool notify) override;
  void convertToSelective() override;

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

  // The isolation selection is edited ("Global Filter Edit" 1) or no longer.
  void globalEditOn() { state_->globalEditOn(*this); }
  void globalEditOff() { state_->globalEditOff(*this); }

  // For the states: a channel that does not own its Iso key keeps its state
  // (it follows the owner's); the owner hands its new state on.
  void setState(const ChannelState& state);
  void setLed(bool on);
  bool globalIsolation() const { return global_; }
  bool edited() const { return edited_; }
  void setEdited(bool on) { edited_ = on; }

  const ChannelState& state() const { return *state_; }
  const std::string& name() const { return channel_.getName(); }
  bool isVca() const { return vca_ != nullptr; }
  bool ownsIsoKey() const { return link_.owner == this; }
  bool enabled() const { return enabled_; }
  isolation::Channel& isolationChannel() const { return channel_; }
  mixer::Channel& mixerChannel() const { return mixerChannel_; }
  const Groups& groups() const { return *groups_; }

 private:
  // One of a VCA's label, fader and assign.
  struct Aspect {
    zelk::Attribute& iso;         // the mixer channel's "VCA Label ISO" ...
    zelk::Attribute& isolate;     // the function's "Isolate Label" ..., pulsed
    zelk::Attribute& scope;       // the scope's "Scope"
    zelk::Attribute& autoMode;    // the isolation parameter group's "AutoMode"
    zelk::Attribute& state;       // ... and "IsolationState"
    zelk::Attribute& automation;  // the automation child's "AutoMode"
    bool isoOn() const { return iso.getValueAsLong() != 0; }
    bool autoModeOn() const { return autoMode.getValueAsLong() != 0; }
  };
  struct Vca {
    std::array<Aspect, 3> aspects;
    zelk::Attribute& groupState;  // the isolation group "VCA"'s "IsolationState"
    zelk::Attribute& seconds;
    zelk::Attribute& mirroringEnabled;
    zelk::Attribute& mirroringConnected;
    zelk::Attribute& confirmedAction;
  };
  // A bus's label recall switch and what sets it.
  struct BusLabel {
    zelk::Attribute& automation;  // "Show" "Audio Settings" <bus> "BusLabel" "AutoMode"
    zelk::Attribute& labelState;  // the group "MISC"'s "LABEL" "IsolationState"
    zelk::Attribute& globalFilterLoad;
  };

  static std::unique_ptr<Vca> vcaOf(const ChannelParts& parts, const ChannelSurroundings& around);
  static std::unique_ptr<BusLabel> busLabelOf(const ChannelParts& parts, const ChannelSurroundings& around);

  void report(const ChannelState& state, void (ChannelState::*entered)(Channel&) const, std::int32_t isolationState,
              void (ChannelEvent::*reported)(IsolationItem&, bool), bool notify);
  void modeChanged(std::int32_t mode, bool spread);
  void isoKeyChanged(std::int32_t value);
  void vcaKeyReleased();
  void refresh();
  void clearVca();
  void vcaIsoChanged(Aspect& aspect);
  void busLabelChanged(zelk::Attribute& changed);
  void resynchronise();
  // Sets the isolation's "IsolationMode" without running the mode cycle.
  void writeModeQuietly(std::int32_t mode);
  bool isoKeyIsolated() const;

  ChannelEvent& owner_;
  isolation::Channel& channel_;
  mixer::Channel& mixerChannel_;
  zelk::Attribute& automationSwitch_;
  zelk::Attribute& isolationState_;
  zelk::Attribute& isolationMode_;
  zelk::Attribute& autoMode_;
  zelk::Attribute& isoKey_;
  zelk::Attribute& isoLed_;
  zelk::Attribute* isolateButton_ = nullptr;
  zelk::Attribute& scope_;
  zelk::Attribute* width_ = nullptr;
  zelk::Attribute& mixerAutoMode_;
  IsoButtonLink& link_;
  std::unique_ptr<Vca> vca_;
  std::unique_ptr<BusLabel> busLabel_;
  const ChannelState* state_ = &ChannelStateOff1::instance;
  bool enabled_ = false;
  bool global_ = true;
  bool edited_ = false;
  bool copies_ = true;
  bool quietMode_ = false;
  bool cycleTraced_ = false;
  // Last: its reports reach a channel already whole.
  std::unique_ptr<Groups> groups_;
};

}  // namespace isolationclient
