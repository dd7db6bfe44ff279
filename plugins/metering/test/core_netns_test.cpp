// The road of a meter reading on a Di6 as StartZelk runs it, inside the
// private network namespace of scripts/netns: the simulated core answers the
// TCP driver's meter polls, the core writes the reading into input 1's
// "Input Meter", and metering shows it, on the 40 ms tick of the events
// service, in the "Gui Meter" of virtual strip 1 (the input meters follow
// "Input Meter" while "Input Meter Selection" is 0).

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <vector>

#include "coresim/CoreSimulator.h"
#include "platform/text.h"
#include "tables/Tables.h"
#include "zelk/Attribute.h"
#include "zelkhost/InProcessHost.h"
#include "zelktest/message_pump.h"
#include "zelktest/network_namespace.h"
#include "zelktest/scratch_folder.h"

namespace {

using namespace std::chrono_literals;

TEST(MeteringFromTheCore, InputOnesReadingReachesTheGuiMeterOfStripOne) {
  ZELK_REQUIRE_NETNS();
  zelktest::ScratchFolder scratch{"metering-core"};
  coresim::CoreSimulator simulator{coresim::CoreSimulator::Options{}};
  // Every element of the first blocks carries one reading, half of the full
  // scale 2^31 the core's level meters refer to (-6 dB): input 1's meters
  // are among them, wherever the core laid them out.
  std::vector<coresim::MeterBlock> blocks;
  for (std::uint32_t id = 0; id < 16; ++id)
    blocks.push_back({id, std::vector<float>(512, 1073741824.0F)});
  simulator.setMeterBlocks(blocks);
  std::string why;
  ASSERT_TRUE(simulator.start(&why)) << why;
  zelkhost::InProcessHost host(plat::fromUtf8(std::getenv("ZELK_OUT_DIR")), L"Di6", scratch.path() / "appdata");
  ASSERT_NE(host.getPlugin(L"Metering"), nullptr);
  zelk::Attribute* coreStatus =
      host.getAttribute("Status\\Categories\\System Information\\Parameters\\Core\\Attributes\\Status");
  zelk::Attribute* reading =
      host.getAttribute("Mixer\\Channels\\1\\Functions\\Input\\Parameters\\Input Meter\\Attributes\\AudioValue");
  zelk::Attribute* gui = host.getAttribute("VirtualDesk\\Strips\\1\\Meters\\Gui Meter\\Attributes\\Value");
  tables::Tables* tables = tables::findTables(host.plugins());
  ASSERT_NE(coreStatus, nullptr);
  ASSERT_NE(reading, nullptr);
  ASSERT_NE(gui, nullptr);
  ASSERT_NE(tables, nullptr);
  ASSERT_TRUE(zelktest::pumpUntil([&] { return coreStatus->getValueAsLong() == 1; }, 15s));
  const auto arrived = [&] { return reading->getValueAsDouble() > -7.0 && reading->getValueAsDouble() < -5.0; };
  ASSERT_TRUE(zelktest::pumpUntil(arrived, 10s)) << "input 1's meter reads " << reading->getValueAsDouble() << " dB";
  const std::int32_t expected =
      tables->getTable("Meter19Elements6HeadRoom")->getLowerIndex(reading->getValueAsDouble());
  EXPECT_GT(expected, 0) << "the reading " << reading->getValueAsDouble() << " dB lights the meter";
  EXPECT_TRUE(zelktest::pumpUntil([&] { return gui->getValueAsLong() == expected; }, 5s))
      << "the Gui Meter shows " << gui->getValueAsLong() << ", the reading " << reading->getValueAsDouble()
      << " dB is entry " << expected;
  host.stop([] { zelktest::pumpMessages(); });
}

}  // namespace
