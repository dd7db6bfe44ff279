// StartZelk's host object over Core, the tree factory, BusAssign and the
// plug-ins they need, on the shipped mixer and bus-assign areas with the
// small hand-written core descriptions of the tree factory's fixture: the
// tree factory builds the fixture cores "Ke1" and "Di6", and the core's
// initialise lays them out over the assign parameters BusAssign created.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>

#include "core/Core.h"
#include "host_object.h"
#include "mixer/Mixer.h"
#include "platform/text.h"
#include "plugin_table.h"
#include "zelk/Attribute.h"
#include "zelktest/host_environment.h"
#include "zelktest/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

std::int32_t longOf(const zelk::GenericItem& item, const std::string& name) {
  return item.getAttributes().find(name).getValueAsLong();
}

float floatOf(std::int32_t bits) {
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

class StartedCore : public testing::TestWithParam<const wchar_t*> {
 protected:
  void SetUp() override {
    const fs::path program = folder_ / "program";
    fs::create_directories(program / "bin_release");
    for (const char* module :
         {ZELK_XML_PLUGIN, ZELK_MIXER_PLUGIN, ZELK_TABLES_PLUGIN, ZELK_MESSAGELOG_PLUGIN, ZELK_EVENTS_PLUGIN,
          ZELK_STATUS_PLUGIN, ZELK_CORE_PLUGIN, ZELK_TREEFACTORY_PLUGIN, ZELK_BUSASSIGN_PLUGIN}) {
      fs::copy_file(module, program / "bin_release" / fs::path(module).filename());
    }
    fs::create_directory_symlink(ZELK_LIB_FOLDER, program / "lib");
    const fs::path shipped = fs::path(std::getenv("ZELK_OUT_DIR")) / "system";
    fs::create_directories(program / "system");
    for (const char* area : {"xml", "events", "status", "tables", "Mixer", "busassign"}) {
      fs::create_directory_symlink(shipped / area, program / "system" / area);
    }
    fs::create_directory_symlink(ZELK_CORE_FIXTURE, program / "system" / "Core");
    host_ = zelktest::startedHost(plat::fromUtf8(program.string()), GetParam(), 1, folder_ / "appdata");
  }
  void TearDown() override {
    host_->stopAll([] {});
    host_->clearPlugins();
    host_.reset();
  }

  zelktest::ScratchFolder scratch_{"core-started"};
  const fs::path& folder_ = scratch_.path();
  std::unique_ptr<host::Plugins> host_;
};

INSTANTIATE_TEST_SUITE_P(Models, StartedCore, testing::Values(L"Ke1", L"Di6"),
                         [](const testing::TestParamInfo<const wchar_t*>& info) { return plat::toUtf8(info.param); });

TEST_P(StartedCore, TheFixtureCoreIsBuiltAndInitialiseFindsTheAssignParametersOfBusAssign) {
  for (const wchar_t* name : {L"Mixer", L"TreeFactory", L"BusAssign", L"Core"}) {
    ASSERT_EQ(host_->stateOf(name), host::StateLoaded) << plat::toUtf8(name);
  }
  // The core is built by the tree factory, which BusAssign waits for.
  const auto& order = host_->table().startOrder();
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

  EXPECT_GT(core.initialise(*host_), 0);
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

}  // namespace
