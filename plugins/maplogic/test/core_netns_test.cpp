// The road of a virtual fader move to the core on a Di6 as StartZelk runs
// it, inside the private network namespace of scripts/netns: strip 3's fader
// sets channel 3's level through map logic, the core turns it into its
// parameter's core value, and the TCP core driver carries that value to the
// simulated core's image at the word the core laid out for it.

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
  const auto field = [&](const coresim::CoreSimulator& c) {
    const auto image = c.image();
    const auto word = static_cast<std::size_t>(placed->word());
    return word < image.size() ? (image[word] & placed->mask()) >> placed->shift() : ~0U;
  };
  EXPECT_NE(coreValue, 0U);
  EXPECT_TRUE(
      zelktest::pumpUntil([&] { return field(simulator) == (coreValue & (placed->mask() >> placed->shift())); }, 5s))
      << "word " << placed->word() << " holds " << field(simulator) << ", the core value is " << coreValue;
  host.stop([] { zelktest::pumpMessages(); });
}

}  // namespace
