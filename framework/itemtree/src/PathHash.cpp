// lookup3's hashlittle2, byte by byte, and the path hashes built on it.

#include <array>
#include <vector>

#include "platform/text.h"
#include "zelk/HashBytes.h"

#include "LittleEndianWords.h"

namespace zelk::lookup3 {

inline std::uint32_t rotate(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

inline void mixRound(std::uint32_t& a, std::uint32_t& b, std::uint32_t& c) {
  a -= c; a ^= rotate(c, 4);  c += b;
  b -= a; b ^= rotate(a, 6);  a += c;
  c -= b; c ^= rotate(b, 8);  b += a;
  a -= c; a ^= rotate(c, 16); c += b;
  b -= a; b ^= rotate(a, 19); a += c;
  c -= b; c ^= rotate(b, 4);  b += a;
}

inline void finalRound(std::uint32_t& a, std::uint32_t& b, std::uint32_t& c) {
  c ^= b; c -= rotate(b, 14);
  a ^= c; a -= rotate(c, 11);
  b ^= a; b -= rotate(a, 25);
  c ^= b; c -= rotate(b, 16);
  a ^= c; a -= rotate(c, 4);
  b ^= a; b -= rotate(a, 14);
  c ^= b; c -= rotate(b, 24);
}

inline std::uint64_t joinHalves(std::uint32_t primary, std::uint32_t secondary) {
  return std::uint64_t(secondary) << 32 | primary;
}

inline std::uint64_t hashUnits(const std::uint8_t* bytes, std::size_t length, std::uint64_t seed) {
  std::uint32_t primary = static_cast<std::uint32_t>(seed);
  std::uint32_t secondary = static_cast<std::uint32_t>(seed >> 32);
  hashLittle2(bytes, length, primary, secondary);
  return joinHalves(primary, secondary);
}

}  // namespace zelk::lookup3

void hashLittle2(const std::uint8_t* bytes, std::size_t length, std::uint32_t& primary, std::uint32_t& secondary) {
  using namespace zelk::lookup3;
  std::uint32_t a = 0xdeadbeefu + static_cast<std::uint32_t>(length) + primary;
  std::uint32_t b = a;
  std::uint32_t c = a + secondary;
  const std::uint8_t* k = bytes;
  std::size_t left = length;
  for (; left > 12; k += 12, left -= 12) {
    a += zelk::bytewords::littleEndianWord(k);
    b += zelk::bytewords::littleEndianWord(k + 4);
    c += zelk::bytewords::littleEndianWord(k + 8);
    mixRound(a, b, c);
  }
  // An empty key keeps the state as it is; any other ends with a last mix.
  if (left != 0) {
    const zelk::bytewords::TailWords tail = zelk::bytewords::tailWords(k, left);
    a += tail.first;
    b += tail.second;
    c += tail.third;
    finalRound(a, b, c);
  }
  primary = c;
  secondary = b;
}

std::uint64_t pathHash(std::string_view narrowText, std::uint64_t seed) {
  // Names are short; a longer text takes the heap.
  constexpr std::size_t kOnStack = 128;
  std::array<std::uint8_t, 2 * kOnStack> buffer;
  std::vector<std::uint8_t> large;
  std::uint8_t* units = buffer.data();
  if (narrowText.size() > kOnStack) {
    large.resize(2 * narrowText.size());
    units = large.data();
  }
  for (std::size_t i = 0; i < narrowText.size(); ++i) {
    units[2 * i] = static_cast<std::uint8_t>(narrowText[i]);
    units[2 * i + 1] = 0;
  }
  return zelk::lookup3::hashUnits(units, 2 * narrowText.size(), seed);
}

std::uint64_t pathHash(std::wstring_view text, std::uint64_t seed) {
  const std::vector<std::uint8_t> units = plat::toUtf16LeBytes(text);
  return zelk::lookup3::hashUnits(units.data(), units.size(), seed);
}

std::uint64_t attributesSeed(std::uint64_t itemHash) {
  static constexpr std::string_view kAttributes = "\\Attributes\\";
  return pathHash(kAttributes, itemHash);
}
