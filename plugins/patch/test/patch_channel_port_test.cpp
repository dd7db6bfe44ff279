// Patch points over the real mixer and I/O trees, started by the host on the
// shipped configuration: a local microphone card added through the IO
// plug-in, a channel's inputs "Input1" and "Input2" on its "Input Select", as
// the console patches and the card watcher build their points.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "io/IO.h"
#include "mixer/Mixer.h"
#include "patch_fixture.h"
#include "zelktest/message_pump.h"
#include "zelktest/program_folder.h"
#include "zelktest/started_host.h"

namespace {

zelk::Attribute& attributeOf(zelk::GenericItem& item, const std::string& name) {
  return item.getAttributes().find(name);
}

class ChannelAndPort : public testing::Test {
 protected:
  void SetUp() override {
    host_ = zelktest::startedHost(folder_.mainDirectory(), L"Ke7k", folder_.appDataFolder());
    mixer_ = mixer::findMixer(host_->plugins());
    io_ = io::findIO(host_->plugins());
    ASSERT_NE(mixer_, nullptr);
    ASSERT_NE(io_, nullptr);
    patch::patchPointsOf(root_.types, "Input Local").addPossibleConnection(L"Channel Input");
    patch::patchPointsOf(root_.types, "Channel Input").addPossibleConnection(L"Input Local");
  }
  void TearDown() override {
    // The points go before the trees they are bound to.
    root_.types.remove("Channel Input");
    root_.types.remove("Input Local");
    patch::ConnectTriggers::releaseInstance();
    host_->stop([] { zelktest::pumpMessages(); });
  }

  // The card's port as the card watcher makes it a source point.
  patch::SourcePatchPoint& portPoint(io::IOPort& port) {
    auto point = std::make_unique<patch::SourcePatchPoint>("Input Local", port.getName(), port.getName());
    for (std::size_t i = 0; i < port.controls().getCount(); ++i) {
      io::IOControl& control = port.controls().getAt(i);
      if (zelk::Attribute* value = control.getAttributes().lookup("AudioValue"))
        point->addControl(control.getName(), *value);
    }
    point->bindLabel(attributeOf(port, "Label"));
    point->bindSource(&attributeOf(port, "AudioValue"), &attributeOf(port, "Connected Label"),
                      &attributeOf(port, "Connected Type Name"), &attributeOf(port, "Connected Device Name"));
    patch::SourcePatchPoint& made = *point;
    patch::patchPointsOf(root_.types, "Input Local").add(point.release());
    return made;
  }

  // A channel input as the console patches make it: its controls in name
  // order, its trigger on "Input Select".
  patch::TargetPatchPoint& inputPoint(mixer::Channel& channel, const std::string& name, std::int32_t selected) {
    mixer::Parameters& parameters = channel.functions().find("Input").parameters();
    mixer::Parameter& parameter = parameters.find(name);
    auto point = std::make_unique<patch::TargetPatchPoint>("Channel Input", name, channel.getName());
    point->patchPointControls().addTrigger(attributeOf(parameters.find("Input Select"), "AudioValue"), selected);
    for (const char* control : {"48V", "Gain", "Mic Gain", "Pad", "Port Type"})
      point->addControl(control, attributeOf(parameters.find(control), "AudioValue"));
    point->bindTarget(&attributeOf(parameter, "AutoMode"), &attributeOf(parameter, "Value"),
                      &attributeOf(parameter, "AudioValue"), &attributeOf(parameter, "Connected Label"),
                      &attributeOf(parameter, "Connected Type Name"), &attributeOf(parameter, "Connected Device Name"));
    patch::TargetPatchPoint& made = *point;
    patch::patchPointsOf(root_.types, "Channel Input").add(point.release());
    return made;
  }

