// Meter blocks and the system status of the answers, and how a valid answer
// frame reaches them.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "UsbTestSupport.h"
#include "coredriverusb/AnswerDispatch.h"
#include "coredriverusb/MeterStatus.h"
#include "coredriverusb/SystemStatus.h"
#include "platform/debug_output.h"
#include "zelktest/message_pump.h"

using namespace coredriverusb;

namespace {

using usbtest::floatWord;

// A received block holding these data words, the whole buffer its own.
struct Received {
  // The offsets in the record count from the start of the buffer that is passed along with it, so
  // the two belong together.
  BlockRecord record;
  std::vector<std::uint8_t> bytes;
};
// A writeLength of 0 means that the length is derived from the words, four bytes each. Any other
// value is taken as it is, so a block can claim more than it holds: {11, 65545, 0} with 40 has 12
// bytes of data under a header that announces 40.
Received block(std::uint32_t kind, std::uint32_t number, const std::vector<std::uint32_t>& words,
               std::uint32_t writeLength = 0) {
  Received received;
  received.bytes.resize(4 * words.size());
  for (std::size_t i = 0; i < words.size(); ++i) putWord(received.bytes.data() + 4 * i, words[i]);
  received.record.kind = kind;
  received.record.number = number;
  received.record.writeLength = writeLength != 0 ? writeLength : static_cast<std::uint32_t>(4 * words.size());
  received.record.dataStart = 0;
  received.record.dataEnd = received.bytes.size();
  return received;
}

// The header is eight words, 32 bytes: the magic number 11, the firmware word and six more whose
// values only show up again in the header text. Meter values start at word 8, so a block with one
// value is 36 bytes long.
std::vector<std::uint32_t> meterWords(std::uint32_t firmware, const std::vector<std::uint32_t>& values) {
  std::vector<std::uint32_t> words = {11, firmware, 1, 2, 3, 4, 5, 0xABC};
  words.insert(words.end(), values.begin(), values.end());
  return words;
}

// Two DSPs with 154 and 108 meters, 262 together, which is the length that publishSilence() has to
// write. Neither firmware attribute is set, so the expected firmware of both is 0 until a test
// changes it.
class MeterStatusTest : public ::testing::Test {
 protected:
  MeterStatusTest() {
    const std::vector<coredriver::DspWordRange> ranges = {coredriver::dspRange(0, 0, 100, 0, 154),
                                                          coredriver::dspRange(1, 100, 100, 154, 108)};
    // Built in the constructor body, when both trees exist. The pointer is also declared after
    // them, so the object is destroyed before the attributes it was given.
    owned = std::make_unique<MeterStatus>(tree.lookup(), root, tree["MeterValue"], ranges);
  }
  // The index and the collected values carry over from one call to the next, as they do over the
  // blocks of one frame. A test that wants a fresh frame has to reset both.
  std::int32_t parse(const Received& received) { return meters().parseMeterBlock(received.record, received.bytes, index); }

  usbtest::StatusTree tree;
  usbtest::StatusTree root;
  std::unique_ptr<MeterStatus> owned;
  MeterStatus& meters() { return *owned; }
  // Running position in the meter list of the frame, moved on by parseMeterBlock() by the number
  // of values it took.
  std::int32_t index = 0;
};

}  // namespace

// MeterTest goes into the root tree and not into the status tree, and it starts at 0.
TEST_F(MeterStatusTest, BindsItsAttributesAndAddsMeterTest) {
  EXPECT_EQ(meters().dspCount(), 2);
  ASSERT_NE(root.getAttributes().lookup("MeterTest"), nullptr);
  EXPECT_EQ(root["MeterTest"].getValueAsLong(), 0);
}

