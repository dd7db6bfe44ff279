// Stereo-matrix buses: targets and sources by name and model, the behaviour
// by "Type", and the triples each behaviour appends in word order, with
// their dummies, kinds and packing.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "bus_mixer.h"
#include "buses/StereoMatrixBuses.h"
#include "buses/StereoMatrixNodes.h"
#include "CoreTreeFixture.h"

namespace {

using coretest::addBusChannel;
using coretest::setLong;
using Names = std::vector<std::string>;

// Both legs map to the same mixer parameter, "Out" of function "Bus". Where the legs reach
// different channels each keeps its own id; where both reach one channel, the id written last is
// the one that stays.
const char* const kPatchSourceMapping = R"(
  <ParameterMappings>
    <CoreFunction>ChannelPatchSources</CoreFunction>
    <ParameterMapping><CoreParameter>Bus Out L</CoreParameter><MixerFunction>Bus</MixerFunction><MixerParameter>Out</MixerParameter></ParameterMapping>
    <ParameterMapping><CoreParameter>Bus Out R</CoreParameter><MixerFunction>Bus</MixerFunction><MixerParameter>Out</MixerParameter></ParameterMapping>
  </ParameterMappings>)";

// A Di6 mixer: input channels "Ch 1".., the masters, the solo legs, bus
// channels "1 Bus".., the modules "Generator" and "Talkback", and a
// core-to-mixer mapping that maps every other core name to itself.
struct StereoBuses : coretest::CoreTreeFixture, ::testing::Test {
  // The context keeps a pointer to this member, so the tables have to live as long as anything
  // that reads them through the context.
  coretest::PanTables panTables;
  // Bound into the tree of the base class, which is constructed before the members, so the root
  // already exists when this reference is taken.
  core::CoreContext& context = root.context();
  core::BusesImpl& buses = processor().busItems();

  // Puts the tables, the model name and the mappings in place before a test adds a bus. The model
  // name matters to mix buses: "Di6" gives them 32 sources to a side.
  StereoBuses() {
    context.tables = &panTables;
    context.mixerMapping.modelName = "Di6";
    // Only the two legs of "1 NoCollect Stereo Matrix" are sent to differently named channels,
    // left to "1 Bus" and right to "2 Bus".
    readMapping(channelMapping("1 NoCollect Stereo Matrix L", "1 Bus") +
                    channelMapping("1 NoCollect Stereo Matrix R", "2 Bus"),
                kPatchSourceMapping);
    mixer.systemModules().add("Generator").parameters().add("Generator L").getAttributes().add("AudioValue", std::int32_t{7});
    mixer.systemModules().add("Talkback").parameters().add("Talkback Out").getAttributes().add("AudioValue", std::int32_t{9});
  }

  // The list names the buses the channel can be assigned to. It holds "1 Bus" but no other
  // numbered bus, so a test that wires inputs to "2 Bus" needs to add its channels itself.
  mixer::Channel& channel(const std::string& name, const std::string& type = "Input") {
    return addBusChannel(mixer.channels(), name, {"Mix L", "Mix R", "Mix C", "Solo L", "Solo R", "1 Bus"}, type);
  }
  // Creates the channels the stereo buses look up by name, so it has to run before any words are
  // allocated. The masters and solo legs are added whatever the counts: build(0, 0) still leaves
  // "Mix L" to "Solo R" in the mixer.
  void build(int inputs, int busChannels) {
    for (int i = 1; i <= inputs; ++i) channel("Ch " + std::to_string(i));
    for (const char* master : {"Mix L", "Mix R", "Mix C"}) channel(master, "Master");
    for (const char* solo : {"Solo L", "Solo R"}) addBusChannel(mixer.channels(), solo, {}, "Solo");
    for (int i = 1; i <= busChannels; ++i) channel(std::to_string(i) + " Bus", "Bus");
  }
  // Adds a core bus with its "Type" and node counts as attributes but wires nothing; nodes appear
  // only once words are allocated. The reference cast throws std::bad_cast if the tree made a bus
  // of another class.
  core::MonoBusImpl& bus(const std::string& name, const std::wstring& type,
                         std::initializer_list<std::pair<const char*, std::int32_t>> counts) {
    core::Bus& added = buses.add(name);
    added.getAttributes().add("Type", type);
    for (const auto& [count, value] : counts) added.getAttributes().add(count, value);
    return dynamic_cast<core::MonoBusImpl&>(added);
  }
  // Lists the node names in word order, so comparing the whole list checks order and number of
  // words together.
  static Names names(core::BusImpl& bus) {
    Names result;
    for (std::size_t i = 0; i < bus.parameterItems().count(); ++i) result.push_back(bus.parameterItems().item(i).getName());
    return result;
  }
  // The index counts nodes within the bus, not core words. The result is null when the node there
  // is of another class, which lets a test check the kind of a node as well as reach it.
  template <class Node>
  static Node* nodeAt(core::BusImpl& bus, std::size_t i) {
    return dynamic_cast<Node*>(&bus.parameterItems().item(i));
  }
  // Reads the attribute as a raw integer. For level nodes "CoreValue" holds the bits of a float:
  // 1065353216 is 1.0, or 0 dB, and 1060453359 is about 0.708, or -3 dB.
  static std::int32_t longOf(core::BusImpl& bus, std::size_t i, const char* name) {
    return bus.parameterItems().item(i).getAttributes().find(name).getValueAsLong();
  }
};

