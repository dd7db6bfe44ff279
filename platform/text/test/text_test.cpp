#include "platform/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

TEST(Utf16, BeyondBmpBecomesSurrogatePairAndBack) {
  const std::wstring text = L"A\U0001F3B5\u00E9";
  const std::u16string units = plat::toUtf16(text);
  ASSERT_EQ(units.size(), 4u);
  EXPECT_EQ(units[1], 0xD83C);
  EXPECT_EQ(units[2], 0xDFB5);
  EXPECT_EQ(plat::fromUtf16(units), text);
}

TEST(Utf16, LoneSurrogatesAndOutOfRangeBecomeReplacement) {
  EXPECT_EQ(plat::fromUtf16(u"\xD800x"), L"\uFFFDx");
  EXPECT_EQ(plat::fromUtf16(std::u16string(1, char16_t(0xDC00))), L"\uFFFD");
  EXPECT_EQ(plat::toUtf16(std::wstring(1, wchar_t(0x110000))), u"\uFFFD");
}

TEST(Utf16, LittleEndianBytesRoundTrip) {
  const auto bytes = plat::toUtf16LeBytes(L"A\u20AC");
  EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0x41, 0x00, 0xAC, 0x20}));
  EXPECT_EQ(plat::fromUtf16LeBytes(bytes.data(), bytes.size()), L"A\u20AC");
  EXPECT_EQ(plat::fromUtf16LeBytes(bytes.data(), 3), L"A");
}

TEST(Utf8, RoundTripAndMalformedInput) {
  const std::wstring text = L"Gr\u00FC\u00DFe \u20AC \U0001F3B5";
  EXPECT_EQ(plat::fromUtf8(plat::toUtf8(text)), text);
  EXPECT_EQ(plat::toUtf8(L"\u00E9"), "\xC3\xA9");
  struct Case { std::string in; std::wstring out; };
  const Case cases[] = {
      {"\xC3", L"\uFFFD"},               // truncated sequence
      {"\xC0\x80", L"\uFFFD"},           // overlong NUL
      {"\xED\xA0\x80", L"\uFFFD"},       // encoded surrogate
      {"\xFFok", L"\uFFFDok"},           // invalid lead byte
      {"a\xE2\x82", L"a\uFFFD"},         // cut in the middle
  };
  for (const auto& c : cases) EXPECT_EQ(plat::fromUtf8(c.in), c.out) << c.in;
}

TEST(ByteWise, WideningAndNarrowing) {
  EXPECT_EQ(plat::widenBytes("A\xE9\xFF"), std::wstring({L'A', wchar_t(0xE9), wchar_t(0xFF)}));
  EXPECT_EQ(plat::widenSignedBytes("A\x80\xFF"), std::wstring({L'A', wchar_t(0xFF80), wchar_t(0xFFFF)}));
  EXPECT_EQ(plat::narrowLow8(L"A\u0141\u00E9"), std::string("A\x41\xE9"));
  EXPECT_EQ(plat::narrowLow8(L"\U0001F3B5"), std::string("\x3C\xB5"));
  EXPECT_EQ(plat::narrowLow8(plat::widenBytes("\x01\x80\xFE")), "\x01\x80\xFE");
  // Characters past the basic plane or that are no scalar values (a lone
  // surrogate, a negative or too large value: the replacement character)
  // after and between plain ones.
  EXPECT_EQ(plat::narrowLow8(L"ab\U0001F3B5c\u0141"), std::string("ab\x3C\xB5"
                                                                  "c\x41"));
  EXPECT_EQ(plat::narrowLow8(std::wstring({L'x', wchar_t(0xD800), L'y', wchar_t(-1), wchar_t(0x110000)})),
            std::string("x\xFDy\xFD\xFD"));
}

TEST(Case, AsciiFoldingLeavesOtherCharactersAlone) {
  EXPECT_EQ(plat::asciiLower(L"KE5K \u00C9"), L"ke5k \u00C9");
  EXPECT_EQ(plat::asciiUpper("exitZelk"), "EXITZELK");
  EXPECT_TRUE(plat::equalsIgnoreAsciiCase(L"LongList", L"longlist"));
  EXPECT_FALSE(plat::equalsIgnoreAsciiCase(L"long", L"longs"));
}

