// lookup3's hashlittle2, byte by byte, and the path hashes built on it.

#include <vector>

#include "platform/text.h"
#include "zelk/HashBytes.h"

#include "LittleEndianWords.h"

namespace zelk::lookup3 {

inline std::uint32_t rotate(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

// The rounds in the published rows of three.
// clang-format off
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
// clang-format on

// Characters first and first + 1 of the text's count, as one word of their
// little-endian UTF-16 units (zero past the end).
inline std::uint32_t unitPair(const std::uint8_t* text, std::size_t count, std::size_t first) {
  return (first < count ? std::uint32_t(text[first]) : 0u) |
         (first + 1 < count ? std::uint32_t(text[first + 1]) << 16 : 0u);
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
  // Widened, each byte is a unit: its low byte, then a zero byte. A 32-bit
  // word of those bytes is two characters, so the words are read straight
  // from the narrow text.
  using namespace zelk::lookup3;
  const auto* t = reinterpret_cast<const std::uint8_t*>(narrowText.data());
  const std::size_t length = 2 * narrowText.size();
  std::uint32_t a = 0xdeadbeefu + static_cast<std::uint32_t>(length) + static_cast<std::uint32_t>(seed);
  std::uint32_t b = a;
  std::uint32_t c = a + static_cast<std::uint32_t>(seed >> 32);
  std::size_t left = narrowText.size();  // characters
  for (; left > 6; t += 6, left -= 6) {
    a += unitPair(t, 6, 0);
    b += unitPair(t, 6, 2);
    c += unitPair(t, 6, 4);
    mixRound(a, b, c);
  }
  if (left != 0) {
    a += unitPair(t, left, 0);
    b += unitPair(t, left, 2);
    c += unitPair(t, left, 4);
    finalRound(a, b, c);
  }
  return joinHalves(c, b);
}

std::uint64_t pathHash(std::wstring_view text, std::uint64_t seed) {
  const std::vector<std::uint8_t> units = plat::toUtf16LeBytes(text);
  return zelk::lookup3::hashUnits(units.data(), units.size(), seed);
}

std::uint64_t attributesSeed(std::uint64_t itemHash) {
  static constexpr std::string_view kAttributes = "\\Attributes\\";
  return pathHash(kAttributes, itemHash);
}
