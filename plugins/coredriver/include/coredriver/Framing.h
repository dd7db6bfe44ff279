#pragma once

// The messages every service of the TCP core link exchanges with the DSP
// core, in both directions: an 8-byte header (0, the sending service's
// identifier, the message type big-endian, the payload length big-endian)
// and the payload. The reader assembles them from a byte stream reading only
// the bytes still missing, so the next message's bytes stay in the socket.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "platform/socket.h"

namespace coredriver {

inline constexpr std::size_t kHeaderSize = 8;

// The identifiers of the seven services.
enum ServiceId : std::uint8_t {
  kSystemStatusId = 2,
  kParameterId = 3,
  kMeterId = 4,
  kQ47Id = 5,
  kDownloadId = 6,
  kQ47BackId = 9,
  kUdpSystemStatusId = 10,
};
bool isServiceId(std::uint8_t id);

struct MessageHeader {
  std::uint8_t zero = 0;
  std::uint8_t service = 0;
  std::uint16_t type = 0;
  std::uint32_t length = 0;

  static MessageHeader decode(const std::uint8_t* bytes);
  void encode(std::uint8_t* bytes) const;
};

// One message as it goes on the wire: header followed by the payload.
using Message = std::vector<std::uint8_t>;
Message makeMessage(std::uint8_t service, std::uint16_t type, std::span<const std::uint8_t> payload = {});
void putBigEndian32(std::uint8_t* at, std::uint32_t value);
std::uint32_t getBigEndian32(const std::uint8_t* at);

// A payload read as big-endian 32-bit words. A word beyond the payload reads
// as 0, and a count the peer sends is held to what the payload can carry.
class PayloadWords {
 public:
  explicit PayloadWords(std::span<const std::uint8_t> payload) : payload_(payload) {}
  std::size_t size() const { return payload_.size() / 4; }
  std::uint32_t operator[](std::size_t index) const {
    return index < size() ? getBigEndian32(payload_.data() + 4 * index) : 0;
  }
  // At most as many records of recordWords words as fit after word `first`.
  std::size_t boundedCount(std::uint32_t count, std::size_t first, std::size_t recordWords) const {
    const std::size_t room = size() > first && recordWords > 0 ? (size() - first) / recordWords : 0;
    return count < room ? count : room;
  }

 private:
  std::span<const std::uint8_t> payload_;
};

// Assembles messages from reads of a byte stream.
class FrameReader {
 public:
  // What one read gave.
  enum class Step {
    partial,     // bytes arrived; the message is not complete
    header,      // the header is complete and a payload follows
    message,     // a whole message is there (header(), payload())
    wouldBlock,  // nothing to read now
    closed,      // the peer ended the stream
    badHeader,   // leading byte not 0, an unknown service or a length beyond the limit
    readError,   // the read failed (error())
  };
  using Read = std::function<plat::IoResult(std::span<std::uint8_t>)>;

  // Payloads longer than payloadLimit are refused before any room is taken.
  explicit FrameReader(std::uint32_t payloadLimit) : limit_(payloadLimit) {}

  // One read of at most the missing bytes of the current header or payload.
  Step readOnce(const Read& read);
  // Whether the header is complete and the payload still arriving.
  bool inPayload() const { return inPayload_; }
  // The last complete header, and the payload once Step::message was given.
  const MessageHeader& header() const { return header_; }
  std::span<const std::uint8_t> payload() const { return {payload_.data(), header_.length}; }
  int error() const { return error_; }
  void reset();

 private:
  Step takeHeader();

  std::uint32_t limit_;
  std::uint8_t headerBytes_[kHeaderSize] = {};
  std::size_t headerCount_ = 0;
  std::size_t payloadCount_ = 0;
  bool inPayload_ = false;
  MessageHeader header_;
  std::vector<std::uint8_t> payload_;
  int error_ = 0;
};

}  // namespace coredriver
