// The road of the control bay's monitor and talkback keys on a Di6 as
// StartZelk runs it, inside the private network namespace of scripts/netns:
// the program ZelkSurfaceSim plays the model's bays over their sockets, the
// simulated DSP core listens on the core's address, and every plug-in of the
// program folder runs in this process. "MNTR A LCR" then "MNTR A C" pressed on
// the simulated control bay reach the virtual keys "MonitorA LCR" and
// "MonitorA C" through the control mapping: MonitorA selects "LCR+C" (3), its
// sources take that pool entry's points, and the two keys' lamps light on the
// surface; the simulated core's word of MonitorA's source selection takes the
// new value. "PRESET 2" chooses the talkback preset and lights its lamp.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/Core.h"
#include "coredriver/Words.h"
#include "coresim/CoreSimulator.h"
#include "patch/Patch.h"
#include "platform/text.h"
#include "zelk/Attribute.h"
#include "zelk/Item.h"
#include "zelk/ItemReference.h"
#include "zelkhost/InProcessHost.h"
#include "zelktest/core_fader_word.h"
#include "zelktest/message_pump.h"
#include "zelktest/network_namespace.h"
#include "zelktest/program_process.h"
#include "zelktest/scratch_folder.h"
#include "zelktest/surface_simulator.h"

namespace {

using namespace std::chrono_literals;

namespace stdfs = std::filesystem;

stdfs::path outFolder() { return std::getenv("ZELK_OUT_DIR"); }

const std::string kMonitorA = "Mixer\\Channels\\Monitor\\Functions\\MonitorA\\Parameters\\";
// The control bay of the Di6 is the simulator's fourth bay.
const std::string kControlBay = "4";

// A parameter of MonitorA's source selector in the core, on the first core
// channel that carries one; null when none does.
core::Parameter* selectorParameter(core::Core& core, const std::string& name) {
  auto& processors = core.boards().getAt(0).processors();
  for (std::size_t p = 0; p < processors.getCount(); ++p) {
    auto& channels = processors.getAt(p).channels();
    for (std::size_t c = 0; c < channels.getCount(); ++c)
      if (core::Function* selector = channels.getAt(c).functions().lookup("InputSelectorMon A"))
        return selector->parameters().lookup(name);
  }
  return nullptr;
}

class MonitoringRoad : public testing::Test {
 protected:
  void SetUp() override { ZELK_REQUIRE_NETNS(); }

  void start() {
    std::string why;
    core_ = std::make_unique<coresim::CoreSimulator>(coresim::CoreSimulator::Options{});
    ASSERT_TRUE(core_->start(&why)) << why;
    surface_ = std::make_unique<zelktest::SurfaceSimulator>(outFolder(), scratch_.path(), "di6");
    ASSERT_TRUE(surface_->started());
    host_ = std::make_unique<zelkhost::InProcessHost>(plat::fromUtf8(outFolder().string()), L"Di6",
                                                      scratch_.path() / "appdata", zelkhost::HostLog{},
                                                      zelkhost::PluginStarted{}, zelkhost::StartSwitch::splash);
  }

  void TearDown() override {
    if (host_) host_->stop([] { zelktest::pumpMessages(); });
    host_.reset();
    if (core_) core_->stop();
    surface_.reset();
    if (HasFailure()) std::cout << "ZelkSurfaceSim:\n" << zelktest::fileText(scratch_.path() / "surface.out");
  }

  // A press and release of a key of the control bay, past the key's debounce.
  void tap(const std::string& key) {
    ASSERT_TRUE(surface_->type("press " + kControlBay + " " + key));
    ASSERT_TRUE(surface_->type("release " + kControlBay + " " + key));
  }
  zelk::Attribute& at(const std::string& path) {
    zelk::Attribute* found = host_->getAttribute(path);
    if (found == nullptr) throw std::runtime_error("no attribute " + path);
    return *found;
  }
  // Whether the core parameter's word in the simulated core's image comes to
  // hold its core value, and that value differs from `before`.
  testing::AssertionResult wordFollows(const zelktest::CoreWordLayout& layout, core::Parameter& parameter,
                                       std::int32_t before) {
    const coredriver::Parameter* placed = layout.placed(parameter);
    if (placed == nullptr) return testing::AssertionFailure() << parameter.getName() << " has no word";
    const std::int32_t now = parameter.getAttributes().find("CoreValue").getValueAsLong();
    if (now == before) return testing::AssertionFailure() << parameter.getName() << " kept the core value " << now;
    const std::uint32_t wanted = static_cast<std::uint32_t>(now) & (placed->mask() >> placed->shift());
    const auto field = [&] {
      const auto image = core_->image();
      const auto word = static_cast<std::size_t>(placed->word());
      return word < image.size() ? (image[word] & placed->mask()) >> placed->shift() : ~0U;
    };
    if (zelktest::pumpUntil([&] { return field() == wanted; }, 5s)) return testing::AssertionSuccess();
    return testing::AssertionFailure() << parameter.getName() << ": word " << placed->word() << " holds " << field()
                                       << ", the core value is " << now;
  }
  // Whether the surface printed the lamp's last change as `state` ("on", "off") after `from`.
  bool lampIs(const std::string& lamp, const std::string& state, std::size_t from = 0) const {
    const std::string text = surface_->output();
    const std::string line = "bay " + kControlBay + " LED " + lamp + " ";
    const std::size_t last = text.rfind(line);
    return last != std::string::npos && last >= from && text.compare(last + line.size(), state.size(), state) == 0 &&
           text.compare(last + line.size() + state.size(), 1, "\n") == 0;
  }