// A numbered bus has a single target, the bus channel of that number, so its right name is empty.
// Master LR and Solo have one target per leg, and the centre master only a left one.
TEST(StereoMatrixNames, TargetsByBusName) {
  // A leading number is ignored once the name says Solo, a "NoCollect" prefix does not change the
  // target, and a plain name without a number counts as bus 0.
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"12 Stereo Matrix", "12 Bus", ""},
      {"Stereo Matrix Solo", "Solo L", "Solo R"},
      {"3 Stereo Matrix Solo", "Solo L", "Solo R"},
      {"Stereo Matrix Master LR", "Mix L", "Mix R"},
      {"NoCollect Stereo Matrix Master C", "Mix C", ""},
      {"Stereo Matrix", "0 Bus", ""},
  };
  for (const auto& [name, left, right] : cases) {
    EXPECT_EQ(core::stereoMatrixTargets(name), std::make_pair(std::string(left), std::string(right))) << name;
  }
}

TEST(StereoMatrixNames, SourcesByModelAndMixInput) {
  // The match is exact and case-sensitive: "di6" yields 0 sources just as an unknown model does.
  const std::pair<const char*, std::uint32_t> models[] = {
      {"Di6", 32}, {"Ta6r", 32}, {"Ke7k", 32}, {"Zo4", 24}, {"Ze4v", 24}, {"Ke5k", 24}, {"Ke3k", 24},
      {"Ta2", 32}, {"Ru2r", 32}, {"De2d", 16}, {"Ke1k", 8},  {"Ke1", 16},  {"di6", 0},   {"", 0}};
  for (const auto& [model, count] : models) EXPECT_EQ(core::stereoMatrixSourceCount(model), count) << model;
  // Mix inputs run through all left sources first and then through the right ones. With 32
  // sources, input 40 is 40 - 32 = 8 on side 1, and input 65 lies past both halves, so it gets an
  // empty name and side -1. A count of 0 gives the same empty result.
  const std::tuple<std::int32_t, std::uint32_t, const char*, std::int32_t> inputs[] = {
      {1, 32, "Source 1", -1},  {32, 32, "Source 32", -1}, {33, 32, "Source 1", 1}, {40, 32, "Source 8", 1},
      {64, 32, "Source 32", 1}, {65, 32, "", -1},          {70, 32, "", -1},        {3, 0, "", -1}};
  for (const auto& [k, count, name, side] : inputs) {
    const core::MixInputSource source = core::mixInputSource(k, count != 0 ? 1 : 0, count);
    EXPECT_EQ(source.name, name) << k;
    EXPECT_EQ(source.side, side) << k;
  }
}

TEST_F(StereoBuses, BehaviourByType) {
  // The expected behaviours are compared by address, null meaning that none was chosen. Endings
  // such as "Lo", "64" or "128_32" do not affect the choice.
  const std::pair<const wchar_t*, const core::BusBehaviour* (*)()> cases[] = {
      {L"StereoMatrixMixLo", [] { return &core::stereoMatrixMixBusBehaviour(); }},
      {L"StereoMatrixMix64", [] { return &core::stereoMatrixMixBusBehaviour(); }},
      {L"StereoMatrixSoloHi", [] { return &core::stereoMatrixSoloBusBehaviour(); }},
      {L"StereoMatrixSolo128_32", [] { return &core::stereoMatrixSoloBusBehaviour(); }},
      {L"StereoMatrixMaster", [] { return &core::stereoMatrixMasterBusBehaviour(); }},
      {L"StereoMatrixMaster64_32", [] { return &core::stereoMatrixMasterBusBehaviour(); }},
      {L"StereoMatrixMatrixKe1", [] { return static_cast<const core::BusBehaviour*>(nullptr); }},
      {L"Mix", [] { return static_cast<const core::BusBehaviour*>(nullptr); }},
  };
  int n = 0;
  for (const auto& [type, behaviour] : cases) {
    // Every bus here has a plain numbered stereo-matrix name, even those with a solo or master
    // type, so the choice is seen to rest on "Type" and not on a "Solo" or "Master" in the name.
    core::MonoBusImpl& b = bus(std::to_string(++n) + " Stereo Matrix", type, {});
    b.chooseBehaviour();
    EXPECT_EQ(b.behaviour(), behaviour()) << n;
  }
  // The Ke1 matrix type gave null on a stereo-matrix bus above but is accepted on a matrix bus:
  // the kind of bus and its "Type" have to fit together.
  core::MonoBusImpl& matrix = bus("1 Matrix", L"StereoMatrixMatrixKe1", {});
  matrix.chooseBehaviour();
  EXPECT_EQ(matrix.behaviour(), &core::stereoMatrixMatrixBusKe1Behaviour());
  // The reverse mismatch. Choosing a behaviour only leaves null behind without an error; the
  // failure shows when words are allocated, as a NotFoundException.
  core::MonoBusImpl& odd = bus("2 Matrix", L"StereoMatrixMix", {});
  odd.chooseBehaviour();
  EXPECT_EQ(odd.behaviour(), nullptr);
  EXPECT_THROW(odd.allocateParameterWords(0), zelk::NotFoundException);
}

