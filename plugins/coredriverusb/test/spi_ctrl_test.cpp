// The FTDI channel in MPSSE mode against the simulated core: the byte
// sequences of an exchange, a write-only block and an FPGA configuration,
// opening and its retries.

#include <gtest/gtest.h>

#include <fstream>

#include "UsbTestSupport.h"
#include "coredriverusb/SPICtrl.h"
#include "coredriverusb/SpiFrame.h"
#include "platform/debug_output.h"
#include "platform/text.h"
#include "spicore/SpiCoreSimulator.h"
#include "zelktest/scratch_folder.h"

using namespace coredriverusb;
using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;

namespace {

struct Message {
  std::int32_t type;
  std::wstring category, text;
};

class SpiCtrlTest : public ::testing::Test {
 protected:
  SpiCtrlTest() {
    driver.addDevice({0, 7, 0x04036011, 0, "FT1A", "Quad RS232-HS A"}, &core);
  }
  std::int32_t open() { return ctrl.openDevice(L"FT1A"); }
  // Joins the recorded writes in order, so a test can check the byte stream without depending on
  // how it was split into writes.
  Bytes concatenatedWrites() const {
    Bytes all;
    for (const auto& write : core.writes()) all.insert(all.end(), write.begin(), write.end());
    return all;
  }

  // Members are built in this order and destroyed in reverse. ctrl comes last because it is handed
  // driver and timing and its callback pushes into messages, so these must exist before it and
  // outlive it.
  spicore::SpiCoreSimulator core{4};
  spicore::SimulatedFtdiDriver driver;
  usbtest::VirtualTiming timing;
  std::vector<Message> messages;
  SPICtrl ctrl{driver, timing,
               [this](std::int32_t type, const std::wstring& category, const std::wstring& text) {
                 messages.push_back({type, category, text});
               }};
};

}  // namespace

TEST_F(SpiCtrlTest, OpenRunsTheSetUpSequence) {
  ASSERT_EQ(open(), 0);
  EXPECT_TRUE(ctrl.isOpen());
  // Pins to SPI use, read back, clock divisor 0, divide-by-5 off, loopback off.
  EXPECT_EQ(concatenatedWrites(), (Bytes{0x80, 0x28, 0x1B, 0x81, 0x86, 0x00, 0x00, 0x8A, 0x85}));
  EXPECT_EQ(ctrl.pinValue(), 0x28);
  EXPECT_TRUE(core.protocolErrors().empty());
  EXPECT_EQ(driver.resets("FT1A"), 1);
}

TEST_F(SpiCtrlTest, AChannelThatCannotBeOpenedIsTriedFiftyTimes) {
  // The 1000 queued failures far exceed the attempts, so only the retry limit can end the loop.
  driver.failOpens("FT1A", 1000, plat::ftdi::kDeviceNotFound);
  EXPECT_EQ(open(), plat::ftdi::kDeviceNotFound);
  EXPECT_FALSE(ctrl.isOpen());
  EXPECT_EQ(driver.opens("FT1A"), 50);
  EXPECT_EQ(timing.elapsed, 50 * 100ms);
  ASSERT_EQ(messages.size(), 1U);
  EXPECT_EQ(messages[0].type, 8);
  EXPECT_EQ(messages[0].category, L"ZelkCoreDriverUSB");
  EXPECT_EQ(messages[0].text, L"SPI: openDevice failed  SerialNumber FT1A after 50 tries! Error code: 2");

  // A channel that opens on the third attempt is set up.
  driver.failOpens("FT1A", 2, plat::ftdi::kIoError);
  // The count of 2 replaces what was left of the 1000; added to it, the failures would outlast the
  // 50 tries and this open would fail too.
  EXPECT_EQ(open(), 0);
}

