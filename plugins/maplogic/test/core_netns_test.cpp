// The road of a virtual fader move to the core on a Di6 as StartZelk runs
// it, inside the private network namespace of scripts/netns: strip 3's fader
// sets channel 3's level through map logic, the core turns it into its
// parameter's core value, and the TCP core driver carries that value to the
// simulated core's image at the word the core laid out for it; then a
// touch-screen knob of the same strip, its first bay pointed at the level.
// Under "3 VCA", input 5 follows that VCA's fader to its own word.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

#include "core/Core.h"
#include "coredriver/Words.h"
#include "coresim/CoreSimulator.h"
#include "mixer/Mixer.h"
#include "platform/text.h"
#include "zelkhost/InProcessHost.h"
#include "zelktest/core_fader_word.h"
#include "zelktest/message_pump.h"
#include "zelktest/network_namespace.h"
#include "zelktest/scratch_folder.h"

namespace {

using namespace std::chrono_literals;

TEST(MapLogicFaderToCore, StripThreesFaderReachesTheSimulatedCoresWord) {
  ZELK_REQUIRE_NETNS();
  zelktest::ScratchFolder scratch{"maplogic-core"};
  coresim::CoreSimulator simulator{coresim::CoreSimulator::Options{}};
  std::string why;
  ASSERT_TRUE(simulator.start(&why)) << why;
  zelkhost::InProcessHost host(plat::fromUtf8(std::getenv("ZELK_OUT_DIR")), L"Di6", scratch.path() / "appdata");
  ASSERT_NE(host.getPlugin(L"MapLogic"), nullptr);
  ASSERT_NE(host.getPlugin(L"CoreDriverTCP"), nullptr);
  zelk::Attribute* coreStatus =
      host.getAttribute("Status\\Categories\\System Information\\Parameters\\Core\\Attributes\\Status");
  ASSERT_NE(coreStatus, nullptr);
  ASSERT_TRUE(zelktest::pumpUntil([&] { return coreStatus->getValueAsLong() == 1; }, 15s));

  // The core channel that carries mixer channel 3, and its fader level.
  core::Core* core = core::findCore(host.plugins());
  ASSERT_NE(core, nullptr);
  core::Channel* channel = zelktest::coreFaderChannel(*core, "3");
  ASSERT_NE(channel, nullptr);
  core::Parameter& level = channel->functions().find("Fader").parameters().find("Level");
  const zelktest::CoreWordLayout layout(*core, coredriver::CoreParameterTable::Ranges::none);
  const coredriver::Parameter* placed = layout.placed(level);
  ASSERT_NE(placed, nullptr);

  zelk::Attribute* fader = host.getAttribute("VirtualDesk\\Strips\\3\\Faders\\Level\\Attributes\\Value");
  ASSERT_NE(fader, nullptr);
  fader->setValue(std::int32_t{150});
  const auto coreValue = static_cast<std::uint32_t>(level.getAttributes().find("CoreValue").getValueAsLong());
  const auto fieldOf = [](const coresim::CoreSimulator& c, const coredriver::Parameter* at) {
    const auto image = c.image();
    const auto word = static_cast<std::size_t>(at->word());
    return word < image.size() ? (image[word] & at->mask()) >> at->shift() : ~0U;
  };
  const auto field = [&](const coresim::CoreSimulator& c) { return fieldOf(c, placed); };
  EXPECT_NE(coreValue, 0U);
  EXPECT_TRUE(
      zelktest::pumpUntil([&] { return field(simulator) == (coreValue & (placed->mask() >> placed->shift())); }, 5s))
      << "word " << placed->word() << " holds " << field(simulator) << ", the core value is " << coreValue;

  // The first touch-screen knob of strip 3, pointed at "Level" on bay 1,
  // moves the same level ten entries up; the new value reaches the word too.
  zelk::Attribute* destination =
      host.getAttribute("VirtualDesk\\Strips\\3\\Knobs\\Tactronix Knob 1\\Attributes\\Destination");
  zelk::Attribute* knob = host.getAttribute("VirtualDesk\\Strips\\3\\Knobs\\Tactronix Knob 1\\Attributes\\Value");
  ASSERT_NE(destination, nullptr);
  ASSERT_NE(knob, nullptr);
  destination->setValueAt(0, std::wstring(L"Level"));
  knob->setValueAt(0, std::int32_t{10});
  const auto turned = static_cast<std::uint32_t>(level.getAttributes().find("CoreValue").getValueAsLong());
  EXPECT_NE(turned, coreValue);
  EXPECT_TRUE(
      zelktest::pumpUntil([&] { return field(simulator) == (turned & (placed->mask() >> placed->shift())); }, 5s))
      << "word " << placed->word() << " holds " << field(simulator) << ", the core value is " << turned;

  core::Channel* five = zelktest::coreFaderChannel(*core, "5");
  ASSERT_NE(five, nullptr);
  core::Parameter& fiveLevel = five->functions().find("Fader").parameters().find("Level");
  const coredriver::Parameter* fivePlaced = layout.placed(fiveLevel);
  ASSERT_NE(fivePlaced, nullptr);
  mixer::Mixer* mixer = mixer::findMixer(host.plugins());
  ASSERT_NE(mixer, nullptr);
  mixer->channels().find("5").getAttributes().find("VCA Assign").setValue(std::int32_t{1 << 2});
  zelk::Attribute* vcaFader = host.getAttribute("VirtualDesk\\Strips\\3 VCA\\Faders\\Level\\Attributes\\Value");
  ASSERT_NE(vcaFader, nullptr);
  const auto fiveBefore = fiveLevel.getAttributes().find("CoreValue").getValueAsLong();
  vcaFader->setValue(std::int32_t{120});
  const auto fiveValue = static_cast<std::uint32_t>(fiveLevel.getAttributes().find("CoreValue").getValueAsLong());
  EXPECT_NE(static_cast<std::int32_t>(fiveValue), fiveBefore);
  const std::uint32_t fiveField = fiveValue & (fivePlaced->mask() >> fivePlaced->shift());
  EXPECT_TRUE(zelktest::pumpUntil([&] { return fieldOf(simulator, fivePlaced) == fiveField; }, 5s))
      << "word " << fivePlaced->word() << " holds " << fieldOf(simulator, fivePlaced) << ", the core value is "
      << fiveValue;
  host.stop([] { zelktest::pumpMessages(); });
}

}  // namespace
