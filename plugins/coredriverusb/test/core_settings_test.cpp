// The core settings file and the FTDI device searches over a scripted list.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "UsbTestSupport.h"
#include "coredriverusb/CoreSettings.h"
#include "platform/text.h"
#include "spicore/SpiCoreSimulator.h"
#include "xml/Exceptions.h"
#include "xml/XmlService.h"
#include "zelktest/scratch_folder.h"

using namespace coredriverusb;
using namespace std::chrono_literals;

namespace {

// The element name doubles as the FTDI port name. Product id 6011 and open type 0 are fixed, so
// ports differ in name, serial, index and address.
std::string port(const char* element, const char* serial, int index, int address) {
  return std::string("<") + element + "><IOQ47Address>" + std::to_string(address) + "</IOQ47Address><FTDIPortName>" +
         element + "</FTDIPortName><FTDIPortSerialNr>" + serial +
         "</FTDIPortSerialNr><FTDIProductId>6011</FTDIProductId><FTDIOpenType>0</FTDIOpenType><FTDIPortIndex>" +
         std::to_string(index) + "</FTDIPortIndex></" + element + ">";
}

// Unlike the serial ports, the SPI port carries a clock divisor and no IOQ47Address.
std::string spiPort(const char* serial, int index, int divisor) {
  return std::string("<SPIPort><FTDIPortName>SPI</FTDIPortName><FTDIPortSerialNr>") + serial +
         "</FTDIPortSerialNr><FTDIProductId>6011</FTDIProductId><FTDIOpenType>0</FTDIOpenType><FTDIPortIndex>" +
         std::to_string(index) + "</FTDIPortIndex><SPIClockDivisor>" + std::to_string(divisor) +
         "</SPIClockDivisor></SPIPort>";
}

// files(4) names five files: the FPGA's and one for each of DSP1 to DSP4. The reader is expected
// to key them 0 for the FPGA and n for DSPn.
std::string files(int dsps) {
  std::string text = "<Configfiles><FPGAFileName>fpga_03_001.bin</FPGAFileName>";
  for (int n = 1; n <= dsps; ++n) {
    text += "<DSP" + std::to_string(n) + "FileName>dsp" + std::to_string(n) + "_01_009.ldr</DSP" + std::to_string(n) +
            "FileName>";
  }
  return text + "</Configfiles>";
}

// The two model groups as the shipped file has them; the second one without EXT2Port.
const std::string kSettings =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<QuillonCoreSettings>"
    "<QuillonCoreConfig ProductName=\"Ke1\">" + spiPort("A", 0, 1) + files(4) + "<IOQ47Ports>" +
    port("LocalPort", "B", 1, 0) + port("EXT1Port", "C", 2, 5) + "</IOQ47Ports></QuillonCoreConfig>"
    "<QuillonCoreConfig ProductName=\"Ke1k,De2d,Ke3k\">" + spiPort("FT1A", 1, 0) + files(8) + "<IOQ47Ports>" +
    port("LocalPort", "FT1B", 3, 0) + port("EXT1Port", "FT1C", 4, 5) + port("EXT2Port", "FT1D", 5, 6) +
    "</IOQ47Ports></QuillonCoreConfig></QuillonCoreSettings>\n";

// Gives each test a scratch folder that plays the main directory; the settings file lies in
// system/core below it, where the reader looks for it.
class CoreSettingsFile : public ::testing::Test {
 protected:
  void write(const std::string& text) {
    std::filesystem::create_directories(folder.path() / "system" / "core");
    // The temporary stream truncates an earlier file and closes at the end of the statement, so a
    // following read sees exactly this text.
    std::ofstream(folder.path() / "system" / "core" / "QuillonCoreSettings.xml") << text;
  }
  void read(const std::wstring& product) {
    // The product name reaches the reader only through the XML service, so a new service is made
    // for each read. The settings object stays the same within a test.
    const auto xml = xml::createXmlService(product);
    settings.read(*xml, plat::fromUtf8(folder.text()));
  }
  zelktest::ScratchFolder folder;
  CoreSettings settings;
};

}  // namespace

