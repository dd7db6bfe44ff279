// The firmware download against the simulated core: file names and their
// versions, the whole download, its four attempts, and the firmware check.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "UsbTestSupport.h"
#include "coredriverusb/FirmwareDownload.h"
#include "platform/debug_output.h"
#include "platform/text.h"
#include "spicore/SpiCoreSimulator.h"
#include "zelktest/message_pump.h"
#include "zelktest/scratch_folder.h"

using namespace coredriverusb;
using namespace std::chrono_literals;

namespace {

// Sets up a complete valid file set for a four-DSP core and a simulated device FT1A in front of
// that core. Each test then spoils one part of it. Waits run on the virtual clock, so long
// timeouts cost no real time.
class FirmwareDownloadTest : public ::testing::Test {
 protected:
  FirmwareDownloadTest() {
    std::filesystem::create_directories(folder.path() / "system" / "core");
    file(L"fpga_03_001.bin", 5000);
    port.configFiles[0] = L"fpga_03_001.bin";
    for (int n = 1; n <= 4; ++n) {
      // The versions differ per DSP, 01_006 for DSP1 up to 01_009 for DSP4, so a mixed-up file
      // shows in the published value.
      const std::wstring name = L"dsp" + std::to_wstring(n) + L"_01_00" + std::to_wstring(n + 5) + L".ldr";
      // The first 1536 bytes are the bootloader part and the rest is firmware, 1000 bytes for DSP1
      // up to 4000 for DSP4.
      file(name, 1536 + 1000 * n);
      port.configFiles[n] = name;
    }
    driver.addDevice({0, 7, 0x04036011, 0, "FT1A", ""}, &core);
    download = std::make_unique<FirmwareDownload>(tree.lookup(), 4, plat::fromUtf8(folder.text()), port, timing,
                                                  [this](std::int32_t, const std::wstring&, const std::wstring& text) {
                                                    messages.push_back(text);
                                                  });
  }
  void file(const std::wstring& name, std::size_t size) {
    std::ofstream(folder.path() / "system" / "core" / plat::toUtf8(name), std::ios::binary)
        << std::string(size, static_cast<char>(size & 0x7F));
  }

  zelktest::ScratchFolder folder;
  usbtest::StatusTree tree;
  usbtest::VirtualTiming timing;
  // The download works on this object and not on a copy, so a test can change the file names after
  // construction. It must be declared before the download to outlive it.
  PortSettings port;
  spicore::SpiCoreSimulator core{4};
  spicore::SimulatedFtdiDriver driver;
  // Holds on to the driver and the clock declared above, so the order of these members matters.
  SPICtrl device{driver, timing};
  std::vector<std::wstring> messages;
  std::unique_ptr<FirmwareDownload> download;
};

}  // namespace

TEST_F(FirmwareDownloadTest, FileSearchPublishesTheVersions) {
  ASSERT_TRUE(download->findConfigFiles(port));
  ASSERT_EQ(download->files().size(), 5U);
  EXPECT_EQ(download->files()[3].dspNumber, 3);
  // The major number goes in the upper 16 bits and the minor in the lower: 01_008 is 1 * 65536 + 8
  // = 65544.
  EXPECT_EQ(FirmwareDownload::versionValue(download->files()[3]), 65544);
  EXPECT_NE(download->dspFile(3).find(L"dsp3_01_008.ldr"), std::wstring::npos);
  EXPECT_TRUE(download->dspFile(5).empty());
  // The values arrive only while messages are pumped. The FPGA and DSP1 values are read next
  // without more pumping, so they must be set no later than that of DSP4.
  ASSERT_TRUE(zelktest::pumpUntil([&] { return tree["FW DSP4"].getValueAsLong() == 65545; }));
  EXPECT_EQ(tree["FW FPGA"].getValueAsLong(), 196609);
  EXPECT_EQ(tree["FW DSP1"].getValueAsLong(), 65542);
}

