/*
 * Hashes a byte string to 32 bits, twelve bytes a round, with the result of one call usable as the
 * next call's startValue.
 */
#include "zelk/HashBytes.h"

#include "LittleEndianWords.h"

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

}  // namespace

std::uint32_t hashBytes(const std::uint8_t* bytes, std::size_t length, std::uint32_t startValue) {
  std::uint32_t a = 0x9E3779B9u;
  std::uint32_t b = 0x9E3779B9u;
  std::uint32_t c = startValue;
  const std::uint8_t* k = bytes;
  std::size_t left = length;
  // Takes whole blocks only: 26 bytes give two rounds and leave 2 for the tail. With exactly 12,
  // the tail is empty but the last mix still runs.
  for (; left >= 12; k += 12, left -= 12) {
    a += zelk::bytewords::littleEndianWord(k);
    b += zelk::bytewords::littleEndianWord(k + 4);
    c += zelk::bytewords::littleEndianWord(k + 8);
    mix(a, b, c);
  }
  c += static_cast<std::uint32_t>(length);
  // The lowest byte of c is taken by the length, so the tail's bytes 8..10
  // start one byte higher.
  const zelk::bytewords::TailWords tail = zelk::bytewords::tailWords(k, left);
  a += tail.first;
  b += tail.second;
  // At most three bytes remain for this word, so the shift loses none.
  c += tail.third << 8;
  mix(a, b, c);
  return c;
}