// "Ke1" is a substring of "Ke1k" in the second group's ProductName. If that group matched as well
// and overwrote the first, the serial number would be FT1A instead of A.
TEST_F(CoreSettingsFile, Ke1TakesItsOwnSectionThoughKe1kContainsItsName) {
  write(kSettings);
  read(L"Ke1");
  // Port 0 is the SPI port, 1 the local port, 2 EXT1 and 3 EXT2.
  const PortSettings& spi = settings.port(0);
  EXPECT_EQ(spi.serialNumber, L"A");
  EXPECT_EQ(spi.productId, L"6011");
  EXPECT_EQ(spi.portIndex, 0);
  EXPECT_EQ(spi.spiClockDivisor, 1);
  EXPECT_EQ(spi.portName, L"SPI");
  ASSERT_EQ(spi.configFiles.size(), 5U);
  EXPECT_EQ(spi.configFiles.at(0), L"fpga_03_001.bin");
  EXPECT_EQ(spi.configFiles.at(4), L"dsp4_01_009.ldr");
  EXPECT_EQ(settings.port(1).serialNumber, L"B");
  EXPECT_EQ(settings.port(2).ioQ47Address, 5);
  EXPECT_EQ(settings.port(2).portNumber, 2);
  // EXT2Port is optional: its absence from this group leaves port 3 unset and does not make the
  // read fail.
  EXPECT_FALSE(settings.hasPort(3));
  EXPECT_FALSE(settings.hasPort(4));
}

// De2d stands in the middle of the comma-separated ProductName, so the names in the list have to
// be matched one by one.
TEST_F(CoreSettingsFile, TheSecondGroupWithEightDsps) {
  write(kSettings);
  read(L"De2d");
  EXPECT_EQ(settings.port(0).serialNumber, L"FT1A");
  EXPECT_EQ(settings.port(0).spiClockDivisor, 0);
  ASSERT_EQ(settings.port(0).configFiles.size(), 9U);
  EXPECT_EQ(settings.port(0).configFiles.at(8), L"dsp8_01_009.ldr");
  EXPECT_EQ(settings.port(1).portIndex, 3);
  EXPECT_EQ(settings.port(3).serialNumber, L"FT1D");
  EXPECT_EQ(settings.port(3).ioQ47Address, 6);
  EXPECT_TRUE(settings.hasPort(3));
  EXPECT_FALSE(settings.hasPort(4));
}

TEST_F(CoreSettingsFile, FaultsOfTheFile) {
  write("<QuillonCoreSettings><QuillonCoreConfig>" + spiPort("A", 0, 1) + files(1) +
        "<IOQ47Ports>" + port("LocalPort", "B", 1, 0) + "</IOQ47Ports></QuillonCoreConfig></QuillonCoreSettings>");
  EXPECT_THROW(read(L"Ke1"), xml::NotFoundException);  // no EXT1Port

  std::string badDivisor = kSettings;
  // The 18 characters replaced are the 17 of the opening tag and the digit 1. Only the first group
  // has divisor 1, so the fault lands in the section that Ke1 reads.
  badDivisor.replace(badDivisor.find("<SPIClockDivisor>1"), 18, "<SPIClockDivisor>x");
  write(badDivisor);
  EXPECT_THROW(read(L"Ke1"), xml::BadTypeException);

  std::filesystem::remove(folder.path() / "system" / "core" / "QuillonCoreSettings.xml");
  EXPECT_THROW(read(L"Ke1"), xml::OpenFailedException);
}

