// The nodes of the bus wiring: what each sends for the values of its mixer
// sources, and how the stereo and contribution nodes change what they follow.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CoreTreeFixture.h"
#include "Nodes.h"

namespace {

// The bit patterns of the floats 1.0 and 0.5, which is the form in which a gain appears in
// "CoreValue".
constexpr std::int32_t bitsOf1 = 0x3F800000;
constexpr std::int32_t bitsOfHalf = 0x3F000000;

// A starts switched off and B switched on, so the value a node sends tells which of the two
// channels it follows. The members depend on their order: the attributes are added to a and b,
// which must be initialised before them.
struct Nodes : coretest::CoreTreeFixture, ::testing::Test {
  core::CoreContext& context = root.context();
  mixer::Channel& a = mixer.channels().add("A");
  mixer::Channel& b = mixer.channels().add("B");
  zelk::Attribute& onA = coretest::addAudioValue(a.functions(), "Assign", "Mix 1 On/Off", std::int32_t{0});
  zelk::Attribute& levelA = coretest::addAudioValue(a.functions(), "Assign", "Mix 1 Send Level", -6.0);
  zelk::Attribute& onB = coretest::addAudioValue(b.functions(), "Assign", "Mix 1 On/Off", std::int32_t{1});

  // Sharing its name with the namespace is harmless, since a name in front of :: is looked up
  // among namespaces and types, not functions.
  static std::int32_t core(core::ParameterImpl& node) {
    return node.getAttributes().find("CoreValue").getValueAsLong();
  }
  static zelk::Attribute& own(core::ParameterImpl& node) { return node.getAttributes().find("AudioValue"); }
};

TEST_F(Nodes, OnOffSendsNothingOrUnity) {
  core::OnOffAssignNode node("Mix 1", context, a.functions(), "Assign", "Mix 1 On/Off");
  EXPECT_EQ(node.getAttributes().find("Resolution").getValueAsLong(), 32);
  // The arguments are word, lowest bit and width. A float pattern needs all 32 bits of its word.
  node.bind(3, 0, 32);
  node.update();
  EXPECT_EQ(own(node).getValueAsDouble(), 0.0);
  EXPECT_EQ(core(node), 0);
  onA.setValue(std::int32_t{1});
  EXPECT_EQ(own(node).getValueAsDouble(), 1.0);
  EXPECT_EQ(core(node), bitsOf1);
  node.unbind();  // the route no longer follows the switch; its field stays
  onA.setValue(std::int32_t{0});
  EXPECT_EQ(core(node), bitsOf1);
  // The field kept by unbind is still in use here: the node sends again after the move without
  // another bind.
  node.assignToChannel(b);  // follows B's switch, which is on
  onB.setValue(std::int32_t{0});
  EXPECT_EQ(core(node), 0);
}

TEST_F(Nodes, LevelNodeSendsTheLinearGainOnlyWhenOn) {
  core::OnOffLevelAssignNode node("Mix 1", context, a.functions(), "Assign", "Mix 1 On/Off", "Assign",
                                  "Mix 1 Send Level");
  node.bind(0, 0, 32);
  node.update();
  levelA.setValue(-12.0);  // off: nothing changes
  EXPECT_EQ(core(node), 0);
  // The level goes back to -6 while the switch is still off, so the gain sent on switching on is
  // 10^(-6/20) = 0.501187, taken from the level at that moment.
  levelA.setValue(-6.0);
  onA.setValue(std::int32_t{1});
  EXPECT_NEAR(own(node).getValueAsDouble(), 0.501187, 1e-6);
  // The gain is computed as a double and narrowed to float before its bits are taken, so the exact
  // comparison has to follow the same order.
  EXPECT_EQ(core(node), std::bit_cast<std::int32_t>(static_cast<float>(std::pow(10.0, -6.0 / 20.0))));
  // Moving to another channel and back leaves the level followed once.
  node.unbind();
  node.assignToChannel(a);
  node.unbind();
  node.assignToChannel(a);
  // 0 dB is a gain of exactly 1, which allows a comparison of bits without a tolerance.
  levelA.setValue(0.0);
  EXPECT_EQ(core(node), bitsOf1);
}

TEST_F(Nodes, StereoMatrixNodeFollowsTheWidthOnItsSecondSide) {
  // This reference names the channel that the second side turns to in stereo. Without it the node
  // would have no route from A to B.
  a.getAttributes().add("Next Attached Channel", zelk::ItemReference(&b));
  zelk::Attribute& width = a.getAttributes().add("Width", std::int32_t{1});
  // The number after the channel is the side. Side 0 stays on A at widths 1 and 2, while side 1
  // depends on the width.
  core::OnOffStereoMatrixAssignNode right("R", context, a, 1, "Assign", "Mix 1 On/Off");
  core::OnOffStereoMatrixAssignNode left("L", context, a, 0, "Assign", "Mix 1 On/Off");
  for (auto* node : {&right, &left}) {
    node->bind(0, 0, 32);
    node->update();
  }
  EXPECT_EQ(core(right), 0);  // A is off
  width.setValue(std::int32_t{2});  // stereo: the right side follows B, which is on
  EXPECT_EQ(core(right), bitsOf1);
  // The width alone does not move the first side: it still follows A, which is off.
  EXPECT_EQ(core(left), 0);
  onA.setValue(std::int32_t{1});
  EXPECT_EQ(core(left), bitsOf1);
  // A is on at this point, so a zero on the right shows that this side listens to B and no longer
  // to A.
  onB.setValue(std::int32_t{0});
  EXPECT_EQ(core(right), 0);
  width.setValue(std::int32_t{1});  // mono again: back on A, which is on
  EXPECT_EQ(core(right), bitsOf1);
  width.setValue(std::int32_t{0});  // width 0 sends nothing, on or not
  EXPECT_EQ(core(right), 0);
  EXPECT_EQ(core(left), 0);
}

TEST_F(Nodes, FeedAndEmptyNodes) {
  core::FeedNode feed("Feed", context);
  feed.bind(0, 0, 32);
  feed.update();
  // A feed node has no mixer source. Its own "AudioValue" drives it, and a change is sent at once,
  // unlike in the empty node below.
  own(feed).setValue(0.5);
  EXPECT_EQ(core(feed), bitsOfHalf);

  core::EmptyAssignNode empty("Empty", context);
  empty.bind(1, 0, 32);
  empty.update();
  EXPECT_EQ(core(empty), 0);
  own(empty).setValue(1.0);
  EXPECT_EQ(core(empty), 0);  // only the next update sends it
  empty.update();
  EXPECT_EQ(core(empty), bitsOf1);
}

// A node binds into the attributes it made itself: binding again moves its
// "Offset" and keeps its one "CoreValue", which sends what the node computes.
TEST_F(Nodes, EveryNodeKeepsItsOwnAttributesOverABindingAgain) {
  zelk::Attribute& source = coretest::addAudioValue(a.functions(), "Channel Sources", "Source", std::int32_t{5});
  onA.setValue(std::int32_t{1});
  // make builds the node, drive changes its input after the first update, and sent is the
  // "CoreValue" expected afterwards.
  struct Case {
    std::function<std::unique_ptr<core::ParameterImpl>()> make;
    std::function<void(core::ParameterImpl&)> drive;
    std::int32_t sent;
  };
  // The on/off node needs no push, because A's switch was turned on above and update already reads
  // it.
  const auto nothing = [](core::ParameterImpl&) {};
  const Case cases[] = {
      {[&] { return std::make_unique<core::FeedNode>("Feed", context); },
       [](core::ParameterImpl& node) { own(node).setValue(0.5); }, bitsOfHalf},
      {[&] { return std::make_unique<core::EmptyAssignNode>("Empty", context); },
       [](core::ParameterImpl& node) {
         own(node).setValue(1.0);
         node.update();
       },
       bitsOf1},
      {[&] {
         return std::make_unique<core::OnOffAssignNode>("Mix 1", context, a.functions(), "Assign", "Mix 1 On/Off");
       },
       nothing, bitsOf1},
      {[&] {
         return std::make_unique<core::ChannelSourceSelectorNode>("Sel", context, a.functions(), "Channel Sources",
                                                                  "Source");
       },
       [&](core::ParameterImpl&) { source.setValue(std::int32_t{37}); }, 37},
  };
  for (const Case& c : cases) {
    const std::unique_ptr<core::ParameterImpl> node = c.make();
    node->bind(3, 0, 18);
    // The second binding must reuse the attributes of the first. The width of 18 does not cut
    // "CoreValue" either: the float nodes still show their full 32-bit patterns there.
    node->bind(7, 0, 18);
    node->update();
    c.drive(*node);
    const zelk::Attributes& attributes = node->getAttributes();
    std::vector<std::string> names;
    for (std::size_t k = 0; k < attributes.getCount(); ++k)
      names.push_back(attributes.getAt(k).getName());
    // Names and order are compared as a whole, so a second "Offset" or "CoreValue" left by the
    // repeated binding would lengthen the list and fail.
    EXPECT_EQ(names, (std::vector<std::string>{"AudioValue", "Resolution", "Offset", "CoreValue"})) << node->getName();
    EXPECT_EQ(attributes.find("Offset").getValueAsLong(), 7) << node->getName();
    EXPECT_EQ(core(*node), c.sent) << node->getName();
  }
}

TEST_F(Nodes, SelectorsSendTheSelectedIdentifier) {
  zelk::Attribute& source = coretest::addAudioValue(a.functions(), "Channel Sources", "Source", std::int32_t{5});
  core::ChannelSourceSelectorNode selector("Sel", context, a.functions(), "Channel Sources", "Source");
  EXPECT_EQ(selector.getAttributes().find("Resolution").getValueAsLong(), 18);
  // Before a binding the selector holds -1, the same value it passes on below when the source
  // selects -1.
  EXPECT_EQ(own(selector).getValueAsLong(), -1);
  selector.bind(2, 0, 18);
  selector.update();
  source.setValue(std::int32_t{37});
  EXPECT_EQ(core(selector), 37);
  EXPECT_EQ(own(selector).getValueAsLong(), 37);
  // A negative identifier passes unchanged into "CoreValue", although the field is 18 bits wide.
  source.setValue(std::int32_t{-1});
  EXPECT_EQ(core(selector), -1);

  // Only the plain packing gives a selector a word.
  core::ParametersImpl parameters;
  parameters.setContext(context);
  // append takes over the node and returns a reference to it, which stays usable while the
  // collection holds the node.
  auto& unbound = parameters.append(
      std::make_unique<core::ChannelSourceSelectorNode>("Sel2", context, a.functions(), "Channel Sources", "Source"));
  // This form passes over the selector: its source type stays 0, so update throws as for a
  // parameter that was not bound. assignOffsets then binds it at word 9.
  parameters.allocateAndLinkParameterWords(9, &a.functions(), nullptr);
  EXPECT_EQ(unbound.sourceType(), 0);
  EXPECT_THROW(unbound.update(), std::runtime_error);
  parameters.assignOffsets(9);
  EXPECT_EQ(unbound.getAttributes().find("Offset").getValueAsLong(), 9);
}

TEST_F(Nodes, ContributionSelectorTakesThePartnerSourceOnTheSecondSide) {
  // The mode chooses the source: at 2 the nodes follow the contribution's "AudioValue", at 1 the
  // "CoreAudioValue" of the channel's assign parameter.
  zelk::Attribute& mode = mixer.channels().add("Matrix").getAttributes().add("Mode", std::int32_t{2});
  a.functions().find("Assign").parameters().add("Matrix 1").getAttributes().add("CoreAudioValue", std::int32_t{40});
  mixer::Parameter& contribution = b.functions().add("Matrix Contributions").parameters().add("Matrix 1");
  zelk::Attribute& value = contribution.getAttributes().add("AudioValue", std::int32_t{6});
  zelk::Attribute& format = contribution.getAttributes().add("Connected Format", std::int32_t{1});
  // Declared ahead of the two nodes and therefore destroyed after them, so the attribute that the
  // mapping points to outlives the nodes that were handed the mapping.
  AttributesImpl<1> status;
  zelk::Attribute& expanded = status.add("Expanded Stereo Busses Mode", std::int32_t{1});
  context.coreMapping.expandedStereoBusses = &expanded;

  const core::HeldName assign("Matrix 1");
  core::BusContributionSourceSelectorNode side1("S1", context, mode, a.functions(), b.functions(), assign, "Matrix 1",
                                                1, context.coreMapping);
  core::BusContributionSourceSelectorNode side0("S0", context, mode, a.functions(), b.functions(), assign, "Matrix 1",
                                                0, context.coreMapping);
  for (auto* node : {&side1, &side0}) {
    node->bind(0, 0, 18);
    node->update();
  }
  EXPECT_EQ(core(side0), 6);
  // Set away and back, so that both nodes have to follow real changes. With source 6, side 0 sends
  // 6 and side 1 sends its partner 7.
  value.setValue(std::int32_t{7});
  value.setValue(std::int32_t{6});
  EXPECT_EQ(core(side1), 7);
  expanded.setValue(std::int32_t{0});
  // With both the expanded mode and the connected format at 0 there is no partner to take, so side
  // 1 sends -1 while side 0 keeps 6.
  format.setValue(std::int32_t{0});
  EXPECT_EQ(core(side1), -1);
  EXPECT_EQ(core(side0), 6);
  mode.setValue(std::int32_t{1});  // follows the channel's assign instead
  // No partner step applies on the assign's path: both sides send the same 40.
  EXPECT_EQ(core(side1), 40);
  EXPECT_EQ(core(side0), 40);
  side1.update();  // a second update subscribes nothing twice
  // Going to the contribution and back must drop one source and take up the other again, ending
  // once more on the assign's 40.
  mode.setValue(std::int32_t{2});
  mode.setValue(std::int32_t{1});
  EXPECT_EQ(core(side1), 40);
}

TEST_F(Nodes, InputFieldParametersIgnoreChangesWhileChannelsRepair) {
  zelk::Attribute& gain = coretest::addAudioValue(a.functions(), "Bus Input", "Gain", std::int32_t{3});
  core::InputFieldParameters field;
  field.setContext(context);
  // The three names are function, parameter and attribute, followed by the bus name, the word and
  // the channel. The parameter's name is put together from the bus, function and parameter names.
  core::ParameterImpl& p = field.addParameter({"Bus Input", "Gain", "AudioValue"}, "Mix 1", 12, a);
  EXPECT_EQ(p.getName(), "Mix 1 Bus Input:Gain");
  EXPECT_EQ(p.getAttributes().find("Offset").getValueAsLong(), 12);
  field.updateCoreValues();
  EXPECT_EQ(core(p), 3);

  // A channel link whose move sets the source while pairing is under way.
  struct Registry final : core::ChannelRegistry {
    core::ChannelLink* find(const mixer::Channel& m) const override {
      const auto it = links.find(&m);
      return it == links.end() ? nullptr : it->second;
    }
    void record(const mixer::Channel& m, core::ChannelLink& l) override { links[&m] = &l; }
    std::map<const mixer::Channel*, core::ChannelLink*> links;
  } registry;
  // Stands for the work of a real channel: linkFunctions changes the gain in the middle of a move,
  // and the other calls do nothing. All three instances share the one gain.
  struct Moving final : core::ChannelLink::Channel {
    explicit Moving(zelk::Attribute& g) : gain(g) {}
    void linkFunctions(mixer::Channel&) override { gain.setValue(std::int32_t{9}); }
    void publishPatchSourceIds(mixer::Channel&) override {}
    void updateCoreValues() override {}
    void showAssignedName(const std::wstring&) override {}
    zelk::Attribute& gain;
  } c0(gain), c1(gain), c2(gain);
  mixer::Channel& c = mixer.channels().add("C");
  // The attribute has to exist before linking, and it starts as an empty reference so that no
  // channel is paired yet.
  for (mixer::Channel* m : {&a, &b, &c}) m->getAttributes().add("Next Attached Channel", zelk::ItemReference());
  core::ChannelLink l0(c0, registry, nullptr), l1(c1, registry, nullptr), l2(c2, registry, nullptr);
  // a and b name each other's link as partner, while c has none. Attaching c to a below then
  // breaks up an existing arrangement.
  l0.link(a, &l1);
  l1.link(b, &l0);
  l2.link(c, nullptr);
  a.getAttributes().find("Next Attached Channel").setValue(zelk::ItemReference(&c));
  EXPECT_EQ(gain.getValueAsLong(), 9);
  // The gain of 9 proves that a move ran, yet the field still sends 3: a change made during
  // pairing is not forwarded.
  EXPECT_EQ(core(p), 3);
  // Once pairing is over the parameter listens again, so an ordinary change gets through.
  gain.setValue(std::int32_t{4});
  EXPECT_EQ(core(p), 4);
}

}  // namespace
