// Stereo-matrix level nodes: the stage each leg takes for the mixer settings
// it follows, the terms of its gain, and the words it sends.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bus_mixer.h"
#include "buses/StereoMatrixNodes.h"

namespace {

using coretest::addBusChannel;
using coretest::levelBits;
using coretest::setDouble;
using coretest::setLong;
using core::StageKind;

struct StereoNodes : ::testing::Test {
  mixer::OwnedMixer mixerTree = mixer::createMixerTree();
  mixer::Mixer& mixer = *mixerTree;
  coretest::PanTables tables;
  core::CoreContext context;
  const std::string mixL = "Mix L";
  const std::string mixR = "Mix R";
  const std::string mixC = "Mix C";
  const std::string soloL = "Solo L";
  const std::string soloR = "Solo R";
  const std::string bus12 = "12 Bus";
  mixer::Channel& ch = addBusChannel(mixer.channels(), "Ch 1", {mixL, mixR, mixC, soloL, soloR, bus12});

  StereoNodes() { context.tables = &tables; }

  template <class Node>
  std::unique_ptr<Node> bound(std::unique_ptr<Node> node) {
    node->bind(3, 0, 32);
    node->update();
    return node;
  }
  static std::int32_t coreValue(const core::ParameterImpl& node) {
    return node.getAttributes().find("CoreValue").getValueAsLong();
  }
  const core::GainStage& stage(StageKind kind) { return core::gainStagesOf(context).stage(kind); }
  template <class Node>
  std::unique_ptr<Node> master(const std::string& bus, std::int32_t target) {
    return bound(std::make_unique<Node>("1 L Level", context, bus, ch, -1, target));
  }
};

TEST_F(StereoNodes, InputMasterStageByPanModeAndSwitch) {
  setDouble(ch, "Fader", "Level", -20.0);  // neither fader nor mute takes part
  setLong(ch, "Fader", "Mute", 1);
  auto left = master<core::StereoMatrixAssignNodeInputMaster>(mixL, -1);
  auto centre = master<core::StereoMatrixAssignNodeInputMaster>(mixC, 0);
  EXPECT_EQ(&left->panStage(), &stage(StageKind::MonoToLeftPanner));
  EXPECT_EQ(coreValue(*left), 1060453359);  // -3 dB at centre
  EXPECT_EQ(&centre->panStage(), &stage(StageKind::NoGain));
  EXPECT_EQ(coreValue(*centre), 1065353216);
  setLong(ch, "Pan", "PanMode", 1);
  EXPECT_EQ(&centre->panStage(), &stage(StageKind::MonoToCenterPanner));
  EXPECT_EQ(coreValue(*centre), 1060453359);
  // Pan mode 1 narrows the side legs by the pan width: width 50 reads index 45.
  setLong(ch, "Pan", "Width", 50);
  EXPECT_EQ(coreValue(*left), levelBits(-3.0103 - 3.0));
  // A pan mode outside 0 and 1 keeps the previous mode and stage.
  setLong(ch, "Pan", "PanMode", 3);
  EXPECT_EQ(&centre->panStage(), &stage(StageKind::MonoToCenterPanner));
  EXPECT_EQ(coreValue(*left), levelBits(-3.0103 - 3.0));
  // The pan switch off: MonoPanner, -3 dB, in every leg.
  setLong(ch, "Pan", "On/Off", 0);
  for (auto* node : {left.get(), centre.get()}) {
    EXPECT_EQ(&node->panStage(), &stage(StageKind::MonoPanner));
    EXPECT_EQ(coreValue(*node), 1060453359);
  }
  setLong(ch, "Assign", "Mix L On/Off", 0);
  EXPECT_EQ(coreValue(*left), 0);
}

TEST_F(StereoNodes, InputSoloByPositionSwitch) {
  setDouble(ch, "Fader", "Level", -20.0);
  auto node = master<core::StereoMatrixAssignNodeInputSolo>(soloL, -1);
  EXPECT_EQ(&node->panStage(), &stage(StageKind::MonoToLeftPanner));
  EXPECT_EQ(coreValue(*node), 1060453359);  // the pan alone: no fader
  setLong(ch, "Pan", "On/Off", 0);
  EXPECT_EQ(&node->panStage(), &stage(StageKind::MonoPanner));
  setLong(ch, "Assign", "Solo L Position", 1);
  EXPECT_EQ(&node->panStage(), &stage(StageKind::MonoPanner));  // a mono channel
  ch.getAttributes().find("Width").setValue(0);                 // the right side of a pair
  EXPECT_EQ(&node->panStage(), &stage(StageKind::NoAudio));
  ch.getAttributes().find("Width").setValue(2);
  EXPECT_EQ(&node->panStage(), &stage(StageKind::NoGain));
  EXPECT_EQ(coreValue(*node), 1065353216);
}

TEST_F(StereoNodes, MixSoloLegByBusFormat) {
  mixer::Channel& bus = addBusChannel(mixer.channels(), "1 Bus", {soloL, soloR}, "Bus");
  auto left = bound(std::make_unique<core::StereoMatrixAssignNodeMixSolo>("1 Bus L Level", context, soloL, bus, -1));
  auto right = bound(std::make_unique<core::StereoMatrixAssignNodeMixSolo>("1 Bus R Level", context, soloR, bus, 1));
  struct Case {
    std::int32_t width;
    StageKind left, right;
  };
  const Case cases[] = {{1, StageKind::MonoPanner, StageKind::MonoPanner},
                        {2, StageKind::NoGain, StageKind::NoAudio},
                        {0, StageKind::NoAudio, StageKind::NoGain}};
  for (const Case& c : cases) {
    bus.getAttributes().find("Width").setValue(c.width);
    EXPECT_EQ(&left->panStage(), &stage(c.left)) << c.width;
    EXPECT_EQ(&right->panStage(), &stage(c.right)) << c.width;
  }
  setDouble(bus, "Fader", "Level", -30.0);  // a switch at 0 dB
  EXPECT_EQ(coreValue(*right), 1065353216);
  EXPECT_EQ(coreValue(*left), 0);
  setLong(bus, "Assign", "Solo R On/Off", 0);
  EXPECT_EQ(coreValue(*right), 0);
}

// A channel into the legs of the stereo-matrix mix bus "12 Bus", whose
// matrix contribution "Source 3" carries its own level, mute and pan.
struct StereoMix : StereoNodes {
  mixer::Channel& bus = addBusChannel(mixer.channels(), bus12, {}, "Bus");
  core::StereoMixBusFormat format{&coretest::addAudioValue(bus.functions(), "Bus", "Format48", std::int32_t{1}),
                                  &coretest::addAudioValue(bus.functions(), "Bus", "Type", std::int32_t{0}),
                                  &coretest::addAudioValue(bus.functions(), "Bus", "Follow Channel Pan", std::int32_t{1})};
  zelk::Attributes& contribution = bus.functions().add("Matrix Contributions").parameters().add("Source 3").getAttributes();
  zelk::Attribute& expanded = bus.getAttributes().add("Expanded Stereo Busses Mode", std::int32_t{0});

