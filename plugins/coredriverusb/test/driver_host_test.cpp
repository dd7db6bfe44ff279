// The plug-in as StartZelk runs it on a Ke1 on the shipped tree, beside the
// simulated SPI core that ZELK_FTDI_SIMULATOR names: the link starts, frames
// flow at the 20 ms rate, and a mixer level set reaches the simulated core's
// image at the word the core laid out for it.

#include <gtest/gtest.h>

#include <cstdlib>

#include "core/Core.h"
#include "platform/text.h"
#include "platform/thread.h"
#include "spicore/SpiCoreServer.h"
#include "spicore/SpiCoreSimulator.h"
#include "zelktest/core_fader_word.h"
#include "zelktest/message_pump.h"
#include "zelktest/scratch_folder.h"
#include "zelktest/started_host.h"

namespace {

using namespace std::chrono_literals;

TEST(DriverInTheHost, Ke1OnTheShippedTreeExchangesFramesAndCarriesAFaderMove) {
  zelktest::ScratchFolder scratch{"coredriverusb-host"};
  spicore::SpiCoreSimulator simulator(4);
  for (int n = 1; n <= 4; ++n) simulator.setFirmwareWord(n, 65536);  // the shipped stand-ins' version 01_000
  spicore::SimulatedFtdiDriver driver;
  driver.addDevice({0, 7, 0x04036011, 0, "A", "Simulated SPI core"}, &simulator);
  const std::string socket = (scratch.path() / "spicore").string();
  spicore::SpiCoreServer server(driver, socket);
  ::setenv("ZELK_FTDI_SIMULATOR", socket.c_str(), 1);
  auto host = zelktest::startedHost(plat::fromUtf8(std::getenv("ZELK_OUT_DIR")), L"Ke1", scratch.path() / "appdata");
  ::unsetenv("ZELK_FTDI_SIMULATOR");
  ASSERT_NE(host->getPlugin(L"CoreDriverUSB"), nullptr);
  auto attribute = [&](const std::string& path) { return host->getAttribute("Status\\Categories\\" + path); };
  zelk::Attribute* spi = attribute("System Information\\Parameters\\Core\\Attributes\\SPI Communication");
  const std::string link = "Core\\Parameters\\Parameter Communication\\Attributes\\";
  zelk::Attribute* rate = attribute(link + "BlockTransferRate");
  zelk::Attribute* timeouts = attribute(link + "TimeoutCount");
  zelk::Attribute* sendSwitch = attribute(link + "SendCoreStatus");
  ASSERT_TRUE(spi && rate && timeouts && sendSwitch);
  EXPECT_TRUE(zelktest::pumpUntil([&] { return spi->getValueAsString() == L"Started"; }, 20s));
  EXPECT_TRUE(zelktest::pumpUntil([&] { return sendSwitch->getValueAsLong() == 1; }));
  EXPECT_TRUE(zelktest::pumpUntil([&] { return rate->getValueAsLong() >= 40; }, 10s)) << rate->getValueAsLong();
  EXPECT_LE(rate->getValueAsLong(), 51);
  EXPECT_EQ(timeouts->getValueAsLong(), 0);

  // The first input channel the core carries, and its fader level.
  core::Core* core = core::findCore(host->plugins());
  ASSERT_NE(core, nullptr);
  const zelktest::CoreWordLayout layout(*core, coredriver::CoreParameterTable::Ranges::record);
  const zelktest::PlacedFader found = zelktest::placedFader(*core, layout);
  ASSERT_TRUE(found.placed != nullptr && found.mixerLevel != nullptr);
  core::Parameter& level = *found.level;
  const coredriver::Parameter* placed = found.placed;
  EXPECT_EQ(level.getAttributes().find("Offset").getValueAsLong(), placed->word());
  // The word's DSP and its index in that DSP's image.
  const zelktest::DspWord word = zelktest::dspWordOf(layout, *placed);
  const int dsp = word.dsp;
  const std::size_t index = word.index;
  ASSERT_GT(dsp, 0);

  found.mixerLevel->setValue(-10.0);
  const std::uint32_t coreValue = static_cast<std::uint32_t>(level.getAttributes().find("CoreValue").getValueAsLong());
  EXPECT_TRUE(zelktest::pumpUntil(
      [&] {
        return zelktest::fieldOf(simulator.dspWord(dsp, index), *placed) == zelktest::fieldValue(coreValue, *placed);
      },
      5s))
      << "DSP " << dsp << " word " << index << " holds " << simulator.dspWord(dsp, index);
  EXPECT_TRUE(simulator.protocolErrors().empty()) << simulator.protocolErrors().front();

  host->stop([] { zelktest::pumpMessages(); });
}

}  // namespace