TEST_F(StereoBuses, MasterInputsPadWithDummyTriples) {
  build(48, 0);
  // A "From" of 1 with a "To" of 0 is an empty range, so the bus allocates no words of its own and
  // the test can add ranges by hand.
  auto& b = dynamic_cast<core::StereoMatrixBusImpl&>(
      bus("Stereo Matrix Master LR", L"StereoMatrixMaster",
          {{"Input Channel Nodes From", 1}, {"Input Channel Nodes To", 0}, {"Talkback Nodes", 0},
           {"Oscillator Nodes", 0}, {"Bus Feed Nodes From", 1}, {"Bus Feed Nodes To", 0}}));
  b.allocateParameterWords(0);  // resolves the targets; the ranges are empty
  ASSERT_EQ(b.parameterItems().count(), 0U);
  // The range asks for 64 entries where the mixer has 48 inputs. The missing 16 still take three
  // words each, so the layout has the same size whatever the mixer offers.
  b.addMasterInputs(context.mixerMapping.inputChannels(), 1, 64);
  // This range lies wholly beyond the inputs, so all 32 entries become dummies.
  b.addMasterInputs(context.mixerMapping.inputChannels(), 65, 96);
  const Names list = names(b);
  ASSERT_EQ(list.size(), 3U * 96);
  EXPECT_EQ(Names(list.begin(), list.begin() + 3), (Names{"1 Input Selector", "1 L Level", "1 R Level"}));
  // Entry 48 starts at 3 * 47 = 141. Wired entries are numbered by list position, while dummies
  // count from zero within their range: position 49 of a range from 1 is 49 - 1 = 48, which is why
  // "48" appears twice.
  EXPECT_EQ(Names(list.begin() + 141, list.begin() + 147),
            (Names{"48 Input Selector", "48 L Level", "48 R Level", "48 Dummy Selector", "48 Dummy L Level",
                   "48 Dummy R Level"}));
  EXPECT_EQ(list[191], "63 Dummy R Level");
  // The second range starts at 65, so its first dummy is 65 - 65 = 0: dummy numbers start over
  // with each range and are not unique within the bus.
  EXPECT_EQ(list[192], "0 Dummy Selector");
  EXPECT_EQ(list[287], "31 Dummy R Level");
  EXPECT_NE(nodeAt<core::ChannelSourceSelectorNode>(b, 0), nullptr);
  EXPECT_NE(nodeAt<core::EmptySourceSelectorNode>(b, 144), nullptr);
  EXPECT_NE(nodeAt<core::EmptyAssignNode>(b, 145), nullptr);
  // Sides by list position: odd positions left; both legs of an entry share it.
  for (std::size_t i : {1U, 2U, 4U, 5U}) {
    auto* node = nodeAt<core::StereoMatrixAssignNodeInputMaster>(b, i);
    ASSERT_NE(node, nullptr) << i;
    // Nodes 1 and 2 are the legs of entry 1 and give -1; nodes 4 and 5 belong to entry 2 and give
    // 1. The side tells which half of the pair the source is, and the bus name which leg the node
    // feeds.
    EXPECT_EQ(node->side(), i < 3 ? -1 : 1) << i;
    EXPECT_EQ(node->busName(), i % 3 == 1 ? "Mix L" : "Mix R") << i;
  }
}

TEST_F(StereoBuses, ARangeFromAnEvenPositionStartsOnTheRight) {
  build(4, 0);
  auto& b = dynamic_cast<core::StereoMatrixBusImpl&>(
      bus("Stereo Matrix Solo", L"StereoMatrixSolo",
          {{"Input Channel Nodes From", 1}, {"Input Channel Nodes To", 0}, {"Master Channel Nodes", 0},
           {"Bus Feed Nodes From", 1}, {"Bus Feed Nodes To", 0}}));
  b.allocateParameterWords(0);
  // The side comes from the position in the channel list, not from the place within the range:
  // position 2 is right although it comes first here, and position 3 is left.
  b.addSoloInputs(context.mixerMapping.inputChannels(), 2, 3);
  EXPECT_EQ(names(b), (Names{"2 Input Selector", "2 L Level", "2 R Level", "3 Input Selector", "3 L Level", "3 R Level"}));
  EXPECT_EQ(nodeAt<core::StereoMatrixAssignNodeInputSolo>(b, 1)->side(), 1);
  EXPECT_EQ(nodeAt<core::StereoMatrixAssignNodeInputSolo>(b, 5)->side(), -1);
  // Node 5 is the right leg of position 3, so a left source feeding "Solo R" is a valid
  // combination.
  EXPECT_EQ(nodeAt<core::StereoMatrixAssignNodeInputSolo>(b, 5)->busName(), "Solo R");
}