  StereoMix() {
    contribution.add("Level", -6.0);
    contribution.add("Mute", std::int32_t{0});
    contribution.add("Pan", std::int32_t{0});
    contribution.add("Connected Format", std::int32_t{1});
    context.coreMapping.expandedStereoBusses = &expanded;
  }
  std::unique_ptr<core::StereoMatrixAssignNodeInputMix> node(std::int32_t target, const std::string& source = "Source 3",
                                                             std::int32_t sourceSide = -1) {
    return bound(std::make_unique<core::StereoMatrixAssignNodeInputMix>(
        "Ch 1 L Level", context, bus12, ch, bus, 2 * target, target, format, source, sourceSide, context.coreMapping));
  }
};

TEST_F(StereoMix, SendLevelAndPanOutsideContributionMode) {
  setDouble(ch, "Assign", "12 Bus Send Level", -4.0);
  setDouble(ch, "Fader", "Level", -30.0);  // the fader level never takes part
  auto left = node(-1);
  EXPECT_EQ(&left->panStage(), &stage(StageKind::MonoToLeftPanner));
  EXPECT_EQ(coreValue(*left), levelBits(-7.0));
  ch.functions().find("Assign").parameters().find("12 Bus Send Level").getAttributes().find("Valid").setValue(0);
  EXPECT_EQ(coreValue(*left), levelBits(-3.0));
  ch.functions().find("Assign").parameters().find("12 Bus Send Level").getAttributes().find("Valid").setValue(1);
  setLong(ch, "Fader", "Mute", 1);
  EXPECT_EQ(coreValue(*left), 0);
  setLong(ch, "Fader", "Mute", 0);
  // Not following the channel: the bus's own pan, panned even with the switch off.
  format.followChannelPan->setValue(0);
  setLong(ch, "Pan", "On/Off", 0);
  setLong(ch, "Assign", "12 Bus Pan", -30);
  EXPECT_EQ(&left->panStage(), &stage(StageKind::MonoToLeftPanner));
  EXPECT_EQ(coreValue(*left), levelBits(-4.0));
  format.followChannelPan->setValue(1);
  EXPECT_EQ(&left->panStage(), &stage(StageKind::MonoPanner));
}

TEST_F(StereoMix, MonoBusLegs) {
  format.format48->setValue(0);
  auto left = node(-1);
  auto right = node(1);
  EXPECT_EQ(&left->panStage(), &stage(StageKind::NoGain));
  EXPECT_EQ(&right->panStage(), &stage(StageKind::NoAudio));
  EXPECT_EQ(coreValue(*right), 0);
  ch.getAttributes().find("Width").setValue(2);  // a stereo channel into a mono bus
  EXPECT_EQ(&left->panStage(), &stage(StageKind::RightToMonoPanner));  // the fixed leg -2 is not -1
  EXPECT_EQ(coreValue(*left), 1060453359);
  EXPECT_EQ(&right->panStage(), &stage(StageKind::NoAudio));
}

TEST_F(StereoMix, ContributionModeFollowsTheContribution) {
  setLong(ch, "Assign", "12 Bus On/Off", 0);  // the contribution needs no assign switch
  format.type->setValue(2);
  contribution.find("Pan").setValue(std::int32_t{-30});
  auto left = node(-1);
  EXPECT_EQ(&left->muteStage(), &stage(StageKind::Mute));
  EXPECT_EQ(&left->panStage(), &stage(StageKind::LeftToLeftBalance));  // a stereo source, expanded off
  EXPECT_EQ(coreValue(*left), levelBits(3.0 - 6.0));
  // The send's "Valid" does not bring the send level into the contribution.
  zelk::Attribute& valid =
      ch.functions().find("Assign").parameters().find("12 Bus Send Level").getAttributes().find("Valid");
  setDouble(ch, "Assign", "12 Bus Send Level", -10.0);
  valid.setValue(0);
  valid.setValue(1);
  EXPECT_EQ(coreValue(*left), levelBits(3.0 - 6.0));
  contribution.find("Mute").setValue(std::int32_t{1});
  EXPECT_EQ(coreValue(*left), 0);
  contribution.find("Mute").setValue(std::int32_t{0});
  contribution.find("Connected Format").setValue(std::int32_t{0});  // a mono source
  EXPECT_EQ(&left->panStage(), &stage(StageKind::MonoToLeftPanner));
  EXPECT_EQ(coreValue(*left), levelBits(0.0 - 6.0));
  // Back out of the contribution mode: the send counts again as "Valid" has it.
  setLong(ch, "Assign", "12 Bus On/Off", 1);
  format.type->setValue(1);
  EXPECT_EQ(coreValue(*left), levelBits(-3.0 - 10.0));
}

TEST_F(StereoMix, NoContributionSilencesTheContributionMode) {
  format.type->setValue(2);
  auto left = node(-1, "");
  EXPECT_FALSE(left->hasContribution());
  EXPECT_EQ(&left->muteStage(), &stage(StageKind::NoAudio));
  EXPECT_EQ(coreValue(*left), 0);
  format.type->setValue(0);
  EXPECT_EQ(coreValue(*left), levelBits(-3.0));
}

// A route bound while off follows only its switch and the bus's "Type"
// until one of them puts it on: what changed meanwhile counts as it stands
// then, for a pair as for a leg alone, and from then on the route follows
// every source as a route bound on does.
TEST_F(StereoMix, ARouteBoundOffTakesItsSourcesAsTheyStandWhenItComesOn) {
  const auto rightLeg = [&](const core::StereoMatrixAssignNodeInputMix* left) {
    return bound(std::make_unique<core::StereoMatrixAssignNodeInputMix>(
        "Ch 1 R Level", context, bus12, ch, bus, 2, 1, format, "Source 3", -1, context.coreMapping, left));
  };
  setLong(ch, "Assign", "12 Bus On/Off", 0);
  auto left = node(-1);
  auto right = rightLeg(left.get());
  auto contributionLeg = node(-1);
  const auto allOff = [&] {
    return coreValue(*left) == 0 && coreValue(*right) == 0 && coreValue(*contributionLeg) == 0;
  };
  EXPECT_TRUE(allOff());
  setDouble(ch, "Assign", "12 Bus Send Level", -4.0);
  setLong(ch, "Pan", "PanLR", 20);
  ch.getAttributes().find("Width").setValue(2);
  format.type->setValue(1);  // not the contribution mode: still off
  EXPECT_TRUE(allOff());

  setLong(ch, "Assign", "12 Bus On/Off", 1);
  auto onLeft = node(-1);
  auto onRight = rightLeg(nullptr);
  ASSERT_NE(coreValue(*onLeft), 0);
  ASSERT_NE(coreValue(*onRight), 0);
  const auto followsAsBoundOn = [&](const char* when) {
    EXPECT_EQ(coreValue(*left), coreValue(*onLeft)) << when;
    EXPECT_EQ(coreValue(*right), coreValue(*onRight)) << when;
    EXPECT_EQ(coreValue(*contributionLeg), coreValue(*onLeft)) << when;
  };
  followsAsBoundOn("switched on");
  setLong(ch, "Pan", "PanLR", -20);
  setLong(ch, "Fader", "Mute", 1);
  setLong(ch, "Fader", "Mute", 0);
  followsAsBoundOn("after the pan and the mute");
  setLong(ch, "Assign", "12 Bus On/Off", 0);
  EXPECT_TRUE(allOff());
  setDouble(ch, "Assign", "12 Bus Send Level", -10.0);
  setLong(ch, "Assign", "12 Bus On/Off", 1);
  followsAsBoundOn("switched on again");

  // The bus's contribution mode puts an off route on without its switch.
  setLong(ch, "Assign", "12 Bus On/Off", 0);
  format.type->setValue(0);
  auto offInTheMode = node(-1);
  EXPECT_EQ(coreValue(*offInTheMode), 0);
  contribution.find("Pan").setValue(std::int32_t{-30});
  format.type->setValue(2);
  auto boundInTheMode = node(-1);
  ASSERT_NE(coreValue(*boundInTheMode), 0);
  EXPECT_EQ(coreValue(*offInTheMode), coreValue(*boundInTheMode));
  contribution.find("Level").setValue(-12.0);
  EXPECT_EQ(coreValue(*offInTheMode), coreValue(*boundInTheMode));
}

// An off route looks its sources up when it comes on: one the channel lacks
// (here the bus's pan among its assign parameters) stops that route there,
// which keeps sending nothing, while the set stands; made on, the same route
// fails its binding as any route does.
TEST_F(StereoMix, ASourceMissingWhenAnOffRouteComesOnStopsOnlyThatRoute) {
  mixer::Channel& lacking = addBusChannel(mixer.channels(), "Ch 9", {});
  zelk::Attribute& on = coretest::addAudioValue(lacking.functions(), "Assign", "12 Bus On/Off", std::int32_t{0});
  coretest::addAudioValue(lacking.functions(), "Assign", "12 Bus Send Level", 0.0);
  lacking.functions()
      .find("Assign")
      .parameters()
      .find("12 Bus Send Level")
      .getAttributes()
      .add("Valid", std::int32_t{1});
  const auto leg = [&] {
    return bound(std::make_unique<core::StereoMatrixAssignNodeInputMix>(
        "Ch 9 L Level", context, bus12, lacking, bus, -2, -1, format, "Source 3", -1, context.coreMapping));
  };
  auto off = leg();
  EXPECT_EQ(coreValue(*off), 0);
  EXPECT_NO_THROW(on.setValue(std::int32_t{1}));
  EXPECT_EQ(on.getValueAsLong(), 1);
  EXPECT_EQ(coreValue(*off), 0);
  EXPECT_THROW(leg(), zelk::NotFoundException);
}

// A right leg made with its left leg takes the attributes the left one
// found while both follow one channel: it sends what a right leg made alone
// sends, and once moved to another channel it follows that channel only.
TEST_F(StereoMix, ARightLegMadeWithItsLeftLegFollowsItsOwnChannel) {
  mixer::Channel& other = addBusChannel(mixer.channels(), "Ch 2", {bus12});
  const auto rightLeg = [&](mixer::Channel& channel, const core::StereoMatrixAssignNodeInputMix* left) {
    return bound(std::make_unique<core::StereoMatrixAssignNodeInputMix>(
        "Ch R Level", context, bus12, channel, bus, 2, 1, format, "Source 3", -1, context.coreMapping, left));
  };
  auto left = node(-1);
  auto shared = rightLeg(ch, left.get());
  auto alone = rightLeg(ch, nullptr);
  const auto sendLevel = [](mixer::Channel& channel) -> zelk::Attribute& {
    return channel.functions().find("Assign").parameters().find("12 Bus Send Level").getAttributes().find("AudioValue");
  };
  const std::vector<std::function<void()>> changes = {
      [&] { ch.getAttributes().find("Width").setValue(2); },
      [&] { sendLevel(ch).setValue(-4.0); },
      [&] { setLong(ch, "Pan", "PanLR", 20); },
      [&] { setLong(ch, "Fader", "Mute", 1); },
      [&] { setLong(ch, "Fader", "Mute", 0); },
      [&] { format.type->setValue(2); },  // the contribution's level, mute and pan
      [&] { contribution.find("Pan").setValue(std::int32_t{-30}); },
      [&] { contribution.find("Mute").setValue(std::int32_t{1}); },
  };
  for (std::size_t i = 0; i < changes.size(); ++i) {
    changes[i]();
    EXPECT_EQ(coreValue(*shared), coreValue(*alone)) << "change " << i;
  }
  format.type->setValue(0);
  contribution.find("Mute").setValue(std::int32_t{0});
  // Moved: the right leg follows the other channel, the left one stays.
  shared->assignToChannel(other);
  shared->update();
  auto otherAlone = rightLeg(other, nullptr);
  ASSERT_EQ(coreValue(*shared), coreValue(*otherAlone));
  const std::int32_t before = coreValue(*shared);
  sendLevel(ch).setValue(-20.0);
  setLong(ch, "Fader", "Mute", 1);
  EXPECT_EQ(coreValue(*shared), before);
  sendLevel(other).setValue(-10.0);
  EXPECT_NE(coreValue(*shared), before);
  EXPECT_EQ(coreValue(*shared), coreValue(*otherAlone));
  // Back on the left leg's channel, with the left one moved away meanwhile.
  left->assignToChannel(other);
  shared->assignToChannel(ch);
  shared->update();
  alone->update();
  EXPECT_EQ(coreValue(*shared), coreValue(*alone));
  setLong(ch, "Fader", "Mute", 0);
  EXPECT_EQ(coreValue(*shared), coreValue(*alone));
}

// Calls `heard` at each change of the attributes it is added to.
struct CallingSink : zelk::AttributeEventSink {
  std::function<void()> heard;
  void attributeChanged(zelk::Attribute&, const zelk::Attribute&) override { heard(); }
};

// A right leg that shares its left leg's watch hears each change right
// after it, as its own subscriptions would; the watch stays while either leg
// follows it, also when the last one leaves while a change is being told.
TEST_F(StereoMix, TheLegsOfARouteShareOneWatchWhileEitherFollowsIt) {
  auto left = node(-1);
  auto shared = bound(std::make_unique<core::StereoMatrixAssignNodeInputMix>(
      "Ch 1 R Level", context, bus12, ch, bus, 2, 1, format, "Source 3", -1, context.coreMapping, left.get()));
  auto alone = bound(std::make_unique<core::StereoMatrixAssignNodeInputMix>(
      "Ch 1 R Level", context, bus12, ch, bus, 2, 1, format, "Source 3", -1, context.coreMapping));
  std::vector<std::string> order;
  std::vector<std::unique_ptr<CallingSink>> recorders;
  const auto record = [&](core::ParameterImpl& leg, const std::string& name) {
    recorders.push_back(std::make_unique<CallingSink>());
    recorders.back()->heard = [&order, name] { order.push_back(name); };
    leg.getAttributes().find("CoreValue").addEventSink(recorders.back().get());
  };
  record(*left, "left");
  record(*shared, "shared");
  record(*alone, "alone");
  setLong(ch, "Pan", "PanLR", 20);
  EXPECT_EQ(order, (std::vector<std::string>{"left", "shared", "alone"}));

  // Without its left leg the right one follows every source as before.
  left->getAttributes().find("CoreValue").removeEventSink(recorders[0].get());
  left.reset();
  const std::vector<std::function<void()>> changes = {
      [&] { setLong(ch, "Pan", "PanLR", 40); },
      [&] { setLong(ch, "Fader", "Mute", 1); },
      [&] { setLong(ch, "Fader", "Mute", 0); },
      [&] { setDouble(ch, "Assign", "12 Bus Send Level", -8.0); },
      [&] { format.format48->setValue(0); },
      [&] { format.format48->setValue(1); },
      [&] { format.type->setValue(2); },
      [&] { contribution.find("Pan").setValue(std::int32_t{30}); },
      [&] { format.type->setValue(0); },
      [&] { setLong(ch, "Assign", "12 Bus On/Off", 0); },
      [&] { setLong(ch, "Assign", "12 Bus On/Off", 1); },
  };
  for (std::size_t i = 0; i < changes.size(); ++i) {
    const std::int32_t before = coreValue(*alone);
    changes[i]();
    EXPECT_NE(coreValue(*alone), before) << "change " << i;
    EXPECT_EQ(coreValue(*shared), coreValue(*alone)) << "change " << i;
  }

  // The right leg stops following while it is told of a change: the one
  // that follows alone still hears that change, and neither hears of it twice.
  recorders[1]->heard = [&] {
    order.push_back("shared");
    shared->unbind();
  };
  order.clear();
  setLong(ch, "Pan", "PanLR", 10);
  EXPECT_EQ(order, (std::vector<std::string>{"shared", "alone"}));
  const std::int32_t unbound = coreValue(*shared);
  setLong(ch, "Pan", "PanLR", -10);
  EXPECT_EQ(coreValue(*shared), unbound);
  EXPECT_EQ(order.back(), "alone");
  shared->getAttributes().find("CoreValue").removeEventSink(recorders[1].get());
  alone->getAttributes().find("CoreValue").removeEventSink(recorders[2].get());
}

// A listener of the first leg's core value that fails stops neither the
// mixer's set nor the second leg, which shares the first leg's watch.
TEST_F(StereoMix, AFailingListenerOfTheFirstLegStopsNeitherTheSetNorTheSecondLeg) {
  auto left = node(-1);
  auto right = bound(std::make_unique<core::StereoMatrixAssignNodeInputMix>(
      "Ch 1 R Level", context, bus12, ch, bus, 2, 1, format, "Source 3", -1, context.coreMapping, left.get()));
  CallingSink failing;
  failing.heard = [] { throw std::runtime_error("a faulty listener"); };
  left->getAttributes().find("CoreValue").addEventSink(&failing);
  const std::int32_t before = coreValue(*right);
  EXPECT_NO_THROW(setLong(ch, "Pan", "PanLR", 40));
  EXPECT_NE(coreValue(*right), before);
  left->getAttributes().find("CoreValue").removeEventSink(&failing);
}

TEST_F(StereoMix, ContributionMuteStageBySourceSideSwitchFormatAndLeg) {
  format.type->setValue(2);
  struct Case {
    std::int32_t sourceSide, expanded, connectedFormat, target, format48;
    StageKind mute;
  };
  const Case cases[] = {
      {-1, 0, 0, 1, 1, StageKind::Mute},    // the left source side always passes
      {-1, 1, 1, -1, 1, StageKind::Mute},
      {1, 0, 1, 1, 1, StageKind::NoAudio},  // the right side only with the expanded buses
      {1, 1, 1, 1, 1, StageKind::Mute},     // positive leg, stereo bus
      {1, 1, 1, -1, 0, StageKind::Mute},    // negative leg, mono bus
      {1, 1, 1, -1, 1, StageKind::NoAudio},
      {1, 1, 1, 1, 0, StageKind::NoAudio},
      {1, 1, 0, 1, 1, StageKind::NoAudio},  // a mono source
  };
  for (const Case& c : cases) {
    expanded.setValue(c.expanded);
    contribution.find("Connected Format").setValue(c.connectedFormat);
    format.format48->setValue(c.format48);
    auto n = node(c.target, "Source 3", c.sourceSide);
    EXPECT_EQ(&n->muteStage(), &stage(c.mute)) << c.sourceSide << c.expanded << c.connectedFormat << c.target
                                               << c.format48;
  }
}

// A bus switched into the contribution mode while its legs run takes the
// mute stage a leg made in that mode takes: the stereo source of a mono
// channel passes on the right side of the expanded buses.
TEST_F(StereoMix, ContributionMuteStageAfterTheBusEntersTheModeAtRunTime) {
  expanded.setValue(1);
  struct Case {
    std::int32_t sourceSide, target;
    StageKind mute;
  };
  const Case cases[] = {{1, 1, StageKind::Mute}, {1, -1, StageKind::NoAudio}, {-1, 1, StageKind::Mute}};
  for (const Case& c : cases) {
    format.type->setValue(0);
    auto n = node(c.target, "Source 3", c.sourceSide);
    format.type->setValue(2);
    EXPECT_EQ(&n->muteStage(), &stage(c.mute)) << c.sourceSide << c.target;
    auto made = node(c.target, "Source 3", c.sourceSide);
    EXPECT_EQ(&made->muteStage(), &n->muteStage()) << c.sourceSide << c.target;
    EXPECT_EQ(coreValue(*made), coreValue(*n)) << c.sourceSide << c.target;
  }
}

// The matrix "1 Matrix" of the smallest model with its source "Source 1".
struct Ke1Source : StereoNodes {
  mixer::Channel& matrix = addBusChannel(mixer.channels(), "1 Matrix", {}, "Bus");

