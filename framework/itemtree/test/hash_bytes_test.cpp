/*
 * Checks hashBytes against fixed lookup2 values and against a second implementation that shares no
 * code with it. The fixed values catch an error common to both; the comparison covers the tail
 * lengths and several start values.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "platform/text.h"
#include "zelk/HashBytes.h"

namespace {

// A second lookup2, written from the published algorithm in another shape:
// the tail is zero-padded into a twelve-byte block and read as words, the
// mixing rounds are driven by a shift table.
std::uint32_t referenceLookup2(const std::vector<std::uint8_t>& data, std::uint32_t init) {
  struct Shift { int a, b, c; };
  static constexpr Shift kRounds[] = {{13, 8, 13}, {12, 16, 5}, {3, 10, 15}};
  std::uint32_t s[3] = {0x9E3779B9u, 0x9E3779B9u, init};
  auto mixAll = [&s] {
    for (const Shift& r : kRounds) {
      s[0] = (s[0] - s[1] - s[2]) ^ (s[2] >> r.a);
      s[1] = (s[1] - s[2] - s[0]) ^ (s[0] << r.b);
      s[2] = (s[2] - s[0] - s[1]) ^ (s[1] >> r.c);
    }
  };
  auto word = [](const std::uint8_t* p) {
    std::uint32_t w = 0;
    // Builds the word with the first byte lowest on any host: bytes 01 02 03 04 give 0x04030201.
    for (int i = 3; i >= 0; --i) w = (w << 8) | p[i];
    return w;
  };
  std::size_t i = 0;
  for (; data.size() - i >= 12; i += 12) {
    for (int j = 0; j < 3; ++j) s[j] += word(&data[i + 4 * j]);
    mixAll();
  }
  std::array<std::uint8_t, 12> tail{};
  // Skipped when no bytes are left, since an empty vector's data() may be null, which memcpy must
  // not be given.
  if (data.size() > i) std::memcpy(tail.data(), data.data() + i, data.size() - i);
  s[2] += static_cast<std::uint32_t>(data.size());
  s[0] += word(&tail[0]);
  s[1] += word(&tail[4]);
  // The length was added at the lowest byte, so the tail's third word moves up by one. At most 11
  // bytes remain, so its top byte is zero and the shift loses nothing.
  s[2] += word(&tail[8]) << 8;
  mixAll();
  return s[2];
}

std::uint32_t hashOf(const std::vector<std::uint8_t>& bytes, std::uint32_t init) {
  return hashBytes(bytes.data(), bytes.size(), init);
}

std::vector<std::uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

TEST(HashBytes, KnownValues) {
  // Computed once with an independent script implementation of lookup2.
  struct Case { std::vector<std::uint8_t> bytes; std::uint32_t init; std::uint32_t hash; };
  const Case cases[] = {
      {{}, 0, 0xBD49D10Du},
      {{}, 5381, 0x7DC2E064u},
      {bytesOf("a"), 0, 0x29EEC818u},
      {bytesOf("abc"), 0, 0x251E4793u},
      {bytesOf("Four score and seven years ago"), 0, 0x50F2424Bu},
      {bytesOf("Four score and seven years ago"), 1, 0x89DEAE7Eu},
      {plat::toUtf16LeBytes(L"Gain"), 5381, 0xFE62928Du},
      {std::vector<std::uint8_t>(23, 0xFF), 7, 0xD18AB656u},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(hashOf(c.bytes, c.init), c.hash) << c.bytes.size() << " bytes";
  }
}

TEST(HashBytes, AgreesWithReferenceForEveryTailLength) {
  std::vector<std::uint8_t> data;
  // Lengths 0 to 40 meet each tail length from 0 to 11 at least three times, after zero, one and
  // two whole blocks.
  for (int length = 0; length <= 40; ++length) {
    for (std::uint32_t init : {0u, 5381u, 0xFFFFFFFFu}) {
      EXPECT_EQ(hashOf(data, init), referenceLookup2(data, init)) << "length " << length;
    }
    // The first nineteen bytes (0x80 to 0xFE) have the high bit set, so reading them as signed
    // would change the hash; later values wrap around.
    data.push_back(static_cast<std::uint8_t>(0x80 + length * 7));
  }
}

}  // namespace
