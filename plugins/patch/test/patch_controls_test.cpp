// The named controls of connected points: which link each name gets, the
// defaults when the peer lacks "Gain" or "Port Type", the locks, and the
// connect triggers that let only the selected input of a channel follow its
// port.

#include <string>
#include <vector>

#include "patch_fixture.h"

namespace {

using patchtest::PatchFixture;

// A port and a channel input, each with its controls; connect() patches them.
class Controls : public PatchFixture {
 protected:
  Controls() { possible("Input Local", L"Channel Input"); }

  patch::SourcePatchPoint& port_ = source("Input Local", "IP:LOC:MIC:A01", parameter(1));
  patch::TargetPatchPoint& input_ = target("Channel Input", "Input1", parameter());
  zelk::Attribute& portGain_ = doubleAttribute("Gain", 20.0);
  zelk::Attribute& portMicGain_ = doubleAttribute("Mic Gain", 30.0);
  zelk::Attribute& portType_ = longAttribute("Port Type", 2);
  zelk::Attribute& port48V_ = longAttribute("48V", 1);
  zelk::Attribute& channelGain_ = doubleAttribute("Gain", 0.5);
  zelk::Attribute& channelMicGain_ = doubleAttribute("Mic Gain", 15.0);
  zelk::Attribute& channelType_ = longAttribute("Port Type", 0);
  zelk::Attribute& channel48V_ = longAttribute("48V", 0);
  zelk::Attribute& channelPad_ = longAttribute("Pad", 0);
};

TEST_F(Controls, ConnectedControlsFollowEachOtherByName) {
  port_.addControl("Gain", portGain_);
  port_.addControl("Mic Gain", portMicGain_);
  port_.addControl("Port Type", portType_);
  port_.addControl("48V", port48V_);
  input_.addControl("Gain", channelGain_);
  input_.addControl("Mic Gain", channelMicGain_);
  input_.addControl("Port Type", channelType_);
  input_.addControl("48V", channel48V_);
  input_.addControl("Pad", channelPad_);

  input_.connect(ref(port_));
  // Connected through "Value", the channel takes the port's values.
  EXPECT_EQ(channelGain_.getValueAsDouble(), 20.0);
  EXPECT_EQ(channelMicGain_.getValueAsDouble(), 30.0);
  EXPECT_EQ(channelType_.getValueAsLong(), 2);
  EXPECT_EQ(channel48V_.getValueAsLong(), 1);
  EXPECT_EQ(input_.patchPointControls().linkCount(), 4u);  // "Pad" has no partner

  channelGain_.setValue(3.14);
  EXPECT_EQ(portGain_.getValueAsDouble(), 3.14);
  portGain_.setValue(6.28);
  EXPECT_EQ(channelGain_.getValueAsDouble(), 6.28);
  channel48V_.setValue(std::int32_t{0});
  EXPECT_EQ(port48V_.getValueAsLong(), 0);
  // The gain link passes a marked change of the channel on with the marker
  // and does not echo a marked change of the port.
  channelMicGain_.setValue(40.0, zelk::Attribute::Value(std::int32_t{patch::PatchPointControls::kGainMarker}));
  EXPECT_EQ(portMicGain_.getValueAsDouble(), 40.0);
  portMicGain_.setValue(41.0, zelk::Attribute::Value(std::int32_t{patch::PatchPointControls::kGainMarker}));
  EXPECT_EQ(channelMicGain_.getValueAsDouble(), 40.0);

  input_.disconnect();
  EXPECT_EQ(input_.patchPointControls().linkCount(), 0u);
  portGain_.setValue(3.14);
  channelGain_.setValue(0.0);
  EXPECT_EQ(portGain_.getValueAsDouble(), 3.14);
  portGain_.setValue(6.28);
  EXPECT_EQ(channelGain_.getValueAsDouble(), 0.0);
}

TEST_F(Controls, MissingPeerControlsGiveDefaults) {
  input_.addControl("Gain", channelGain_);
  input_.addControl("Port Type", channelType_);
  channelType_.setValue(std::int32_t{3});
  input_.connect(ref(port_));
  EXPECT_EQ(channelGain_.getValueAsDouble(), 0.0);
  EXPECT_EQ(channelType_.getValueAsLong(), 0);
  EXPECT_EQ(input_.patchPointControls().linkCount(), 0u);
}

TEST_F(Controls, PeerLockMakesThePortWin) {
  zelk::Attribute& autoMode = longAttribute("AutoMode", 1);
  port_.patchPointControls().addControl("Gain", portGain_, autoMode);
  input_.addControl("Gain", channelGain_);
  input_.connect(ref(port_));
  channelGain_.setValue(9.0);
  EXPECT_EQ(channelGain_.getValueAsDouble(), 20.0);
  EXPECT_EQ(portGain_.getValueAsDouble(), 20.0);
  autoMode.setValue(std::int32_t{0});
  channelGain_.setValue(9.0);
  EXPECT_EQ(portGain_.getValueAsDouble(), 9.0);
}

TEST_F(Controls, BindingTheSourceLetsThePortTakeTheChannelsValuesButItsPortType) {
  // Connected while the port was away, the channel keeps its settings; when
  // the port binds, it takes them, all but "Port Type", which is the port's.
  auto& away = unboundSource("Input Local", "IP:LOC:MIC:A02");
  away.addControl("Gain", portGain_);
  away.addControl("Port Type", portType_);
  input_.addControl("Gain", channelGain_);
  input_.addControl("Port Type", channelType_);
  input_.connect(ref(away));
  EXPECT_EQ(input_.patchPointControls().linkCount(), 0u);
  const auto port = parameter(1);
  away.bindSource(port.audioValue, port.label, port.typeName, port.deviceName);
  EXPECT_EQ(input_.patchPointControls().linkCount(), 2u);
  EXPECT_EQ(portGain_.getValueAsDouble(), 0.5);
  EXPECT_EQ(channelGain_.getValueAsDouble(), 0.5);
  EXPECT_EQ(channelType_.getValueAsLong(), 2);
  EXPECT_EQ(portType_.getValueAsLong(), 2);
}

TEST_F(Controls, SecondConnectBuildsEachLinkOnce) {
  port_.addControl("Gain", portGain_);
  input_.addControl("Gain", channelGain_);
  input_.connect(ref(port_));
  input_.patchPointControls().connectControls(false);
  input_.patchPointControls().connectControls(true);
  EXPECT_EQ(input_.patchPointControls().linkCount(), 1u);
}

// Two inputs of one channel on "Input Select": only the selected one follows.
class Triggers : public Controls {
 protected:
  Triggers() {
    port_.addControl("Gain", portGain_);
    input_.addControl("Gain", channelGain_);
    input_.patchPointControls().addTrigger(inputSelect_, 0);
    input2_.addControl("Gain", channelGain2_);
    input2_.patchPointControls().addTrigger(inputSelect_, 1);
  }