  zelktest::ScratchFolder scratch_{"monitoring-road"};
  std::unique_ptr<zelktest::SurfaceSimulator> surface_;
  std::unique_ptr<coresim::CoreSimulator> core_;
  std::unique_ptr<zelkhost::InProcessHost> host_;
};

TEST_F(MonitoringRoad, LcrThenCentreOnTheSurfaceSelectsLcrPlusCentreAndLightsBothKeys) {
  ASSERT_NO_FATAL_FAILURE(start());
  ASSERT_NE(host_->getPlugin(L"Monitoring"), nullptr);
  ASSERT_NE(host_->getPlugin(L"ControlMappingClient"), nullptr);
  zelk::Attribute& selection = at(kMonitorA + "Source Selection\\Attributes\\AudioValue");
  ASSERT_EQ(selection.getValueAsLong(), 0);
  zelk::Attribute* coreStatus =
      host_->getAttribute("Status\\Categories\\System Information\\Parameters\\Core\\Attributes\\Status");
  ASSERT_NE(coreStatus, nullptr);
  ASSERT_TRUE(zelktest::pumpUntil([&] { return coreStatus->getValueAsLong() == 1; }, 15s));
  core::Core* core = core::findCore(host_->plugins());
  ASSERT_NE(core, nullptr);
  std::vector<std::pair<core::Parameter*, std::int32_t>> words;
  for (const char* name : {"Source Selection"}) {
    core::Parameter* parameter = selectorParameter(*core, name);
    ASSERT_NE(parameter, nullptr) << name;
    words.emplace_back(parameter, parameter->getAttributes().find("CoreValue").getValueAsLong());
  }
  const std::size_t printed = surface_->output().size();

  ASSERT_NO_FATAL_FAILURE(tap("MNTR A LCR"));
  ASSERT_TRUE(zelktest::pumpUntil([&] { return selection.getValueAsLong() == 1; }, 10s))
      << "the selection holds " << selection.getValueAsLong();
  EXPECT_TRUE(zelktest::pumpUntil([&] { return lampIs("MNTR A LCR", "on", printed); }, 5s))
      << surface_->output().substr(printed);
  zelktest::pumpFor(200ms);  // beyond the keys' debounce
  ASSERT_NO_FATAL_FAILURE(tap("MNTR A C"));
  ASSERT_TRUE(zelktest::pumpUntil([&] { return selection.getValueAsLong() == 3; }, 10s))
      << "the selection holds " << selection.getValueAsLong();
  EXPECT_TRUE(zelktest::pumpUntil([&] { return lampIs("MNTR A C", "on", printed); }, 5s))
      << surface_->output().substr(printed);
  EXPECT_TRUE(lampIs("MNTR A LCR", "on", printed));
  EXPECT_FALSE(lampIs("MNTR A USER A", "on"));

  // The sources are the points of the pool entry "LCR+C".
  patch::Patch* patch = patch::findPatch(host_->plugins());
  ASSERT_NE(patch, nullptr);
  patch::PatchPoolEntry& entry = patch->patchPools()->find("Monitor Sources").entries().find("LCR+C");
  for (const char* side : {"L", "R", "C"}) {
    const zelk::ItemReference point =
        entry.patchPoints().get(side).getAttributes().find("PatchPoint").getValueAsItemReference();
    ASSERT_NE(point.getItem(), nullptr) << side;
    EXPECT_EQ(at(kMonitorA + "Source " + side + "\\Attributes\\Value").getValueAsItemReference().getItem(),
              point.getItem())
        << side;
  }
  const zelktest::CoreWordLayout layout(*core, coredriver::CoreParameterTable::Ranges::none);
  for (const auto& [parameter, before] : words)
    EXPECT_TRUE(wordFollows(layout, *parameter, before));

  // "USER A" stands alone: both lamps go dark, its own lights.
  zelktest::pumpFor(200ms);
  const std::size_t before = surface_->output().size();
  ASSERT_NO_FATAL_FAILURE(tap("MNTR A USER A"));
  ASSERT_TRUE(zelktest::pumpUntil([&] { return selection.getValueAsLong() == 4; }, 10s));
  EXPECT_TRUE(zelktest::pumpUntil(
      [&] {
        return lampIs("MNTR A USER A", "on", before) && lampIs("MNTR A LCR", "off", before) &&
               lampIs("MNTR A C", "off", before);
      },
      5s))
      << surface_->output().substr(before);
}

TEST_F(MonitoringRoad, ThePresetKeyOnTheSurfaceChoosesTheTalkbackPreset) {
  ASSERT_NO_FATAL_FAILURE(start());
  ASSERT_NE(host_->getPlugin(L"Talkback"), nullptr);
  zelk::Attribute& talkback = at("Mixer\\SystemModules\\Talkback\\Parameters\\Selection\\Attributes\\Text");
  const std::size_t printed = surface_->output().size();
  ASSERT_NO_FATAL_FAILURE(tap("PRESET 2"));
  EXPECT_TRUE(zelktest::pumpUntil([&] { return talkback.getValueAsString() == L"Preset2"; }, 10s))
      << "the talkback selection is " << plat::toUtf8(talkback.getValueAsString());
  EXPECT_TRUE(zelktest::pumpUntil([&] { return lampIs("PRESET 2", "on", printed); }, 5s))
      << surface_->output().substr(printed);
}

}  // namespace