// Each case is a frame of one block. The result is the number of values taken, 0 for a block that
// fails, or kSkipped for a DSP number outside 1 to 2; the trace has to match exactly, and it is
// empty when values were taken.
TEST_F(MeterStatusTest, BlockRules) {
  // 65545 is 0x10009. The firmware case sends one less, 65544, and so reads 0x10008 in its trace.
  tree["FW DSP2"].setValue(std::int32_t{65545});
  // A NaN with a low bit set, so that the trace shows whether the received bits were printed
  // unchanged.
  const std::uint32_t nan = 0x7FC00001;
  const std::uint32_t one = floatWord(1.0F);
  struct Case {
    const char* name;
    Received received;
    std::int32_t taken;
    const wchar_t* trace;
  };
  // The write length and the data can disagree. A length of 48 announces (48 - 32) / 4 = 4 values,
  // but the data ends after 36 bytes, so one value is taken and the block still counts as good.
  // With a length of 40 and only 12 bytes the header itself is cut off, and the block fails. In
  // the NaN case the five good values ahead of the bad one are lost too.
  const Case cases[] = {
      {"one value in 36 bytes", block(0, 2, meterWords(65545, {one})), 1, L""},
      {"infinity is a value", block(0, 2, meterWords(65545, {floatWord(std::numeric_limits<float>::infinity())})), 1, L""},
      {"32 bytes carry none", block(0, 2, meterWords(65545, {})), 0, L"SPI: Wrong write length in meter header : 0x32\n"},
      {"magic", block(0, 2, {12, 65545, 0, 0, 0, 0, 0, 0, one}), 0,
       L"SPI: Wrong magic number in meter header : 0xc of DSP-2\n"},
      {"firmware", block(0, 2, meterWords(65544, {one})), 0,
       L"SPI: Wrong FW version in meter header : 0x10008 of DSP-2\n"},
      {"firmware 0 before FW DSP1 ever changed", block(0, 1, meterWords(0, {one, one})), 2, L""},
      {"NaN at the sixth value", block(0, 2, meterWords(65545, {one, one, one, one, one, nan, one})), 0,
       L"SPI: Invalid Meterdata: DSP-2 Total Meter Index=5 DSP Meter Index=5 MeterValue=0x7fc00001\n"},
      {"data ending inside the header", block(0, 2, {11, 65545, 0}, 40), 0,
       L"SPI: Meter block of DSP-2 ends inside its header\n"},
      {"data ending early", block(0, 2, meterWords(65545, {one}), 48), 1, L""},
      {"DSP 0", block(0, 0, meterWords(0, {one})), MeterStatus::kSkipped,
       L"SPI: Meter block of DSP-0 skipped, DSP count is 2\n"},
      {"DSP beyond the count", block(0, 3, meterWords(0, {one})), MeterStatus::kSkipped,
       L"SPI: Meter block of DSP-3 skipped, DSP count is 2\n"},
  };
  for (const auto& c : cases) {
    // Index and collection would otherwise still hold the values of the case before.
    index = 0;
    meters().discard();
    // Made anew in each round, so the text compared below belongs to this block alone.
    plat::DebugOutputCapture capture;
    EXPECT_EQ(parse(c.received), c.taken) << c.name;
    // A result of kSkipped has to leave the index and the collection at 0, just as a failed block
    // does; the clamp lets one expression serve all cases.
    EXPECT_EQ(index, std::max(c.taken, 0)) << c.name;
    EXPECT_EQ(meters().values().size(), static_cast<std::size_t>(std::max(c.taken, 0))) << c.name;
    EXPECT_EQ(capture.text(), c.trace) << c.name;
  }
}

// The difference between the two results matters to the frame: after kSkipped the two values of
// DSP-1 stay collected, while firmware 7 against the expected 0 of DSP-2 returns 0 and empties the
// collection, the values of DSP-1 included.
TEST_F(MeterStatusTest, AFailingBlockDiscardsTheFrameSoFarAndASkippedOneDoesNot) {
  const std::uint32_t one = floatWord(1.0F);
  plat::DebugOutputCapture quiet;
  EXPECT_EQ(parse(block(0, 1, meterWords(0, {one, one}))), 2);
  EXPECT_EQ(parse(block(0, 9, meterWords(0, {one}))), MeterStatus::kSkipped);
  EXPECT_EQ(meters().values().size(), 2U);
  EXPECT_EQ(parse(block(0, 2, meterWords(7, {one}))), 0);
  EXPECT_TRUE(meters().values().empty());
}

// The expected firmware follows the attribute. There is no pumping between setValue() and the
// checks, so the change has to count as soon as setValue() returns.
TEST_F(MeterStatusTest, AChangedFirmwareFailsLaterBlocks) {
  const std::uint32_t one = floatWord(1.0F);
  tree["FW DSP1"].setValue(std::int32_t{196609});
  plat::DebugOutputCapture quiet;
  EXPECT_EQ(parse(block(0, 1, meterWords(196609, {one}))), 1);
  tree["FW DSP1"].setValue(std::int32_t{196610});
  // The argument counts DSPs from 0, unlike the block number 1 in the next line.
  EXPECT_EQ(meters().expectedFirmware(0), 196610U);
  EXPECT_EQ(parse(block(0, 1, meterWords(196609, {one}))), 0);
}

