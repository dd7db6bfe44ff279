#include "coredriverusb/SpiFrame.h"

#include <algorithm>
#include <cstring>

#include "Trace.h"

namespace coredriverusb {

namespace {

// The exclusive or of the little-endian words at bytes: taken a machine word
// at a time (the or of bytes does not care for their order), then read back
// as the frame's word.
std::uint32_t xorOfWords(const std::uint8_t* bytes, std::size_t words) {
  std::uint64_t wide = 0;
  std::size_t at = 0;
  for (; at + 2 <= words; at += 2) {
    std::uint64_t pair;
    std::memcpy(&pair, bytes + 4 * at, sizeof pair);
    wide ^= pair;
  }
  std::uint32_t folded[2];
  std::memcpy(folded, &wide, sizeof folded);
  std::uint32_t narrow = folded[0] ^ folded[1];
  if (at < words) {
    std::uint32_t last;
    std::memcpy(&last, bytes + 4 * at, sizeof last);
    narrow ^= last;
  }
  std::uint8_t out[4];
  std::memcpy(out, &narrow, sizeof out);
  return getWord(out);
}

constexpr std::uint32_t kPolynomial = 0x04C11DB7;

std::uint32_t crcStep(std::uint32_t crc, std::uint32_t word) {
  for (int bit = 0; bit < 32; ++bit) {
    const std::uint32_t feedback = (crc >> 31) ^ ((word >> bit) & 1U);
    crc <<= 1;
    if (feedback != 0) crc ^= kPolynomial;
  }
  return crc;
}

}  // namespace

std::uint32_t frameCrc(std::span<const std::uint32_t> words) {
  std::uint32_t crc = 0;
  for (std::uint32_t word : words) crc = crcStep(crc, word);
  return crc;
}

std::uint32_t frameCrcOfBytes(const std::uint8_t* bytes, std::size_t words) {
  std::uint32_t crc = 0;
  for (std::size_t i = 0; i < words; ++i) crc = crcStep(crc, getWord(bytes + 4 * i));
  return crc;
}

FrameBuilder::FrameBuilder() : buffer_(kFrameBufferBytes) {}

void FrameBuilder::setSwitch(Switch which, std::int32_t value) {
  switches_[which] = value;
  switchChanged_[which] = true;
}

void FrameBuilder::setSelector(Selector which, std::int32_t value) {
  selectors_[which] = value;
  selectorChanged_[which] = true;
}

std::uint32_t FrameBuilder::controlWord() const {
  std::uint32_t word = 0;
  if (switches_[kAudioMute] != 0) word |= 1U << 0;
  if (switches_[kAesSfcBypass] != 0) word |= 1U << 1;
  if (switches_[kDanteMadiSelector] != 0) word |= 1U << 2;
  if (switches_[kQ47Reconfig] != 0) word |= 1U << 16;
  return word;
}

std::uint32_t FrameBuilder::clockWord() const {
  std::uint32_t word = 0;
  if (selectors_[kSampleRate] == 1) word |= 0x20;
  if (selectors_[kSampleRate] == 2) word |= 0x40;
  if (selectors_[kDanteSampleRate] == 1) word |= 0x2000;
  if (selectors_[kDanteSampleRate] == 2) word |= 0x4000;
  if (selectors_[kDanteMasterSlave] == 1) word |= 0x100;
  return word;
}

std::size_t FrameBuilder::appendBlockHeader(std::size_t at, std::uint32_t kind, std::uint32_t number,
                                            std::uint32_t writeLength, std::uint32_t readLength) {
  const std::array<std::uint32_t, 5> words{kind, number, 24 + writeLength, writeLength, readLength};
  std::uint8_t* out = buffer_.data() + at;
  for (std::size_t i = 0; i < words.size(); ++i) putWord(out + 4 * i, words[i]);
  putWord(out + 20, frameCrc(words));
  return at + kBlockHeaderBytes;
}

std::size_t FrameBuilder::buildControlBlock(std::size_t at) {
  const bool changed = std::any_of(switchChanged_.begin(), switchChanged_.end(), [](bool flag) { return flag; });
  at = appendBlockHeader(at, kControlBlock, 1, changed ? 4 : 0, 24);
  if (changed) {
    putWord(buffer_.data() + at, controlWord());
    at += 4;
  }
  switchChanged_.fill(false);
  return at;
}

std::size_t FrameBuilder::buildClockBlock(std::size_t at) {
  const bool changed = std::any_of(selectorChanged_.begin(), selectorChanged_.end(), [](bool flag) { return flag; });
  at = appendBlockHeader(at, kClockBlock, 1, changed ? 4 : 0, 4);
  if (changed) {
    putWord(buffer_.data() + at, clockWord());
    at += 4;
  }
  selectorChanged_.fill(false);
  return at;
}

std::size_t FrameBuilder::buildFrame(const coredriver::WordImage& image,
                                     const std::vector<coredriver::DspWordRange>& ranges) {
  // The whole frame must fit with its two status blocks and the zero byte behind it.
  std::uint64_t needed = kFrameHeaderBytes + 2 * (kBlockHeaderBytes + 4) + 1;
  for (const auto& range : ranges) {
    needed += kBlockHeaderBytes + static_cast<std::uint64_t>(std::max(range.parameterBytes, 0)) / 4 * 4 + 12;
  }
  if (needed > kFrameBufferBytes) {
    trace(L"SPI: Frame of " + std::to_wstring(needed) + L" bytes does not fit the frame buffer");
    frameLength_ = 0;
    blocksSent_ = 0;
    return 0;
  }

  std::fill(buffer_.begin(), buffer_.end(), std::uint8_t{0});
  putWord(buffer_.data(), kFrameMagic);
  std::size_t at = kFrameHeaderBytes;
  const std::uint8_t* words = image.data() + 8;
  const std::size_t imageBytes = image.byteCount() - 8;
  for (const auto& range : ranges) {
    const auto parameterBytes = static_cast<std::uint32_t>(std::max(range.parameterBytes, 0)) / 4 * 4;
    const auto meterBytes = static_cast<std::uint32_t>(std::max(range.meterBytes, 0));
    at = appendBlockHeader(at, kDeviceBlock, static_cast<std::uint32_t>(range.dsp + 1), parameterBytes + 12,
                           meterBytes + 32);
    const auto first = static_cast<std::size_t>(std::max(range.firstParameterByte, 0));
    // The words the image holds go as they lie (both are little-endian);
    // those past its end stay the cleared zeros, which leave the check word
    // as it is.
    const std::size_t held =
        first < imageBytes ? std::min<std::size_t>(parameterBytes / 4, (imageBytes - first) / 4) : 0;
    if (held > 0) std::memcpy(buffer_.data() + at, words + first, held * 4);
    putWord(buffer_.data() + at + parameterBytes, xorOfWords(buffer_.data() + at, held));
    at += parameterBytes;
    putWord(buffer_.data() + at + 4, kEndWord1);
    putWord(buffer_.data() + at + 8, kEndWord2);
    at += 12;
  }
  at = buildControlBlock(at);
  at = buildClockBlock(at);

  const auto blocks = static_cast<std::uint32_t>(ranges.size() + 2);
  putWord(buffer_.data() + 4, static_cast<std::uint32_t>(at));
  putWord(buffer_.data() + 8, blocks);
  putWord(buffer_.data() + 12, frameCrcOfBytes(buffer_.data(), 3));
  buffer_[at] = 0;  // the zero byte behind the last block
  frameLength_ = at;
  blocksSent_ = blocks;
  return at;
}

std::span<const std::uint8_t> blockData(const BlockRecord& record, std::span<const std::uint8_t> received) {
  if (!record.dataStart || !record.dataEnd || *record.dataEnd > received.size() || *record.dataStart > *record.dataEnd) {
    return {};
  }
  return received.subspan(*record.dataStart, *record.dataEnd - *record.dataStart);
}

ReceivedFrame readDeviceHeaders(std::span<const std::uint8_t> received, std::uint32_t blocksSent) {
  ReceivedFrame frame;
  const std::size_t words = received.size() / 4;
  const auto word = [&](std::size_t index) { return index < words ? getWord(received.data() + 4 * index) : 0U; };

  if (words < 4 || word(0) != kFrameMagic) {
    trace(L"SPI: Wrong magic number received from SPI");
    return frame;
  }
  const std::uint32_t length = word(1);
  const std::uint32_t count = word(2);
  if (count == 0) {
    trace(L"SPI: Skip received data, number of blocks is '0'");
    return frame;
  }
  if (count != blocksSent) {
    trace(L"SPI: Wrong block number received from SPI, numberBlocks = " + std::to_wstring(count));
    return frame;
  }
  if (length > kMaxFrameLength || 4 * static_cast<std::uint64_t>(words) > kMaxFrameLength) {
    trace(L"SPI: Wrong block length received from SPI, BlockLength = " + std::to_wstring(length));
    return frame;
  }
  const std::uint32_t headerCheck = frameCrcOfBytes(received.data(), 3);
  if (word(3) != headerCheck) {
    ++frame.crcFailures;
    trace(L"SPI: CRC check failed in block header, Received=" + hexText(word(3)) + L", Calc=" + hexText(headerCheck));
    return frame;
  }

  std::vector<BlockRecord> records;
  std::uint64_t cursor = 4;
  for (std::uint32_t block = 0; block < count; ++block) {
    if (cursor + 6 > words) {
      trace(L"SPI: InvalidIndexException at readDeviceHeaders");
      return frame;
    }
    const auto at = static_cast<std::size_t>(cursor);
    BlockRecord record{word(at), word(at + 1), word(at + 2), word(at + 3), word(at + 4), word(at + 5), {}, {}};
    const std::uint64_t dataStart = cursor + 6;
    cursor = dataStart + record.writeLength / 4;
    if (cursor <= words) {
      record.dataStart = static_cast<std::size_t>(4 * dataStart);
      record.dataEnd = static_cast<std::size_t>(4 * cursor);
    }
    const std::uint32_t blockCheck = frameCrcOfBytes(received.data() + 4 * at, 5);
    if (record.check != blockCheck) {
      ++frame.crcFailures;
      trace(L"SPI: CRC check failed in device header of DSP-" + std::to_wstring(record.number) + L", Received=" +
            hexText(record.check) + L", Calc=" + hexText(blockCheck));
      return frame;
    }
    records.push_back(record);
  }
  frame.records = std::move(records);
  frame.valid = true;
  return frame;
}

std::vector<std::uint8_t> buildStatusRequest() {
  std::vector<std::uint8_t> frame(kFrameHeaderBytes + kBlockHeaderBytes);
  const std::array<std::uint32_t, 3> header{kFrameMagic, 40, 1};
  const std::array<std::uint32_t, 5> block{kControlBlock, 1, 24, 0, 24};
  for (std::size_t i = 0; i < header.size(); ++i) putWord(frame.data() + 4 * i, header[i]);
  putWord(frame.data() + 12, frameCrc(header));
  for (std::size_t i = 0; i < block.size(); ++i) putWord(frame.data() + 16 + 4 * i, block[i]);
  putWord(frame.data() + 36, frameCrc(block));
  return frame;
}

std::vector<std::uint8_t> buildBootFrame(std::uint32_t number, std::span<const std::uint8_t> bytes) {
  const auto length = static_cast<std::uint32_t>(bytes.size());
  std::vector<std::uint8_t> frame(kFrameHeaderBytes + kBlockHeaderBytes + bytes.size());
  const std::array<std::uint32_t, 3> header{kFrameMagic, static_cast<std::uint32_t>(frame.size()), 1};
  const std::array<std::uint32_t, 5> block{kDeviceBlock, number, length + 24, length, 0};
  for (std::size_t i = 0; i < header.size(); ++i) putWord(frame.data() + 4 * i, header[i]);
  putWord(frame.data() + 12, frameCrc(header));
  for (std::size_t i = 0; i < block.size(); ++i) putWord(frame.data() + 16 + 4 * i, block[i]);
  putWord(frame.data() + 36, frameCrc(block));
  std::copy(bytes.begin(), bytes.end(), frame.begin() + 40);
  return frame;
}

}  // namespace coredriverusb
