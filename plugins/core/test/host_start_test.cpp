// The host object of StartZelk over the Core plug-in and the six plug-ins it
// needs, on the small system tree beside this test: Core starts, reads the
// Di6's own mapping file through the Xml service, and once the trees are
// built and the core initialised a mixer value reaches its core parameter
// through the real value tables.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/Core.h"
#include "mixer/Mixer.h"
#include "platform/text.h"
#include "zelk/Attribute.h"
#include "zelktest/program_folder.h"
#include "zelktest/started_host.h"

namespace {

std::int32_t longOf(const zelk::GenericItem& item, const std::string& name) {
  return item.getAttributes().find(name).getValueAsLong();
}

// The program folder of the test's declaration: the seven modules, the
// shipped xml, events and status areas, and the Core and tables areas beside
// this test.
class HostStartTest : public testing::Test {
 protected:
  void SetUp() override { host_ = zelktest::startedHost(program_.mainDirectory(), L"Di6", program_.appDataFolder()); }
  void TearDown() override { host_.reset(); }

  zelktest::ProgramFolder program_;
  std::unique_ptr<zelkhost::InProcessHost> host_;
};

TEST_F(HostStartTest, CoreStartsOnTheFixtureAndAFaderMoveReachesItsCoreValue) {
  for (const wchar_t* name : {L"Xml", L"Mixer", L"Tables", L"MessageLog", L"Events", L"Status", L"Core"}) {
    ASSERT_EQ(host_->stateOf(name), zelkhost::PluginState::loaded) << plat::toUtf8(name);
  }
  auto& mixer = dynamic_cast<mixer::ZelkMixer&>(*host_->getPlugin(L"Mixer")).mixer();
  auto& core = dynamic_cast<core::ZelkCore&>(*host_->getPlugin(L"Core")).core();

  // The mixer: two channels with a fader, a talkback module.
  for (const char* name : {"Ch 1", "Ch 2"}) {
    auto& channel = mixer.channels().add(name);
    auto& level = channel.functions().add("Fader").parameters().add("Level");
    level.getAttributes().add("AudioValue", -90.0);
    level.getAttributes().add("Mute", std::int32_t{0});
    channel.functions().add("Sources").parameters().add("Channel Sources").getAttributes().add("AudioValue",
                                                                                              std::int32_t{0});
  }
  auto& talkback = mixer.systemModules().add("Talkback").parameters().add("Level").getAttributes().add(
      "AudioValue", std::int32_t{0});

  // The core: one board and processor, a talkback module and two inputs.
  auto& board = core.boards().add("DSP");
  board.getAttributes().add("TaskCount", std::int32_t{1});
  auto& processor = board.processors().add("P1");
  auto& module = processor.systemModules().add("Talkback");
  auto& coreTalkback = module.parameters().add("Level");
  coreTalkback.getAttributes().add("AudioValue", std::int32_t{0});
  coreTalkback.getAttributes().add("Resolution", std::int32_t{8});
  for (const char* name : {"Input 1", "Input 2"}) {
    auto& channel = processor.channels().add(name);
    auto& fader = channel.functions().add("Fader");
    auto& gain = fader.parameters().add("Gain");
    gain.getAttributes().add("AudioValue", std::int32_t{0});
    gain.getAttributes().add("Resolution", std::int32_t{10});
    gain.getAttributes().add("Table", std::wstring(L"CoreGain"));
    auto& mute = fader.parameters().add("Mute");
    mute.getAttributes().add("AudioValue", std::int32_t{0});
    mute.getAttributes().add("Resolution", std::int32_t{1});
    channel.patchSources().add("Direct Out").getAttributes().add("Core Id", std::int32_t{0});
  }

  // Talkback word 0; each input's fader word 1 and 2.
  EXPECT_EQ(core.initialise(host_->plugins()), 3);
  auto& input1 = processor.channels().find("Input 1");
  auto& input2 = processor.channels().find("Input 2");
  auto& gain1 = input1.functions().find("Fader").parameters().find("Gain");
  auto& mute1 = input1.functions().find("Fader").parameters().find("Mute");
  auto& gain2 = input2.functions().find("Fader").parameters().find("Gain");
  EXPECT_EQ(longOf(gain1, "Offset"), 1);
  EXPECT_EQ(longOf(mute1, "Offset"), 1);
  EXPECT_EQ(longOf(gain2, "Offset"), 2);

  // The Di6 file links Input 1 to Ch 1 (the common file would say Ch 2) and
  // leaves Input 2 without a mixer channel.
  auto& ch1 = mixer.channels().find("Ch 1").functions().find("Fader").parameters().find("Level");
  ch1.getAttributes().find("AudioValue").setValue(-29.0);
  EXPECT_EQ(longOf(gain1, "CoreValue"), 2) << "the nearest CoreGain step of -29 dB";
  ch1.getAttributes().find("AudioValue").setValue(25.0);
  EXPECT_EQ(longOf(gain1, "CoreValue"), 5) << "above the table: its last step";
  ch1.getAttributes().find("Mute").setValue(std::int32_t{1});
  EXPECT_EQ(longOf(mute1, "CoreValue"), 1);
  mixer.channels().find("Ch 2").functions().find("Fader").parameters().find("Level").getAttributes().find(
      "AudioValue").setValue(0.0);
  EXPECT_EQ(longOf(gain2, "CoreValue"), 0);

  // The talkback module read its table again in the word pass.
  talkback.setValue(std::int32_t{5});
  EXPECT_EQ(longOf(coreTalkback, "CoreValue"), 5);

  // Patch sources: 128 + 4 on a network model, copied to the linked channel.
  EXPECT_EQ(longOf(input1.patchSources().find("Direct Out"), "Core Id"), 132);
  EXPECT_EQ(longOf(input2.patchSources().find("Direct Out"), "Core Id"), 133);
  EXPECT_EQ(longOf(mixer.channels().find("Ch 1").functions().find("Sources").parameters().find("Channel Sources"),
                   "AudioValue"),
            132);
  EXPECT_EQ(longOf(mixer.channels().find("Ch 2").functions().find("Sources").parameters().find("Channel Sources"),
                   "AudioValue"),
            0);
}

}  // namespace