// publish() empties the collection before it returns, while the attribute is awaited through the
// message pump. The values are stored as the raw bits of the floats, so 0.5 appears as the integer
// with the same 32 bits.
TEST_F(MeterStatusTest, HeaderTextAndPublication) {
  const std::uint32_t half = floatWord(0.5F);
  EXPECT_EQ(parse(block(0, 1, meterWords(0, {half, 0}))), 2);
  meters().publish();
  EXPECT_TRUE(meters().values().empty());
  ASSERT_TRUE(zelktest::pumpUntil([&] { return tree["MeterValue"].getValueAsLongArray().size() == 2; }));
  EXPECT_EQ(tree["MeterValue"].getValueAsLongArray(), (zelk::LongArray{static_cast<std::int32_t>(half), 0}));
  EXPECT_EQ(tree["HEAD DSP1"].getValueAsString(), L"b 0 1 2 3 4 5 abc  Meter Count : 2");

  // Silence is as long as the meters of both ranges, 154 + 108 = 262, whatever the last frame
  // held.
  meters().publishSilence();
  ASSERT_TRUE(zelktest::pumpUntil([&] { return tree["MeterValue"].getValueAsLongArray().size() == 262; }));
  EXPECT_EQ(tree["MeterValue"].getValueAsLongArray(), zelk::LongArray(262, 0));
}

// With Meter Mode and Enabled both at 1 neither publish() nor publishSilence() may write
// MeterValue. The collection still has to be emptied, or the values would run into the next frame.
TEST_F(MeterStatusTest, MirroredMetersAreNotWrittenButTheCollectionIsEmptied) {
  tree["Meter Mode"].setValue(std::int32_t{1});
  tree["Enabled"].setValue(std::int32_t{1});
  EXPECT_EQ(parse(block(0, 1, meterWords(0, {floatWord(1.0F)}))), 1);
  meters().publish();
  EXPECT_TRUE(meters().values().empty());
  meters().publishSilence();
  // Nothing can be waited for when no write is expected, so the pump runs for a while to let a
  // wrong one arrive.
  zelktest::pumpFor(std::chrono::milliseconds(50));
  EXPECT_TRUE(tree["MeterValue"].getValueAsLongArray().empty());

  // Meter Mode stays at 1: clearing Enabled alone is enough to have the meters written again.
  tree["Enabled"].setValue(std::int32_t{0});
  meters().publishSilence();
  EXPECT_TRUE(zelktest::pumpUntil([&] { return tree["MeterValue"].getValueAsLongArray().size() == 262; }));
}

TEST_F(MeterStatusTest, DispatchOfAnAnswerFrame) {
  SystemStatus system(tree.lookup());
  const std::uint32_t one = floatWord(1.0F);
  auto first = block(0, 1, meterWords(0, {one}));
  auto second = block(0, 2, meterWords(0, {one, one}));
  // 0x20 sets the lowest bit of the field in bits 5 to 7, which decodes to sample rate 1 and
  // leaves the other fields 0.
  auto clock = block(4, 1, {0x20});
  // One buffer: the three blocks' data one after the other.
  std::vector<std::uint8_t> buffer;
  ReceivedFrame frame;
  frame.valid = true;
  // Each record is moved from its own buffer to its place in the shared one: the first block takes
  // bytes 0 to 36, the second 36 to 76 and the clock word 76 to 80.
  for (auto* part : {&first, &second, &clock}) {
    part->record.dataStart = buffer.size();
    buffer.insert(buffer.end(), part->bytes.begin(), part->bytes.end());
    part->record.dataEnd = buffer.size();
    frame.records.push_back(part->record);
  }
  auto outcome = dispatchAnswer(frame, buffer, meters(), system);
  EXPECT_FALSE(outcome.dspReadFail);
  EXPECT_TRUE(outcome.published);
  ASSERT_TRUE(zelktest::pumpUntil([&] { return tree["MeterValue"].getValueAsLongArray().size() == 3; }));
  EXPECT_EQ(tree["Sample Rate"].getValueAsLong(), 1);

  // The second DSP's block fails: nothing of the frame is published or kept.
  tree["FW DSP2"].setValue(std::int32_t{3});
  plat::DebugOutputCapture quiet;
  // Emptied first, so that any publication of the failing frame would show in the check below.
  tree["MeterValue"].setValue(zelk::LongArray{});
  outcome = dispatchAnswer(frame, buffer, meters(), system);
  EXPECT_TRUE(outcome.dspReadFail);
  EXPECT_FALSE(outcome.published);
  EXPECT_TRUE(meters().values().empty());
  zelktest::pumpFor(std::chrono::milliseconds(50));
  EXPECT_TRUE(tree["MeterValue"].getValueAsLongArray().empty());

  // A frame of status blocks only is good and publishes nothing.
  ReceivedFrame statusOnly;
  statusOnly.valid = true;
  // The clock record keeps its offsets 76 to 80, which is why the same buffer is passed again.
  statusOnly.records = {frame.records[2]};
  outcome = dispatchAnswer(statusOnly, buffer, meters(), system);
  EXPECT_FALSE(outcome.dspReadFail);
  EXPECT_FALSE(outcome.published);
}

