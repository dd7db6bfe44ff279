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
// shows then, and its mute key mutes that channel and lights the lamp; two
// presses the surface sends 30 ms apart count once. The same road on a Ke1,
// whose core is the simulated SPI core behind the USB link.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <string>
#include <vector>

#include "controlmapping/ControlMapping.h"
#include "core/Core.h"
#include "coredriver/Words.h"
#include "coresim/CoreSimulator.h"
#include "mixer/Mixer.h"
#include "platform/text.h"
#include "spicore/SpiCoreServer.h"
#include "spicore/SpiCoreSimulator.h"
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

// When the console was told of each change of a physical control (ms of the
// steady clock, as the debounce measures), for the timing cases.
class ChangeTimes final : public zelk::AttributeEventSink {
 public:
  explicit ChangeTimes(zelk::Attribute& attribute) : attribute_(attribute) { attribute_.addEventSink(this); }
  ~ChangeTimes() { attribute_.removeEventSink(this); }
  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) override {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    changes.emplace_back(attribute.getValueAsLong(),
                         std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
  }
  std::string text() const {
    std::string text;
    for (const auto& [value, ms] : changes)
      text += " " + std::to_string(value) + "@" + std::to_string(ms);
    return text;
  }
  std::vector<std::pair<std::int32_t, std::int64_t>> changes;

 private:
  zelk::Attribute& attribute_;
};

class SurfaceRoad : public testing::Test {
 protected:
  void SetUp() override { ZELK_REQUIRE_NETNS(); }

  // ZelkSurfaceSim playing the model's bays (its word, "di6"), then the
  // host on the product ("Di6"); the core the test started before.
  void startSurfaceAndHost(const std::string& model, const std::wstring& product) {
    surface_ = std::make_unique<zelktest::SurfaceSimulator>(outFolder(), scratch_.path(), model);
    ASSERT_TRUE(surface_->started()) << surface_->output();
    host_ = std::make_unique<zelkhost::InProcessHost>(plat::fromUtf8(outFolder().string()), product,
                                                      scratch_.path() / "appdata", zelkhost::HostLog{},
                                                      zelkhost::PluginStarted{}, zelkhost::StartSwitch::splash);
  }
  // The simulated DSP core of the TCP link on the core's address.
  void startTcpCore() {
    coresim::CoreSimulator::Options options;
    options.images = [this](const coresim::ImageReceipt& receipt) {
      std::lock_guard guard(lock_);
      for (const auto& change : receipt.changes)
        changed_.push_back(change.index);
    };
    core_ = std::make_unique<coresim::CoreSimulator>(options);
    std::string why;
    ASSERT_TRUE(core_->start(&why)) << why;
  }
  void TearDown() override {
    if (host_) host_->stop([] { zelktest::pumpMessages(); });
    host_.reset();
    unsetenv("ZELK_FTDI_SIMULATOR");
    if (core_) core_->stop();
    if (surface_ && HasFailure()) std::cout << "ZelkSurfaceSim:\n" << surface_->output();
    surface_.reset();
  }

  void type(const std::string& line) { ASSERT_TRUE(surface_->type(line)) << line; }
  std::string surfaceOutput() const { return surface_->output(); }
  zelk::Attribute& at(const std::string& path) {
    zelk::Attribute* found = host_->getAttribute(path);
    if (found == nullptr) throw std::runtime_error("no attribute " + path);
    return *found;
  }
  // The channel a physical strip shows and the virtual fader the content
  // maps its fader to (empty when it maps none).
  std::pair<std::string, std::string> shownBy(const std::string& strip) {
    zelk::GenericItem* shown = at(strip + "\\Attributes\\AssignedVirtualStrip").getValueAsItemReference().getItem();
    if (shown == nullptr) throw std::runtime_error("the strip shows no channel: " + strip);
    return {shown->getName(), mappedFader(*controlmapping::findControlMapping(host_->plugins()), "Dazedazo",
                                          plat::toUtf8(shown->getAttributes().find("Type").getValueAsString()))};
  }
  bool wordChanged(std::size_t word) {
    std::lock_guard guard(lock_);
    for (std::size_t index : changed_)
      if (index == word) return true;
    return false;
  }