TEST_F(StereoBuses, MasterLRWiresInputsSystemInputsAndBothFeedRangesOneWordEach) {
  build(3, 2);
  auto& b = bus("Stereo Matrix Master LR", L"StereoMatrixMaster",
                {{"Input Channel Nodes From", 2}, {"Input Channel Nodes To", 4}, {"Talkback Nodes", 1},
                 {"Oscillator Nodes", 1}, {"Bus Feed Nodes From", 1}, {"Bus Feed Nodes To", 2},
                 {"Bus Feed Nodes From 2", 3}, {"Bus Feed Nodes To 2", 3}});
  // The ranges give 3 + 1 + 1 + 2 + 1 = 8 triples, or 24 words. Allocation starts at word 50 and
  // returns the next free word, 74.
  EXPECT_EQ(buses.allocateParameterWords(50), 74);
  // Input position 4 and feed position 3 do not exist in this mixer. They become "2 Dummy" (4 - 2)
  // and "0 Dummy" (3 - 3), and what follows them keeps its place.
  EXPECT_EQ(names(b), (Names{"2 Input Selector", "2 L Level", "2 R Level", "3 Input Selector", "3 L Level",
                             "3 R Level", "2 Dummy Selector", "2 Dummy L Level", "2 Dummy R Level",
                             "Talkback 0 Input Selector", "Talkback 0 L Level", "Talkback 0 R Level",
                             "Oscillator 0 Input Selector", "Oscillator 0 L Level", "Oscillator 0 R Level",
                             "1 Bus Input Selector", "1 Bus L Level", "1 Bus R Level", "2 Bus Input Selector",
                             "2 Bus L Level", "2 Bus R Level", "0 Dummy Selector", "0 Dummy L Level",
                             "0 Dummy R Level"}));
  // Each node takes exactly one word, selectors included, so the offset is the start word plus the
  // node's index.
  for (std::size_t i = 0; i < 24; ++i) EXPECT_EQ(longOf(b, i, "Offset"), 50 + static_cast<std::int32_t>(i)) << i;
  EXPECT_EQ(longOf(b, 0, "Resolution"), 18);
  EXPECT_NE(nodeAt<core::SystemModuleSourceSelectorNode>(b, 9), nullptr);
  EXPECT_NE(nodeAt<core::OnOffAssignNode>(b, 11), nullptr);  // "Mix R" exists
  // Node 17 is the right leg of the triple starting at 15, bus channel 2; its even position puts
  // it on the right side.
  auto* feed = nodeAt<core::BusAssignNodeMixMaster>(b, 17);
  ASSERT_NE(feed, nullptr);
  EXPECT_EQ(feed->side(), 1);
  EXPECT_EQ(feed->busName(), "Mix R");
  // The plain packing binds the selectors, so the update reaches every node.
  buses.updateCoreValues();
  EXPECT_EQ(longOf(b, 1, "CoreValue"), 1060453359);  // -3 dB into the left leg
  // No second update is called here: once the nodes are bound, a changed mixer value reaches the
  // core value by itself.
  setLong(*mixer.channels().lookup("Ch 2"), "Channel Sources", "Post Fader", 21);
  EXPECT_EQ(longOf(b, 0, "CoreValue"), 21);
}

TEST_F(StereoBuses, CentreMasterKeepsItsTriplesWithRightDummies) {
  build(1, 1);
  auto& b = bus("NoCollect Stereo Matrix Master C", L"StereoMatrixMaster64_32",
                {{"Input Channel Nodes From", 1}, {"Input Channel Nodes To", 1}, {"Talkback Nodes", 1},
                 {"Oscillator Nodes", 0}, {"Bus Feed Nodes From", 1}, {"Bus Feed Nodes To", 1}});
  // The missing right leg does not shorten a triple: three triples still make nine words, so the
  // packing matches that of a master with two legs.
  EXPECT_EQ(buses.allocateParameterWords(0), 9);
  EXPECT_EQ(names(b), (Names{"1 Input Selector", "1 L Level", "1 R Level (Dummy)", "Talkback 0 Input Selector",
                             "Talkback 0 L Level", "Talkback 0 R Level", "1 Bus Input Selector", "1 Bus L Level",
                             "1 Bus R Level (Dummy)"}));
  EXPECT_NE(nodeAt<core::EmptyAssignNode>(b, 2), nullptr);
  // Without a right target the talkback leg keeps its usual name and only its class changes,
  // whereas input and bus feed legs are marked as dummies in their names too.
  EXPECT_NE(nodeAt<core::FeedNode>(b, 5), nullptr);  // no right target
  EXPECT_NE(nodeAt<core::EmptyAssignNode>(b, 8), nullptr);
  buses.updateCoreValues();
  EXPECT_EQ(longOf(b, 1, "CoreValue"), 1065353216);  // the centre leg in pan mode 0: 0 dB
}

