#include "coredriver/Framing.h"

#include <algorithm>

namespace coredriver {

bool isServiceId(std::uint8_t id) {
  switch (id) {
    case kSystemStatusId:
    case kParameterId:
    case kMeterId:
    case kQ47Id:
    case kDownloadId:
    case kQ47BackId:
    case kUdpSystemStatusId: return true;
    default: return false;
  }
}

void putBigEndian32(std::uint8_t* at, std::uint32_t value) {
  at[0] = static_cast<std::uint8_t>(value >> 24);
  at[1] = static_cast<std::uint8_t>(value >> 16);
  at[2] = static_cast<std::uint8_t>(value >> 8);
  at[3] = static_cast<std::uint8_t>(value);
}

std::uint32_t getBigEndian32(const std::uint8_t* at) {
  return (std::uint32_t{at[0]} << 24) | (std::uint32_t{at[1]} << 16) | (std::uint32_t{at[2]} << 8) | at[3];
}

MessageHeader MessageHeader::decode(const std::uint8_t* bytes) {
  MessageHeader header;
  header.zero = bytes[0];
  header.service = bytes[1];
  header.type = static_cast<std::uint16_t>((bytes[2] << 8) | bytes[3]);
  header.length = getBigEndian32(bytes + 4);
  return header;
}

void MessageHeader::encode(std::uint8_t* bytes) const {
  bytes[0] = zero;
  bytes[1] = service;
  bytes[2] = static_cast<std::uint8_t>(type >> 8);
  bytes[3] = static_cast<std::uint8_t>(type);
  putBigEndian32(bytes + 4, length);
}

Message makeMessage(std::uint8_t service, std::uint16_t type, std::span<const std::uint8_t> payload) {
  Message message(kHeaderSize + payload.size());
  MessageHeader{0, service, type, static_cast<std::uint32_t>(payload.size())}.encode(message.data());
  std::copy(payload.begin(), payload.end(), message.begin() + kHeaderSize);
  return message;
}

void FrameReader::reset() {
  headerCount_ = 0;
  payloadCount_ = 0;
  inPayload_ = false;
  error_ = 0;
}

FrameReader::Step FrameReader::readOnce(const Read& read) {
  std::span<std::uint8_t> room;
  if (!inPayload_) {
    room = std::span<std::uint8_t>(headerBytes_ + headerCount_, kHeaderSize - headerCount_);
  } else {
    if (payloadCount_ == 0) {
      // Room for the payload is taken once per message; the storage only grows.
      if (payload_.size() < header_.length) payload_.resize(header_.length);
      std::fill_n(payload_.begin(), header_.length, std::uint8_t{0});
    }
    room = std::span<std::uint8_t>(payload_.data() + payloadCount_, header_.length - payloadCount_);
  }
  const plat::IoResult result = read(room);
  if (!result.ok()) {
    if (result.wouldBlock()) return Step::wouldBlock;
    error_ = result.error;
    return Step::readError;
  }
  if (result.bytes == 0) return Step::closed;
  const std::size_t got = std::min(result.bytes, room.size());
  if (!inPayload_) {
    headerCount_ += got;
    if (headerCount_ < kHeaderSize) return Step::partial;
    headerCount_ = 0;
    return takeHeader();
  }
  payloadCount_ += got;
  if (payloadCount_ < header_.length) return Step::partial;
  payloadCount_ = 0;
  inPayload_ = false;
  return Step::message;
}

FrameReader::Step FrameReader::takeHeader() {
  header_ = MessageHeader::decode(headerBytes_);
  if (header_.zero != 0 || !isServiceId(header_.service) || header_.length > limit_) return Step::badHeader;
  if (header_.length == 0) return Step::message;
  inPayload_ = true;
  return Step::header;
}

}  // namespace coredriver
