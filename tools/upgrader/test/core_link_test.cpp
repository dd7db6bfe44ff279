// The core link's frames, headers, version answers and addresses.

#include "CoreLink.h"

#include <gtest/gtest.h>

namespace {

using corelink::LinkMessage;

// Bytes 2 and 3 carry the number, bytes 4 to 7 the payload length. The text has seven characters
// and its closing zero is counted too, so the length is 8.
TEST(CoreLinkFrame, NumberAndLengthAreBigEndianAndTheTextEndsWithZero) {
  const auto frame = corelink::encodeFrame(LinkMessage{0x1234, L"*type*A"});
  const std::vector<std::uint8_t> expected{0, 8, 0x12, 0x34, 0, 0, 0, 8, '*', 't', 'y', 'p', 'e', '*', 'A', 0};
  EXPECT_EQ(frame, expected);
  // An empty text has no payload; the number keeps its low 16 bits; each
  // character its low byte.
  EXPECT_EQ(corelink::encodeFrame(LinkMessage{0x10004, L""}), (std::vector<std::uint8_t>{0, 8, 0, 4, 0, 0, 0, 0}));
  // 0x141 loses its high bits and goes out as 0x41. Index 8 is the first byte after the eight
  // header bytes; at() throws if the payload is missing.
  EXPECT_EQ(corelink::encodeFrame(LinkMessage{1, std::wstring(1, wchar_t(0x141))}).at(8), 0x41);
}

TEST(CoreLinkFrame, HeadersAreCheckedBeforeAnythingIsRead) {
  struct Case {
    std::vector<std::uint8_t> bytes;
    bool taken;
    std::int32_t number;
    std::uint32_t length;
  };
  // A length of exactly 65536 still passes and 65537 does not. The first two bytes must be 0 and
  // 8, and seven bytes are too few for a header. 0xFFFF has to come back as 65535, not as -1.
  const Case cases[] = {
      {{0, 8, 0, 2, 0, 0, 0, 15}, true, 2, 15},
      {{0, 8, 0xFF, 0xFF, 0, 1, 0, 0}, true, 0xFFFF, 65536},
      {{0, 8, 0, 2, 0, 1, 0, 1}, false, 0, 0},        // one byte over 64 KiB
      {{0, 8, 0, 2, 0xFF, 0xFF, 0xFF, 0xFF}, false, 0, 0},
      {{1, 8, 0, 2, 0, 0, 0, 0}, false, 0, 0},
      {{0, 9, 0, 2, 0, 0, 0, 0}, false, 0, 0},
      {{0, 8, 0, 2, 0, 0, 0}, false, 0, 0},           // short
  };
  for (const Case& c : cases) {
    const auto header = corelink::readFrameHeader(c.bytes);
    ASSERT_EQ(header.has_value(), c.taken) << testing::PrintToString(c.bytes);
    if (header) {
      EXPECT_EQ(header->number, c.number);
      EXPECT_EQ(header->length, c.length);
    }
  }
}

TEST(CoreLinkFrame, PayloadTextEndsAtTheFirstZeroAndWidensBytes) {
  const std::vector<std::uint8_t> payload{'v', 0xE9, 0, 'x'};
  // 0xE9 must stay 0xE9 when it is widened; passed through a signed char it would turn negative.
  EXPECT_EQ(corelink::payloadText(payload), std::wstring(L"v") + wchar_t(0xE9));
  EXPECT_EQ(corelink::payloadText({}), L"");
}

TEST(CoreLinkFrame, VersionAnswers) {
  const std::pair<std::wstring, std::wstring> cases[] = {
      {L"version: 6.4.8", L"6.4.8"},
      {L"core version: 6.4.8 beta", L"6.4.8 beta"},
      // Characters of "version: " right after it are passed over too.
      {L"version: sion6.4", L"6.4"},
      {L"version 6.4.8", L""},
      {L"version: ", L""},
      {L"", L""},
  };
  // The marker need not begin the answer. In "version: sion6.4" the letters s, i, o and n all
  // occur in the marker, so the version starts at the 6. Without the colon there is no marker and
  // the result is empty.
  for (const auto& [answer, version] : cases) {
    EXPECT_EQ(corelink::versionFromAnswer(answer), version) << answer;
  }
}

TEST(CoreLinkFrame, OnlyDottedIpv4AddressesAreCoreAddresses) {
  for (const wchar_t* good : {L"127.0.0.2", L"192.168.1.20", L"0.0.0.0", L"255.255.255.255"}) {
    EXPECT_TRUE(corelink::isIpv4Address(good)) << good;
  }
  for (const wchar_t* bad : {L"", L"core", L"1.2.3", L"1.2.3.4.5", L"256.1.1.1", L"1.2.3.4 ", L"1..2.3", L"1.2.3.",
                             L"01234.1.1.1", L"1.2.3.4\r\nUSER x", L"-1.2.3.4"}) {
    EXPECT_FALSE(corelink::isIpv4Address(bad)) << bad;
  }
}

}  // namespace
