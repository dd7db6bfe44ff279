// The SPI frames: the check word, the transmit layout, the status blocks'
// change flags and the answer reader's checks.

#include <gtest/gtest.h>

#include <vector>

#include "coredriverusb/SpiFrame.h"
#include "platform/debug_output.h"

using namespace coredriverusb;

namespace {

std::vector<std::uint32_t> wordsOf(const std::uint8_t* bytes, std::size_t count) {
  std::vector<std::uint32_t> words;
  for (std::size_t i = 0; i < count; ++i) words.push_back(getWord(bytes + 4 * i));
  return words;
}

// An answer frame from block descriptions {kind, number, data words}.
struct AnswerBlock {
  std::uint32_t kind;
  std::uint32_t number;
  std::vector<std::uint32_t> data;
};
// Lays out a frame as four header words (magic, byte length, block count, check) and then the
// blocks. Length and check start as 0 and are filled in last, since the length is known only once
// the blocks are in and the check covers it.
std::vector<std::uint8_t> answer(const std::vector<AnswerBlock>& blocks) {
  std::vector<std::uint32_t> words = {kFrameMagic, 0, static_cast<std::uint32_t>(blocks.size()), 0};
  for (const auto& block : blocks) {
    const auto length = static_cast<std::uint32_t>(4 * block.data.size());
    // A block header is six words, 24 bytes: kind, number, block length, data length, a zero and
    // the check over those five. Nine data words give lengths of 24 + 36 = 60 and 36.
    std::vector<std::uint32_t> header = {block.kind, block.number, 24 + length, length, 0};
    header.push_back(frameCrc(header));
    words.insert(words.end(), header.begin(), header.end());
    words.insert(words.end(), block.data.begin(), block.data.end());
  }
  words[1] = static_cast<std::uint32_t>(4 * words.size());
  words[3] = frameCrc(std::span(words).first(3));
  std::vector<std::uint8_t> bytes(4 * words.size());
  for (std::size_t i = 0; i < words.size(); ++i) putWord(bytes.data() + 4 * i, words[i]);
  return bytes;
}

}  // namespace