TEST_F(FirmwareDownloadTest, NamesThatAreRefused) {
  // These files exist, so their refusal must come from the name and not from a missing file.
  file(L"fpga.bin", 10);
  file(L"dsp5_01_009.ldr", 2000);
  file(L"dsp0_01_009.ldr", 2000);
  file(L"dspx_01_009.ldr", 2000);
  file(L"dsp1_1_009.ldr", 2000);
  file(L"dsp1_01.ldr", 2000);
  struct Case {
    std::int32_t index;
    const wchar_t* name;
    const wchar_t* trace;
  };
  // The name is checked before the disk: fpga_03_001 and _01_009.ldr do not exist either, yet they
  // are reported as carrying no version. Only a well-formed name gets as far as "not found". The
  // version needs two digits, an underscore and three digits.
  const Case cases[] = {
      {0, L"fpga.bin", L"SPI firmware download: file name fpga.bin carries no version !\n"},
      {0, L"fpga_03_001", L"SPI firmware download: file name fpga_03_001 carries no version !\n"},
      {0, L"fpga_3_0001.bin", L"SPI firmware download: file name fpga_3_0001.bin carries no version !\n"},
      {0, L"fpga_03_002.bin", L"not found !\n"},
      {4, L"dsp5_01_009.ldr", L"SPI firmware download: file dsp5_01_009.ldr is for DSP5, the core has 4 !\n"},
      {4, L"dsp0_01_009.ldr", L"SPI firmware download: file dsp0_01_009.ldr is for DSP0, the core has 4 !\n"},
      {4, L"dspx_01_009.ldr", L"carries no version !\n"},
      {4, L"dsp1_1_009.ldr", L"carries no version !\n"},
      {4, L"dsp1_01.ldr", L"carries no version !\n"},
      {4, L"_01_009.ldr", L"carries no version !\n"},
      {4, L"dsp4_01_010.ldr", L"not found !\n"},
  };
  for (const auto& c : cases) {
    // A fresh copy per case keeps a single bad name among otherwise valid ones.
    PortSettings bad = port;
    bad.configFiles[c.index] = c.name;
    plat::DebugOutputCapture capture;
    EXPECT_FALSE(download->findConfigFiles(bad)) << plat::toUtf8(c.name);
    const std::wstring text = capture.text();
    EXPECT_TRUE(text.size() >= std::wcslen(c.trace) && text.ends_with(c.trace)) << plat::toUtf8(text);
  }
  // One file short of the DSP count.
  PortSettings fewer = port;
  // Leaves the FPGA file and DSP1 to DSP3 for a core with four DSPs.
  fewer.configFiles.erase(4);
  EXPECT_FALSE(download->findConfigFiles(fewer));
}

TEST(FirmwareAlive, AllDspsAlive) {
  struct Case {
    std::uint8_t alive;
    std::int32_t count;
    bool ok;
  };
  // Bit n-1 stands for DSPn, so 0x07 lacks DSP4. Bits above the count are ignored, as with 0xFF
  // for 4. Counts 2 and 0 fail even when all their bits are set.
  const Case cases[] = {{0x0F, 4, true}, {0x07, 4, false}, {0xFF, 4, true}, {0x01, 1, true}, {0x02, 1, false},
                        {0xFF, 8, true}, {0x7F, 8, false}, {0xFF, 2, false}, {0x03, 2, false}, {0xFF, 0, false}};
  for (const auto& c : cases) EXPECT_EQ(FirmwareDownload::allDspsAlive(c.alive, c.count), c.ok) << int(c.alive) << " " << c.count;
}

TEST_F(FirmwareDownloadTest, ADownloadBootsEveryDsp) {
  ASSERT_EQ(device.openDevice(L"FT1A"), 0);
  plat::DebugOutputCapture capture;
  EXPECT_FALSE(download->isFirmwareLoaded(device));  // the first check in a process
  EXPECT_TRUE(download->download(device));
  EXPECT_TRUE(core.protocolErrors().empty()) << core.protocolErrors().front();
  EXPECT_EQ(core.fpgaConfigurations(), 1);
  // The simulator receives 100 bytes more than the file holds.
  EXPECT_EQ(core.bitstreamBytes(), 5000U + 100);
  for (int n = 1; n <= 4; ++n) {
    EXPECT_EQ(core.bootloaders(n), 1) << n;
    EXPECT_EQ(core.firmwares(n), 1) << n;
  }
  EXPECT_EQ(core.aliveBits(), 0x0F);
  EXPECT_NE(capture.text().find(L"SPI: Configuration download succeeded after 1 tries !\n"), std::wstring::npos);
  EXPECT_NE(capture.text().find(L"SPI: DSP4 firmware file: "), std::wstring::npos);
  EXPECT_TRUE(messages.empty());

  // The same FPGA file and a core that answers: no second download.
  EXPECT_TRUE(download->isFirmwareLoaded(device));
  EXPECT_EQ(core.fpgaConfigurations(), 1);
  EXPECT_TRUE(zelktest::pumpUntil([&] { return tree["FW DSP2"].getValueAsLong() == 65543; }));
}

