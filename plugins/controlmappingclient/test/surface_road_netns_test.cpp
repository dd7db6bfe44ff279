// The surface road on a Di6 as StartZelk runs it, inside the private network
// namespace of scripts/netns: the program ZelkSurfaceSim plays the model's
// bays over its sockets, the simulated DSP core listens on the core's
// address, and every plug-in of the program folder runs in this process.
// "fader 1 1 400" typed into the surface reaches the physical desk; where the
// control mapping maps the strip's fader (the content grows to it), the
// client carries it to the channel the strip shows, map logic to the mixer
// level and the core driver to that level's word in the core's image; and a
// level set in the mixer comes back as the strip's motor, which the surface
// prints; after a bank switch the same fader moves the channel the strip
// shows then, and its mute key mutes that channel and lights the lamp.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "controlmapping/ControlMapping.h"
#include "core/Core.h"
#include "coredriver/Words.h"
#include "coresim/CoreSimulator.h"
#include "mixer/Mixer.h"
#include "platform/text.h"
#include "zelkhost/InProcessHost.h"
#include "zelktest/core_fader_word.h"
#include "zelktest/message_pump.h"
#include "zelktest/network_namespace.h"
#include "zelktest/program_process.h"
#include "zelktest/scratch_folder.h"

namespace {

using namespace std::chrono_literals;

namespace stdfs = std::filesystem;

stdfs::path outFolder() { return std::getenv("ZELK_OUT_DIR"); }

// The mapping the content gives the strip's fader in its group's current
// mode: the virtual fader's name, or empty when the strip type's groups map
// no "FADER" (the frame of the content).
std::string mappedFader(controlmapping::ControlMapping& mapping, const std::string& bayType,
                        const std::string& stripType) {
  controlmapping::Bay* bay = mapping.bays().lookup(bayType);
  controlmapping::Strip* strip = bay != nullptr ? bay->strips().lookup(stripType) : nullptr;
  if (strip == nullptr) return {};
  for (std::size_t g = 0; g < strip->mappingGroups().getCount(); ++g) {
    controlmapping::MappingGroup& group = strip->mappingGroups().getAt(g);
    controlmapping::Control* fader = group.faders().lookup("FADER");
    const zelk::Attribute* initial = group.getAttributes().lookup("InitialMappingMode");
    if (fader == nullptr || initial == nullptr) continue;
    controlmapping::Mapping* entry = fader->mappings().lookup(plat::toUtf8(initial->getValueAsString()));
    const zelk::Attribute* to = entry != nullptr ? entry->getAttributes().lookup("To") : nullptr;
    if (to != nullptr && !to->getValueAsString().empty()) return plat::toUtf8(to->getValueAsString());
  }
  return {};
}

class SurfaceRoad : public testing::Test {
 protected:
  void SetUp() override {
    ZELK_REQUIRE_NETNS();
    folder_ = scratch_.path() / "surface";
    stdfs::create_directories(folder_);
    ASSERT_EQ(::mkfifo((folder_ / "commands").c_str(), 0600), 0);
    commands_ = ::open((folder_ / "commands").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(commands_, 0);
    surface_ = std::make_unique<zelktest::ChildProcess>(
        std::vector<std::string>{"/bin/sh", "-c", "exec \"$0\" --model di6 --socket \"$1\" <\"$1/commands\"",
                                 (outFolder() / "ZelkSurfaceSim").string(), folder_.string()},
        zelktest::programEnvironment(scratch_.path()), scratch_.path() / "surface.out");
    ASSERT_TRUE(zelktest::eventually([&] { return stdfs::exists(folder_ / "port0"); }, 10s));
    setenv("ZELK_SURFACE_SIMULATOR", folder_.c_str(), 1);
    coresim::CoreSimulator::Options options;
    options.images = [this](const coresim::ImageReceipt& receipt) {
      std::lock_guard guard(lock_);
      for (const auto& change : receipt.changes)
        changed_.push_back(change.index);
    };
    core_ = std::make_unique<coresim::CoreSimulator>(options);
    std::string why;
    ASSERT_TRUE(core_->start(&why)) << why;
    host_ = std::make_unique<zelkhost::InProcessHost>(plat::fromUtf8(outFolder().string()), L"Di6",
                                                      scratch_.path() / "appdata");
  }
  void TearDown() override {
    if (host_) host_->stop([] { zelktest::pumpMessages(); });
    host_.reset();
    unsetenv("ZELK_SURFACE_SIMULATOR");
    if (core_) core_->stop();
    if (commands_ >= 0) {
      type("quit");
      ::close(commands_);
    }
    if (surface_) surface_->end(SIGTERM, 5s);
    if (HasFailure()) std::cout << "ZelkSurfaceSim:\n" << zelktest::fileText(scratch_.path() / "surface.out");
  }

  void type(const std::string& line) {
    const std::string text = line + "\n";
    ASSERT_EQ(::write(commands_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  }
  zelk::Attribute& at(const std::string& path) {
    zelk::Attribute* found = host_->getAttribute(path);
    if (found == nullptr) throw std::runtime_error("no attribute " + path);
    return *found;
  }
  bool wordChanged(std::size_t word) {
    std::lock_guard guard(lock_);
    for (std::size_t index : changed_)
      if (index == word) return true;
    return false;
  }

  zelktest::ScratchFolder scratch_{"controlmappingclient-road"};
  stdfs::path folder_;
  int commands_ = -1;
  std::unique_ptr<zelktest::ChildProcess> surface_;
  std::unique_ptr<coresim::CoreSimulator> core_;
  std::unique_ptr<zelkhost::InProcessHost> host_;
  std::mutex lock_;
  std::vector<std::size_t> changed_;
};

TEST_F(SurfaceRoad, AFaderReportReachesTheMixerLevelAndTheCoresWord) {
  ASSERT_NE(host_->getPlugin(L"ControlMappingClient"), nullptr);
  zelk::Attribute& coreStatus = at("Status\\Categories\\System Information\\Parameters\\Core\\Attributes\\Status");
  ASSERT_TRUE(zelktest::pumpUntil([&] { return coreStatus.getValueAsLong() == 1; }, 30s));

  const std::string strip = "PhysicalDesk\\Bays\\Dazedazo 1\\Strips\\Strip 1";
  zelk::Attribute& fader = at(strip + "\\Faders\\FADER\\Attributes\\Value");
  const std::int32_t before = fader.getValueAsLong();
  type("fader 1 1 400");
  ASSERT_TRUE(zelktest::pumpUntil([&] { return fader.getValueAsLong() != before; }, 10s))
      << "the report did not reach the physical desk";

  zelk::GenericItem* shown = at(strip + "\\Attributes\\AssignedVirtualStrip").getValueAsItemReference().getItem();
  ASSERT_NE(shown, nullptr);
  const std::string channel = shown->getName();
  const std::string virtualFader = mappedFader(*controlmapping::findControlMapping(host_->plugins()), "Dazedazo",
                                               plat::toUtf8(shown->getAttributes().find("Type").getValueAsString()));
  if (virtualFader.empty()) GTEST_SKIP() << "the control mapping maps no fader of the strip's type yet";

  // The client: the channel's virtual fader takes the physical value.
  zelk::Attribute& level = at("VirtualDesk\\Strips\\" + channel + "\\Faders\\" + virtualFader + "\\Attributes\\Value");
  EXPECT_TRUE(zelktest::pumpUntil([&] { return level.getValueAsLong() == fader.getValueAsLong(); }, 5s))
      << "the virtual fader holds " << level.getValueAsLong() << ", the physical one " << fader.getValueAsLong();

  // Map logic and the core driver: the level's word in the core's image.
  core::Core* core = core::findCore(host_->plugins());
  ASSERT_NE(core, nullptr);
  core::Channel* coreChannel = zelktest::coreFaderChannel(*core, channel);
  ASSERT_NE(coreChannel, nullptr);
  core::Parameter& coreLevel = coreChannel->functions().find("Fader").parameters().find("Level");
  const zelktest::CoreWordLayout layout(*core, coredriver::CoreParameterTable::Ranges::none);
  const coredriver::Parameter* placed = layout.placed(coreLevel);
  ASSERT_NE(placed, nullptr);
  const auto field = [&] {
    const auto image = core_->image();
    const auto word = static_cast<std::size_t>(placed->word());
    return word < image.size() ? (image[word] & placed->mask()) >> placed->shift() : ~0U;
  };
  const auto coreValue = static_cast<std::uint32_t>(coreLevel.getAttributes().find("CoreValue").getValueAsLong());
  EXPECT_TRUE(zelktest::pumpUntil(
      [&] { return field() == (coreValue & (placed->mask() >> placed->shift())) && wordChanged(placed->word()); }, 5s))
      << "word " << placed->word() << " holds " << field() << ", the core value is " << coreValue;

  // The way back: a level set in the mixer moves the strip's motor, which the surface prints.
  zelk::Attribute& audio =
      at("Mixer\\Channels\\" + channel + "\\Functions\\Fader\\Parameters\\Level\\Attributes\\AudioValue");
  audio.setValue(-20.0);
  EXPECT_TRUE(zelktest::pumpUntil(
      [&] { return zelktest::fileText(scratch_.path() / "surface.out").find("motor") != std::string::npos; }, 5s))
      << zelktest::fileText(scratch_.path() / "surface.out");

  // Bank B: the strip shows another channel, and the same fader moves it.
  zelk::Attribute& assigned = at(strip + "\\Attributes\\AssignedVirtualStrip");
  at("Status\\Categories\\Desk\\Parameters\\Current Dazedazo Bank\\Attributes\\Value")
      .setValue(std::wstring(L"Dazedazo B"));
  zelk::GenericItem* now = assigned.getValueAsItemReference().getItem();
  ASSERT_NE(now, nullptr);
  ASSERT_NE(now->getName(), channel);
  zelk::Attribute& otherLevel =
      at("VirtualDesk\\Strips\\" + now->getName() + "\\Faders\\" + virtualFader + "\\Attributes\\Value");
  const std::int32_t moved = fader.getValueAsLong();
  type("fader 1 1 200");
  EXPECT_TRUE(zelktest::pumpUntil(
      [&] { return fader.getValueAsLong() != moved && otherLevel.getValueAsLong() == fader.getValueAsLong(); }, 10s))
      << "channel " << now->getName() << "'s fader holds " << otherLevel.getValueAsLong();
  EXPECT_EQ(level.getValueAsLong(), moved) << "the channel the strip no longer shows stays";

  // The strip's mute key toggles that channel's mute and its lamp follows.
  zelk::Attribute& mute =
      at("Mixer\\Channels\\" + now->getName() + "\\Functions\\Fader\\Parameters\\Mute\\Attributes\\Value");
  const std::int32_t muted = mute.getValueAsLong();
  const std::size_t printed = zelktest::fileText(scratch_.path() / "surface.out").size();
  type("press 1 1/ON");
  type("release 1 1/ON");
  EXPECT_TRUE(zelktest::pumpUntil([&] { return mute.getValueAsLong() != muted; }, 10s));
  EXPECT_TRUE(zelktest::pumpUntil(
      [&] {
        return zelktest::fileText(scratch_.path() / "surface.out").find("bay 1 LED 1/ON green", printed) !=
               std::string::npos;
      },
      5s))
      << zelktest::fileText(scratch_.path() / "surface.out").substr(printed);
}

}  // namespace
