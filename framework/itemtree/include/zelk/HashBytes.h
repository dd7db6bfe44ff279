#pragma once

// Byte-string hashes of the item-tree library.
//
// hashBytes: the 32-bit lookup2 hash (three 32-bit state words, twelve bytes a
// round). Callers hashing a wide string pass its UTF-16 units as
// little-endian bytes (plat::toUtf16LeBytes) and 5381 when they have no start
// value of their own.
//
// hashLittle2 and pathHash: the lookup3 hash that names items and attributes
// by number. Their values are stored in snapshot files and clipboard entries,
// so they must never change.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

std::uint32_t hashBytes(const std::uint8_t* bytes, std::size_t length, std::uint32_t startValue);

// lookup3's hashlittle2: two 32-bit results from one pass. primary and
// secondary carry the initial values in and the results out (primary the
// better mixed one). The bytes are read one by one, so any alignment and
// either byte order of the machine give the same result.
void hashLittle2(const std::uint8_t* bytes, std::size_t length, std::uint32_t& primary, std::uint32_t& secondary);

// The 64-bit path hash H(text, seed): hashLittle2 over the text's UTF-16
// units as little-endian bytes (no terminator), the seed's low half as the
// primary and its high half as the secondary initial value; the result holds
// the secondary result in its high and the primary in its low half, so it can
// seed the next piece. An item path P hashes to pathHash(P, 0), its
// attribute N to pathHash(N, pathHash("\Attributes\", pathHash(P, 0))).
//
// The narrow form widens each byte to one unit (0x80..0xFF stay below 0x100),
// as item and attribute names are widened; the wide form converts through
// UTF-16 (a character beyond the BMP is two units).
std::uint64_t pathHash(std::string_view narrowText, std::uint64_t seed);
std::uint64_t pathHash(std::wstring_view text, std::uint64_t seed);

// The seed of an item's attribute names: pathHash("\Attributes\", itemHash).
std::uint64_t attributesSeed(std::uint64_t itemHash);

namespace zelk {

// pathHash(text, 0) of many texts in a row, cheaper where a text begins as an
// earlier one of the same length did: the walk over a tree hashes every item
// path, and siblings and cousins differ only in their last elements. The
// hash reads six characters a round and mixes the text's length into its
// start, so the state after each round is kept per length and a text
// resumes after the rounds it shares with the last text of its length. One
// thread at a time; the results are pathHash's.
class PathHasher {
 public:
  // The hash's three words between two rounds.
  struct State {
    std::uint32_t a;
    std::uint32_t b;
    std::uint32_t c;
  };

  std::uint64_t operator()(std::string_view narrowText);

 private:
  // The last text of one length and the state before each of its rounds.
  struct Kept {
    std::string text;
    std::vector<State> states;
  };
  std::vector<Kept> byLength_;
};

}  // namespace zelk