// Capitals by the simple Unicode mapping, one character for one, whatever
// the locale; a character that is not one (a lone surrogate) stays.
TEST(Case, UpperCaseTakesEveryLetterToItsCapital) {
    EXPECT_EQ(plat::upperCase(L"l Plate \u00e9t\u00e9 \u03b1\u03b2 \u0434"),
              L"L PLATE \u00c9T\u00c9 \u0391\u0392 \u0414");
    EXPECT_EQ(plat::upperCase(L"stra\u00dfe 2-Tap"), L"STRA\u00dfE 2-TAP");
    EXPECT_EQ(plat::upperCase(std::wstring({L'a', wchar_t(0xD800), wchar_t(0x110000)})),
              std::wstring({L'A', wchar_t(0xD800), wchar_t(0x110000)}));
    EXPECT_EQ(plat::upperCase(L""), L"");
}

TEST(ValidFileName, DeviceNamesDotsAndForbiddenCharacters) {
    const struct {
        const wchar_t* typed;
        const wchar_t* made;
    } cases[] = {
        {L"CON", L"invalid"},
        {L"con", L"invalid"},
        {L"Clock$", L"invalid"},
        {L"lpt9", L"invalid"},
        {L"x\\AUX", L"x\\invalid"},
        {L"a/b/nul", L"a/b\\invalid"},
        {L"..", L"invalid"},
        {L".", L"invalid"},
        {L"a:b?c", L"a!b!c"},
        {L"<>:\"/\\|*?%", L"!!!!!!!!!!"},
        {L"_x", L"-x"},
        {L"x_", L"x_"},
        {L"CONSOLE", L"CONSOLE"},
        {L"COM10", L"COM10"},
        {L"..\\up", L"..!up"},
        {L"", L""},
        {L"Kick \u00E9", L"Kick \u00E9"},
    };
    for (const auto& c : cases) {
        std::wstring name = c.typed;
        plat::makeValidFileName(name);
        EXPECT_EQ(name, c.made) << plat::toUtf8(c.typed);
    }
}

}  // namespace

// Natural order: each row is a pair in order (first before second), or equal.
TEST(NaturalOrder, TableOfPairs) {
    struct Row {
        const wchar_t* first;
        const wchar_t* second;
        int expected;  // the sign of naturalCompare(first, second)
    };
    const Row rows[] = {
        {L"In 2", L"In 10", -1},  // digit runs by value
        {L"In 10", L"In 9", 1},
        {L"R01", L"R05", -1},  // leading zeros do not change the value
        {L"R05", L"R1", 1},
        {L"LINE|A01", L"line|a01", 0},  // case-insensitive
        {L"Mic 7", L"mic 007", -1},     // equal value: the shorter first
        {L"mic 007", L"Mic 7", 1},
        {L"a", L"ab", -1},  // a prefix first
        {L"", L"a", -1},
        {L"", L"", 0},
        {L"a1b", L"a01c", -1},  // after an equal run the rest decides before the length
        {L"x99999999999999999999", L"x100000000000000000000", -1},  // runs longer than any integer
        {L"Slot 1", L"Slot A", -1},                                 // a digit before a letter, by character value
        {L"\u00C9cho", L"\u00E9cho", 0},                            // Latin-1 capitals fold too
        {L"Z", L"\u00E9", -1},
    };
    for (const Row& row : rows) {
        const int got = plat::naturalCompare(row.first, row.second);
        EXPECT_EQ((got > 0) - (got < 0), row.expected) << plat::toUtf8(row.first) << " vs " << plat::toUtf8(row.second);
        const int back = plat::naturalCompare(row.second, row.first);
        EXPECT_EQ((back > 0) - (back < 0), -row.expected) << "reversed";
    }
}

TEST(NaturalOrder, SortsAListOfPortNames) {
    std::vector<std::wstring> names = {L"LINE|A10", L"line|a2", L"LINE|A1", L"AES|1", L"LINE|A02"};
    std::stable_sort(names.begin(), names.end(), plat::naturalLess);
    EXPECT_EQ(names, (std::vector<std::wstring>{L"AES|1", L"LINE|A1", L"line|a2", L"LINE|A02", L"LINE|A10"}));
}
