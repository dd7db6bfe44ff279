// The core tree builder on the fixture's core descriptions: the fixture cores
// "Ke1", "Di6" and "Ke5k128ch48kHz", each level with its children in
// document order and its attribute rule, and what an undefined name gives.

#include <gtest/gtest.h>

#include <filesystem>

#include "CoreTreeBuilder.h"
#include "core/Core.h"
#include "tree_test_support.h"
#include "zelk/Exception.h"
#include "zelk_test_env.h"
#include "zelktest/scratch_folder.h"

using namespace treefactory;
using namespace treefactorytest;
using Names = std::vector<std::string>;

namespace {

class CoreBuilder : public testing::Test {
 protected:
  void build(const std::wstring& selection, const std::wstring& folder = fixtureFolder()) {
    CoreTreeBuilder(folder, root_).build(selection);
  }
  core::Processor& processor(std::size_t i) { return root_.boards().getAt(0).processors().getAt(i); }

  Fresh<core::ZelkCore> plugin_{zelktest::declared("ZELK_CORE_PLUGIN")};
  core::Core& root_ = plugin_->core();
};

TEST_F(CoreBuilder, Ke1BuildsEveryLevelInDocumentOrderWithItsAttributeRule) {
  build(L"Ke1");
  // Root and board: the root keeps defaults, the board its Values (a Name
  // without Value is the board's own name).
  EXPECT_EQ(text(root_, "Version"), L"");
  ASSERT_EQ(names(root_.boards()), (Names{"0"}));
  const core::Board& board = root_.boards().getAt(0);
  EXPECT_EQ(number(board, "TaskCount"), 1);
  EXPECT_EQ(text(board, "Name"), L"0");
  ASSERT_EQ(names(board.processors()), (Names{"0"}));
  core::Processor& dsp = processor(0);
  EXPECT_EQ(dsp.getAttributes().size(), 0u);

  // Walks 1 to 3: channels (the second "Channels" list is not read), their
  // functions with parameters and meter parameters apart, patch sources.
  ASSERT_EQ(names(dsp.channels()), (Names{"1", "2"}));
  const core::Channel& channel = dsp.channels().getAt(0);
  EXPECT_EQ(text(channel, "Assigned Mixer Channel"), L"") << "channels start at their types' defaults";
  ASSERT_EQ(names(channel.functions()), (Names{"Fader"}));
  const core::Function& fader = channel.functions().getAt(0);
  EXPECT_EQ(text(fader, "Kind"), L"");
  EXPECT_EQ(names(fader.parameters()), (Names{"Gain", "Mute"}));
  EXPECT_EQ(names(fader.meterParameters()), (Names{"Post Fader", "Gain Reduction"}));
  const core::Parameter& mute = fader.parameters().getAt(1);
  EXPECT_EQ(attributeNames(mute), (Names{"AudioValue", "Offset", "Resolution", "Maximum"}));
  EXPECT_EQ(number(mute, "Resolution"), 1);
  EXPECT_EQ(number(mute, "Maximum"), 1);
  EXPECT_EQ(number(mute, "AudioValue"), 0);
  EXPECT_EQ(number(fader.parameters().getAt(0), "AudioValue"), 5);
  const core::MeterParameter& meter = fader.meterParameters().getAt(0);
  EXPECT_EQ(text(meter, "Type"), L"RegularMeterParameter");
  EXPECT_EQ(attribute(meter, "LogReference").getValueAsDouble(), -20.0);
  ASSERT_EQ(names(channel.patchSources()), (Names{"Direct Out"}));
  EXPECT_EQ(number(channel.patchSources().getAt(0), "Core Id"), 0) << "patch sources start at their types' defaults";

  // Walks 4 to 8: system modules, I/O interfaces.
  ASSERT_EQ(names(dsp.systemModules()), (Names{"Talkback"}));
  const core::SystemModule& talkback = dsp.systemModules().getAt(0);
  EXPECT_EQ(number(talkback, "Mode"), 0);
  EXPECT_EQ(names(talkback.parameters()), (Names{"Level"}));
  EXPECT_EQ(names(talkback.patchSources()), (Names{"Talkback Out"}));
  ASSERT_EQ(names(dsp.ioInterfaces()), (Names{"Local Inputs"}));
  const core::IOInterface& io = dsp.ioInterfaces().getAt(0);
  EXPECT_EQ(names(io.parameters()), (Names{"Gain"}));
  EXPECT_EQ(names(io.meterParameters()), (Names{"Input 1 Meter"}));
  EXPECT_EQ(names(io.patchSources()), (Names{"Input 1", "Input 2"}));

  // Walk 9: processor functions get no meter parameters.
  ASSERT_EQ(names(dsp.functions()), (Names{"Delay"}));
  EXPECT_EQ(names(dsp.functions().getAt(0).parameters()), (Names{"Time"}));
  EXPECT_EQ(dsp.functions().getAt(0).meterParameters().size(), 0u);

  // Walks 10 and 11: buses take their Values; lists no collection names
  // are skipped.
  ASSERT_EQ(names(dsp.buses()), (Names{"1 Bus", "2 Bus", "Mix L", "Solo L"}));
  const core::Bus& mix = dsp.buses().getAt(0);
  EXPECT_EQ(text(mix, "Type"), L"Mix");
  EXPECT_EQ(number(mix, "Input Channel Nodes"), 64);
  EXPECT_EQ(names(mix.parameters()), (Names{"Bus Level"}));
  EXPECT_EQ(names(mix.patchSources()), (Names{"Bus Out"}));
  EXPECT_EQ(dsp.buses().getAt(3).parameters().size(), 0u);
  EXPECT_EQ(dsp.inputFields().size(), 0u) << "input fields are the core's own";

  // Walks 12 to 15: an effect without engines, its function with both
  // kinds, its patch sources.
  ASSERT_EQ(names(dsp.effects()), (Names{"FX 1"}));
  const core::Effect& effect = dsp.effects().getAt(0);
  EXPECT_EQ(effect.effectEngines().size(), 0u);
  ASSERT_EQ(names(effect.functions()), (Names{"Reverb"}));
  EXPECT_EQ(names(effect.functions().getAt(0).parameters()), (Names{"Time"}));
  EXPECT_EQ(names(effect.functions().getAt(0).meterParameters()), (Names{"Out"}));
  EXPECT_EQ(names(effect.patchSources()), (Names{"FX Out L", "FX Out R"}));
}

TEST_F(CoreBuilder, Di6FollowsItsOwnConfigurationAndAnUndefinedTypeGivesAnEmptyItem) {
  build(L"Di6");
  ASSERT_EQ(names(root_.boards()), (Names{"0"}));
  EXPECT_EQ(number(root_.boards().getAt(0), "TaskCount"), 2);
  ASSERT_EQ(names(root_.boards().getAt(0).processors()), (Names{"0", "1", "2"}));
  EXPECT_EQ(names(processor(0).buses()), (Names{"1 Bus", "2 Bus", "Mix L", "Solo L"}));
  core::Processor& io = processor(1);
  EXPECT_EQ(io.channels().size(), 0u);
  EXPECT_EQ(names(io.ioInterfaces()), (Names{"Local Inputs"}));
  EXPECT_EQ(names(io.ioInterfaces().getAt(0).meterParameters()), (Names{"Input 1 Meter"}));
  EXPECT_EQ(names(io.functions()), (Names{"Delay"}));
  // "Spare DSP" is no processor template: the processor has nothing below it.
  core::Processor& spare = processor(2);
  EXPECT_EQ(spare.getAttributes().size(), 0u);
  EXPECT_EQ(spare.channels().size() + spare.systemModules().size() + spare.ioInterfaces().size() +
                spare.functions().size() + spare.buses().size() + spare.effects().size(),
            0u);
}

TEST_F(CoreBuilder, EffectEnginesGetTheirParametersAndNotTheOtherListsOfTheirTemplate) {
  build(L"Ke5k128ch48kHz");
  const core::Effect& effect = processor(0).effects().getAt(0);
  ASSERT_EQ(names(effect.effectEngines()), (Names{"Engine 1"}));
  EXPECT_EQ(names(effect.effectEngines().getAt(0).parameters()), (Names{"Decay"}));
  EXPECT_EQ(names(effect.functions()), (Names{"Reverb"}));
  EXPECT_EQ(names(effect.patchSources()), (Names{"FX Out L"}));
}

TEST_F(CoreBuilder, ASelectionNameTheDescriptionsDoNotDefineBuildsNothing) {
  build(L"Ke5k");
  EXPECT_EQ(root_.boards().size(), 0u);
  EXPECT_EQ(root_.getAttributes().size(), 0u);
}

TEST_F(CoreBuilder, ADescriptionThatCannotBeReadEndsTheConstructionNamingTheFile) {
  zelktest::ScratchFolder scratch{"core-builder"};
  const std::wstring folder = copyFixture(scratch.path() / "program");
  const auto buses = scratch.path() / "program" / "system" / "Core" / "Buses.xml";
  for (const std::string& broken : {std::string("<Buses><Bus><Name>B</Name></Buses>"), std::string()}) {
    if (broken.empty()) {
      std::filesystem::remove(buses);
    } else {
      writeText(buses, broken);
    }
    try {
      build(L"Ke1", folder);
      ADD_FAILURE() << "no error for " << broken;
    } catch (const DescriptionError& error) {
      EXPECT_NE(error.file().find(L"Buses.xml"), std::wstring::npos);
    }
    EXPECT_EQ(root_.boards().size(), 0u);
  }
}

TEST_F(CoreBuilder, ACompletionWalkThatCannotFindItsItemRaisesNotFound) {
  // Completion walks find the first item of a name: a board "0" that was
  // there before the build hides the one walk 1 adds, and has no processor "0".
  root_.boards().add("0").processors().add("Other");
  EXPECT_THROW(build(L"Ke1"), zelk::NotFoundException);
  ASSERT_EQ(names(root_.boards()), (Names{"0", "0"}));
  EXPECT_EQ(names(root_.boards().getAt(1).processors()), (Names{"0"})) << "walk 1 ran";
}

}  // namespace
