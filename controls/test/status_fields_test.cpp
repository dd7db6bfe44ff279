// The status fields (the current show, a graphic-EQ band's boost value, the
// menu's date and time panel), each a table of cases through its built
// module over the recording controls library of the control test kit.

#include <gtest/gtest.h>

#include "field_cases.h"

// Inside fieldcases: its names come before those of the family's other sources.
namespace fieldcases::status_fields_test {

namespace text = plat::draw::text;

constexpr std::uint32_t kCentred = text::Center | text::VCenter | text::SingleLine;

// The show's file name, centred (with ampersand prefixes) or, too wide, from
// the left cut at a word; none for a console show; blanks while hidden; the
// time code in its place when asked, hidden or not.
TEST(CurrentShowField, Table) {
  const DrawnCell panel{L"SCREEN Overview Show Name Panel", 0, {0, 0}, Mode::Alpha, 0};
  const draw::Size size{250, 30};
  const std::wstring longName = L"The Big Summer Festival Main Stage Evening And Night Show Extended";
  run("ZelkCurrentShowControl",
      {
          {.name = "a path's last component",
           .values = {{1, L"D:\\Shows\\Sunday Service"}},
           .texts = {L"Sunday Service"},
           .cells = {panel},
           .details = {{L"Sunday Service", draw::Rect{5, 2, 245, 28}, kCentred, kWhite}},
           .refused = {{1, std::int32_t(3)}, {6, std::int32_t(0)}},
           .size = size},
          {.name = "forward slashes",
           .values = {{1, L"/data/shows/Matinee & Co"}},
           .texts = {L"Matinee & Co"},
           .cells = {panel},
           .size = size},
          {.name = "a console show", .values = {{1, L"__Default"}}, .texts = {}, .cells = {panel}, .size = size},
          {.name = "too wide",
           .values = {{1, L"D:\\" + longName}},
           .texts = {longName},
           .cells = {panel},
           .details = {{longName, std::nullopt, text::Left | text::VCenter | text::SingleLine | text::WordEllipsis}},
           .size = size},
          {.name = "hidden",
           .values = {{1, L"Sunday"}, {5, std::int32_t(1)}},
           .texts = {L"        "},
           .cells = {panel},
           .size = size},
          {.name = "hidden only at 1",
           .values = {{1, L"Sunday"}, {5, std::int32_t(2)}},
           .texts = {L"Sunday"},
           .cells = {panel},
           .size = size},
          {.name = "the time code, hidden or not",
           .values = {{1, L"Sunday"}, {2, L"01:02:03:04"}, {3, std::int32_t(2)}, {4, L"25 fps"}, {5, std::int32_t(1)}},
           .texts = {L"01:02:03:04  25 fps"},
           .cells = {panel},
           .details = {{L"01:02:03:04  25 fps", std::nullopt, kCentred}},
           .size = size},
      });
}

// Untouched, the label's colour and a raised frame; touched, the gain on the
// indication colour with one decimal, padded to the point's sixth place.
TEST(BoostValueField, Table) {
  const draw::Size size{100, 40};
  const std::vector<Set> dark = {{1, L"Dark"}, {2, L"EQ Indication"}, {3, std::int32_t(1)}};
  const auto touched = [&](const std::wstring& gain) {
    std::vector<Set> values = dark;
    values.push_back({4, gain});
    return values;
  };
  const std::uint32_t format = kCentred | text::NoClip | text::NoPrefix | text::WordEllipsis;
  run("ZelkBoostValueControl",
      {
          {.name = "untouched",
           .values = {{1, L"Dark"}, {2, L"EQ Indication"}, {4, L"3"}},
           .texts = {},
           .cells = {},
           .pixels = {{50, 20, kDark}, {0, 20, zelk::ControlBase::kLightPen}, {99, 20, zelk::ControlBase::kBlackPen}},
           .refused = {{4, 3.0}, {5, std::int32_t(0)}},
           .size = size},
          {.name = "3",
           .values = touched(L"3"),
           .texts = {L"    3.0"},
           .cells = {},
           .pixels = {{50, 5, kIndication}},
           .details = {{L"    3.0", draw::Rect{3, 15, 97, 38}, format, kWhite}},
           .size = size},
          {.name = "0.5", .values = touched(L"0.5"), .texts = {L"    0.5"}, .cells = {}, .size = size},
          {.name = "12.5", .values = touched(L"12.5"), .texts = {L"   12.5"}, .cells = {}, .size = size},
          {.name = "-12.5", .values = touched(L"-12.5"), .texts = {L"-12.5"}, .cells = {}, .size = size},
          {.name = "100.0", .values = touched(L"100.0"), .texts = {L"100.0"}, .cells = {}, .size = size},
          {.name = "no indication colour: the label's",
           .values = {{1, L"Bright"}, {3, std::int32_t(1)}, {4, L"-4"}},
           .texts = {L"   -4.0"},
           .cells = {},
           .pixels = {{50, 5, kBright}},
           .size = size},
      });
}

// The panel's title, date, time and "SETUP", the key lit only while the
// set-up is exactly active.
TEST(DateTimeField, Table) {
  const draw::Size size{300, 245};
  const std::vector<Set> clock = {{1, L"30.12.2026"}, {2, L"21:45:07"}};
  const DrawnCell ground{L"SCREEN MENU Function Background", 0, {0, 0}, Mode::Plain, 0};
  const DrawnCell picture{L"SCREEN MENU Setting DateTime", 0, {25, 50}, Mode::Alpha, 0};
  const auto key = [](const wchar_t* state) {
    return DrawnCell{std::wstring(L"SCREEN MENU Setting Setup Button ") + state, 0, {25, 125}, Mode::Alpha, 0};
  };
  const std::vector<std::wstring> texts = {L"DATE & TIME", L"30.12.2026", L"21:45:07", L"SETUP"};
  std::vector<Set> active = clock;
  active.push_back({9, std::int32_t(1)});
  std::vector<Set> two = clock;
  two.push_back({9, std::int32_t(2)});
  run("ZelkDateTimeControl",
      {
          {.name = "set-up off",
           .values = clock,
           .texts = texts,
           .cells = {ground, picture, key(L"OFF")},
           .details = {{L"DATE & TIME", draw::Rect{25, 0, 275, 50},
                        text::Left | text::VCenter | text::SingleLine | text::NoPrefix},
                       {L"30.12.2026", draw::Rect{50, 50, 150, 100}, kCentred},
                       {L"21:45:07", draw::Rect{160, 50, 300, 100}, kCentred},
                       {L"SETUP", draw::Rect{25, 125, 125, 170}, kCentred, kWhite}},
           .refused = {{3, L"x"}, {9, L"1"}},
           .size = size},
          {.name = "set-up on",
           .values = active,
           .texts = texts,
           .cells = {ground, picture, key(L"ON")},
           .details = {{L"SETUP", draw::Rect{25, 125, 125, 175}, kCentred, draw::rgb(0, 0, 0)}},
           .size = size},
          {.name = "set-up at 2", .values = two, .texts = texts, .cells = {ground, picture, key(L"OFF")}, .size = size},
      });
}

}  // namespace fieldcases::status_fields_test