TEST_F(SpiCtrlTest, ASetUpThatFailsLeavesTheChannelClosed) {
  core.setSilent(true);  // the pins are never read back
  plat::DebugOutputCapture capture;
  EXPECT_EQ(open(), 10);
  EXPECT_FALSE(ctrl.isOpen());
  EXPECT_EQ(capture.text(), L"SPICtrl::setupSPIDevice 'initGeneralPurposeInputOutputPins' failed !\n");
  ASSERT_EQ(messages.size(), 1U);
  EXPECT_EQ(messages[0].text, L"SPI: OpenDevice success, Setup Failed openResult=10");
}

TEST_F(SpiCtrlTest, AThousandByteFrameExchange) {
  ASSERT_EQ(open(), 0);
  core.clearWrites();
  Bytes frame(1000);
  // The factor 7 makes neighbouring bytes differ, so a dropped or doubled byte shows in the
  // comparison.
  for (std::size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<std::uint8_t>(i * 7);
  Bytes answer(1000);
  std::size_t received = 0;
  EXPECT_EQ(ctrl.transfer(frame.data(), answer.data(), frame.size(), received), 0);
  EXPECT_EQ(received, 1000U);

  // 0x80 sets the low pins from a value and a direction byte: 0x28 keeps chip select (bit 3) high,
  // 0x20 pulls it low. 0x31 clocks bytes out and in at once and takes the length less one, low
  // byte first: 1000 - 1 = 999 = 0x03E7, sent as E7 03.
  Bytes expected = {0x80, 0x28, 0x1B, 0x80, 0x28, 0x1B, 0x80, 0x20, 0x1B, 0x31, 0xE7, 0x03};
  expected.insert(expected.end(), frame.begin(), frame.end());
  expected.insert(expected.end(), {0x80, 0x28, 0x1B});
  const auto writes = core.writes();
  ASSERT_EQ(writes.size(), 1U);
  EXPECT_EQ(writes[0], expected);
}

TEST_F(SpiCtrlTest, TheAnswerIsRealignedWhenItsSecondWordIsTheMagic) {
  ASSERT_EQ(open(), 0);
  auto request = buildStatusRequest();
  // The answer is clocked in while the request goes out, so the 40 request bytes are padded to
  // make room for 65 bytes of answer.
  request.resize(65, 0);
  Bytes answer(65);
  std::size_t received = 0;
  ASSERT_EQ(ctrl.transfer(request.data(), answer.data(), answer.size(), received), 0);
  ASSERT_EQ(received, 65U);
  // The simulated core sends one junk word first; the answer starts with the magic.
  EXPECT_EQ(getWord(answer.data()), kFrameMagic);
  EXPECT_EQ(getWord(answer.data() + 12), frameCrcOfBytes(answer.data(), 3));
  EXPECT_EQ(getWord(answer.data() + 36), frameCrcOfBytes(answer.data() + 16, 5));
  // Dropping the leading junk word moves the answer up by four bytes; the end that this frees must
  // read as zeros.
  EXPECT_EQ(Bytes(answer.end() - 4, answer.end()), Bytes(4, 0));
}

TEST_F(SpiCtrlTest, AShortWriteReleasesChipSelectAndGives8) {
  ASSERT_EQ(open(), 0);
  core.clearWrites();
  core.setShortWrites(1);
  Bytes frame(100, 1);
  std::size_t received = 0;
  EXPECT_EQ(ctrl.transfer(frame.data(), nullptr, frame.size(), received), 8);
  const auto writes = core.writes();
  ASSERT_EQ(writes.size(), 2U);
  // The release of chip select at the end of the short write may not have reached the chip, so a
  // write of its own raises the pin again; otherwise the core could stay selected.
  EXPECT_EQ(writes[1], (Bytes{0x80, 0x28, 0x1B}));
}

TEST_F(SpiCtrlTest, AWriteOnlyBlock) {
  ASSERT_EQ(open(), 0);
  core.clearWrites();
  timing.waits.clear();
  const Bytes bytes(60000, 0x5A);
  EXPECT_EQ(ctrl.writeBlock(bytes), 0);
  const auto writes = core.writes();
  ASSERT_EQ(writes.size(), 5U);
  EXPECT_EQ(writes[0], (Bytes{0x80, 0x20, 0x1B}));
  // The block is split as 55,293 + 4,707 = 60,000. Each length goes out less one, low byte first:
  // 55,292 = 0xD7FC becomes FC D7.
  EXPECT_EQ(Bytes(writes[1].begin(), writes[1].begin() + 3), (Bytes{0x11, 0xFC, 0xD7}));  // 55,293 bytes
  EXPECT_EQ(writes[1].size(), 3U + 55293);
  EXPECT_EQ(Bytes(writes[2].begin(), writes[2].begin() + 3), (Bytes{0x11, 0x62, 0x12}));  // 4,707 bytes
  // A length field of zero means one byte, so a single 0x00 follows the data before chip select is
  // released.
  EXPECT_EQ(writes[3], (Bytes{0x11, 0x00, 0x00, 0x00}));
  EXPECT_EQ(writes[4], (Bytes{0x80, 0x28, 0x1B}));
  EXPECT_EQ(timing.waits, (std::vector<std::chrono::nanoseconds>{50ns, 10ms, 20ms}));
}

TEST_F(SpiCtrlTest, AnFpgaBitstreamGoesOutInChunks) {
  zelktest::ScratchFolder folder;
  const auto path = folder.path() / "fpga_03_001.bin";
  std::ofstream(path, std::ios::binary) << std::string(120000, '\x3C');
  ASSERT_EQ(open(), 0);
  core.clearWrites();
  EXPECT_EQ(ctrl.downloadFPGA(plat::fromUtf8(path.string())), 0);
  EXPECT_EQ(core.fpgaConfigurations(), 1);
  EXPECT_TRUE(core.protocolErrors().empty());

  std::vector<std::size_t> chunks;
  for (const auto& write : core.writes()) {
    // Leaves out commands whose low length byte is 0x63, such as one of 100 bytes. No chunk of the
    // file is lost by this: their low bytes are 0xFC and 0xC5 (9,414 - 1 = 0x24C5).
    if (write.size() > 3 && write[0] == 0x11 && write[1] != 0x63) chunks.push_back(write.size() - 3);
  }
  EXPECT_EQ(chunks, (std::vector<std::size_t>{55293, 55293, 9414}));
  const auto writes = core.writes();
  // Bit 5 is driven low, then high, then turned into an input as the direction goes from 0x23 to
  // 0x03.
  EXPECT_EQ(writes[0], (Bytes{0x80, 0x00, 0x23}));
  EXPECT_EQ(writes[1], (Bytes{0x80, 0x20, 0x23}));
  EXPECT_EQ(writes[2], (Bytes{0x80, 0x20, 0x03}));
  // The SPI direction must be back afterwards: 0x23 and 0x03 lack bit 3, so chip select would no
  // longer be driven.
  EXPECT_EQ(ctrl.pinDirection(), 0x1B);
}

TEST_F(SpiCtrlTest, FpgaFailures) {
  zelktest::ScratchFolder folder;
  const auto path = folder.path() / "fpga_03_001.bin";
  std::ofstream(path, std::ios::binary) << std::string(1000, '\x3C');
  ASSERT_EQ(open(), 0);
  EXPECT_EQ(ctrl.downloadFPGA(plat::fromUtf8((folder.path() / "missing.bin").string())), 5);

  core.setFpgaInitNever(true);
  timing.elapsed = {};
  plat::DebugOutputCapture capture;
  EXPECT_EQ(ctrl.downloadFPGA(plat::fromUtf8(path.string())), 6);
  EXPECT_EQ(capture.text(), L"SPI: FPGA download failed : Err1\n");
  // Ten polls of 5 ms and 20 ms after the 3 ms pulse.
  EXPECT_EQ(timing.elapsed, 3ms + 10 * 25ms);
  EXPECT_EQ(core.fpgaConfigurations(), 0);
}
