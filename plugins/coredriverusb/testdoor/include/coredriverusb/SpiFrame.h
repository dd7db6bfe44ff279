#pragma once

// The frames of the SPI link to the DSP core, both directions: a 16-byte
// frame header (magic, frame length, block count, header check) and blocks
// of a 24-byte block header (kind, number, block length, write length, read
// length, block check) and their data; all 32-bit words, little-endian. The
// transmit builder writes the whole parameter image of every DSP and the two
// status blocks; the reader checks an answer and lists its blocks without
// ever reading past the received bytes.
//
// Threads: a FrameBuilder belongs to the link's control thread; the reader
// functions keep no state.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "coredriver/Words.h"

namespace coredriverusb {

inline constexpr std::uint32_t kFrameMagic = 0x89ABCDEF;
inline constexpr std::size_t kFrameHeaderBytes = 16;
inline constexpr std::size_t kBlockHeaderBytes = 24;
inline constexpr std::size_t kFrameBufferBytes = 53248;
// Answers with a longer frame length (or a longer exchange) are refused.
inline constexpr std::uint64_t kMaxFrameLength = 65536;
inline constexpr std::uint32_t kEndWord1 = 0x55AA55AA;
inline constexpr std::uint32_t kEndWord2 = 0xAA55AA55;

enum BlockKind : std::uint32_t { kDeviceBlock = 0, kControlBlock = 3, kClockBlock = 4 };

inline std::uint32_t getWord(const std::uint8_t* at) {
  return std::uint32_t{at[0]} | (std::uint32_t{at[1]} << 8) | (std::uint32_t{at[2]} << 16) |
         (std::uint32_t{at[3]} << 24);
}
inline void putWord(std::uint8_t* at, std::uint32_t value) {
  at[0] = static_cast<std::uint8_t>(value);
  at[1] = static_cast<std::uint8_t>(value >> 8);
  at[2] = static_cast<std::uint8_t>(value >> 16);
  at[3] = static_cast<std::uint8_t>(value >> 24);
}

// The check word over 32-bit words: polynomial 0x04C11DB7, start 0, each
// word's bits from the least significant one, no final inversion. Three zero
// words give 0.
std::uint32_t frameCrc(std::span<const std::uint32_t> words);
// The same over `words` little-endian words at `bytes`.
std::uint32_t frameCrcOfBytes(const std::uint8_t* bytes, std::size_t words);

// Builds the transmit frame of each cycle into its own 53,248-byte buffer.
class FrameBuilder {
 public:
  // The four switches of the control block (bits 0, 1, 2 and 16 of its word).
  enum Switch { kAudioMute, kAesSfcBypass, kDanteMadiSelector, kQ47Reconfig, kSwitchCount };
  // The three selectors of the clock block.
  enum Selector { kSampleRate, kDanteSampleRate, kDanteMasterSlave, kSelectorCount };

  FrameBuilder();

  // Records the value and flags the change: the next frame carries the
  // block's data word. (The link flags "Audio Mute" and every present
  // switch and selector with 0 when it is built, and "Audio Mute" with 0 at
  // every start of core communication.)
  void setSwitch(Switch which, std::int32_t value);
  void setSelector(Selector which, std::int32_t value);

  // Writes the frame of the image's words for the ranges, in their order, and
  // the two status blocks; returns the frame length (the exchange moves one
  // byte more: a zero byte follows the last block). A frame that would not
  // fit the buffer is not built: 0, traced. Parameter bytes that a range
  // names beyond the image are sent as zeros.
  std::size_t buildFrame(const coredriver::WordImage& image, const std::vector<coredriver::DspWordRange>& ranges);

  const std::uint8_t* data() const { return buffer_.data(); }
  std::size_t frameLength() const { return frameLength_; }
  // The bytes one exchange moves: frame length + 1.
  std::size_t exchangeLength() const { return frameLength_ + 1; }
  // The block count of the last frame built, which the answer must repeat.
  std::uint32_t blocksSent() const { return blocksSent_; }

  // The control block's data word for the current switch values.
  std::uint32_t controlWord() const;
  // The clock block's data word for the current selector values.
  std::uint32_t clockWord() const;

 private:
  std::size_t appendBlockHeader(std::size_t at, std::uint32_t kind, std::uint32_t number, std::uint32_t writeLength,
                                std::uint32_t readLength);
  std::size_t buildControlBlock(std::size_t at);
  std::size_t buildClockBlock(std::size_t at);

  std::vector<std::uint8_t> buffer_;
  std::size_t frameLength_ = 0;
  std::uint32_t blocksSent_ = 0;
  std::array<std::int32_t, kSwitchCount> switches_{};
  std::array<bool, kSwitchCount> switchChanged_{};
  std::array<std::int32_t, kSelectorCount> selectors_{};
  std::array<bool, kSelectorCount> selectorChanged_{};
};

// One block of a received frame: its six header words and where its data
// lies in the receive buffer (both positions absent when the data would
// reach past the received bytes).
struct BlockRecord {
  std::uint32_t kind = 0;
  std::uint32_t number = 0;
  std::uint32_t blockLength = 0;
  std::uint32_t writeLength = 0;
  std::uint32_t readLength = 0;
  std::uint32_t check = 0;
  std::optional<std::size_t> dataStart;
  std::optional<std::size_t> dataEnd;
};

// The data bytes of a record within the buffer it was read from; empty when absent.
std::span<const std::uint8_t> blockData(const BlockRecord& record, std::span<const std::uint8_t> received);

struct ReceivedFrame {
  bool valid = false;
  // In arrival order; only for a valid frame.
  std::vector<BlockRecord> records;
  // Failed header and block checks, for "CRCFailCount".
  std::int32_t crcFailures = 0;
};

// Checks the received bytes as an answer to a frame of blocksSent blocks
// and lists its blocks; every failure is traced ("SPI: ...") and makes the
// frame invalid.
ReceivedFrame readDeviceHeaders(std::span<const std::uint8_t> received, std::uint32_t blocksSent);

// The 40-byte status request of the firmware download: one control block
// without data that asks for 24 answer bytes.
std::vector<std::uint8_t> buildStatusRequest();
// A boot frame for DSP `number`: one device block whose data are the bytes,
// read length 0.
std::vector<std::uint8_t> buildBootFrame(std::uint32_t number, std::span<const std::uint8_t> bytes);

}  // namespace coredriverusb
