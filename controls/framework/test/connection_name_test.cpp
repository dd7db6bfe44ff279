// The connection names of the routing pages as the lines and boxes they are
// drawn in, and the dynamic-EQ unit of an inserted-effect name.

#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <string>
#include <vector>

#include "ConnectionNameHarness.h"

#include "platform/draw/context.h"
#include "platform/draw/font.h"
#include "platform/draw/surface.h"
#include "platform/draw/text_recording.h"
#include "platform/text.h"
#include "zelk/ConnectionName.h"
#include "zelktest/fuzz_corpus.h"

namespace {

namespace draw = plat::draw;
namespace text = plat::draw::text;

// A line is centred in its rectangle both ways. Wrapped text has no VCenter, which the platform's
// text drawing honours only together with SingleLine, so it starts at the top of its rectangle.
constexpr std::uint32_t kLine = text::SingleLine | text::Center | text::VCenter | text::NoPrefix;
constexpr std::uint32_t kWrapped = text::WordBreak | text::Center | text::NoPrefix;

// One recorded text cut down to what the tables compare. The defaulted equality lets a whole
// vector of them be checked in one expectation.
struct Drawn {
  std::wstring text;
  draw::Rect rect;
  std::uint32_t format;
  friend bool operator==(const Drawn&, const Drawn&) = default;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the fields of a failed
// comparison instead of raw bytes.
void PrintTo(const Drawn& d, std::ostream* out) {
  *out << plat::toUtf8(d.text) << " in (" << d.rect.left << ", " << d.rect.top << ", " << d.rect.right << ", "
       << d.rect.bottom << ") format " << d.format;
}

// In the box (10, 20, 50 x 50) in Arial 12: the halves are 30 to 45 and 45
// to 60, the wrapped thirds 25 to 52 and 52 to 65 (upper line wrapped) or
// 25 to 38 and 38 to 65 (lower line wrapped).
TEST(DrawConnectionName, Table) {
  // Both layouts are centred on y 45, the middle of the box. Two plain lines take 15 each, 30 to
  // 60. With a wrapped line the pair takes 40, 25 to 65: 27 for the wrapped line and 13 for the
  // other.
  const draw::Rect whole{10, 20, 60, 70}, upper{10, 30, 60, 45}, lower{10, 45, 60, 60};
  const draw::Rect wrappedUpper{10, 25, 60, 52}, wrappedLower{10, 52, 60, 65};
  const draw::Rect lowerWrapsUpper{10, 25, 60, 38}, lowerWrapsLower{10, 38, 60, 65};
  // The first separator in the name decides the order: a bar puts the text before it above, a
  // colon the text after it. Selectors 0 and 1 shorten "DANTE MADI 3" to the part before or after
  // its first blank, but only in the upper line and only on the return side.
  const struct {
    const char* name;
    std::wstring connection;
    std::int32_t selector;
    bool sendSide;
    std::vector<Drawn> drawn;
  } cases[] = {
      {"no separator: one line", L"IN 12", -1, false, {{L"IN 12", whole, kLine}}},
      {"empty", L"", 1, false, {{L"", whole, kLine}}},
      {"a bar: the text before it above", L"IN|12", -1, false, {{L"IN", upper, kLine}, {L"12", lower, kLine}}},
      {"a colon: the text after it above",
       L"Stage:IN12",
       -1,
       false,
       {{L"IN12", upper, kLine}, {L"Stage", lower, kLine}}},
      {"a colon with blanks that fit",
       L"Stage A:IN 12",
       -1,
       false,
       {{L"IN 12", upper, kLine}, {L"Stage A", lower, kLine}}},
      {"a bar before a colon", L"A|B:C", -1, false, {{L"A", upper, kLine}, {L"B:C", lower, kLine}}},
      {"separators only", L"|:", -1, false, {{L"", upper, kLine}, {L":", lower, kLine}}},
      {"a too-wide upper line wraps",
       L"X:Stage Box West 12",
       -1,
       false,
       {{L"Stage Box West 12", wrappedUpper, kWrapped}, {L"X", wrappedLower, kLine}}},
      {"no card: the return keeps both",
       L"Card:DANTE MADI 3",
       -1,
       false,
       {{L"DANTE MADI 3", wrappedUpper, kWrapped}, {L"Card", wrappedLower, kLine}}},
      {"Dante: the return shows DANTE",
       L"Card:DANTE MADI 3",
       0,
       false,
       {{L"DANTE", upper, kLine}, {L"Card", lower, kLine}}},
      {"MADI: the return shows MADI 3",
       L"Card:DANTE MADI 3",
       1,
       false,
       {{L"MADI 3", upper, kLine}, {L"Card", lower, kLine}}},
      {"a send keeps the card's words",
       L"Card:DANTE MADI 3",
       1,
       true,
       {{L"DANTE MADI 3", wrappedUpper, kWrapped}, {L"Card", wrappedLower, kLine}}},
      {"the card's words in the lower line stay and wrap there",
       L"DANTE MADI 3:Card",
       0,
       false,
       {{L"Card", lowerWrapsUpper, kLine}, {L"DANTE MADI 3", lowerWrapsLower, kWrapped}}},
      {"a too-wide lower line without a blank stays one line",
       L"XXXXXXXXXXXXXXXXXXXX:IN 1",
       -1,
       false,
       {{L"IN 1", upper, kLine}, {L"XXXXXXXXXXXXXXXXXXXX", lower, kLine}}},
      {"the card's words without a blank",
       L"Card:DANTE MADI",
       1,
       false,
       {{L"MADI", upper, kLine}, {L"Card", lower, kLine}}},
      {"another selector keeps them",
       L"Card:DANTE MADI 3",
       2,
       false,
       {{L"DANTE MADI 3", wrappedUpper, kWrapped}, {L"Card", wrappedLower, kLine}}},
  };
  draw::Surface surface(80, 80);
  draw::DrawContext dc(surface);
  // The font has to be selected before drawing, since text widths in it decide which cases count
  // as too wide and wrap.
  dc.selectFont(draw::Font(L"Arial", -12, 400));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh recording for each case keeps the texts of earlier cases out. It is not handed the
    // context, so it must exist before the drawing call.
    draw::TextRecording recording;
    // The box is passed as position and size, whereas the expected rectangles hold edges: 10 + 50
    // = 60 and 20 + 50 = 70.
    zelk::DrawConnectionName(dc, c.connection, 10, 20, 50, 50, c.selector, c.sendSide);
    std::vector<Drawn> drawn;
    for (const draw::DrawnText& each : recording.texts())
      drawn.push_back({each.text, each.rect, each.format});
    EXPECT_EQ(drawn, c.drawn);
  }
}

// A 10,000-character name without a blank draws its two lines whole; one
// with blanks wraps.
TEST(DrawConnectionName, LongNames) {
  draw::Surface surface(80, 80);
  draw::DrawContext dc(surface);
  dc.selectFont(draw::Font(L"Arial", -12, 400));
  draw::TextRecording recording;
  // The colon puts the 4999 letters y above, so they are recorded first and the 5000 letters x
  // second. The unequal lengths tell the two lines apart.
  zelk::DrawConnectionName(dc, std::wstring(5000, L'x') + L":" + std::wstring(4999, L'y'), 0, 0, 50, 50, 1, false);
  // The upper text has a blank, yet selector 1 is not expected to cut it there: only a text that
  // still holds its blank can come out wrapped.
  zelk::DrawConnectionName(dc, L"a:" + std::wstring(4000, L'x') + L" " + std::wstring(4000, L'x'), 0, 0, 50, 50, 1,
                           false);
  // An assertion rather than an expectation, because the lines after it index into the texts.
  ASSERT_EQ(recording.texts().size(), 4u);
  EXPECT_EQ(recording.texts()[0].text.size(), 4999u);
  EXPECT_EQ(recording.texts()[1].text.size(), 5000u);
  EXPECT_EQ(recording.texts()[2].format, kWrapped);
}

// The slot is the unit number less one, so unit 3 gives slot 2, and slots 0 to 15 are valid. A
// bare name is not parsed but still yields the valid slot 0. Text after the name, or a number too
// large for 32 bits, gives slot -1. The name is matched case-sensitively.
TEST(ParseDynamicEqUnit, Table) {
  const struct {
    std::wstring name;
    bool named, parsed;
    std::int32_t slot;
    bool valid;
  } cases[] = {
      {L"3 DynamicEQ", true, true, 2, true},
      {L"12 DynamicEQ", true, true, 11, true},
      {L"16 DynamicEQ", true, true, 15, true},
      {L"17 DynamicEQ", true, true, 16, false},
      {L"DynamicEQ", true, false, 0, true},
      {L"DynamicEQ 5", true, true, -1, false},
      {L"0 DynamicEQ", true, true, -1, false},
      {L"-3 DynamicEQ", true, true, -4, false},
      {L"99999999999 DynamicEQ", true, true, -1, false},
      {L"2147483647 DynamicEQ", true, true, 2147483646, false},
      {L"3 Reverix", false, false, -1, false},
      {L"", false, false, -1, false},
      {L"3 dynamiceq", false, false, -1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(plat::toUtf8(c.name));
    const zelk::DynamicEqUnit unit = zelk::ParseDynamicEqUnit(c.name);
    EXPECT_EQ(unit.named, c.named);
    EXPECT_EQ(unit.parsed, c.parsed);
    EXPECT_EQ(unit.slot, c.slot);
    EXPECT_EQ(unit.valid(), c.valid);
  }
}

// Hostile names with every selector and box, then the fuzzer's seeds and
// their mutations: every result holds.
TEST(ConnectionNameReplay, HostileNamesSeedsAndMutations) {
  // The numbers sit at the edges of 32 bits: taking one from -2147483648 would overflow, and
  // 4294967297 is 2^32 + 1, which would pass for unit 1 if its upper bits were dropped.
  const std::wstring names[] = {L"",
                                L"|",
                                L":",
                                L"||::",
                                L" : | ",
                                std::wstring(10000, L'x'),
                                std::wstring(5000, L':') + std::wstring(5000, L'|'),
                                L"Card:DANTEMADI",
                                L"Card:DANTE MADI",
                                L"Card:DANTE MADI ",
                                L":DANTE MADI 3",
                                L"99999999999 DynamicEQ",
                                L"-2147483648 DynamicEQ",
                                L"4294967297 DynamicEQ",
                                L"DynamicEQ",
                                L" DynamicEQ"};
  // Makes 16 x 5 x 2 x 3 = 480 calls. A failure prints the length of the name, as some names have
  // 10,000 characters.
  for (const std::wstring& name : names)
    for (const std::int32_t selector : {-1, 0, 1, 2, std::numeric_limits<std::int32_t>::min()})
      for (const bool send : {false, true})
        for (const int box : {0, 1, 50})
          EXPECT_TRUE(connectionnamefuzz::drive(name, selector, send, box, box)) << name.size();
  const std::vector<std::vector<std::uint8_t>> seeds = zelktest::fuzzCorpus("controls/framework/fuzz/connection_names");
  // Without this an empty corpus would skip the loop below and the test would pass having replayed
  // nothing.
  ASSERT_GE(seeds.size(), 5u);
  // A fixed seed makes the mutations repeat from run to run. The one generator serves all seeds in
  // turn, so adding or reordering seeds changes the mutations of those after them.
  std::mt19937 random(48);
  for (const std::vector<std::uint8_t>& seed : seeds) {
    EXPECT_TRUE(connectionnamefuzz::drive(seed.data(), seed.size()));
    for (int round = 0; round < 200; ++round) {
      const std::vector<std::uint8_t> mutated = zelktest::mutatedInput(seed, random);
      EXPECT_TRUE(connectionnamefuzz::drive(mutated.data(), mutated.size()));
    }
  }
}

}  // namespace
