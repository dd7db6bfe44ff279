#pragma once

// Big-endian fields of the ACN wire formats.

#include <cstddef>
#include <cstdint>

namespace shurelink::acn::wire {

// The bytes of a root-layer PDU before its data: the preamble, flags and
// length, vector and the sender's CID.
inline constexpr std::size_t kRootHeader = 38;

inline std::uint16_t get16(const std::uint8_t* p) { return std::uint16_t((p[0] << 8) | p[1]); }
inline std::uint32_t get32(const std::uint8_t* p)
{
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}
inline void put16(std::uint8_t* p, std::uint16_t v)
{
    p[0] = std::uint8_t(v >> 8);
    p[1] = std::uint8_t(v);
}
inline void put32(std::uint8_t* p, std::uint32_t v)
{
    p[0] = std::uint8_t(v >> 24);
    p[1] = std::uint8_t(v >> 16);
    p[2] = std::uint8_t(v >> 8);
    p[3] = std::uint8_t(v);
}
// Flags in the top four bits, the length in the low twelve.
inline void putFlagsLength(std::uint8_t* p, std::uint8_t flags, std::size_t length)
{
    put16(p, std::uint16_t((flags << 12) | (length & 0x0FFF)));
}
inline std::size_t pduLength(const std::uint8_t* p) { return get16(p) & 0x0FFF; }
inline std::uint8_t pduFlags(const std::uint8_t* p) { return std::uint8_t(p[0] >> 4); }

// Sequence numbers compare through their 32-bit difference.
inline std::int32_t seqDiff(std::uint32_t a, std::uint32_t b) { return std::int32_t(a - b); }

}  // namespace shurelink::acn::wire
