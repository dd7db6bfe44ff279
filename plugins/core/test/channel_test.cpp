// Core channels in a core tree: the address pass takes mixer channels,
// pairs channels and numbers their sources; a stereo link in the mixer moves
// mixer channels between core channels; "Width" drives "Right".

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "CoreTreeFixture.h"

namespace {

// Two tables: the first ties the core "Fader"/"Level" to the mixer parameter of the same names,
// the second ties the patch source "Post" to "Post Id" under "Channel Sources". The names must
// match what build creates. No value table is named, so levels arrive unconverted.
const std::string parameterTables =
    "<ParameterMappings><CoreFunction>Fader</CoreFunction><ParameterMapping><CoreParameter>Level</CoreParameter>"
    "<MixerFunction>Fader</MixerFunction><MixerParameter>Level</MixerParameter></ParameterMapping>"
    "</ParameterMappings>"
    "<ParameterMappings><CoreFunction>ChannelPatchSources</CoreFunction><ParameterMapping>"
    "<CoreParameter>Post</CoreParameter><MixerFunction>Channel Sources</MixerFunction>"
    "<MixerParameter>Post Id</MixerParameter></ParameterMapping></ParameterMappings>";

struct Channels : coretest::CoreTreeFixture, ::testing::Test {
  // Not owned: the channels belong to the processor's collection. Index k stands for "In <k+1>",
  // whatever mixer channel it carries at the moment.
  std::vector<core::ChannelImpl*> core;