  zelk::Attribute& inputSelect_ = longAttribute("AudioValue", 1);
  patch::TargetPatchPoint& input2_ = target("Channel Input", "Input2", parameter());
  zelk::Attribute& channelGain2_ = doubleAttribute("Gain", 7.0);
};

TEST_F(Triggers, OnlyTheSelectedInputIsLinked) {
  input_.connect(ref(port_));
  input2_.connect(ref(port_));
  EXPECT_EQ(input_.patchPointControls().peer(), &port_);
  EXPECT_EQ(input_.patchPointControls().linkCount(), 0u);
  EXPECT_EQ(input2_.patchPointControls().linkCount(), 1u);

  struct Step {
    std::int32_t select;
    std::size_t links1;
    std::size_t links2;
  };
  // 5 is registered for nobody: the links stay as they are.
  for (const Step s : {Step{0, 1, 0}, Step{5, 1, 0}, Step{1, 0, 1}, Step{0, 1, 0}}) {
    inputSelect_.setValue(s.select);
    EXPECT_EQ(input_.patchPointControls().linkCount(), s.links1) << s.select;
    EXPECT_EQ(input2_.patchPointControls().linkCount(), s.links2) << s.select;
  }
  // Relinked by the trigger, the input takes the port's values.
  EXPECT_EQ(channelGain_.getValueAsDouble(), portGain_.getValueAsDouble());
  channelGain_.setValue(11.0);
  EXPECT_EQ(portGain_.getValueAsDouble(), 11.0);
  channelGain2_.setValue(12.0);
  EXPECT_EQ(portGain_.getValueAsDouble(), 11.0);
}

TEST_F(Triggers, FirstRegistrationOfAValueKeepsIt) {
  auto& third = target("Channel Input", "Input3", parameter());
  zelk::Attribute& gain3 = doubleAttribute("Gain", 1.0);
  third.addControl("Gain", gain3);
  third.patchPointControls().addTrigger(inputSelect_, 1);
  // A second value for the same controls is kept on the attribute too.
  input_.patchPointControls().addTrigger(inputSelect_, 2);
  patch::ConnectTriggers& triggers = patch::ConnectTriggers::instance();
  EXPECT_TRUE(triggers.allows(input2_.patchPointControls()));
  EXPECT_FALSE(triggers.allows(third.patchPointControls()));
  inputSelect_.setValue(std::int32_t{2});
  EXPECT_TRUE(triggers.allows(input_.patchPointControls()));
  EXPECT_FALSE(triggers.allows(input2_.patchPointControls()));
  // Controls registered nowhere are always allowed.
  EXPECT_TRUE(triggers.allows(port_.patchPointControls()));
}

TEST_F(Triggers, RemovedPointIsNoLongerTriggered) {
  input2_.connect(ref(port_));
  patch::patchPointsOf(root_.types, "Channel Input").remove("Input2");
  // Under the address sanitizer a registration left behind is a use after free here.
  inputSelect_.setValue(std::int32_t{0});
  inputSelect_.setValue(std::int32_t{1});
  EXPECT_TRUE(patch::ConnectTriggers::instance().allows(input_.patchPointControls()));
}

TEST_F(Triggers, ReleasedTriggersLeaveEveryInputFree) {
  patch::ConnectTriggers::releaseInstance();
  EXPECT_EQ(patch::ConnectTriggers::existing(), nullptr);
  input_.connect(ref(port_));
  EXPECT_EQ(input_.patchPointControls().linkCount(), 1u);
  inputSelect_.setValue(std::int32_t{0});
  EXPECT_EQ(input_.patchPointControls().linkCount(), 1u);
}

}  // namespace