TEST_F(FirmwareDownloadTest, AFirmwareImageLargerThanFiveMegabytesGoesOutWhole) {
  // Replaces the DSP1 file under its old name. The firmware part of 5300000 bytes exceeds 5 * 1024
  // * 1024 = 5242880; the 1536 bytes before it are not counted as firmware.
  file(L"dsp1_01_006.ldr", 1536 + 5300000);
  ASSERT_EQ(device.openDevice(L"FT1A"), 0);
  plat::DebugOutputCapture quiet;
  EXPECT_TRUE(download->download(device));
  EXPECT_EQ(core.firmwareBytes(1), 5300000U);
  // DSP2 still gets its own 2000 bytes after the large image.
  EXPECT_EQ(core.firmwareBytes(2), 2000U);
}

TEST_F(FirmwareDownloadTest, FourAttemptsBeforeItGivesUp) {
  ASSERT_EQ(device.openDevice(L"FT1A"), 0);
  plat::DebugOutputCapture capture;
  // Three attempts fail and the fourth, the last one allowed, succeeds. Each failed attempt posts
  // one message.
  core.setFailedConfigurations(3);
  EXPECT_TRUE(download->download(device));
  EXPECT_EQ(core.fpgaConfigurations(), 4);
  EXPECT_NE(capture.text().find(L"succeeded after 4 tries !"), std::wstring::npos);
  ASSERT_EQ(messages.size(), 3U);
  EXPECT_EQ(messages[0], L"SPI: DSP Alive Test Failed, downloadCount=1 Status=0");

  messages.clear();
  core.setFailedConfigurations(100);
  EXPECT_FALSE(download->download(device));
  // The simulator's count runs on over both downloads: 4 + 4.
  EXPECT_EQ(core.fpgaConfigurations(), 8);
  // Four messages for the attempts and a closing one for the download as a whole.
  ASSERT_EQ(messages.size(), 5U);
  EXPECT_EQ(messages.back(), L"SPI: DSP Alive Status failed after 4 firmware downloads !");
  EXPECT_FALSE(download->isFirmwareLoaded(device));
}

TEST_F(FirmwareDownloadTest, ACoreWithoutFsValidWaitsSixteenSecondsPerAttempt) {
  ASSERT_EQ(device.openDevice(L"FT1A"), 0);
  core.setFsValidNever(true);
  plat::DebugOutputCapture capture;
  // The device shares this clock, so time spent on opening it must not count.
  timing.elapsed = {};
  EXPECT_FALSE(download->download(device));
  EXPECT_EQ(core.fpgaConfigurations(), 4);
  // No DSP receives a bootloader until FS-Valid has been seen.
  EXPECT_EQ(core.bootloaders(1), 0);
  // An attempt takes between 16 and 17 seconds: the 15 of the FS-Valid limit plus the other waits
  // of the attempt.
  EXPECT_GE(timing.elapsed, 4 * 16s);
  EXPECT_LT(timing.elapsed, 4 * 17s);
  EXPECT_NE(capture.text().find(L"SPI download failed, 'FS-Valid' could not be matched within 15 seconds\n"),
            std::wstring::npos);
}

TEST_F(FirmwareDownloadTest, DownloadRefusals) {
  plat::DebugOutputCapture quiet;
  // The device was never opened, while the files are all in order, so the connection is the reason
  // given.
  EXPECT_FALSE(download->download(device));
  ASSERT_EQ(messages.size(), 1U);
  EXPECT_EQ(messages[0], L"SPI download failed, SPI not connected !");

  // The device is still closed, but now the file error is reported: the files are searched before
  // the connection is checked.
  port.configFiles[2] = L"dsp2_01_099.ldr";
  EXPECT_FALSE(download->download(device));
  EXPECT_EQ(messages.back(), L"SPI download failed, error while searching config files !");
}

TEST_F(FirmwareDownloadTest, BootImages) {
  ASSERT_EQ(device.openDevice(L"FT1A"), 0);
  // One byte less than the bootloader part needs.
  file(L"short.ldr", 1535);
  // This path hides the fixture's simulator of the same name for the rest of the test.
  const std::wstring core = plat::fromUtf8(folder.text()) + L"\\system\\core\\";
  EXPECT_EQ(download->sendBootloader(device, 0, core + L"missing.ldr"), 5);
  EXPECT_EQ(download->sendFirmware(device, 0, core + L"missing.ldr"), 5);
  // Code 8 instead of 5 shows that the file was found through the backslash path and refused for
  // its length.
  EXPECT_EQ(download->sendBootloader(device, 0, core + L"short.ldr"), 8);
}
