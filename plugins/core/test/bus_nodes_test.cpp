// Bus-assign nodes: the gain each route sends for the mixer settings it
// follows, the stage choices by pan mode, side and bus format, and the node
// pairs that follow the mixer's channel links.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bus_mixer.h"
#include "buses/BusAssignNodes.h"

namespace {

using coretest::addBusChannel;
using coretest::gainBits;
using coretest::setDouble;
using coretest::setLong;
using core::StageKind;

struct BusNodes : ::testing::Test {
  mixer::OwnedMixer mixerTree = mixer::createMixerTree();
  mixer::Mixer& mixer = *mixerTree;
  coretest::PanTables tables;
  core::CoreContext context;
  std::vector<std::wstring> log;
  const std::string mixL = "Mix L";
  const std::string mixC = "Mix C";
  const std::string aux = "1 Bus";
  const std::string solo = "Solo L";

  BusNodes() {
    context.tables = &tables;
    context.log = [this](std::int32_t, const std::wstring&, const std::wstring& text) { log.push_back(text); };
  }

  mixer::Channel& input(const std::string& name) {
    return addBusChannel(mixer.channels(), name, {mixL, mixC, aux, solo});
  }
  template <class Node>
  std::unique_ptr<Node> bound(std::unique_ptr<Node> node, std::int32_t word = 7) {
    node->bind(word, 0, 32);
    node->update();
    return node;
  }
  static double audio(const core::ParameterImpl& node) {
    return node.getAttributes().find("AudioValue").getValueAsDouble();
  }
  static std::int32_t coreValue(const core::ParameterImpl& node) {
    return node.getAttributes().find("CoreValue").getValueAsLong();
  }
  const core::GainStage& stage(StageKind kind) { return core::gainStagesOf(context).stage(kind); }
};

// The route names follow the bus name asked for, also when the nodes of two
// buses ask in turn or one bus name's text changes in place.
TEST(RouteNames, EachNameIsTheBusNameAndItsSuffix) {
  core::RouteNames names;
  std::string bus = "12 Bus";
  const std::string mix = "Mix L";
  using core::RouteName;
  struct Case {
    const std::string& bus;
    RouteName name;
    const char* expected;
  };
  const Case cases[] = {
      {bus, RouteName::OnOff, "12 Bus On/Off"},      {bus, RouteName::SendLevel, "12 Bus Send Level"},
      {mix, RouteName::OnOff, "Mix L On/Off"},       {bus, RouteName::Pan, "12 Bus Pan"},
      {mix, RouteName::Position, "Mix L Position"},  {bus, RouteName::PointPosition, "12 Bus Point Position"},
      {bus, RouteName::Position, "12 Bus Position"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(names.of(c.bus, c.name), c.expected);
  const std::string& first = names.of(bus, RouteName::Pan);
  bus = "3 Bus";
  EXPECT_EQ(names.of(bus, RouteName::Pan), "3 Bus Pan");
  EXPECT_EQ(first, "12 Bus Pan");  // an earlier name stays as it was
}

// A node's list of what it follows: in the order watched, a repeat kept,
// equal to another only with the same attributes in the same order, a
// seventeenth refused without a write past the list's room, and the same
// at every length, short lists kept in place and longer ones in a block.
TEST(WatchedAttributes, KeepTheOrderWatchedUpToTheirRoom) {
  mixer::OwnedMixer tree = mixer::createMixerTree();
  zelk::Attributes& attributes = tree->getAttributes();
  std::vector<zelk::Attribute*> made;
  for (std::size_t i = 0; i <= core::WatchedAttributes::kCapacity; ++i)
    made.push_back(&attributes.add("A" + std::to_string(i), std::int32_t{0}));
  core::WatchedAttributes full;
  core::WatchedAttributes reversed;
  for (std::size_t i = 0; i < core::WatchedAttributes::kCapacity; ++i) {
    full.push(*made[i]);
    reversed.push(*made[core::WatchedAttributes::kCapacity - 1 - i]);
  }
  EXPECT_TRUE(std::equal(full.begin(), full.end(), made.begin(), made.end() - 1));
  EXPECT_FALSE(full == reversed);
  core::WatchedAttributes copy = full;
  EXPECT_TRUE(copy == full);
  EXPECT_THROW(full.push(*made.back()), zelk::InvalidIndexException);
  EXPECT_TRUE(copy == full);
  core::WatchedAttributes twice;
  twice.push(*made[0]);
  twice.push(*made[0]);
  core::WatchedAttributes once;
  once.push(*made[0]);
  EXPECT_FALSE(twice == once);
  twice.clear();
  EXPECT_EQ(twice.begin(), twice.end());
  // Every length, kept in place or in a block: the pushed ones in order, a
  // copy its own list, and a list emptied grows again.
  for (std::size_t length = 0; length <= core::WatchedAttributes::kCapacity; ++length) {
    SCOPED_TRACE(length);
    core::WatchedAttributes list;
    for (std::size_t i = 0; i < length; ++i)
      list.push(*made[i]);
    EXPECT_TRUE(std::equal(list.begin(), list.end(), made.begin(), made.begin() + length));
    {
      const core::WatchedAttributes copied = list;
      EXPECT_TRUE(copied == list);
      if (length > 0) EXPECT_NE(copied.begin(), list.begin());
    }
    list.clear();
    EXPECT_EQ(list.begin(), list.end());
    for (std::size_t i = length; i > 0; --i)
      list.push(*made[i - 1]);
    EXPECT_TRUE(std::equal(list.begin(), list.end(), made.rend() - length, made.rend()));
  }
}

// While a layout keeps what it finds, the function found last is kept by
// the functions and the name it was asked for, so a run of one channel's
// parameters takes one lookup; another name, another channel or no function
// at all answer as a plain lookup does, before and after the layout ends.
TEST_F(BusNodes, AKeptFunctionIsTheOneAPlainLookupFinds) {
  mixer::Functions& one = input("Ch 1").functions();
  mixer::Functions& two = input("Ch 2").functions();
  // A name that differs from "Fader" in its last letter only.
  const std::string faded = "Faded";
  one.add(faded);
  two.add(faded);
  core::ChannelSources& sources = context.channelSources;
  const std::string pan = "Pan";
  std::string name = "Fader";
  struct Case {
    mixer::Functions& functions;
    const std::string& name;
  };
  const Case cases[] = {{one, pan},   {one, pan},  {one, name}, {one, faded},
                        {two, faded}, {two, name}, {two, pan},  {one, pan}};
  for (const bool keeping : {true, false}) {
    if (keeping) sources.keep();
    for (const Case& c : cases)
      EXPECT_EQ(sources.function(c.functions, c.name), c.functions.lookup(c.name)) << c.name << " keeping " << keeping;
    // A name whose text changes in place, and one the mixer lacks.
    name = "Assign";
    EXPECT_EQ(sources.function(two, name), two.lookup("Assign"));
    name = "No Such Function";
    EXPECT_EQ(sources.function(two, name), nullptr);
    EXPECT_EQ(sources.function(two, pan), two.lookup("Pan"));
    name = "Fader";
    sources.forget();
  }
}

TEST_F(BusNodes, InputToMasterCentredIntoMixLSendsMinusThreeDb) {
  mixer::Channel& ch = input("Ch 1");
  auto node = bound(std::make_unique<core::BusAssignNodeInputMaster>("Channel Ch 1", context, mixL, ch, -1, -2));
  EXPECT_EQ(&node->panStage(), &stage(StageKind::MonoToLeftPanner));
  EXPECT_FLOAT_EQ(static_cast<float>(audio(*node)), 0.70794576F);
  EXPECT_EQ(coreValue(*node), 1060453359);
  EXPECT_EQ(node->getAttributes().find("Offset").getValueAsLong(), 7);
  EXPECT_EQ(node->getAttributes().find("Resolution").getValueAsLong(), 32);
  // Panned hard left the route reaches the left leg at 0 dB.
  setLong(ch, "Pan", "PanLR", -30);
  EXPECT_EQ(coreValue(*node), 1065353216);
}

TEST_F(BusNodes, InputToMasterCentreLegByPanMode) {
  mixer::Channel& ch = input("Ch 1");
  setDouble(ch, "Fader", "Level", -6.0);
  auto node = bound(std::make_unique<core::BusAssignNodeInputMaster>("Channel Ch 1", context, mixC, ch, -1, 0));
  EXPECT_EQ(&node->panStage(), &stage(StageKind::NoGain));
  EXPECT_EQ(coreValue(*node), gainBits(std::pow(10.0, -6.0 / 20.0)));
  setLong(ch, "Pan", "PanMode", 1);
  EXPECT_EQ(&node->panStage(), &stage(StageKind::MonoToCenterPanner));
  EXPECT_EQ(coreValue(*node), gainBits(std::pow(10.0, -9.0 / 20.0)));
  // A pan mode outside 0 and 1 keeps the previous one.
  setLong(ch, "Pan", "PanMode", 2);
  EXPECT_EQ(&node->panStage(), &stage(StageKind::MonoToCenterPanner));
  EXPECT_EQ(coreValue(*node), gainBits(std::pow(10.0, -9.0 / 20.0)));
}

TEST_F(BusNodes, AssignSwitchMuteAndFloorSilenceTheRoute) {
  mixer::Channel& ch = input("Ch 1");
  auto node = bound(std::make_unique<core::BusAssignNodeInputMaster>("Channel Ch 1", context, mixL, ch, -1, -2));
  setLong(ch, "Assign", "Mix L On/Off", 0);
  EXPECT_EQ(audio(*node), 0.0);
  EXPECT_EQ(coreValue(*node), 0);
  setLong(ch, "Assign", "Mix L On/Off", 1);
  EXPECT_EQ(coreValue(*node), 1060453359);
  setLong(ch, "Fader", "Mute", 1);
  EXPECT_EQ(coreValue(*node), 0);
  setLong(ch, "Fader", "Mute", 0);
  setDouble(ch, "Fader", "Level", -95.0);
  EXPECT_EQ(audio(*node), 0.0);
  EXPECT_EQ(coreValue(*node), 0);
  setDouble(ch, "Fader", "Level", -87.0);  // -90 dB with the pan: still silent
  EXPECT_EQ(coreValue(*node), 0);
  setDouble(ch, "Fader", "Level", -86.0);
  EXPECT_EQ(coreValue(*node), gainBits(std::pow(10.0, -89.0 / 20.0)));
}

struct InputMix : BusNodes {
  mixer::Channel& busChannel = addBusChannel(mixer.channels(), aux, {}, "Bus");
  core::MixBusFormat format{
      &coretest::addAudioValue(busChannel.functions(), "Bus", "Format48", std::int32_t{1}),
      &coretest::addAudioValue(busChannel.functions(), "Bus", "Type", std::int32_t{1}),
      &coretest::addAudioValue(busChannel.functions(), "Bus", "Pre EQ", std::int32_t{0}),
      &coretest::addAudioValue(busChannel.functions(), "Bus", "Follow Channel Pan", std::int32_t{1})};
  mixer::Channel& ch = input("Ch 1");

  std::unique_ptr<core::BusAssignNodeInputMix> node(std::int32_t side = -1, std::int32_t position = -1) {
    return bound(std::make_unique<core::BusAssignNodeInputMix>("Channel Ch 1", context, aux, ch, side, position, format));
  }
};

TEST_F(InputMix, PointPositionValidAndMuteDecideTheTerms) {
  setDouble(ch, "Fader", "Level", -10.0);
  setDouble(ch, "Assign", "1 Bus Send Level", -4.0);
  auto n = node();
  // Post fader (point position 3): pan -3, level -10, send -4.
  EXPECT_EQ(coreValue(*n), gainBits(std::pow(10.0, -17.0 / 20.0)));
  setLong(ch, "Assign", "1 Bus Point Position", 1);
  EXPECT_EQ(coreValue(*n), gainBits(std::pow(10.0, -7.0 / 20.0)));
  ch.functions().find("Assign").parameters().find("1 Bus Send Level").getAttributes().find("Valid").setValue(0);
  EXPECT_EQ(coreValue(*n), gainBits(std::pow(10.0, -3.0 / 20.0)));
  setLong(ch, "Fader", "Mute", 1);
  EXPECT_EQ(coreValue(*n), 0);
}

TEST_F(InputMix, MonoBusStages) {
  format.format48->setValue(0);
  auto mono = node(-1, -1);
  EXPECT_EQ(&mono->panStage(), &stage(StageKind::NoGain));
  ch.getAttributes().find("Width").setValue(2);  // a stereo channel's left side
  mono->update();
  EXPECT_EQ(&mono->panStage(), &stage(StageKind::LeftToMonoPanner));
  ch.getAttributes().find("Width").setValue(0);  // the right one
  EXPECT_EQ(mono->side(), 1);
  EXPECT_EQ(&mono->panStage(), &stage(StageKind::RightToMonoPanner));
}

TEST_F(InputMix, BusPanIsFollowedWhenTheBusDoesNotFollowTheChannel) {
  format.followChannelPan->setValue(0);
  format.type->setValue(0);
  setLong(ch, "Pan", "On/Off", 0);
  setLong(ch, "Assign", "1 Bus Pan", -30);
  auto n = node(-1, -1);
  EXPECT_EQ(&n->panStage(), &stage(StageKind::MonoToLeftPanner));
  EXPECT_EQ(coreValue(*n), 1065353216);  // panned fully left by the bus pan, switch off
  setLong(ch, "Assign", "1 Bus Pan", 30);
  EXPECT_EQ(coreValue(*n), 0);  // -203 dB
  format.followChannelPan->setValue(1);
  EXPECT_EQ(&n->panStage(), &stage(StageKind::MonoPanner));  // the channel's switch is off
}

TEST_F(BusNodes, InputToSoloByPosition) {
  mixer::Channel& ch = input("Ch 1");
  setDouble(ch, "Fader", "Level", -20.0);
  setLong(ch, "Fader", "Mute", 1);
  setLong(ch, "Assign", "Solo L Position", 1);
  auto node = bound(std::make_unique<core::BusAssignNodeInputSolo>("Channel Ch 1", context, solo, ch, -1, -2));
  EXPECT_EQ(coreValue(*node), 1065353216);  // fader and mute ignored: 0 dB
  setLong(ch, "Assign", "Solo L Position", 0);
  EXPECT_EQ(coreValue(*node), 0);  // muted
  setLong(ch, "Fader", "Mute", 0);
  EXPECT_EQ(coreValue(*node), gainBits(std::pow(10.0, -23.0 / 20.0)));
  setLong(ch, "Pan", "PanLR", -30);
  EXPECT_EQ(coreValue(*node), gainBits(std::pow(10.0, -20.0 / 20.0)));
}

TEST_F(BusNodes, MasterToSoloByPosition) {
  mixer::Channel& master = addBusChannel(mixer.channels(), "Mix L", {solo}, "Master");
  setLong(master, "Fader", "Mute", 1);
  setLong(master, "Assign", "Solo L Position", 2);
  auto node = bound(std::make_unique<core::BusAssignNodeMasterSolo>("Mix L", context, solo, master, -2, -2));
  EXPECT_EQ(&node->panStage(), &stage(StageKind::MonoPanner));
  EXPECT_EQ(coreValue(*node), 1065353216);
  setLong(master, "Assign", "Solo L Position", 0);
  EXPECT_EQ(coreValue(*node), 0);
  setLong(master, "Fader", "Mute", 0);
  EXPECT_EQ(coreValue(*node), 1065353216);
  // A stereo master's right leg does not reach the left solo leg.
  auto right = bound(std::make_unique<core::BusAssignNodeMasterSolo>("Mix R", context, solo, master, 2, -2));
  master.getAttributes().find("Width").setValue(2);
  EXPECT_EQ(&right->panStage(), &stage(StageKind::NoAudio));
  EXPECT_EQ(coreValue(*right), 0);
}

TEST_F(BusNodes, MixToMasterMonoAndStereo) {
  mixer::Channel& bus = addBusChannel(mixer.channels(), aux, {mixL}, "Bus");
  auto node = bound(std::make_unique<core::BusAssignNodeMixMaster>("1 Bus Feed", context, mixL, bus, -1, -2));
  EXPECT_EQ(&node->panStage(), &stage(StageKind::MonoToLeftPanner));
  EXPECT_EQ(coreValue(*node), 1060453359);
  setDouble(bus, "Fader", "Level", -40.0);  // no fader takes part
  EXPECT_EQ(coreValue(*node), 1060453359);
  bus.getAttributes().find("Width").setValue(2);
  node->update();
  EXPECT_EQ(&node->panStage(), &stage(StageKind::LeftToLeftBalance));
  EXPECT_EQ(coreValue(*node), 1065353216);  // balance centred: 0 dB
  setLong(bus, "Pan", "Balance", -30);
  EXPECT_EQ(coreValue(*node), gainBits(std::pow(10.0, 3.0 / 20.0)));
}

TEST_F(BusNodes, WidthZeroTurnsAChannelSideRightButNotAFixedLeg) {
  mixer::Channel& ch = input("Ch 1");
  auto own = bound(std::make_unique<core::BusAssignNodeInputMaster>("Channel Ch 1", context, mixL, ch, -1, -2));
  auto fixed = bound(std::make_unique<core::BusAssignNodeInputMaster>("Channel Ch 1", context, mixL, ch, -2, -2));
  ch.getAttributes().find("Width").setValue(0);
  EXPECT_EQ(own->side(), 1);
  EXPECT_EQ(fixed->side(), -2);
  ch.getAttributes().find("Width").setValue(1);
  EXPECT_EQ(own->side(), -1);
}

TEST_F(BusNodes, MissingAssignParameterFailsTheConstruction) {
  mixer::Channel& ch = input("Ch 1");
  const std::string other = "9 Bus";
  EXPECT_THROW(core::BusAssignNodeInputMaster("Channel Ch 1", context, other, ch, -1, -1), zelk::NotFoundException);
}

struct Pairs : BusNodes {
  std::vector<mixer::Channel*> channels;
  std::vector<std::unique_ptr<core::BusAssignNodeInputMaster>> nodes;
  core::BusAssignNodePairs pairs;

  Pairs() {
    for (int i = 1; i <= 5; ++i) channels.push_back(&input("Ch " + std::to_string(i)));
    for (int i = 0; i < 4; ++i) {
      nodes.push_back(bound(std::make_unique<core::BusAssignNodeInputMaster>(
          "Channel Ch " + std::to_string(i + 1), context, mixL, *channels[i], i % 2 == 0 ? -1 : 1, -2)));
      pairs.add(*nodes.back(), *channels[i]);
    }
  }
  void link(int from, int to) {
    channels[from]->getAttributes().find("Next Attached Channel").setValue(zelk::ItemReference(channels[to]));
  }
};

TEST_F(Pairs, ALinkedPairReattaches) {
  EXPECT_EQ(pairs.pairCount(), 2U);
  setLong(*channels[2], "Fader", "Mute", 1);  // channel 3 is silent
  link(0, 2);                                 // channel 1 now linked with channel 3
  EXPECT_EQ(&nodes[1]->channel(), channels[2]);
  EXPECT_EQ(&nodes[2]->channel(), channels[1]);
  EXPECT_EQ(&nodes[0]->channel(), channels[0]);
  EXPECT_EQ(&nodes[3]->channel(), channels[3]);
  // Each moved node follows its new channel at once.
  EXPECT_EQ(coreValue(*nodes[1]), 0);
  EXPECT_NE(coreValue(*nodes[2]), 0);
  setLong(*channels[2], "Fader", "Mute", 0);
  EXPECT_NE(coreValue(*nodes[1]), 0);
  setLong(*channels[1], "Fader", "Mute", 1);
  EXPECT_EQ(coreValue(*nodes[2]), 0);
  EXPECT_TRUE(log.empty());
}

TEST_F(Pairs, NullLinkAndLinkWithinThePairChangeNothing) {
  channels[0]->getAttributes().find("Next Attached Channel").setValue(zelk::ItemReference(channels[1]));
  channels[0]->getAttributes().find("Next Attached Channel").setValue(zelk::ItemReference());
  EXPECT_EQ(&nodes[0]->channel(), channels[0]);
  EXPECT_EQ(&nodes[1]->channel(), channels[1]);
  EXPECT_TRUE(log.empty());
}

TEST_F(Pairs, AChannelWithoutARouteIsRefusedAndLeavesThePairs) {
  link(0, 4);  // channel 5 has no node on this bus
  EXPECT_EQ(&nodes[1]->channel(), channels[1]);
  EXPECT_EQ(&nodes[0]->channel(), channels[0]);
  ASSERT_EQ(log.size(), 1U);
  EXPECT_NE(log[0].find(L"Ch 5"), std::wstring::npos);
  EXPECT_THROW(pairs.reattach(*channels[4], *channels[0]), zelk::NotFoundException);
}

}  // namespace
