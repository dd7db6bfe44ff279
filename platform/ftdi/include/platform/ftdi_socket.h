#pragma once

// The FTDI back end of the simulated console: the channels of a simulated
// SPI core (sim/spicore, program ZelkSpiCoreSim) reached over a Unix-domain
// socket of this user. Every driver and channel call travels as one request
// and comes back as one reply:
//   request: operation (u32), payload length (u32), payload
//   reply:   status (i32), payload length (u32), payload
// all little-endian. A channel is one connection of its own, opened with
// kOpen; the list calls use a connection for each call.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/api.h"
#include "platform/ftdi.h"

namespace plat::ftdi {

namespace wire {

enum Operation : std::uint32_t {
  kList = 1,   // reply: count, then per channel flags, type, id, location, serial, description
  kOpen = 2,   // payload: serial; reply: status
  kResetPipeRetryCount = 3,
  kResetDevice = 4,
  kPurge = 5,
  kSetUsbParameters = 6,
  kSetChars = 7,
  kSetTimeouts = 8,
  kSetLatencyTimer = 9,
  kSetBitMode = 10,
  kSetBaudRate = 11,
  kSetDataCharacteristics = 12,
  kQueueStatus = 13,  // reply: waiting (u32)
  kRead = 14,         // payload: most bytes (u32); reply: the bytes
  kWrite = 15,        // payload: the bytes; reply: written (u32)
  kClose = 16,
};

// The most payload one request or reply may carry; a longer one ends the connection.
inline constexpr std::uint32_t kMaxPayload = 1u << 20;

inline void putU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}
// Reads a u32 at `at`, advancing it; false past the end.
inline bool getU32(const std::vector<std::uint8_t>& in, std::size_t& at, std::uint32_t& value) {
  if (at > in.size() || in.size() - at < 4) return false;
  value = 0;
  for (int i = 0; i < 4; ++i) value |= std::uint32_t{in[at + static_cast<std::size_t>(i)]} << (8 * i);
  at += 4;
  return true;
}
// A text: its length (u32), then its bytes.
inline void putText(std::vector<std::uint8_t>& out, const std::string& text) {
  putU32(out, static_cast<std::uint32_t>(text.size()));
  out.insert(out.end(), text.begin(), text.end());
}
inline bool getText(const std::vector<std::uint8_t>& in, std::size_t& at, std::string& text) {
  std::uint32_t length = 0;
  if (!getU32(in, at, length) || in.size() - at < length) return false;
  text.assign(in.begin() + static_cast<std::ptrdiff_t>(at), in.begin() + static_cast<std::ptrdiff_t>(at + length));
  at += length;
  return true;
}

// Whole-message transfers on a connected socket; false on a closed or failed
// connection, or a length beyond kMaxPayload.
ZELK_EXPORT bool sendMessage(int fd, std::uint32_t head, const std::vector<std::uint8_t>& payload);
ZELK_EXPORT bool receiveMessage(int fd, std::uint32_t& head, std::vector<std::uint8_t>& payload);

}  // namespace wire

// A driver whose channels live behind the socket at that path. Calls made
// while nothing listens there give kDeviceNotFound (open, list) or kIoError.
ZELK_EXPORT std::unique_ptr<Driver> createSocketDriver(const std::string& socketPath);

}  // namespace plat::ftdi
