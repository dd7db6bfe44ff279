// The road of a meter reading on a Di6 as StartZelk runs it, inside the
// private network namespace of scripts/netns: the simulated core answers the
// TCP driver's meter polls, the core writes the reading into input 1's
// "Input Meter", and metering shows it, on the 40 ms tick of the events
// service, in the "Gui Meter" of virtual strip 1 (the input meters follow
// "Input Meter" while "Input Meter Selection" is 0) and in its desk meter
// "Mono Meter", which the control mapping shows on the "METER" of the fader
// strip that shows input 1 and the surface driver sends to the bays played
// by the program ZelkSurfaceSim, which prints it.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "coresim/CoreSimulator.h"
#include "platform/text.h"
#include "tables/Tables.h"
#include "zelk/Attribute.h"
#include "zelk/Item.h"
#include "zelkhost/InProcessHost.h"
#include "zelktest/message_pump.h"
#include "zelktest/network_namespace.h"
#include "zelktest/scratch_folder.h"
#include "zelktest/surface_simulator.h"

namespace {

using namespace std::chrono_literals;

TEST(MeteringFromTheCore, InputOnesReadingReachesTheGuiMeterOfStripOne) {
  ZELK_REQUIRE_NETNS();
  zelktest::ScratchFolder scratch{"metering-core"};
  coresim::CoreSimulator simulator{coresim::CoreSimulator::Options{}};
  // Every meter reads one level, input 1's among them.
  simulator.setMeterBlocks(coresim::uniformMeterBlocks(-6.0));
  std::string why;
  ASSERT_TRUE(simulator.start(&why)) << why;
  const std::filesystem::path out = std::getenv("ZELK_OUT_DIR");
  zelktest::SurfaceSimulator surface(out, scratch.path(), "di6");
  ASSERT_TRUE(surface.started()) << surface.output();
  zelkhost::InProcessHost host(plat::fromUtf8(out.string()), L"Di6", scratch.path() / "appdata", zelkhost::HostLog{},
                               zelkhost::PluginStarted{}, zelkhost::StartSwitch::splash);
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

  // The strip meter on the surface: the first fader bay's strip 1 shows
  // input 1, its "METER" follows the strip's "Mono Meter", and the bay's
  // meter image carries it to the simulator, which prints each change.
  zelk::Attribute* shown =
      host.getAttribute("PhysicalDesk\\Bays\\Dazedazo 1\\Strips\\Strip 1\\Attributes\\AssignedVirtualStrip");
  zelk::Attribute* desk = host.getAttribute("VirtualDesk\\Strips\\1\\Meters\\Mono Meter\\Attributes\\Value");
  zelk::Attribute* meter =
      host.getAttribute("PhysicalDesk\\Bays\\Dazedazo 1\\Strips\\Strip 1\\Meters\\METER\\Attributes\\Value");
  ASSERT_NE(shown, nullptr);
  ASSERT_NE(desk, nullptr);
  ASSERT_NE(meter, nullptr);
  ASSERT_NE(shown->getValueAsItemReference().getItem(), nullptr);
  ASSERT_EQ(shown->getValueAsItemReference().getItem()->getName(), "1");
  const auto printed = [&](std::int32_t level, std::size_t from) {
    return surface.output().find("bay 1 meter 1/METER " + std::to_string(level) + "\n", from) != std::string::npos;
  };
  std::int32_t lit = 0;
  const auto onTheSurface = [&] {
    lit = desk->getValueAsLong();
    return lit > 0 && meter->getValueAsLong() == lit && printed(lit, 0);
  };
  EXPECT_TRUE(zelktest::pumpUntil(onTheSurface, 5s))
      << "the Mono Meter shows " << desk->getValueAsLong() << ", the physical METER " << meter->getValueAsLong()
      << "; the surface printed:\n"
      << surface.output();

  // A lower reading at the core: the strip meter falls with it.
  const std::size_t before = surface.output().size();
  simulator.setMeterBlocks(coresim::uniformMeterBlocks(-26.0));
  const auto fallen = [&] {
    const std::int32_t now = desk->getValueAsLong();
    return now < lit && meter->getValueAsLong() == now && printed(now, before);
  };
  EXPECT_TRUE(zelktest::pumpUntil(fallen, 5s))
      << "the Mono Meter shows " << desk->getValueAsLong() << " (was " << lit << "), the physical METER "
      << meter->getValueAsLong() << "; the surface printed since:\n"
      << surface.output().substr(before);
  host.stop([] { zelktest::pumpMessages(); });
}

}  // namespace
