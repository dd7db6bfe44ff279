/*
 * Checks the byte hash hashLittle2 and the two path hashes that are measured against it, pathHash
 * and the stateful PathHasher. The byte hash is held against fixed results, then against a second
 * implementation for each length from 0 to 40, then at shifted start addresses. After that
 * hashLittle2 serves as the yardstick for pathHash: text goes in as 16-bit units, and the two
 * 32-bit halves become one 64-bit value. pathHash with seed 0 is in turn the yardstick for
 * PathHasher, which is called on many texts in a row and must agree with it whatever it saw
 * before.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "zelk/HashBytes.h"

namespace {

struct Pair {
  std::uint32_t primary;
  std::uint32_t secondary;
};

// The start values arrive as a copy and hashLittle2 overwrites them through its references, so the
// returned copy holds the result while the caller's start stays intact for the failure message.
Pair hashText(const std::string& text, Pair start) {
  std::vector<std::uint8_t> bytes(text.begin(), text.end());
  hashLittle2(bytes.data(), bytes.size(), start.primary, start.secondary);
  return start;
}

TEST(HashLittle2, PublishedValues) {
  struct Case {
    std::string text;
    Pair start;
    Pair result;
  };
  const std::string fourScore = "Four score and seven years ago";
  // The empty text shows the starting sums alone, since nothing is mixed: the primary result is
  // 0xdeadbeef plus both starts, the secondary is 0xdeadbeef plus the primary start, modulo 2^32.
  // From {0, 0xdeadbeef} the primary is 0xdeadbeef + 0xdeadbeef = 0xbd5b7dde and the secondary
  // stays 0xdeadbeef.
  const Case cases[] = {
      {"", {0, 0}, {0xdeadbeefu, 0xdeadbeefu}},
      {"", {0, 0xdeadbeefu}, {0xbd5b7ddeu, 0xdeadbeefu}},
      {"", {0xdeadbeefu, 0xdeadbeefu}, {0x9c093ccdu, 0xbd5b7ddeu}},
      {fourScore, {0, 0}, {0x17770551u, 0xce7226e6u}},
      {fourScore, {0, 1}, {0xe3607caeu, 0xbd371de4u}},
      {fourScore, {1, 0}, {0xcd628161u, 0x6cbea4b3u}},
  };
  for (const Case& c : cases) {
    const Pair result = hashText(c.text, c.start);
    EXPECT_EQ(result.primary, c.result.primary) << '"' << c.text << "\" from " << c.start.primary;
    EXPECT_EQ(result.secondary, c.result.secondary) << '"' << c.text << "\" from " << c.start.secondary;
  }
}

// A second hashlittle2, written from the published algorithm in another
// shape: the tail added byte by byte through a fall-through switch.
Pair referenceLookup3(const std::vector<std::uint8_t>& key, Pair start) {
  // Defined for k from 1 to 31; a k of 0 would shift by 32, which is undefined for a 32-bit value.
  // The calls below use 4 to 25.
  auto rot = [](std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); };
  // The length goes into all three words, so keys that differ just in trailing zero bytes start
  // apart. The secondary start is added to c alone.
  std::uint32_t a = 0xdeadbeefu + static_cast<std::uint32_t>(key.size()) + start.primary;
  std::uint32_t b = a;
  std::uint32_t c = a + start.secondary;
  const std::uint8_t* k = key.data();
  // A full round runs only while more than 12 bytes are left, so the last 1 to 12 bytes go to the
  // switch and the final mixing. A key of 24 bytes runs one round and leaves 12; one of 25 runs
  // two and leaves 1.
  std::size_t length = key.size();
  // clang-format off
  while (length > 12) {
    // Bytes are assembled lowest first, whatever the byte order of the machine. The cast comes
    // before the shift because a uint8_t is promoted to int, and 0x80 << 24 does not fit a 32-bit
    // int.
    a += k[0] + (std::uint32_t(k[1]) << 8) + (std::uint32_t(k[2]) << 16) + (std::uint32_t(k[3]) << 24);
    b += k[4] + (std::uint32_t(k[5]) << 8) + (std::uint32_t(k[6]) << 16) + (std::uint32_t(k[7]) << 24);
    c += k[8] + (std::uint32_t(k[9]) << 8) + (std::uint32_t(k[10]) << 16) + (std::uint32_t(k[11]) << 24);
    a -= c; a ^= rot(c, 4);  c += b;
    b -= a; b ^= rot(a, 6);  a += c;
    c -= b; c ^= rot(b, 8);  b += a;
    a -= c; a ^= rot(c, 16); c += b;
    b -= a; b ^= rot(a, 19); a += c;
    c -= b; c ^= rot(b, 4);  b += a;
    length -= 12;
    k += 12;
  }
  // Entered at the number of bytes left and falling down to case 1, so no byte past the end is
  // read. Zero is left only for an empty key, which returns unmixed, with c as the primary and b
  // as the secondary result.
  switch (length) {
    case 12: c += std::uint32_t(k[11]) << 24; [[fallthrough]];
    case 11: c += std::uint32_t(k[10]) << 16; [[fallthrough]];
    case 10: c += std::uint32_t(k[9]) << 8; [[fallthrough]];
    case 9: c += k[8]; [[fallthrough]];
    case 8: b += std::uint32_t(k[7]) << 24; [[fallthrough]];
    case 7: b += std::uint32_t(k[6]) << 16; [[fallthrough]];
    case 6: b += std::uint32_t(k[5]) << 8; [[fallthrough]];
    case 5: b += k[4]; [[fallthrough]];
    case 4: a += std::uint32_t(k[3]) << 24; [[fallthrough]];
    case 3: a += std::uint32_t(k[2]) << 16; [[fallthrough]];
    case 2: a += std::uint32_t(k[1]) << 8; [[fallthrough]];
    case 1: a += k[0]; break;
    default: return {c, b};
  }
  c ^= b; c -= rot(b, 14);
  a ^= c; a -= rot(c, 11);
  b ^= a; b -= rot(a, 25);
  c ^= b; c -= rot(b, 16);
  a ^= c; a -= rot(c, 4);
  b ^= a; b -= rot(a, 14);
  c ^= b; c -= rot(b, 24);
  // clang-format on
  return {c, b};
}

TEST(HashLittle2, AgreesWithReferenceForEveryTailLength) {
  // Starts empty, so the first pass hashes zero bytes. Lengths up to 40 then cover each tail of 1
  // to 12 bytes after no, one and two full rounds, and tails of 1 to 4 after three.
  std::vector<std::uint8_t> key;
  for (int length = 0; length <= 40; ++length) {
    for (Pair start : {Pair{0, 0}, Pair{0xdeadbeefu, 1}, Pair{0xFFFFFFFFu, 0xFFFFFFFFu}}) {
      Pair ours = start;
      hashLittle2(key.data(), key.size(), ours.primary, ours.secondary);
      const Pair reference = referenceLookup3(key, start);
      EXPECT_EQ(ours.primary, reference.primary) << "length " << length;
      EXPECT_EQ(ours.secondary, reference.secondary) << "length " << length;
    }
    // One byte is added per pass, so each key is a prefix of the next. The values start at 0x80
    // and wrap at 256 (length 10 adds 258, stored as 2), so high and low bytes both occur and a
    // byte read as signed would show up.
    key.push_back(static_cast<std::uint8_t>(0x80 + length * 13));
  }
}

TEST(HashLittle2, SameResultAtEveryOffset) {
  const std::string text = "The quick brown fox jumps over the lazy dog, twice over";
  for (std::size_t length : {0u, 1u, 11u, 12u, 13u, 24u, 25u, 55u}) {
    std::uint32_t expectedPrimary = 7;
    std::uint32_t expectedSecondary = 9;
    const std::vector<std::uint8_t> aligned(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(length));
    hashLittle2(aligned.data(), aligned.size(), expectedPrimary, expectedSecondary);
    // Offsets 0 to 3 fit with at least five filler bytes after the text. Each copy ends one byte
    // further than the one before, so the byte right behind the text is still 0xAA at every
    // offset.
    std::vector<std::uint8_t> buffer(length + 8, 0xAA);
    for (std::size_t offset = 0; offset < 4; ++offset) {
      std::memcpy(buffer.data() + offset, text.data(), length);
      std::uint32_t primary = 7;
      std::uint32_t secondary = 9;
      hashLittle2(buffer.data() + offset, length, primary, secondary);
      EXPECT_EQ(primary, expectedPrimary) << "length " << length << " offset " << offset;
      EXPECT_EQ(secondary, expectedSecondary) << "length " << length << " offset " << offset;
    }
  }
}

TEST(PathHash, UnitsAndSeedHalves) {
  EXPECT_EQ(pathHash(std::string_view(""), 0), 0xdeadbeefdeadbeefull);
  EXPECT_EQ(pathHash(std::string_view("abc"), 0), 0x3dcc224cfc0815e0ull);
  // The bytes 61 00 62 00 63 00 under both initial values 0.
  const std::uint8_t units[] = {0x61, 0, 0x62, 0, 0x63, 0};
  std::uint32_t primary = 0;
  std::uint32_t secondary = 0;
  hashLittle2(units, sizeof units, primary, secondary);
  // The secondary result forms the high half, the primary the low half. The cast must come before
  // the shift, since shifting a 32-bit value by 32 is undefined.
  EXPECT_EQ(pathHash(std::string_view("abc"), 0), std::uint64_t(secondary) << 32 | primary);
  // The seed's low half is the primary, its high half the secondary start.
  primary = 0x11111111u;
  secondary = 0x22222222u;
  hashLittle2(units, sizeof units, primary, secondary);
  EXPECT_EQ(pathHash(std::string_view("abc"), 0x2222222211111111ull), std::uint64_t(secondary) << 32 | primary);
}

TEST(PathHash, NarrowAndWideFormsAgree) {
  std::vector<std::string> names = {"Gain \xE9", std::string(300, 'x'), "\\Attributes\\"};
  // Six characters fill one 12-byte round, so 26 characters, 52 bytes, reach four full rounds and
  // a tail of 4 bytes.
  for (std::size_t length = 0; length <= 26; ++length) {
    names.push_back(std::string("Status\\Categories\\Keyboard\xFF").substr(0, length));
  }
  for (const std::string& name : names) {
    const std::wstring wide(name.begin(), name.end());
    std::wstring widened;
    // Reading each char as unsigned keeps 0xE9 at 0x00E9; where char is signed, a direct
    // conversion would extend the sign and give another unit.
    for (unsigned char c : name) {
      widened.push_back(static_cast<wchar_t>(c));
    }
    EXPECT_EQ(pathHash(std::string_view(name), 5), pathHash(std::wstring_view(widened), 5)) << name.size();
  }
  // Outside the first plane a character is two units.
  EXPECT_NE(pathHash(std::wstring_view(L"\U0001F600"), 0), pathHash(std::wstring_view(L"\xF600"), 0));
}

// An attribute's hash is a chain: the item path is hashed from 0, its result seeds the hash of
// "\Attributes\", and that seeds the hash of the attribute's name. The final value is fixed, so a
// change in any link shows here.
TEST(PathHash, ChainedAttributeHash) {
  const std::uint64_t item = pathHash(std::string_view("Status\\Categories\\Keyboard\\Parameters\\Layout"), 0);
  EXPECT_EQ(attributesSeed(item), pathHash(std::string_view("\\Attributes\\"), item));
  EXPECT_EQ(pathHash(std::string_view("Value"), attributesSeed(item)), 0x97533b30d21a945eull);
}

TEST(PathHasher, GivesPathHashWhateverCameBefore) {
  // In this order each text meets the last one of its length: sharing no
  // round, some rounds, every round but the last, all of it, or differing
  // only in its last character, inside a round or at its edge.
  const std::vector<std::string> texts = {
      "",
      "",
      "Mixer",
      "Mixer\\Channels\\1\\Functions",
      "Mixer\\Channels\\2\\Functions",
      "Mixer\\Channels\\1\\Functions",
      "Mixer\\Channels\\1\\Functions",
      "Mixer\\Channels\\12\\Functions\\Pan",
      "Mixer\\Channels\\13\\Functions\\Pan",
      "Mixer\\Channels\\13\\Functions\\Paz",
      "Status\\Categories\\Keyboard\\Ab",
      "Status\\Categories\\Keyboard\\Ac",
      "Status\\Categories\\KeyboarX\\Ac",
      "Xtatus\\Categories\\KeyboarX\\Ac",
      "Mixer\\Channe",  // twelve: two rounds, only the first mixed
      "Mixer\\Channf",
      "Mixer\\Chbnne",
      "Mixer\\Channel",  // thirteen: a third round of one character
      "Mixer\\Channem",
      "Core\\Boards\\0\\Processors\\10\\Channels\\35\\Functions\\Equalizer\\Parameters\\HF Gain",
      "Core\\Boards\\0\\Processors\\10\\Channels\\35\\Functions\\Equalizer\\Parameters\\LF Gain",
      "Core\\Boards\\0\\Processors\\11\\Channels\\35\\Functions\\Equalizer\\Parameters\\LF Gain",
      "Gain \xE9\xFF",
      "Gain \xE9\xFE",
  };
  // One hasher serves both loops; a new one for each text would have no earlier text to be misled
  // by.
  zelk::PathHasher hasher;
  for (const std::string& text : texts) {
    EXPECT_EQ(hasher(text), pathHash(std::string_view(text), 0)) << text;
  }
  // Every length from 0 to 40, each after a text of that length that differs
  // at one place, from the first character to the last.
  const std::string walk = "Core\\Boards\\3\\Processors\\48\\Buses\\62 NoCollect";
  for (std::size_t length = 0; length <= 40; ++length) {
    const std::string text = walk.substr(0, length);
    // The two calls alternate, so hasher(text) follows a text changed at one place, and from the
    // second pass on so does hasher(other). '#' does not occur in walk, so each change is real.
    // Length 0 has no place to change and makes no call.
    for (std::size_t at = 0; at < length; ++at) {
      std::string other = text;
      other[at] = '#';
      EXPECT_EQ(hasher(other), pathHash(std::string_view(other), 0)) << other;
      EXPECT_EQ(hasher(text), pathHash(std::string_view(text), 0)) << text << " after a change at " << at;
    }
  }
}

}  // namespace