TEST_F(StereoBuses, MixInputsTakeTheirSourcesByNumber) {
  build(33, 1);
  mixer::Functions& target = mixer.channels().lookup("1 Bus")->functions();
  // Settings of the target bus channel that are put in place before the bus is wired. The layout
  // test further down changes "Type" and "Format48" and sees the node values move.
  for (const char* p : {"Format48", "Type", "Follow Channel Pan"}) coretest::addAudioValue(target, "Bus", p, std::int32_t{1});
  auto& b = dynamic_cast<core::StereoMatrixBusImpl&>(
      bus("1 Stereo Matrix", L"StereoMatrixMix",
          {{"Input Channel Nodes From", 31}, {"Input Channel Nodes To", 34}, {"Talkback Nodes", 1},
           {"Oscillator Nodes", 1}}));
  EXPECT_EQ(b.sourceCount(), 32U);
  // Four input positions, one talkback and one oscillator make six triples. Position 34 exceeds
  // the 33 inputs and becomes dummy 34 - 31 = 3.
  EXPECT_EQ(buses.allocateParameterWords(0), 18);
  EXPECT_EQ(names(b), (Names{"Ch 31 Input Selector", "Ch 31 L Level", "Ch 31 R Level", "Ch 32 Input Selector",
                             "Ch 32 L Level", "Ch 32 R Level", "Ch 33 Input Selector", "Ch 33 L Level",
                             "Ch 33 R Level", "3 Dummy Selector", "3 Dummy L Level", "3 Dummy R Level",
                             "Talkback 0 Input Selector", "Talkback 0 L Level", "Talkback 0 R Level",
                             "Oscillator 0 Input Selector", "Oscillator 0 L Level", "Oscillator 0 R Level"}));
  EXPECT_NE(nodeAt<core::BusContributionSourceSelectorNode>(b, 0), nullptr);
  // Each row holds node index, source name, side of the source and leg. Node 7 is the left leg of
  // input 33, which is source 33 - 32 = 1 on the right half. Both legs feed the one channel "1
  // Bus", so here side() tells the legs apart, as -2 and 2, and the source side is kept
  // separately.
  const std::tuple<std::size_t, const char*, std::int32_t, std::int32_t> legs[] = {
      {1, "Source 31", -1, -2}, {2, "Source 31", -1, 2}, {7, "Source 1", 1, -2}, {8, "Source 1", 1, 2}};
  for (const auto& [i, source, sourceSide, leg] : legs) {
    auto* node = nodeAt<core::StereoMatrixAssignNodeInputMix>(b, i);
    ASSERT_NE(node, nullptr) << i;
    EXPECT_EQ(node->sourceName(), source) << i;
    EXPECT_EQ(node->sourceSide(), sourceSide) << i;
    EXPECT_EQ(node->side(), leg) << i;
    EXPECT_EQ(node->busName(), "1 Bus") << i;
  }
  EXPECT_NE(nodeAt<core::OnOffStereoMatrixAssignNode>(b, 14), nullptr);
  buses.updateCoreValues();
  EXPECT_EQ(longOf(b, 1, "CoreValue"), 1060453359);
}

TEST_F(StereoBuses, MixBusWithoutItsChannelIsAllDummies) {
  build(2, 1);
  // Both input channels exist but "5 Bus" does not. A missing target turns every triple into
  // dummies, yet the bus still takes its nine words, so the words of later buses do not move.
  auto& b = bus("5 Stereo Matrix", L"StereoMatrixMix",
                {{"Input Channel Nodes From", 1}, {"Input Channel Nodes To", 2}, {"Talkback Nodes", 1},
                 {"Oscillator Nodes", 0}});
  EXPECT_EQ(buses.allocateParameterWords(0), 9);
  EXPECT_EQ(names(b), (Names{"0 Dummy Selector", "0 Dummy L Level", "0 Dummy R Level", "1 Dummy Selector",
                             "1 Dummy L Level", "1 Dummy R Level", "Talkback 0 Input Selector Dummy",
                             "Talkback 0 L Level Talkback/Osc Talkback On/Off Dummy",
                             "Talkback 0 R Level Talkback/Osc Talkback On/Off Dummy"}));
  EXPECT_NE(nodeAt<core::FeedNode>(b, 8), nullptr);
}

