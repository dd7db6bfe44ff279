// lookup3's hashlittle2, byte by byte, and the path hashes built on it.

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>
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
constexpr std::uint32_t unitPair(const std::uint8_t* text, std::size_t count, std::size_t first) {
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

// Widened, each byte of a narrow text is a unit: its low byte, then a zero
// byte. A 32-bit word of those bytes is two characters, so a round of twelve
// bytes is six characters, read straight from the narrow text.
constexpr std::size_t kRoundCharacters = 6;

// The rounds that mix (every one before the last, which the final round
// ends) of a narrow text of that many characters.
constexpr std::size_t mixedRounds(std::size_t characters) {
  return characters == 0 ? 0 : (characters - 1) / kRoundCharacters;
}

using State = zelk::PathHasher::State;

inline State startState(std::size_t characters, std::uint64_t seed) {
  const std::uint32_t a = 0xdeadbeefu + static_cast<std::uint32_t>(2 * characters) + static_cast<std::uint32_t>(seed);
  return {a, a, a + static_cast<std::uint32_t>(seed >> 32)};
}

// Adds the round of count characters (at most six) at t.
inline void addRound(State& s, const std::uint8_t* t, std::size_t count) {
  s.a += unitPair(t, count, 0);
  s.b += unitPair(t, count, 2);
  s.c += unitPair(t, count, 4);
}

// The rest of a narrow text, left characters at t, from the state before
// its round at t.
inline std::uint64_t finishNarrow(State s, const std::uint8_t* t, std::size_t left) {
  for (; left > kRoundCharacters; t += kRoundCharacters, left -= kRoundCharacters) {
    addRound(s, t, kRoundCharacters);
    mixRound(s.a, s.b, s.c);
  }
  if (left != 0) {
    addRound(s, t, left);
    finalRound(s.a, s.b, s.c);
  }
  return joinHalves(s.c, s.b);
}

// The length of the texts' common beginning, eight bytes a step.
inline std::size_t commonPrefix(std::string_view x, std::string_view y) {
  const std::size_t count = x.size() < y.size() ? x.size() : y.size();
  std::size_t i = 0;
  for (; i + 8 <= count; i += 8) {
    std::uint64_t u;
    std::uint64_t v;
    std::memcpy(&u, x.data() + i, 8);
    std::memcpy(&v, y.data() + i, 8);
    if (u != v) {
      break;
    }
  }
  while (i < count && x[i] == y[i]) {
    ++i;
  }
  return i;
}

// "\Attributes\" widened, as the words of its two rounds.
constexpr std::string_view kAttributes = "\\Attributes\\";
constexpr std::array<std::uint32_t, 6> attributesWords() {
  std::array<std::uint8_t, 12> bytes{};
  for (std::size_t i = 0; i < kAttributes.size(); ++i) {
    bytes[i] = static_cast<std::uint8_t>(kAttributes[i]);
  }
  std::array<std::uint32_t, 6> words{};
  for (std::size_t w = 0; w < words.size(); ++w) {
    words[w] = unitPair(bytes.data(), bytes.size(), 2 * w);
  }
  return words;
}
constexpr std::array<std::uint32_t, 6> kAttributesWords = attributesWords();
static_assert(kAttributes.size() == 2 * kRoundCharacters);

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
  using namespace zelk::lookup3;
  return finishNarrow(startState(narrowText.size(), seed), reinterpret_cast<const std::uint8_t*>(narrowText.data()),
                      narrowText.size());
}

std::uint64_t pathHash(std::wstring_view text, std::uint64_t seed) {
  const std::vector<std::uint8_t> units = plat::toUtf16LeBytes(text);
  return zelk::lookup3::hashUnits(units.data(), units.size(), seed);
}

std::uint64_t attributesSeed(std::uint64_t itemHash) {
  // Every item hashes the same twelve characters after its own hash: their
  // words are known here.
  using namespace zelk::lookup3;
  State s = startState(kAttributes.size(), itemHash);
  s.a += kAttributesWords[0];
  s.b += kAttributesWords[1];
  s.c += kAttributesWords[2];
  mixRound(s.a, s.b, s.c);
  s.a += kAttributesWords[3];
  s.b += kAttributesWords[4];
  s.c += kAttributesWords[5];
  finalRound(s.a, s.b, s.c);
  return joinHalves(s.c, s.b);
}

namespace zelk {

std::uint64_t PathHasher::operator()(std::string_view narrowText) {
  using namespace lookup3;
  const std::size_t characters = narrowText.size();
  if (characters >= byLength_.size()) {
    byLength_.resize(characters + 1);
  }
  Kept& kept = byLength_[characters];
  const std::size_t rounds = mixedRounds(characters);
  std::size_t shared = 0;
  if (kept.states.empty()) {
    kept.states.resize(rounds + 1);
    kept.states[0] = startState(characters, 0);
    kept.text.assign(narrowText);
  } else {
    shared = std::min(commonPrefix(kept.text, narrowText) / kRoundCharacters, rounds);
    // Same length: the rest is written over in place.
    const std::size_t from = shared * kRoundCharacters;
    if (characters > from) {
      std::memcpy(kept.text.data() + from, narrowText.data() + from, characters - from);
    }
  }
  const auto* t = reinterpret_cast<const std::uint8_t*>(narrowText.data());
  State s = kept.states[shared];
  for (std::size_t r = shared; r < rounds; ++r) {
    addRound(s, t + r * kRoundCharacters, kRoundCharacters);
    mixRound(s.a, s.b, s.c);
    kept.states[r + 1] = s;
  }
  return finishNarrow(s, t + rounds * kRoundCharacters, characters - rounds * kRoundCharacters);
}

}  // namespace zelk