// The result is the position in the device list, and both the product id and the whole serial
// number must match.
TEST(DeviceSelection, IdAndExactSerial) {
  spicore::SimulatedFtdiDriver driver;
  driver.addDevice({0, 6, 0x04036010, 0, "FT1A", ""});
  driver.addDevice({0, 7, 0x04036011, 0, "FT1AB", ""});
  driver.addDevice({0, 7, 0x04036011, 0, "FT1A", ""});
  driver.addDevice({0, 7, 0x04036011, 0, "FT1B", ""});
  CoreSettings settings;
  struct Case {
    const wchar_t* product;
    const wchar_t* serial;
    std::int32_t index;
  };
  // For 6011 with FT1A, entry 0 has the right serial but id 6010, and entry 1 only starts with
  // FT1A, which leaves entry 2. A shorter prefix, other letter case and an unknown or empty
  // product id give -1.
  const Case cases[] = {
      {L"6011", L"FT1A", 2}, {L"6010", L"FT1A", 0}, {L"6011", L"FT1B", 3}, {L"6011", L"FT1", -1},
      {L"6011", L"FT1AB", 1}, {L"6012", L"FT1A", -1}, {L"", L"FT1A", -1}, {L"6011", L"ft1a", -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(settings.findDeviceIndex(driver, c.product, c.serial), c.index)
        << plat::toUtf8(c.product) << " " << plat::toUtf8(c.serial);
  }
  // The product id is mapped to the 32-bit id of the device list; an unsupported product gives 0.
  EXPECT_EQ(CoreSettings::wantedId(L"6011"), 0x04036011U);
  EXPECT_EQ(CoreSettings::wantedId(L"6010"), 0x04036010U);
  EXPECT_EQ(CoreSettings::wantedId(L"6001"), 0U);

  // A list that cannot be fetched gives the same -1 as an empty one, so callers cannot tell the
  // two apart.
  driver.failFetch(true);
  EXPECT_EQ(settings.findDeviceIndex(driver, L"6011", L"FT1A"), -1);
  spicore::SimulatedFtdiDriver empty;
  EXPECT_EQ(settings.findDeviceIndex(empty, L"6011", L"FT1A"), -1);
}

TEST(DeviceSelection, ResetTriesTheNextMatchAndCountsOnlyPassesWithDevices) {
  spicore::SimulatedFtdiDriver driver;
  driver.addDevice({0, 7, 0x04036011, 0, "FT1A", ""});
  driver.addDevice({0, 7, 0x04036011, 0, "FT1B", ""});
  CoreSettings settings;
  usbtest::VirtualTiming timing;

  // The first three listings come back empty and the fourth shows both devices, hence four list
  // creations but a single reset.
  driver.listNothing(3);
  EXPECT_TRUE(settings.resetDevice(driver, timing, L"6011", L"FT1B"));
  EXPECT_EQ(driver.resets("FT1B"), 1);
  EXPECT_EQ(driver.resets("FT1A"), 0);
  EXPECT_EQ(driver.listCreations(), 4);
  // Each pass costs 300 ms, empty ones included, and each call adds 500 ms once: 1700 ms here.
  EXPECT_EQ(timing.elapsed, 4 * 300ms + 500ms);

  // A reset that always fails: 20 counted passes, then false.
  driver.failResets("FT1A");
  // The virtual clock adds up over calls, so it is set back before the next measurement.
  timing.elapsed = {};
  EXPECT_FALSE(settings.resetDevice(driver, timing, L"6011", L"FT1A"));
  EXPECT_EQ(driver.resets("FT1A"), 20);
  EXPECT_EQ(timing.elapsed, 20 * 300ms + 500ms);

  // A channel that is never listed: the uncounted passes end too.
  spicore::SimulatedFtdiDriver none;
  timing.elapsed = {};
  EXPECT_FALSE(settings.resetDevice(none, timing, L"6011", L"FT1A"));
  // Empty listings do not use up the 20 counted passes; a limit of 100 of their own ends the loop.
  EXPECT_EQ(none.listCreations(), 100);
}