  zelktest::ScratchFolder scratch_{"controlmappingclient-road"};
  std::unique_ptr<zelktest::SurfaceSimulator> surface_;
  std::unique_ptr<coresim::CoreSimulator> core_;
  // The Ke1's core; they outlive the host, which TearDown stops.
  std::unique_ptr<spicore::SpiCoreSimulator> spiCore_;
  std::unique_ptr<spicore::SimulatedFtdiDriver> spiDriver_;
  std::unique_ptr<spicore::SpiCoreServer> spiServer_;
  std::unique_ptr<zelkhost::InProcessHost> host_;
  std::mutex lock_;
  std::vector<std::size_t> changed_;
};

TEST_F(SurfaceRoad, AFaderReportReachesTheMixerLevelAndTheCoresWord) {
  ASSERT_NO_FATAL_FAILURE(startTcpCore());
  ASSERT_NO_FATAL_FAILURE(startSurfaceAndHost("di6", L"Di6"));
  ASSERT_NE(host_->getPlugin(L"ControlMappingClient"), nullptr);
  zelk::Attribute& coreStatus = at("Status\\Categories\\System Information\\Parameters\\Core\\Attributes\\Status");
  ASSERT_TRUE(zelktest::pumpUntil([&] { return coreStatus.getValueAsLong() == 1; }, 30s));

  const std::string strip = "PhysicalDesk\\Bays\\Dazedazo 1\\Strips\\Strip 1";
  zelk::Attribute& fader = at(strip + "\\Faders\\FADER\\Attributes\\Value");
  const std::int32_t before = fader.getValueAsLong();
  type("fader 1 1 400");
  ASSERT_TRUE(zelktest::pumpUntil([&] { return fader.getValueAsLong() != before; }, 10s))
      << "the report did not reach the physical desk";

  const auto [channel, virtualFader] = shownBy(strip);
  if (virtualFader.empty()) GTEST_SKIP() << "the control mapping maps no fader of the strip's type yet";

  // The client: the channel's virtual fader takes the physical value.
  zelk::Attribute& level = at("VirtualDesk\\Strips\\" + channel + "\\Faders\\" + virtualFader + "\\Attributes\\Value");
  EXPECT_TRUE(zelktest::pumpUntil([&] { return level.getValueAsLong() == fader.getValueAsLong(); }, 5s))
      << "the virtual fader holds " << level.getValueAsLong() << ", the physical one " << fader.getValueAsLong();

  // Map logic and the core driver: the level's word in the core's image.
  core::Core* core = core::findCore(host_->plugins());
  ASSERT_NE(core, nullptr);
  const zelktest::CoreWordLayout layout(*core, coredriver::CoreParameterTable::Ranges::none);
  const zelktest::PlacedFader found = zelktest::placedFader(*core, layout, channel);
  ASSERT_NE(found.placed, nullptr);
  core::Parameter& coreLevel = *found.level;
  const coredriver::Parameter* placed = found.placed;
  const auto field = [&] { return zelktest::fieldOf(core_->image(), *placed); };
  const auto coreValue = static_cast<std::uint32_t>(coreLevel.getAttributes().find("CoreValue").getValueAsLong());
  EXPECT_TRUE(zelktest::pumpUntil(
      [&] { return field() == zelktest::fieldValue(coreValue, *placed) && wordChanged(placed->word()); }, 5s))
      << "word " << placed->word() << " holds " << field() << ", the core value is " << coreValue;

  // The way back: the level set in the mixer (its "Value", the operator's
  // level, which the motor's link follows and the VCA logic turns into the
  // "AudioValue" the core hears) moves the strip's motor, which the surface
  // prints.
  zelktest::pumpFor(200ms);  // the echo of the move is printed by now
  const std::size_t echoed = surfaceOutput().size();
  at("Mixer\\Channels\\" + channel + "\\Functions\\Fader\\Parameters\\Level\\Attributes\\Value").setValue(-20.0);
  EXPECT_DOUBLE_EQ(at("Mixer\\Channels\\" + channel + "\\Functions\\Fader\\Parameters\\Level\\Attributes\\AudioValue")
                       .getValueAsDouble(),
                   -20.0);
  EXPECT_TRUE(zelktest::pumpUntil(
      [&] { return surfaceOutput().find("bay 1 motor 1/FADER ", echoed) != std::string::npos; }, 5s))
      << surfaceOutput().substr(echoed);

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
  const std::size_t printed = surfaceOutput().size();
  type("press 1 1/ON");
  type("release 1 1/ON");
  EXPECT_TRUE(zelktest::pumpUntil([&] { return mute.getValueAsLong() != muted; }, 10s));
  EXPECT_TRUE(zelktest::pumpUntil(
      [&] { return surfaceOutput().find("bay 1 LED 1/ON green", printed) != std::string::npos; }, 5s))
      << surfaceOutput().substr(printed);

  // Two presses the surface sends 30 ms apart, within the debounce time of
  // 50 ms: the mute toggles once. The gap is the sender's; the console
  // measures it from its handling of the first release to that of the second
  // press, which a loaded machine can stretch past the debounce time. Then
  // the second press rightly counts and the case cannot judge: it says so,
  // and the injected-clock cases of the client's tests remain the proof.
  zelktest::pumpFor(100ms);  // the key's release handled, beyond the debounce time
  const std::int32_t beforeTaps = mute.getValueAsLong();
  ChangeTimes presses(at(strip + "\\Buttons\\ON\\Attributes\\Value"));
  type("taps 1 2 30 1/ON");
  EXPECT_TRUE(zelktest::pumpUntil([&] { return mute.getValueAsLong() != beforeTaps; }, 10s));
  ASSERT_TRUE(zelktest::pumpUntil([&] { return presses.changes.size() >= 4; }, 5s)) << presses.text();
  const std::int64_t gap = presses.changes[2].second - presses.changes[1].second;
  zelktest::pumpFor(300ms);
  if (gap >= 50) {
    std::cout << "the console had the second press " << gap << " ms after the first release: not judged\n";
    return;
  }
  EXPECT_NE(mute.getValueAsLong(), beforeTaps)
      << "the second press counted as well; the key's values and when the console had them:" << presses.text();
}

