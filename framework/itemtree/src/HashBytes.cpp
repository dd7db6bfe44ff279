#include "zelk/HashBytes.h"

namespace {

void mix(std::uint32_t& a, std::uint32_t& b, std::uint32_t& c) {
  a -= b; a -= c; a ^= (c >> 13);
  b -= c; b -= a; b ^= (a << 8);
  c -= a; c -= b; c ^= (b >> 13);
  a -= b; a -= c; a ^= (c >> 12);
  b -= c; b -= a; b ^= (a << 16);
  c -= a; c -= b; c ^= (b >> 5);
  a -= b; a -= c; a ^= (c >> 3);
  b -= c; b -= a; b ^= (a << 10);
  c -= a; c -= b; c ^= (b >> 15);
}

std::uint32_t littleEndianWord(const std::uint8_t* k) {
  return std::uint32_t(k[0]) | std::uint32_t(k[1]) << 8 | std::uint32_t(k[2]) << 16 | std::uint32_t(k[3]) << 24;
}

}  // namespace

std::uint32_t hashBytes(const std::uint8_t* bytes, std::size_t length, std::uint32_t startValue) {
  std::uint32_t a = 0x9E3779B9u;
  std::uint32_t b = 0x9E3779B9u;
  std::uint32_t c = startValue;
  const std::uint8_t* k = bytes;
  std::size_t left = length;
  for (; left >= 12; k += 12, left -= 12) {
    a += littleEndianWord(k);
    b += littleEndianWord(k + 4);
    c += littleEndianWord(k + 8);
    mix(a, b, c);
  }
  c += static_cast<std::uint32_t>(length);
  // The lowest byte of c is taken by the length, so the tail's bytes 8..10
  // start one byte higher.
  switch (left) {
    case 11: c += std::uint32_t(k[10]) << 24; [[fallthrough]];
    case 10: c += std::uint32_t(k[9]) << 16; [[fallthrough]];
    case 9: c += std::uint32_t(k[8]) << 8; [[fallthrough]];
    case 8: b += std::uint32_t(k[7]) << 24; [[fallthrough]];
    case 7: b += std::uint32_t(k[6]) << 16; [[fallthrough]];
    case 6: b += std::uint32_t(k[5]) << 8; [[fallthrough]];
    case 5: b += k[4]; [[fallthrough]];
    case 4: a += std::uint32_t(k[3]) << 24; [[fallthrough]];
    case 3: a += std::uint32_t(k[2]) << 16; [[fallthrough]];
    case 2: a += std::uint32_t(k[1]) << 8; [[fallthrough]];
    case 1: a += k[0]; [[fallthrough]];
    default: break;
  }
  mix(a, b, c);
  return c;
}