  // Mixer channels of those names (with a stereo link and "Width" 1), and as
  // many core channels "In <k>" carrying them in order.
  void build(const std::vector<std::string>& names) {
    std::string mappings;
    for (std::size_t k = 0; k < names.size(); ++k) {
      mixer::Channel& m = mixer.channels().add(names[k]);
      m.getAttributes().add("Next Attached Channel", zelk::ItemReference());
      m.getAttributes().add("Width", std::int32_t{1});
      // The start values differ from what the tests expect later: "Post Id" begins at -1 and "Core
      // Id" at 0, while numbering gives 132 and up, so a skipped publication shows.
      coretest::addAudioValue(m.functions(), "Fader", "Level", std::int32_t{0});
      coretest::addAudioValue(m.functions(), "Channel Sources", "Post Id", std::int32_t{-1});
      const std::string coreName = "In " + std::to_string(k + 1);
      core::Channel& c = processor().channels().add(coreName);
      c.getAttributes().add("Assigned Mixer Channel", std::wstring(L"configured"));
      core::Parameter& level = c.functions().add("Fader").parameters().add("Level");
      level.getAttributes().add("Resolution", std::int32_t{10});
      level.getAttributes().add("AudioValue", std::int32_t{0});
      c.patchSources().add("Post").getAttributes().add("Core Id", std::int32_t{0});
      core.push_back(&static_cast<core::ChannelImpl&>(c));
      mappings += channelMapping(coreName, names[k]);
    }
    // Reading the mapping assigns nothing yet; the tests call root.initialise themselves, which
    // leaves them room to add parameters or change "Width" beforehand.
    readMapping(mappings, parameterTables);
  }
  mixer::Channel& m(const std::string& name) { return mixer.channels().find(name); }
  zelk::Attribute& mixerValue(const std::string& channel, const std::string& function, const std::string& parameter) {
    return m(channel).functions().find(function).parameters().find(parameter).getAttributes().find("AudioValue");
  }
  // build does not add "CoreValue" itself, so the tests read it only after root.initialise.
  std::int32_t levelCore(std::size_t k) {
    return core[k]->functions().find("Fader").parameters().find("Level").getAttributes().find("CoreValue")
        .getValueAsLong();
  }
  std::int32_t coreId(std::size_t k) {
    return core[k]->patchSources().find("Post").getAttributes().find("Core Id").getValueAsLong();
  }
  std::wstring shown(std::size_t k) {
    return core[k]->getAttributes().find("Assigned Mixer Channel").getValueAsString();
  }
};

TEST_F(Channels, InitialiseTakesMixerChannelsPairsAndNumbers) {
  build({"A", "A2", "B", "B2"});
  EXPECT_EQ(root.initialise(host), 4);
  for (std::size_t k = 0; k < 4; ++k) {
    EXPECT_EQ(core[k]->assignedMixerChannel(), mixer.channels().lookup(std::vector<std::string>{"A", "A2", "B", "B2"}[k]));
    // k ^ 1 flips the lowest bit, so 0 and 1 are partners, and so are 2 and 3.
    EXPECT_EQ(core[k]->link().partner(), &core[k ^ 1]->link()) << k;
    // Network model: the processor starts at 132; pairs interleave.
    EXPECT_EQ(coreId(k), 132 + static_cast<std::int32_t>(k)) << k;
  }
  EXPECT_EQ(shown(2), L"B");
  // "B" sits on core channel 2, so its mixer side receives 132 + 2 in place of the initial -1.
  EXPECT_EQ(mixerValue("B", "Channel Sources", "Post Id").getValueAsLong(), 134);
  mixerValue("B", "Fader", "Level").setValue(std::int32_t{77});
  EXPECT_EQ(levelCore(2), 77);
}

TEST_F(Channels, AStereoLinkMovesTheOtherChannelOntoThePair) {
  build({"A", "A2", "B", "B2"});
  root.initialise(host);
  // Set before the move, so that the check for 11 below shows core channel 0 keeps its value while
  // its neighbour changes.
  mixerValue("A", "Fader", "Level").setValue(std::int32_t{11});
  // "A" is on core 0, whose partner core 1 carries "A2", while "B" is on core 2. Bringing "B" next
  // to "A" therefore swaps cores 1 and 2; cores 0 and 3 keep "A" and "B2".
  m("A").getAttributes().find("Next Attached Channel").setValue(zelk::ItemReference(&m("B")));

  EXPECT_EQ(core[1]->assignedMixerChannel(), &m("B"));
  EXPECT_EQ(core[2]->assignedMixerChannel(), &m("A2"));
  EXPECT_EQ(shown(1), L"B");
  EXPECT_EQ(shown(2), L"A2");
  auto& mapping = root.context().mixerMapping;
  // The context's mapping from mixer to core channel has to follow the swap too, or lookups would
  // still lead to the former carrier.
  EXPECT_EQ(mapping.coreChannel(&m("B")), core[1]);
  EXPECT_EQ(mapping.coreChannel(&m("A2")), core[2]);
  // The identifiers of the moved channels are published into their new mixer channels.
  EXPECT_EQ(mixerValue("B", "Channel Sources", "Post Id").getValueAsLong(), 133);
  // Identifiers stay with the core channel's position: core 1 keeps 133 and core 2 keeps 134, so
  // "B" changes from 134 to 133 and "A2" from 133 to 134.
  EXPECT_EQ(mixerValue("A2", "Channel Sources", "Post Id").getValueAsLong(), 134);
  // Each mixer level now reaches exactly the channel carrying it.
  mixerValue("B", "Fader", "Level").setValue(std::int32_t{21});
  mixerValue("A2", "Fader", "Level").setValue(std::int32_t{22});
  // Distinct levels expose a binding left on the wrong channel: a stale one would put 21 on core 2
  // or 22 on core 1. "B2" was never set, so core 3 stays at 0.
  EXPECT_EQ(levelCore(0), 11);
  EXPECT_EQ(levelCore(1), 21);
  EXPECT_EQ(levelCore(2), 22);
  EXPECT_EQ(levelCore(3), 0);
  EXPECT_TRUE(log.empty());
}

TEST_F(Channels, WidthDrivesTheRightSwitch) {
  build({"A", "A2"});
  // parameterTables has no entry for this parameter, so its value can only come from the "Width"
  // rule. It must exist before root.initialise, which looks for it.
  core::Parameter& right = core[0]->functions().add("InputSelectorPhaseTrim").parameters().add("Right");
  right.getAttributes().add("Resolution", std::int32_t{1});
  right.getAttributes().add("AudioValue", std::int32_t{0});
  // Set before initialising, so no change event can account for the 1 expected below; "AudioValue"
  // itself starts at 0.
  m("A").getAttributes().find("Width").setValue(std::int32_t{0});
  root.initialise(host);
  zelk::Attribute& value = right.getAttributes().find("AudioValue");
  EXPECT_EQ(value.getValueAsLong(), 1);  // the rule applied by the core-value pass
  m("A").getAttributes().find("Width").setValue(std::int32_t{2});
  EXPECT_EQ(value.getValueAsLong(), 0);
  // The switch has to reach the core as well: "CoreValue" follows "AudioValue" in both directions.
  EXPECT_EQ(right.getAttributes().find("CoreValue").getValueAsLong(), 0);
  m("A").getAttributes().find("Width").setValue(std::int32_t{0});
  EXPECT_EQ(right.getAttributes().find("CoreValue").getValueAsLong(), 1);
}

// "In 1" and "In 2" are mapped to an empty mixer name and stay unassigned with their configured
// text; only "In 3" takes a mixer channel.
TEST_F(Channels, AnEmptyMixerNameOrAnOddCountStillLaysOut) {
  mixer.channels().add("A").getAttributes().add("Next Attached Channel", zelk::ItemReference());
  for (const char* name : {"In 1", "In 2", "In 3"}) {
    core::Channel& c = processor().channels().add(name);
    c.getAttributes().add("Assigned Mixer Channel", std::wstring(L"configured"));
    core::Parameter& p = c.functions().add("Fader").parameters().add("Level");
    p.getAttributes().add("Resolution", std::int32_t{10});
    p.getAttributes().add("AudioValue", std::int32_t{0});
  }
  readMapping(channelMapping("In 1", "") + channelMapping("In 2", "") + channelMapping("In 3", "A"));
  EXPECT_EQ(root.initialise(host), 3);
  auto& channels = processor().channels();
  EXPECT_EQ(channels.getAt(0).assignedMixerChannel(), nullptr);
  EXPECT_EQ(channels.getAt(0).getAttributes().find("Assigned Mixer Channel").getValueAsString(), L"configured");
  EXPECT_EQ(channels.getAt(2).assignedMixerChannel(), &m("A"));
  // Partners go by position among the core channels, assigned or not: 0 pairs with 1, and index 2
  // of three is left alone.
  EXPECT_EQ(static_cast<core::ChannelImpl&>(channels.getAt(2)).link().partner(), nullptr);
  // Attaching the odd channel's mixer channel finds no partner to move.
  mixer::Channel& other = mixer.channels().add("B");
  m("A").getAttributes().find("Next Attached Channel").setValue(zelk::ItemReference(&other));
  ASSERT_EQ(log.size(), 1u);
  // "B" does exist in the mixer; the message means that no core channel carries it.
  EXPECT_EQ(log[0], L"Trying to pair with channel 'B' which doesn't exist");
}

TEST_F(Channels, ASecondInitialiseIsRefused) {
  build({"A", "A2"});
  root.initialise(host);
  // The refusal must leave the first initialisation standing, hence the check of isInitialised
  // afterwards.
  EXPECT_THROW(root.initialise(host), std::logic_error);
  EXPECT_TRUE(root.isInitialised());
}

}  // namespace
