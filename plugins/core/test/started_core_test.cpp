// StartZelk's host object over Core, the tree factory, BusAssign and the
// plug-ins they need, on the shipped mixer and bus-assign areas with the
// small hand-written core descriptions of the tree factory's fixture: the
// tree factory builds the fixture cores "Ke1" and "Di6", and the core's
// initialise lays them out over the assign parameters BusAssign created.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/Core.h"
#include "messagelog/MessageLog.h"
#include "mixer/Mixer.h"
#include "platform/text.h"
#include "zelk/Attribute.h"
#include "zelktest/program_folder.h"
#include "zelktest/started_host.h"

namespace {

std::int32_t longOf(const zelk::GenericItem& item, const std::string& name) {
  return item.getAttributes().find(name).getValueAsLong();
}

float floatOf(std::int32_t bits) {
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// The program folder of the test's declaration: the nine modules, the
// shipped areas and the tree factory's fixture cores as the core area.
class StartedCore : public testing::TestWithParam<const wchar_t*> {
 protected:
  void SetUp() override { host_ = zelktest::startedHost(program_.mainDirectory(), GetParam(), program_.appDataFolder()); }
  void TearDown() override { host_.reset(); }

  zelktest::ProgramFolder program_;
  std::unique_ptr<zelkhost::InProcessHost> host_;
};

INSTANTIATE_TEST_SUITE_P(Models, StartedCore, testing::Values(L"Ke1", L"Di6"),
                         [](const testing::TestParamInfo<const wchar_t*>& info) { return plat::toUtf8(info.param); });

TEST_P(StartedCore, TheFixtureCoreIsBuiltAndInitialiseFindsTheAssignParametersOfBusAssign) {
  for (const wchar_t* name : {L"Mixer", L"TreeFactory", L"BusAssign", L"Core"}) {
    ASSERT_EQ(host_->stateOf(name), zelkhost::PluginState::loaded) << plat::toUtf8(name);
  }
  // The core is built by the tree factory, which BusAssign waits for.
  const std::vector<std::wstring> order = host_->loadedPlugins();
  const auto position = [&](const wchar_t* name) {
    return std::find(order.begin(), order.end(), name) - order.begin();
  };
  EXPECT_LT(position(L"Core"), position(L"TreeFactory"));
  EXPECT_LT(position(L"TreeFactory"), position(L"BusAssign"));
  auto& mixer = dynamic_cast<mixer::ZelkMixer&>(*host_->getPlugin(L"Mixer")).mixer();
  auto& core = dynamic_cast<core::ZelkCore&>(*host_->getPlugin(L"Core")).core();
  ASSERT_EQ(core.boards().getCount(), 1u);
  core::Processor& dsp = core.boards().getAt(0).processors().getAt(0);
  ASSERT_EQ(dsp.buses().getCount(), 4u);

  EXPECT_GT(core.initialise(host_->plugins()), 0);
  ASSERT_TRUE(core.isInitialised());

  // The mix bus "1 Bus" wired one node per input channel after its own
  // parameter; the node of channel "1" follows that channel's send to it.
  core::Bus& bus = dsp.buses().find("1 Bus");
  ASSERT_EQ(bus.parameters().getAt(0).getName(), "Bus Level");
  core::Parameter& node = bus.parameters().find("Channel 1");
  mixer::Channel& input = mixer.channels().find("1");
  mixer::Parameters& assign = input.functions().find("Assign").parameters();
  auto set = [](mixer::Parameters& parameters, const std::string& name, auto value) {
    parameters.find(name).getAttributes().find("AudioValue").setValue(value);
  };
  set(input.functions().find("Fader").parameters(), "Level", 0.0);
  set(input.functions().find("Fader").parameters(), "Mute", std::int32_t{0});
  set(assign, "1 Bus On/Off", std::int32_t{1});
  set(assign, "1 Bus Send Level", 0.0);
  const float sent = floatOf(longOf(node, "CoreValue"));
  EXPECT_GT(sent, 0.0f);
  set(assign, "1 Bus Send Level", -20.0);
  EXPECT_LT(floatOf(longOf(node, "CoreValue")), sent);
  set(assign, "1 Bus On/Off", std::int32_t{0});
  EXPECT_EQ(floatOf(longOf(node, "CoreValue")), 0.0f);

  // The master leg and the solo bus found their assign switches and positions too.
  EXPECT_NE(dsp.buses().find("Mix L").parameters().lookup("Channel 1"), nullptr);
  EXPECT_NE(dsp.buses().find("Solo L").parameters().lookup("Mix L"), nullptr);
}

// A core area with the mappings but without the core descriptions: the tree
// factory's start fails as for any missing description, naming the file, and
// neither the core it extends nor the bus assignment waiting for it starts.
TEST(StartedCoreWithoutDescriptions, TheTreeFactoryFailsNamingTheMissingFile) {
  zelktest::ProgramFolder program;
  for (const auto& file : std::filesystem::directory_iterator(program.system("Core"))) {
    if (plat::asciiLower(plat::fromUtf8(file.path().filename().string())) == L"dspcore.xml") {
      std::filesystem::remove(file.path());
    }
  }
  const auto host = zelktest::startedHost(program.mainDirectory(), L"Ke1", program.appDataFolder());
  EXPECT_EQ(host->stateOf(L"TreeFactory"), zelkhost::PluginState::failed);
  // The core, whose tree the factory extends, is left without it.
  EXPECT_EQ(host->stateOf(L"Core"), zelkhost::PluginState::missingExtensions);
  EXPECT_NE(host->stateOf(L"BusAssign"), zelkhost::PluginState::loaded);

  messagelog::MessageLog* log = messagelog::findMessageLog(host->plugins());
  ASSERT_NE(log, nullptr);
  const std::vector<events::LogmessageData> messages = log->getLogmessages({L"TreeFactory", -1});
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].type, messagelog::kSysError);
  const std::string text = plat::toUtf8(messages[0].text);
  EXPECT_NE(plat::toUtf8(plat::asciiLower(messages[0].text)).find("dspcore.xml"), std::string::npos) << text;
  EXPECT_NE(text.find("the file cannot be opened"), std::string::npos) << text;
}

}  // namespace