// A bay unplugged and plugged again ("unplug 2", "plug 2" of ZelkSurfaceSim)
// is found again without a restart of the program: a fader moved on it then
// reaches the channel's level in the mixer.
TEST_F(SurfaceRoad, ABayPluggedInAgainIsReadAndItsFaderMovesTheMixer) {
  ASSERT_NO_FATAL_FAILURE(startTcpCore());
  ASSERT_NO_FATAL_FAILURE(startSurfaceAndHost("di6", L"Di6"));
  zelk::Attribute& states = at("Status\\Categories\\System Information\\Parameters\\Desk\\Attributes\\Bay States");
  const auto bay2 = [&] {
    const zelk::StringArray texts = states.getValueAsStringArray();
    return texts.size() > 1 ? texts[1] : std::wstring();
  };
  type("unplug 2");
  ASSERT_TRUE(zelktest::pumpUntil([&] { return bay2() == L"failed"; }, 30s)) << plat::toUtf8(bay2());
  type("plug 2");
  ASSERT_TRUE(zelktest::pumpUntil([&] { return bay2() == L"connected" || bay2() == L"ok"; }, 30s))
      << plat::toUtf8(bay2());

  const std::string strip = "PhysicalDesk\\Bays\\Dazedazo 2\\Strips\\Strip 1";
  zelk::Attribute& fader = at(strip + "\\Faders\\FADER\\Attributes\\Value");
  const auto [channel, virtualFader] = shownBy(strip);
  if (virtualFader.empty()) GTEST_SKIP() << "the control mapping maps no fader of the strip's type yet";
  zelk::Attribute& level =
      at("Mixer\\Channels\\" + channel + "\\Functions\\Fader\\Parameters\\Level\\Attributes\\Value");
  const double before = level.getValueAsDouble();
  type("fader 2 1 300");
  ASSERT_TRUE(zelktest::pumpUntil([&] { return fader.getValueAsLong() == 300; }, 10s))
      << "the report of the bay plugged in again did not reach the physical desk";
  EXPECT_TRUE(zelktest::pumpUntil([&] { return level.getValueAsDouble() != before; }, 10s))
      << "channel " << channel << "'s level stayed " << before;
}