  Ke1Source() {
    coretest::addAudioValue(matrix.functions(), "Matrix", "Source 1", std::int32_t{4});
    zelk::Attributes& attributes = matrix.functions().find("Matrix").parameters().find("Source 1").getAttributes();
    attributes.add("Level", 0.0);
    attributes.add("Mute", std::int32_t{0});
    attributes.add("Pan", std::int32_t{0});
    attributes.add("Connected Format", std::int32_t{0});
  }
  zelk::Attribute& attribute(const char* name) {
    return matrix.functions().find("Matrix").parameters().find("Source 1").getAttributes().find(name);
  }
  std::unique_ptr<core::StereoMatrixContributionNodeKe1MatrixSource> leg(std::int32_t side) {
    return bound(std::make_unique<core::StereoMatrixContributionNodeKe1MatrixSource>(
        side < 0 ? "1 L Level" : "1 R Level", context, "Source 1", matrix, side));
  }
};

TEST_F(Ke1Source, StagesByMatrixWidthAndSourceFormat) {
  auto left = leg(-1);
  auto right = leg(1);
  // A mono matrix: only the left leg carries the source.
  EXPECT_EQ(&left->panStage(), &stage(StageKind::NoGain));
  EXPECT_EQ(&right->panStage(), &stage(StageKind::NoAudio));
  EXPECT_EQ(coreValue(*left), 1065353216);
  EXPECT_EQ(coreValue(*right), 0);
  struct Case {
    std::int32_t width, connectedFormat;
    StageKind left, right;
  };
  const Case cases[] = {{2, 0, StageKind::MonoToLeftPanner, StageKind::MonoToRightPanner},
                        {2, 1, StageKind::LeftToLeftBalance, StageKind::RightToRightBalance},
                        {1, 1, StageKind::NoGain, StageKind::NoAudio}};
  for (const Case& c : cases) {
    matrix.getAttributes().find("Width").setValue(c.width);
    attribute("Connected Format").setValue(c.connectedFormat);
    EXPECT_EQ(&left->panStage(), &stage(c.left)) << c.width << c.connectedFormat;
    EXPECT_EQ(&right->panStage(), &stage(c.right)) << c.width << c.connectedFormat;
  }
  // Level, mute and the -90 dB floor.
  matrix.getAttributes().find("Width").setValue(2);
  attribute("Connected Format").setValue(0);
  attribute("Level").setValue(-10.0);
  EXPECT_EQ(coreValue(*left), levelBits(-13.0));
  attribute("Level").setValue(-87.0);  // -90 dB with the pan
  EXPECT_EQ(left->getAttributes().find("AudioValue").getValueAsDouble(), 0.0);
  EXPECT_EQ(coreValue(*left), 0);
  attribute("Level").setValue(0.0);
  attribute("Mute").setValue(1);
  EXPECT_EQ(coreValue(*right), 0);
}

TEST_F(Ke1Source, UpdateTakesTheFormatAsItStands) {
  matrix.getAttributes().find("Width").setValue(2);
  auto right = leg(1);
  EXPECT_EQ(&right->panStage(), &stage(StageKind::MonoToRightPanner));
  EXPECT_EQ(coreValue(*right), 1060453359);
}

}  // namespace