TEST(FrameCrc, CheckValues) {
  struct Case {
    std::vector<std::uint32_t> words;
    std::uint32_t check;
  };
  // No words and a run of zeros both check to 0, so the check cannot tell them apart. The second
  // and third values come up again as the header and block checks of the status request.
  const Case cases[] = {
      {{1}, 0xA6E63D1D},
      {{0x89ABCDEF, 40, 1}, 0x5A25BA9A},
      {{3, 1, 24, 0, 24}, 0x941C1E79},
      {{0, 0, 0}, 0},
      {{}, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(frameCrc(c.words), c.check) << c.words.size() << " words";
    std::vector<std::uint8_t> bytes(4 * c.words.size());
    for (std::size_t i = 0; i < c.words.size(); ++i) putWord(bytes.data() + 4 * i, c.words[i]);
    EXPECT_EQ(frameCrcOfBytes(bytes.data(), c.words.size()), c.check);
  }
}

TEST(FrameBuilder, DeviceBlockLayoutAndStatusBlocks) {
  // 100 parameter words (400 bytes) and 154 meters (616 bytes) on DSP index 2.
  auto image = coredriver::WordImage::inMemory(coredriver::WordImage::Form::littleEndian, 120);
  std::uint32_t xorWord = 0;
  // The range below starts at byte 40 and spans 400 bytes, which is words 10 to 109. Each gets its
  // own value, so a word out of place would show.
  for (std::int32_t w = 10; w < 110; ++w) {
    image->apply({w, 0, 0xFFFFFFFF, w * 7919});
    xorWord ^= static_cast<std::uint32_t>(w * 7919);
  }
  const std::vector<coredriver::DspWordRange> ranges = {{2, 40, 400, 0, 616}};
  FrameBuilder builder;
  const std::size_t length = builder.buildFrame(*image, ranges);

  const std::uint8_t* frame = builder.data();
  // 24 header bytes, then 400 of parameters and 12 for the closing words: the XOR of the
  // parameters and the two end words.
  const std::size_t blockBytes = 24 + 412;
  ASSERT_EQ(length, 16 + blockBytes + 24 + 24);
  EXPECT_EQ(builder.exchangeLength(), length + 1);
  EXPECT_EQ(builder.blocksSent(), 3U);
  EXPECT_EQ(wordsOf(frame, 3), (std::vector<std::uint32_t>{kFrameMagic, static_cast<std::uint32_t>(length), 3}));
  EXPECT_EQ(getWord(frame + 12), frameCrcOfBytes(frame, 3));

  const std::uint8_t* block = frame + 16;
  // The block number is the DSP index plus one, so index 2 gives 3. 436 is the whole block, 412
  // its data, and the last word is the 616 meter bytes plus 32.
  EXPECT_EQ(wordsOf(block, 5), (std::vector<std::uint32_t>{0, 3, 436, 412, 648}));
  EXPECT_EQ(getWord(block + 20), frameCrcOfBytes(block, 5));
  EXPECT_EQ(getWord(block + 24), 10U * 7919);
  EXPECT_EQ(getWord(block + 24 + 396), 109U * 7919);
  EXPECT_EQ(wordsOf(block + 24 + 400, 3), (std::vector<std::uint32_t>{xorWord, kEndWord1, kEndWord2}));

  // No switch changed since construction: both status blocks go without data.
  const std::uint8_t* control = block + blockBytes;
  EXPECT_EQ(wordsOf(control, 5), (std::vector<std::uint32_t>{3, 1, 24, 0, 24}));
  EXPECT_EQ(getWord(control + 20), 0x941C1E79U);
  EXPECT_EQ(wordsOf(control + 24, 5), (std::vector<std::uint32_t>{4, 1, 24, 0, 4}));
  // The zero byte behind the last block is part of the exchange.
  EXPECT_EQ(frame[length], 0);
}

TEST(FrameBuilder, AChangedSwitchIsCarriedByExactlyTheNextFrame) {
  auto image = coredriver::WordImage::inMemory(coredriver::WordImage::Form::littleEndian, 4);
  FrameBuilder builder;
  builder.setSwitch(FrameBuilder::kDanteMadiSelector, 7);
  // This frame uses up the selector's change, so only the mute's is pending for the next one.
  builder.buildFrame(*image, {});
  builder.setSwitch(FrameBuilder::kAudioMute, 1);
  std::size_t length = builder.buildFrame(*image, {});
  ASSERT_EQ(length, 16U + 28 + 24);
  const std::uint8_t* control = builder.data() + 16;
  EXPECT_EQ(wordsOf(control, 5), (std::vector<std::uint32_t>{3, 1, 28, 4, 24}));
  // Every switch's current value rides along, whichever changed.
  EXPECT_EQ(getWord(control + 24), 0x5U);

  length = builder.buildFrame(*image, {});
  EXPECT_EQ(length, 16U + 24 + 24);
  EXPECT_EQ(getWord(builder.data() + 16 + 12), 0U);
}

TEST(FrameBuilder, ClockWordOfTheSelectors) {
  struct Case {
    std::int32_t sampleRate, danteSampleRate, masterSlave;
    std::uint32_t word;
  };
  const Case cases[] = {
      {1, 0, 0, 0x20}, {2, 0, 0, 0x40}, {3, 0, 0, 0}, {0, 1, 0, 0x2000},
      {0, 2, 0, 0x4000}, {0, 0, 1, 0x100}, {0, 0, 2, 0}, {2, 1, 1, 0x2140},
  };
  auto image = coredriver::WordImage::inMemory(coredriver::WordImage::Form::littleEndian, 0);
  for (const auto& c : cases) {
    // A new builder for each case starts from the initial selectors, so nothing carries over.
    FrameBuilder builder;
    builder.setSelector(FrameBuilder::kSampleRate, c.sampleRate);
    builder.setSelector(FrameBuilder::kDanteSampleRate, c.danteSampleRate);
    builder.setSelector(FrameBuilder::kDanteMasterSlave, c.masterSlave);
    builder.buildFrame(*image, {});
    // No switch changed, so the control block has no data and the clock block starts at 16 + 24 =
    // 40.
    const std::uint8_t* clock = builder.data() + 16 + 24;
    EXPECT_EQ(getWord(clock + 12), 4U);
    // The selectors' bits are combined: {2, 1, 1} gives 0x40 | 0x2000 | 0x100 = 0x2140. Sample
    // rate 3 maps to 0 and is still sent, because the selector changed.
    EXPECT_EQ(getWord(clock + 24), c.word) << c.sampleRate << " " << c.danteSampleRate << " " << c.masterSlave;
  }
}

TEST(FrameBuilder, ControlWordBits) {
  FrameBuilder builder;
  builder.setSwitch(FrameBuilder::kAudioMute, 5);
  builder.setSwitch(FrameBuilder::kAesSfcBypass, 1);
  builder.setSwitch(FrameBuilder::kQ47Reconfig, -1);
  // A nonzero value sets one bit whatever its size; if the values were copied in, 5 would add bit
  // 2 and -1 would fill the word.
  EXPECT_EQ(builder.controlWord(), 0x10003U);
}

TEST(FrameBuilder, AFrameBeyondTheBufferIsNotBuilt) {
  auto image = coredriver::WordImage::inMemory(coredriver::WordImage::Form::littleEndian, 20000);
  FrameBuilder builder;
  plat::DebugOutputCapture capture;
  // The two ranges need 80,000 bytes. A length of 0, not a cut frame, tells the caller that
  // nothing was built.
  EXPECT_EQ(builder.buildFrame(*image, {{0, 0, 40000, 0, 0}, {1, 40000, 40000, 0, 0}}), 0U);
  EXPECT_NE(capture.text().find(L"does not fit"), std::wstring::npos);
}

TEST(FrameReader, ChecksInOrder) {
  const auto good = answer({{0, 1, {11, 0, 0, 0, 0, 0, 0, 0, 0}}, {3, 1, {}}, {4, 1, {0x20}}});
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::uint32_t sent;
    const wchar_t* trace;
    int crcFailures;
  };
  auto badMagic = good;
  badMagic[0] ^= 1;
  auto zeroBlocks = answer({});
  auto longFrame = good;
  putWord(longFrame.data() + 4, 65537);
  // The header check is made to match the new length, so the length alone is wrong and the case
  // does not rest on which check runs first.
  putWord(longFrame.data() + 12, frameCrcOfBytes(longFrame.data(), 3));
  auto longExchange = good;
  longExchange.resize(65540);
  auto badHeaderCheck = good;
  badHeaderCheck[12] ^= 0x80;
  auto badBlockCheck = good;
  badBlockCheck[16 + 20 + 36 + 24 + 20] ^= 1;  // the control block's check
  auto cutHeader = good;
  // Ends ten bytes into the second block's header: the first block takes 24 + 36 bytes behind the
  // 16 of the frame header.
  cutHeader.resize(16 + 24 + 36 + 10);
  const Case cases[] = {
      {"magic", badMagic, 3, L"SPI: Wrong magic number received from SPI\n", 0},
      {"too short for a header", std::vector<std::uint8_t>(12, 0), 3, L"SPI: Wrong magic number received from SPI\n", 0},
      {"no blocks", zeroBlocks, 3, L"SPI: Skip received data, number of blocks is '0'\n", 0},
      {"count", good, 6, L"SPI: Wrong block number received from SPI, numberBlocks = 3\n", 0},
      {"frame length", longFrame, 3, L"SPI: Wrong block length received from SPI, BlockLength = 65537\n", 0},
      {"exchange length", longExchange, 3, L"SPI: Wrong block length received from SPI, BlockLength = ", 0},
      {"header check", badHeaderCheck, 3, L"SPI: CRC check failed in block header, Received=", 1},
      {"block check", badBlockCheck, 3, L"SPI: CRC check failed in device header of DSP-1, Received=", 1},
      {"header beyond the bytes", cutHeader, 3, L"SPI: InvalidIndexException at readDeviceHeaders\n", 0},
  };
  for (const auto& c : cases) {
    plat::DebugOutputCapture capture;
    const auto frame = readDeviceHeaders(c.bytes, c.sent);
    EXPECT_FALSE(frame.valid) << c.name;
    // A refused frame gives no records, even where its first block is intact.
    EXPECT_TRUE(frame.records.empty()) << c.name;
    EXPECT_EQ(frame.crcFailures, c.crcFailures) << c.name;
    // rfind from position 0 compares the start only, because some expected traces stop before the
    // numbers that vary.
    EXPECT_EQ(capture.text().rfind(c.trace, 0), 0U) << c.name << ": " << std::string(capture.text().begin(), capture.text().end());
  }
}