TEST_F(StereoBuses, SoloWiresAllItsRangesAndTheDynamicEqSideChains) {
  build(2, 1);
  // The side-chain nodes look up these effect parameters by name, one pair for each of the four
  // bands, so they have to exist before the words are allocated.
  for (int i = 1; i <= 16; ++i) {
    mixer::Functions& f = mixer.effects().add(std::to_string(i) + " DynamicEQ").functions();
    for (int band = 1; band <= 4; ++band) {
      coretest::addAudioValue(f, "Effect Sources", "Solo Band " + std::to_string(band), std::int32_t{-1});
      coretest::addAudioValue(f, "DynamicEQ", "DEQ" + std::to_string(band) + " SC Solo", std::int32_t{0});
    }
  }
  auto& b = bus("Stereo Matrix Solo", L"StereoMatrixSolo",
                {{"Input Channel Nodes From", 1}, {"Input Channel Nodes To", 2}, {"Master Channel Nodes", 1},
                 {"Bus Feed Nodes From", 1}, {"Bus Feed Nodes To", 1}, {"Bus Gate SideChain Nodes From", 1},
                 {"Bus Gate SideChain Nodes To", 1}, {"DynamicEQ SideChain Nodes", 16}});
  // The 21 words are seven triples: two inputs, a gate side chain for each of these inputs, one
  // master, one bus feed and one bus gate side chain. Then come 16 effects of four bands with
  // three words each, 192 in all.
  EXPECT_EQ(buses.allocateParameterWords(0), 21 + 16 * 4 * 3);
  // The gate side chains of the inputs come from the input range itself, after all of its plain
  // inputs, and have no count of their own.
  const Names list = names(b);
  EXPECT_EQ(Names(list.begin(), list.begin() + 24),
            (Names{"1 Input Selector", "1 L Level", "1 R Level", "2 Input Selector", "2 L Level", "2 R Level",
                   "Ch 1 Gate/Deesser SideChain Input Selector", "Ch 1 Gate/Deesser SideChain L Level",
                   "Ch 1 Gate/Deesser SideChain R Level", "Ch 2 Gate/Deesser SideChain Input Selector",
                   "Ch 2 Gate/Deesser SideChain L Level", "Ch 2 Gate/Deesser SideChain R Level",
                   "1 DUMMY MasterSolo Input Selector", "1 DUMMY MasterSolo L Level", "1 DUMMY MasterSolo R Level",
                   "1 Bus Input Selector", "1 Bus L Level", "1 Bus R Level", "1 Bus Gate SideChain Input Selector",
                   "1 Bus Gate SideChain L Level", "1 Bus Gate SideChain R Level",
                   "1 DynamicEQ SideChain 1 Input Selector", "1 DynamicEQ SideChain 1 L Level",
                   "1 DynamicEQ SideChain 1 R Level"}));
  EXPECT_EQ(list.back(), "16 DynamicEQ SideChain 4 R Level");
  EXPECT_NE(nodeAt<core::StereoMatrixAssignNodeMixSolo>(b, 17), nullptr);
  EXPECT_NE(nodeAt<core::FeedNode>(b, 14), nullptr);
  EXPECT_NE(nodeAt<core::EffectSourceSelectorNode>(b, 21), nullptr);
  // Index 23 is the right leg of the first side chain; steps of three visit the right leg of every
  // later one.
  for (std::size_t i = 23; i < list.size(); i += 3) EXPECT_NE(nodeAt<core::OnOffAssignNode>(b, i), nullptr) << i;

  // A side chain of an effect the mixer lacks fails the wiring; what came before stays.
  auto& more = bus("2 Stereo Matrix Solo", L"StereoMatrixSolo",
                   {{"Input Channel Nodes From", 1}, {"Input Channel Nodes To", 0}, {"Master Channel Nodes", 0},
                    {"Bus Feed Nodes From", 1}, {"Bus Feed Nodes To", 0}, {"DynamicEQ SideChain Nodes", 17}});
  EXPECT_THROW(more.allocateParameterWords(0), zelk::NotFoundException);
  // The throw comes at effect 17 and nothing is rolled back: the 192 nodes of the first 16 effects
  // remain in the bus, so a caller that catches the exception holds a partly wired bus.
  EXPECT_EQ(more.parameterItems().count(), 16U * 4 * 3);
}