// The values are there as soon as the constructor returns, with no pumping and no status block
// received.
TEST(SystemStatus, ConstructionValues) {
  usbtest::StatusTree tree;
  SystemStatus system(tree.lookup());
  EXPECT_EQ(tree["Sample Rate"].getValueAsLong(), 1);
  EXPECT_EQ(tree["Card Types"].getValueAsStringArray(), zelk::StringArray{L"DSP"});
  EXPECT_EQ(tree["Card States"].getValueAsStringArray(), zelk::StringArray{L"ok"});
  EXPECT_EQ(tree["Card Revisions"].getValueAsLongArray(), zelk::LongArray{1});
  EXPECT_EQ(tree["Count"].getValueAsLong(), 1);
}

// The fields lie in bits 1-2, 5-7, 8, 13-15, 16 and 21-23, in the order of the struct. In
// 0x00A13FE6 the low byte 0xE6 gives 3 and 7, 0x3F gives 1 and 1, and 0xA1 gives 1 and 5; the set
// bits 9 to 12 are ignored.
TEST(SystemStatus, DecodeOfTheStatusWord) {
  using Clock = SystemStatus::ClockStatus;
  EXPECT_EQ(SystemStatus::decode(0x00A13FE6), (Clock{3, 7, 1, 1, 1, 5}));
  EXPECT_EQ(SystemStatus::decode(0), (Clock{0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(SystemStatus::decode(0xFF1E1E19), (Clock{0, 0, 0, 0, 0, 0}));  // only the unused bits
  // The complement of the word above: every used bit is set, so each field shows its largest
  // value.
  EXPECT_EQ(SystemStatus::decode(0x00E1E1E6), (Clock{3, 7, 1, 7, 1, 7}));
}

TEST(SystemStatus, BlocksWriteTheLastWordOfAClockBlockOnly) {
  usbtest::StatusTree tree;
  SystemStatus system(tree.lookup());
  // The two zero words come first; if either of them counted, the fields would read 0.
  const auto clock = block(4, 1, {0, 0, 0x00A13FE6});
  system.onStatusBlock(clock.record, clock.bytes);
  ASSERT_TRUE(zelktest::pumpUntil([&] { return tree["Dante Clock Sample Rate"].getValueAsLong() == 5; }));
  EXPECT_EQ(tree["Clock Sync Source"].getValueAsLong(), 3);
  EXPECT_EQ(tree["Sample Rate"].getValueAsLong(), 7);
  EXPECT_EQ(tree["Word Clock Connected"].getValueAsLong(), 1);
  EXPECT_EQ(tree["Word Clock Sample Rate"].getValueAsLong(), 1);
  EXPECT_EQ(tree["Dante Set As Master"].getValueAsLong(), 1);

  const auto control = block(3, 1, {0xFFFFFFFF});
  system.onStatusBlock(control.record, control.bytes);
  zelktest::pumpFor(std::chrono::milliseconds(30));
  EXPECT_EQ(tree["Sample Rate"].getValueAsLong(), 7);

  // A clock block without data is taken as the word 0 and clears the fields rather than leaving
  // the old ones.
  const auto empty = block(4, 1, {});
  system.onStatusBlock(empty.record, empty.bytes);
  ASSERT_TRUE(zelktest::pumpUntil([&] { return tree["Dante Clock Sample Rate"].getValueAsLong() == 0; }));
  EXPECT_EQ(tree["Clock Sync Source"].getValueAsLong(), 0);
  EXPECT_EQ(tree["Sample Rate"].getValueAsLong(), 0);
}

TEST(SystemStatus, WithoutTheStatusPlugInNothingIsBound) {
  SystemStatus system({});
  const auto clock = block(4, 1, {0x00A13FE6});
  system.onStatusBlock(clock.record, clock.bytes);  // nothing to write to, nothing fails
  SUCCEED();
}
