// One cycle of the link against the simulated core, as the link's thread
// runs it: the frame of the word image out, the answer in, its blocks to
// the meter and system status.

#include <gtest/gtest.h>

#include "UsbTestSupport.h"
#include "coredriverusb/AnswerDispatch.h"
#include "coredriverusb/SPICtrl.h"
#include "spicore/SpiCoreSimulator.h"
#include "zelktest/message_pump.h"

using namespace coredriverusb;
using usbtest::floatLong;

// The ranges number the DSPs from 0, while the core's calls and the attribute names number them
// from 1, so range 1 here is DSP-2 further down.
TEST(LinkCycle, WordsReachTheCoreAndItsMetersComeBack) {
  spicore::SpiCoreSimulator core(2);
  spicore::SimulatedFtdiDriver driver;
  driver.addDevice({0, 7, 0x04036011, 0, "FT1A", ""}, &core);
  usbtest::VirtualTiming timing;
  SPICtrl device(driver, timing);
  ASSERT_EQ(device.openDevice(L"FT1A"), 0);

  // DSP-2 takes image words 100 to 199, and its two meters follow the three of DSP-1 in the
  // published list.
  const std::vector<coredriver::DspWordRange> ranges = {coredriver::dspRange(0, 0, 100, 0, 3),
                                                        coredriver::dspRange(1, 100, 100, 3, 2)};
  const auto image = coredriver::WordImage::inMemory(coredriver::WordImage::Form::littleEndian, 200);
  image->apply({5, 0, 0xFFFF, 0x1234});
  // Word 150 less the range start of 100 is word 50 of DSP-2, and 0x77 shifted left by 8 under
  // mask 0xFF00 gives the 0x7700 expected there.
  image->apply({150, 8, 0xFF00, 0x77});

  usbtest::StatusTree tree;
  usbtest::StatusTree root;
  MeterStatus meters(tree.lookup(), root, tree["MeterValue"], ranges);
  SystemStatus system(tree.lookup());
  // The attribute and the core must hold the same firmware word, or the meter block of DSP-2 fails
  // and takes the whole frame's meters with it. DSP-1 is left unset on both sides.
  tree["FW DSP2"].setValue(std::int32_t{65545});
  core.setFirmwareWord(2, 65545);
  core.setMeters(1, {0.25F, 0.5F, 1.0F});
  core.setMeters(2, {-1.0F, 2.0F});
  core.setClockStatus(0x00A13FE6);

  FrameBuilder builder;
  builder.setSwitch(FrameBuilder::kAudioMute, 1);
  const std::size_t length = builder.buildFrame(*image, ranges);
  std::vector<std::uint8_t> answer(builder.exchangeLength());
  std::size_t received = 0;
  ASSERT_EQ(device.transfer(builder.data(), answer.data(), builder.exchangeLength(), received), 0);
  EXPECT_EQ(received, length + 1);
  // front() would be undefined on an empty list, but the streamed part is evaluated only when the
  // expectation fails, that is when there is an error to show.
  EXPECT_TRUE(core.protocolErrors().empty()) << core.protocolErrors().front();
  EXPECT_EQ(core.parameterFrames(), 1);
  EXPECT_EQ(core.dspWord(1, 5), 0x1234U);
  EXPECT_EQ(core.dspWord(2, 50), 0x7700U);

  // Only the received bytes are handed on, here and to the dispatch, since the buffer is sized for
  // the exchange and not for the answer.
  const auto frame = readDeviceHeaders(std::span(answer).first(received), builder.blocksSent());
  ASSERT_TRUE(frame.valid);
  ASSERT_EQ(frame.records.size(), 4U);
  const auto outcome = dispatchAnswer(frame, std::span(answer).first(received), meters, system);
  EXPECT_FALSE(outcome.dspReadFail);
  EXPECT_TRUE(outcome.published);
  ASSERT_TRUE(zelktest::pumpUntil([&] { return tree["MeterValue"].getValueAsLongArray().size() == 5; }));
  EXPECT_EQ(tree["MeterValue"].getValueAsLongArray(),
            (zelk::LongArray{floatLong(0.25F), floatLong(0.5F), floatLong(1.0F), floatLong(-1.0F), floatLong(2.0F)}));
  ASSERT_TRUE(zelktest::pumpUntil([&] { return tree["Dante Clock Sample Rate"].getValueAsLong() == 5; }));
  // The header words appear in hexadecimal: b is the magic number 11 and 10009 is firmware 65545.
  EXPECT_EQ(tree["HEAD DSP2"].getValueAsString(), L"b 10009 2 0 0 0 0 0  Meter Count : 2");
}