  zelktest::ProgramFolder folder_;
  std::unique_ptr<zelkhost::InProcessHost> host_;
  mixer::Mixer* mixer_ = nullptr;
  io::IO* io_ = nullptr;
  AttributesImpl<1> ioSystem_;
  patchtest::FixtureRoot root_;
};

TEST_F(ChannelAndPort, OnlyTheSelectedInputFollowsThePortItIsPatchedTo) {
  zelk::Attribute& channelOfCard = ioSystem_.add("Core Id", std::int32_t{17});
  io::IOCard* card = io_->addCard("HQ MIC", 0, 0, {&channelOfCard}, {}, {}, 0, false);
  ASSERT_NE(card, nullptr);
  io::IOPort& port = card->ports().getAt(0);
  auto& source = portPoint(port);

  mixer::Channel& channel = mixer_->channels().find("1");
  mixer::Parameters& parameters = channel.functions().find("Input").parameters();
  auto value = [&](zelk::GenericItem& item) -> zelk::Attribute& { return attributeOf(item, "AudioValue"); };
  zelk::Attribute& portPad = value(port.controls().find("Pad"));
  zelk::Attribute& port48V = value(port.controls().find("48V"));
  zelk::Attribute& portMicGain = value(port.controls().find("Mic Gain"));
  zelk::Attribute& channelPad = value(parameters.find("Pad"));
  zelk::Attribute& channel48V = value(parameters.find("48V"));
  zelk::Attribute& channelMicGain = value(parameters.find("Mic Gain"));
  zelk::Attribute& channelGain = value(parameters.find("Gain"));
  zelk::Attribute& inputSelect = value(parameters.find("Input Select"));
  inputSelect.setValue(std::int32_t{0});
  port48V.setValue(std::int32_t{1});
  portMicGain.setValue(32.0);
  channelGain.setValue(6.0);

  auto& input1 = inputPoint(channel, "Input1", 0);
  auto& input2 = inputPoint(channel, "Input2", 1);
  input1.connect(static_cast<const zelk::GenericItem&>(source).getReference());
  input2.connect(static_cast<const zelk::GenericItem&>(source).getReference());

  mixer::Parameter& input1Parameter = parameters.find("Input1");
  EXPECT_EQ(value(input1Parameter).getValueAsLong(), 17);
  EXPECT_EQ(attributeOf(input1Parameter, "Value").getValueAsItemReference(),
            static_cast<const zelk::GenericItem&>(source).getReference());
  // The channel takes the port's settings; its "Gain" has no partner on a
  // microphone port and goes to 0.
  EXPECT_EQ(channel48V.getValueAsLong(), 1);
  EXPECT_EQ(channelMicGain.getValueAsDouble(), 32.0);
  EXPECT_EQ(channelGain.getValueAsDouble(), 0.0);
  // Both ways, for the selected input.
  channelPad.setValue(std::int32_t{1});
  EXPECT_EQ(portPad.getValueAsLong(), 1);
  port48V.setValue(std::int32_t{0});
  EXPECT_EQ(channel48V.getValueAsLong(), 0);
  channelMicGain.setValue(40.0);
  EXPECT_EQ(portMicGain.getValueAsDouble(), 40.0);
  EXPECT_EQ(input1.patchPointControls().linkCount(), 4u);
  EXPECT_EQ(input2.patchPointControls().linkCount(), 0u);

  // Selecting the other input moves the links.
  inputSelect.setValue(std::int32_t{1});
  EXPECT_EQ(input1.patchPointControls().linkCount(), 0u);
  EXPECT_EQ(input2.patchPointControls().linkCount(), 4u);
  inputSelect.setValue(std::int32_t{0});
  input2.disconnect();

  // A non-ASCII port label reaches the channel intact.
  attributeOf(port, "Label").setValue(std::wstring(L"Caf\u00e9 Vox"));
  EXPECT_EQ(attributeOf(input1Parameter, "Connected Label").getValueAsString(), L"Caf\u00e9 Vox");
  EXPECT_EQ(attributeOf(port, "Connected Label").getValueAsString(), L"Input1");

  // Disconnected, the input holds -1 and follows the port no more.
  input1.disconnect();
  EXPECT_EQ(value(input1Parameter).getValueAsLong(), -1);
  EXPECT_TRUE(attributeOf(input1Parameter, "Value").getValueAsItemReference().isNull());
  EXPECT_EQ(attributeOf(input1Parameter, "Connected Label").getValueAsString(), L"");
  port48V.setValue(std::int32_t{1});
  EXPECT_EQ(channel48V.getValueAsLong(), 0);

  // The card goes: the watcher unbinds the port's point first; the input
  // keeps its connection.
  input2.connect(static_cast<const zelk::GenericItem&>(source).getReference());
  EXPECT_EQ(value(parameters.find("Input2")).getValueAsLong(), 17);
  source.unbind();
  io_->removeCard("HQ MIC", 0, 0);
  EXPECT_EQ(value(parameters.find("Input2")).getValueAsLong(), -1);
  EXPECT_EQ(input2.source(), &source);
}

}  // namespace