TEST_F(StereoBuses, Ke1MatrixWiresItsSourcesAndBothLegsOfItsChannel) {
  build(0, 0);
  // Only "1 Matrix" gets a mixer channel. "3 Matrix" below has the same counts but no channel,
  // which sets wired and dummy layouts side by side.
  mixer::Channel& channel = addBusChannel(mixer.channels(), "1 Matrix", {}, "Matrix");
  for (int d = 1; d <= 2; ++d) {
    coretest::addAudioValue(channel.functions(), "Matrix", "Source " + std::to_string(d), std::int32_t{-1});
    zelk::Attributes& source =
        channel.functions().find("Matrix").parameters().find("Source " + std::to_string(d)).getAttributes();
    // Level, mute, pan and format are attributes of the source parameter itself, next to its
    // "AudioValue", and not parameters of their own as on an input channel.
    source.add("Level", 0.0);
    source.add("Mute", std::int32_t{0});
    source.add("Pan", std::int32_t{0});
    source.add("Connected Format", std::int32_t{0});
  }
  const std::initializer_list<std::pair<const char*, std::int32_t>> counts{
      {"Matrix Source Nodes", 2}, {"Talkback Nodes", 1}, {"Oscillator Nodes", 1}};
  auto& matrix = bus("1 Matrix", L"StereoMatrixMatrixKe1", counts);
  auto& lost = bus("3 Matrix", L"StereoMatrixMatrixKe1", counts);
  // Two sources, one talkback and one oscillator make four triples for each matrix. The lost one
  // takes its 12 words as well, hence 24.
  EXPECT_EQ(buses.allocateParameterWords(0), 24);
  EXPECT_EQ(names(matrix), (Names{"1 Input Selector", "1 L Level", "1 R Level", "2 Input Selector", "2 L Level",
                                  "2 R Level", "Talkback 0 Input Selector", "Talkback 0 L Level",
                                  "Talkback 0 R Level", "Oscillator 0 Input Selector", "Oscillator 0 L Level",
                                  "Oscillator 0 R Level"}));
  EXPECT_NE(nodeAt<core::StereoMatrixContributionNodeKe1MatrixSource>(matrix, 2), nullptr);
  EXPECT_NE(nodeAt<core::OnOffAssignNode>(matrix, 8), nullptr);  // both legs follow the matrix's channel
  // Without its channel the matrix keeps its words as dummies.
  EXPECT_EQ(names(lost), (Names{"0 Dummy Selector", "0 Dummy L Level", "0 Dummy R Level", "1 Dummy Selector",
                                "1 Dummy L Level", "1 Dummy R Level", "Talkback 0 Input Selector Dummy",
                                "Talkback 0 L Level Talkback/Osc Talkback On/Off Dummy",
                                "Talkback 0 R Level Talkback/Osc Talkback On/Off Dummy",
                                "Oscillator 0 Input Selector Dummy", "Oscillator 0 L Level Talkback/Osc Osc On/Off Dummy",
                                "Oscillator 0 R Level Talkback/Osc Osc On/Off Dummy"}));
  buses.updateCoreValues();
  channel.functions().find("Matrix").parameters().find("Source 2").getAttributes().find("AudioValue").setValue(32);
  // Source 2 owns the triple starting at 3, so its new value shows in that selector straight after
  // the change.
  EXPECT_EQ(longOf(matrix, 3, "CoreValue"), 32);
  EXPECT_EQ(longOf(matrix, 1, "CoreValue"), 1065353216);  // a mono matrix: the left leg at 0 dB
  EXPECT_EQ(longOf(matrix, 2, "CoreValue"), 0);
}

TEST_F(StereoBuses, PatchSourcesByKind) {
  build(0, 2);
  addBusChannel(mixer.channels(), "1 Matrix", {}, "Matrix");
  const auto withSources = [](core::Bus& b) -> core::BusImpl& {
    // The ids start at 0 and are overwritten by the numbering; what counts is the order of the
    // legs, left before right.
    for (const char* name : {"Bus Out L", "Bus Out R"}) b.patchSources().add(name).getAttributes().add("Core Id", 0);
    return dynamic_cast<core::BusImpl&>(b);
  };
  core::BusImpl& noCollect = withSources(buses.add("1 NoCollect Stereo Matrix"));
  core::BusImpl& collected = withSources(buses.add("Stereo Matrix Master LR"));
  core::BusImpl& matrix = withSources(buses.add("1 Matrix"));
  // Ids are handed out in the order the buses were added, two each: 200 and 201, 202 and 203, 204
  // and 205. The result is the next free id, 206.
  EXPECT_EQ(buses.assignPatchSourceIds(200), 206);
  const auto out = [&](const char* channel) {
    return mixer.channels().lookup(channel)->functions().find("Bus").parameters().find("Out").getAttributes()
        .find("AudioValue").getValueAsLong();
  };
  EXPECT_EQ(out("1 Bus"), 200);  // "Bus Out L" into the channel mapped from "<bus> L"
  EXPECT_EQ(out("2 Bus"), 201);
  const auto id = [](core::BusImpl& b, std::size_t i) {
    return b.patchSourceItems().item(i).getAttributes().find("Core Id").getValueAsLong();
  };
  EXPECT_EQ(id(collected, 0), 202);
  EXPECT_EQ(id(collected, 1), 203);
  EXPECT_EQ(id(matrix, 1), 205);
  // Both legs of the matrix write to the same "Out", left with 204 and then right with 205, so the
  // right one remains.
  EXPECT_EQ(out("1 Matrix"), 205);  // the plain numbering publishes into the bus's own channel
  EXPECT_EQ(id(noCollect, 1), 201);
}

// Two input channels into two stereo-matrix mix buses, laid out either as
// initialise does, keeping what the nodes find in each channel until the
// layout ends, or with every node looking its sources up itself.
struct TwoMixBuses : coretest::CoreTreeFixture {
  coretest::PanTables panTables;
  core::CoreContext& context = root.context();
  core::BusesImpl& buses = processor().busItems();

