#pragma once

// The bridge's datagram: 164 little-endian 32-bit words, one per channel slot
// (inputs 1 to 128, buses 1 to 32, "Mix L", "Mix R", "Mix C"), padded with
// 0x000000FF. An unmapped slot sends 0x0000FFFF; the blank datagram (every
// channel dark) is 164 words 0x000000FF. Built under the encoder's lock into
// one buffer reserved once.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "Meters.h"
#include "platform/critical_section.h"

namespace meterbridge {

class UDPClient;

inline constexpr std::size_t kDatagramWords = 164;
inline constexpr std::size_t kDatagramBytes = kDatagramWords * 4;
inline constexpr std::int32_t kInputSlots = 128;
inline constexpr std::int32_t kBusSlots = 32;
inline constexpr std::int32_t kMasterSlots = 3;
inline constexpr std::uint32_t kUnmappedWord = 0x0000FFFFu;
inline constexpr std::uint32_t kPadWord = 0x000000FFu;

using Datagram = std::array<std::uint8_t, kDatagramBytes>;

// The meter datagram of the map's current values.
void encodeMeters(const Meters& meters, Datagram& datagram);
// The blank datagram.
void encodeBlank(Datagram& datagram);

class MeterEncoder {
 public:
  void init(std::shared_ptr<const Meters> meters);
  // Encodes every channel and sends one datagram; true when it went out.
  bool sendMeters(UDPClient& client);
  bool sendBlank(UDPClient& client);
  void clear();

 private:
  plat::CriticalSection lock_;
  std::shared_ptr<const Meters> meters_;
  Datagram buffer_{};
};

}  // namespace meterbridge