TEST(FrameReader, RecordsInArrivalOrderWithTheirDataPositions) {
  auto bytes = answer({{0, 2, {11, 5, 0, 0, 0, 0, 0, 0, 0x3F800000}}, {4, 1, {1, 2, 3}}});
  const auto frame = readDeviceHeaders(bytes, 2);
  ASSERT_TRUE(frame.valid);
  ASSERT_EQ(frame.records.size(), 2U);
  EXPECT_EQ(frame.records[0].number, 2U);
  EXPECT_EQ(frame.records[0].writeLength, 36U);
  // The data begins behind the 16-byte frame header and the 24-byte block header, and ends,
  // exclusive, at 40 + 36 = 76.
  EXPECT_EQ(frame.records[0].dataStart, 40U);
  EXPECT_EQ(frame.records[0].dataEnd, 76U);
  EXPECT_EQ(frame.records[1].kind, 4U);
  EXPECT_EQ(blockData(frame.records[1], bytes).size(), 12U);

  // A write length that reaches past the received bytes leaves the data absent.
  auto cut = answer({{0, 1, {11, 0, 0, 0, 0, 0, 0, 0, 0}}});
  // The frame shrinks from 76 to 68 bytes while the data would run from 40 to 76. The block header
  // and its check are still whole, so the frame stays valid and only the data is absent.
  cut.resize(cut.size() - 8);
  const auto partial = readDeviceHeaders(cut, 1);
  ASSERT_TRUE(partial.valid);
  EXPECT_FALSE(partial.records[0].dataStart.has_value());
  EXPECT_TRUE(blockData(partial.records[0], cut).empty());
}