// A Ke1: its one bay from ZelkSurfaceSim, its core the simulated SPI core
// behind the USB link (ZELK_FTDI_SIMULATOR).
TEST_F(SurfaceRoad, OnAKe1AFaderMoveReachesTheCoresWordOverTheUsbLinkAndALevelDrivesTheMotor) {
  spiCore_ = std::make_unique<spicore::SpiCoreSimulator>(4);
  for (int n = 1; n <= 4; ++n)
    spiCore_->setFirmwareWord(n, 65536);  // the shipped stand-ins' version
  spiDriver_ = std::make_unique<spicore::SimulatedFtdiDriver>();
  spiDriver_->addDevice({0, 7, 0x04036011, 0, "A", "Simulated SPI core"}, spiCore_.get());
  spiServer_ = std::make_unique<spicore::SpiCoreServer>(*spiDriver_, (scratch_.path() / "spicore").string());
  setenv("ZELK_FTDI_SIMULATOR", spiServer_->path().c_str(), 1);
  ASSERT_NO_FATAL_FAILURE(startSurfaceAndHost("ke1", L"Ke1"));
  ASSERT_NE(host_->getPlugin(L"ControlMappingClient"), nullptr);
  zelk::Attribute& spi = at("Status\\Categories\\System Information\\Parameters\\Core\\Attributes\\SPI Communication");
  ASSERT_TRUE(zelktest::pumpUntil([&] { return spi.getValueAsString() == L"Started"; }, 30s));

  const std::string strip = "PhysicalDesk\\Bays\\Dazedazo 1\\Strips\\Strip 1";
  zelk::Attribute& fader = at(strip + "\\Faders\\FADER\\Attributes\\Value");
  zelk::GenericItem* shown = at(strip + "\\Attributes\\AssignedVirtualStrip").getValueAsItemReference().getItem();
  ASSERT_NE(shown, nullptr);
  zelk::Attribute& audio =
      at("Mixer\\Channels\\" + shown->getName() + "\\Functions\\Fader\\Parameters\\Level\\Attributes\\AudioValue");
  const double level = audio.getValueAsDouble();
  const std::int32_t before = fader.getValueAsLong();
  type("fader 1 1 400");
  ASSERT_TRUE(zelktest::pumpUntil([&] { return fader.getValueAsLong() != before; }, 10s))
      << "the report did not reach the physical desk";
  EXPECT_TRUE(zelktest::pumpUntil([&] { return audio.getValueAsDouble() != level; }, 5s))
      << "channel " << shown->getName() << "'s level stays at " << level;

  // The level's word in the image of its DSP at the simulated core.
  core::Core* core = core::findCore(host_->plugins());
  ASSERT_NE(core, nullptr);
  const zelktest::CoreWordLayout layout(*core, coredriver::CoreParameterTable::Ranges::record);
  const zelktest::PlacedFader found = zelktest::placedFader(*core, layout, shown->getName());
  ASSERT_NE(found.placed, nullptr);
  core::Parameter& coreLevel = *found.level;
  const coredriver::Parameter* placed = found.placed;
  const zelktest::DspWord word = zelktest::dspWordOf(layout, *placed);
  const int dsp = word.dsp;
  const std::size_t index = word.index;
  ASSERT_GT(dsp, 0);
  const auto coreValue = static_cast<std::uint32_t>(coreLevel.getAttributes().find("CoreValue").getValueAsLong());
  EXPECT_TRUE(zelktest::pumpUntil(
      [&] {
        return zelktest::fieldOf(spiCore_->dspWord(dsp, index), *placed) == zelktest::fieldValue(coreValue, *placed);
      },
      5s))
      << "DSP " << dsp << " word " << index << " holds " << spiCore_->dspWord(dsp, index) << ", the core value is "
      << coreValue;

  // The way back: the level set in the mixer (its "Value", which the motor's
  // link follows and the VCA logic turns into "AudioValue", as on the other
  // models) moves the strip's motor.
  zelktest::pumpFor(200ms);  // the echo of the move is printed by now
  const std::size_t printed = surfaceOutput().size();
  at("Mixer\\Channels\\" + shown->getName() + "\\Functions\\Fader\\Parameters\\Level\\Attributes\\Value")
      .setValue(-20.0);
  EXPECT_DOUBLE_EQ(audio.getValueAsDouble(), -20.0);
  EXPECT_TRUE(zelktest::pumpUntil(
      [&] { return surfaceOutput().find("bay 1 motor 1/FADER ", printed) != std::string::npos; }, 5s))
      << surfaceOutput().substr(printed);
}

}  // namespace