  // Both variants run exactly the same steps apart from keep(), so any difference between their
  // core values comes from the kept sources.
  explicit TwoMixBuses(bool keepSources) {
    context.tables = &panTables;
    context.mixerMapping.modelName = "Di6";
    readMapping("");
    mixer.systemModules()
        .add("Generator")
        .parameters()
        .add("Generator L")
        .getAttributes()
        .add("AudioValue", std::int32_t{7});
    mixer.systemModules()
        .add("Talkback")
        .parameters()
        .add("Talkback Out")
        .getAttributes()
        .add("AudioValue", std::int32_t{9});
    // Unlike in the fixture above, each input can be sent to both buses; with only one, a source
    // kept for the wrong bus could not show.
    for (const char* input : {"Ch 1", "Ch 2"})
      addBusChannel(mixer.channels(), input, {"1 Bus", "2 Bus"});
    for (const char* name : {"1 Bus", "2 Bus"}) {
      mixer::Functions& target = addBusChannel(mixer.channels(), name, {}, "Bus").functions();
      for (const char* p : {"Format48", "Type", "Follow Channel Pan"})
        coretest::addAudioValue(target, "Bus", p, std::int32_t{1});
    }
    for (const char* name : {"1 Stereo Matrix", "2 Stereo Matrix"}) {
      core::Bus& bus = buses.add(name);
      bus.getAttributes().add("Type", std::wstring(L"StereoMatrixMix"));
      const std::pair<const char*, std::int32_t> counts[] = {{"Input Channel Nodes From", 1},
                                                             {"Input Channel Nodes To", 2},
                                                             {"Talkback Nodes", 0},
                                                             {"Oscillator Nodes", 0}};
      for (const auto& [count, value] : counts)
        bus.getAttributes().add(count, value);
    }
    // Has to come before the allocation, because the nodes find their sources while the words are
    // laid out.
    if (keepSources) context.channelSources.keep();
    buses.allocateParameterWords(0);
    // Ends the keeping as soon as the layout is done, so the first update and all later changes
    // run without it. The other variant makes the same call with nothing kept.
    context.channelSources.forget();
    buses.updateCoreValues();
  }

  // The lookup gives null for an unknown name and the result is dereferenced at once, so only
  // names added in the constructor may be passed.
  mixer::Channel& channel(const char* name) { return *mixer.channels().lookup(name); }
  // Every node's "CoreValue", bus by bus in word order.
  std::vector<std::int32_t> coreValues() {
    std::vector<std::int32_t> values;
    for (std::size_t b = 0; b < buses.count(); ++b) {
      core::ParametersImpl& nodes = buses.item(b).parameterItems();
      for (std::size_t i = 0; i < nodes.count(); ++i)
        values.push_back(nodes.item(i).getAttributes().find("CoreValue").getValueAsLong());
    }
    return values;
  }
};

TEST(StereoMatrixLayout, KeptChannelSourcesFollowEachChannelAndBusAsLookedUpOnes) {
  TwoMixBuses kept(true);
  TwoMixBuses looked(false);
  // Two buses with two inputs of three words each. Checking the size first keeps the comparisons
  // below from passing on two empty lists.
  ASSERT_EQ(kept.coreValues().size(), 12U);
  EXPECT_EQ(kept.coreValues(), looked.coreValues());
  // Each change moves some route of one channel or bus; a kept source of
  // the wrong channel or bus would follow it in the wrong nodes.
  // A change of the channel's own attribute names no function.
  struct Change {
    const char* channel;
    // Null selects an attribute of the channel itself; otherwise the change goes to the
    // "AudioValue" of the named parameter in this function.
    const char* function;
    const char* name;
    // Held as a double for every row and cast to a 32-bit integer when the attribute is not of
    // type double.
    double value;
  };
  // The changes add up, as nothing is reset between rows, and each has to move at least one core
  // value at its turn. Reordering can break that: a send level changed after its assign switch
  // went off may no longer show.
  const Change changes[] = {
      {"Ch 2", "Pan", "PanLR", 30},          {"Ch 2", "Assign", "2 Bus Send Level", -12.0},
      {"Ch 1", "Pan", "PanLR", 45},          {"Ch 1", "Pan", "On/Off", 0},
      {"Ch 1", "Assign", "2 Bus On/Off", 0}, {"1 Bus", "Bus", "Type", 2},
      {"2 Bus", "Bus", "Format48", 0},       {"Ch 2", nullptr, "Width", 0},
      {"Ch 2", "Fader", "Mute", 1},
  };
  for (const Change& change : changes) {
    // A copy taken before the change, so the test can tell a change that reached the nodes from
    // one that both mixers missed alike.
    const std::vector<std::int32_t> before = kept.coreValues();
    for (TwoMixBuses* side : {&kept, &looked}) {
      mixer::Channel& channel = side->channel(change.channel);
      zelk::Attribute& changed = change.function == nullptr ? channel.getAttributes().find(change.name)
                                                            : channel.functions()
                                                                  .find(change.function)
                                                                  .parameters()
                                                                  .find(change.name)
                                                                  .getAttributes()
                                                                  .find("AudioValue");
      // The value is written in the type the attribute already has, so an integer switch such as
      // "On/Off" is not handed a double.
      if (changed.getType() == zelk::kTypeDouble) {
        changed.setValue(change.value);
      } else {
        changed.setValue(static_cast<std::int32_t>(change.value));
      }
    }
    // Guards the comparison that follows: if a change reached neither mixer's nodes, the two lists
    // would still be equal and prove nothing.
    EXPECT_NE(kept.coreValues(), before) << change.channel << " " << change.name;
    EXPECT_EQ(kept.coreValues(), looked.coreValues()) << change.channel << " " << change.name;
  }
}

}  // namespace