TEST(FrameReader, AWriteLengthNearTheTopOfItsRangeIsNoOverflow) {
  auto bytes = answer({{0, 1, {}}});
  // Write length 0xFFFFFFFC, with a block check that matches it.
  const std::vector<std::uint32_t> header = {0, 1, 20, 0xFFFFFFFC, 0};
  for (std::size_t i = 0; i < header.size(); ++i) putWord(bytes.data() + 16 + 4 * i, header[i]);
  putWord(bytes.data() + 36, frameCrc(header));
  const auto frame = readDeviceHeaders(bytes, 1);
  ASSERT_TRUE(frame.valid);
  EXPECT_FALSE(frame.records[0].dataStart.has_value());
}

TEST(StatusRequest, LayoutOfTheRequestAndABootFrame) {
  const auto request = buildStatusRequest();
  ASSERT_EQ(request.size(), 40U);
  EXPECT_EQ(wordsOf(request.data(), 4), (std::vector<std::uint32_t>{kFrameMagic, 40, 1, 0x5A25BA9A}));
  EXPECT_EQ(wordsOf(request.data() + 16, 6), (std::vector<std::uint32_t>{3, 1, 24, 0, 24, 0x941C1E79}));

  const std::vector<std::uint8_t> boot(1536, 0xA5);
  const auto frame = buildBootFrame(3, boot);
  // 16 + 24 + 1536 = 1576: unlike a parameter block, the boot data has no closing words behind it,
  // so the frame's last byte is a data byte.
  ASSERT_EQ(frame.size(), 1576U);
  EXPECT_EQ(wordsOf(frame.data(), 3), (std::vector<std::uint32_t>{kFrameMagic, 1576, 1}));
  EXPECT_EQ(wordsOf(frame.data() + 16, 5), (std::vector<std::uint32_t>{0, 3, 1560, 1536, 0}));
  EXPECT_EQ(getWord(frame.data() + 36), frameCrcOfBytes(frame.data() + 16, 5));
  EXPECT_EQ(frame.back(), 0xA5);
}
