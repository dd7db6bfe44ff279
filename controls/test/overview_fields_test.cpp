// The strip overview fields of the fader bays (label, input, wireless input,
// pan, bus, bus pan, fader and link fields), each a table of cases through
// its built module over the recording controls library of the control test
// kit; the bus field's rows, counted per list, apart.

#include <gtest/gtest.h>

#include "field_cases.h"
#include "zelk/OverviewField.h"

namespace fieldcases::overview_fields_test {

namespace text = plat::draw::text;

// plain and alpha differ in the drawing mode alone. The cases expect alpha for the padlocks, the
// colour strips of the link band and the master processing mark, and plain for the other cells.
DrawnCell plain(const wchar_t* list, int cell, int x, int y) { return {list, cell, {x, y}, Mode::Plain, 0}; }
DrawnCell alpha(const wchar_t* list, int cell, int x, int y) { return {list, cell, {x, y}, Mode::Alpha, 0}; }
// Takes the base set by value and appends, so shared sets such as kBorders stay as they are. An id
// that occurs in both lists is kept twice, the one from more last.
std::vector<Set> joined(std::vector<Set> values, const std::vector<Set>& more) {
  values.insert(values.end(), more.begin(), more.end());
  return values;
}
constexpr std::int32_t L(std::int32_t v) { return v; }

// The background by strip, copy state, selection and colour number; the
// labels' texts and colours; the isolation marks; the bank letters and the
// padlock.
TEST(LabelOverviewField, Table) {
  const draw::Size size{100, 40};
  const std::uint32_t line = text::SingleLine | text::VCenter | text::WordEllipsis | text::NoClip | text::NoPrefix;
  // The bar in "IN 1|L" is expected as a space, "IN 1 L". Id 12 is the number of banks, three
  // here, which the bank case builds on.
  const std::vector<Set> strip3 = {{1, L(3)}, {3, L"Kick"}, {4, L"IN 1|L"}, {12, L(3)}};
  // Strip 4 has no input text, which leaves the upper line free for the isolation mark in the same
  // rectangle. That mark takes more than id 14: with 15 and 17 also at 1 it is PARTIAL while 16 is
  // 0 and FULL once 16 is 1; id 14 alone draws nothing.
  const std::vector<Set> strip4 = {{1, L(4)}, {3, L"Snare"}};
  const DrawnCell light = plain(L"TCX Channel Label Light", 0, 0, 0);
  const DrawnCell dark = plain(L"TCX Channel Label Dark", 0, 0, 0);
  // Odd strips are light, even ones dark. In C++ -3 % 2 is -1, so a test for == 1 would take strip
  // -3 for even. The colour is a text read for its leading number: " +7" is 7 and shows colour 5,
  // while "0", "-2" and "red" leave the plain picture. Bank bits 5, binary 101, show A and C, and
  // the padlock gives way to them. Copy state 2 takes away the selected picture but not the black
  // text.
  run("ZelkLabelOverviewControl",
      {
          {.name = "no strip: the base colour only",
           .values = {{3, L"Kick"}, {13, L(1)}},
           .texts = {},
           .cells = {},
           .pixels = {{50, 20, kGreyDark}},
           .refused = {{7, L(1)}, {18, L(0)}},
           .size = size},
          {.name = "no strip, copy 2: yellow",
           .values = {{8, L(2)}, {10, L"NoChannel Label Background"}},
           .texts = {},
           .cells = {},
           .pixels = {{50, 20, kCopyDirty}},
           .size = size},
          {.name = "strip 3 light, the labels placed",
           .values = strip3,
           .texts = {L"Kick", L"IN 1 L"},
           .cells = {light},
           .details = {{L"Kick", draw::Rect{3, 15, 97, 38}, line | text::Center, kWhite},
                       {L"IN 1 L", draw::Rect{3, 3, 97, 12}, line | text::Left, kWhite}},
           .size = size},
          {.name = "strip 4 dark", .values = strip4, .texts = {L"Snare"}, .cells = {dark}, .size = size},
          {.name = "negative strip counts as odd", .values = {{1, L(-3)}}, .texts = {}, .cells = {light}, .size = size},
          {.name = "colour 7 is colour 5",
           .values = joined(strip4, {{11, L" +7"}}),
           .texts = {L"Snare"},
           .cells = {plain(L"TCX Channel Label Colour 5", 0, 0, 0)},
           .size = size},
          {.name = "colour 0",
           .values = joined(strip4, {{11, L"0"}}),
           .texts = {L"Snare"},
           .cells = {dark},
           .size = size},
          {.name = "colour -2",
           .values = joined(strip4, {{11, L"-2"}}),
           .texts = {L"Snare"},
           .cells = {dark},
           .size = size},
          {.name = "colour without digits",
           .values = joined(strip4, {{11, L"red"}}),
           .texts = {L"Snare"},
           .cells = {dark},
           .size = size},
          {.name = "selected, colour 3, locked: selected look and padlock",
           .values = joined(strip4, {{5, L(1)}, {11, L"3"}, {13, L(1)}}),
           .texts = {L"Snare"},
           .cells = {plain(L"TCX Channel Label Selected", 0, 0, 0), alpha(L"Strip Lock Indicator Selected", 0, 83, 0)},
           .details = {{L"Snare", std::nullopt, std::nullopt, kBlack}},
           .size = size},
          {.name = "copy 2 on a selected strip: the strip's picture, black texts",
           .values = joined(strip4, {{5, L(1)}, {8, L(2)}}),
           .texts = {L"Snare"},
           .cells = {dark},
           .details = {{L"Snare", std::nullopt, std::nullopt, kBlack}},
           .size = size},
          {.name = "partial isolation",
           .values = joined(strip4, {{14, L(1)}, {15, L(1)}, {16, L(0)}, {17, L(1)}}),
           .texts = {L"Snare", L"PARTIAL"},
           .cells = {dark, plain(L"VCA ISOLATION Partial", 0, 2, 4)},
           .details = {{L"PARTIAL", draw::Rect{3, 3, 97, 12}, text::Left | text::NoClip | text::NoPrefix}},
           .size = size},
          {.name = "full isolation",
           .values = joined(strip4, {{14, L(1)}, {15, L(1)}, {16, L(1)}, {17, L(1)}}),
           .texts = {L"Snare", L"FULL"},
           .cells = {dark, plain(L"VCA ISOLATION Full", 0, 2, 4)},
           .size = size},
          {.name = "isolation without auto modes",
           .values = joined(strip4, {{14, L(1)}}),
           .texts = {L"Snare"},
           .cells = {dark},
           .size = size},
          {.name = "banks A and C of three; the padlock hidden",
           .values = joined(strip3, {{6, L(5)}, {13, L(1)}}),
           .texts = {L"Kick", L"IN 1 L"},
           .cells = {light, plain(L"A Patch Indication", 0, 64, 3), plain(L"C Patch Indication", 0, 86, 7)},
           .size = size},
          {.name = "no banks, locked",
           .values = joined(strip3, {{13, L(1)}}),
           .texts = {L"Kick", L"IN 1 L"},
           .cells = {light, alpha(L"Strip Lock Indicator", 0, 83, 0)},
           .size = size},
      });
}

// The input section (t = 4 once a border value has arrived).
const std::vector<Set> kBorders = {{22, L(0)}, {23, L(0)}};
// The key sits 27 pixels below the section's top: y 31 for t = 4 and 46 for t = 19. The second
// lies below the 45 rows of the field and is still expected, because the library records the draw
// call and not what is visible.
DrawnCell delayOff(int t) { return plain(L"In Delay", 1, 70, t + 27); }

// The section's top is 19 until id 22 or 23 arrives and 4 afterwards, whatever the value: {22, 1}
// alone moves it just as the two zeros of kBorders do. Cases that look at other things start from
// kBorders to stand on t = 4.
TEST(InputOverviewField, Table) {
  const draw::Size size{100, 45};
  // A patched receiver whose values compete with the input's own: id 3 asks for gain 20 and id 52
  // for 12, and the cases expect 12. Ids 13 to 18 ask for pad, 48V and the filter box, none of
  // which is expected while id 50 is 1. Ids 51, available, and 57, transmitter off, are left for
  // the cases to add.
  const std::vector<Set> receiver = joined(kBorders, {{1, L"Mic"},
                                                      {3, L(20)},
                                                      {50, L(1)},
                                                      {52, L(12)},
                                                      {53, L(7)},
                                                      {54, L(2)},
                                                      {55, L(1)},
                                                      {56, L(1)},
                                                      {14, L(1)},
                                                      {13, L(1)},
                                                      {18, L(1)},
                                                      {17, L(1)},
                                                      {16, L(1)},
                                                      {15, L(1)}});
  // The gain stage picks the gain's id: "Mic" takes 20 from id 3 and not the 1 in id 4, while
  // "Local Mic" takes id 4. Effect unit n has its on state in id 25 + n, so effect 3 reads id 28.
  // In the effect loop units 1 and 8 are on through 26 and 33: "12" cut to one digit, or "9" held
  // to the last unit, would light the mark, and cell 1 shows that it stays off.
  std::vector<Case> cases = {
      {.name = "fresh: black frame, only the delay key at t = 19",
       .values = {},
       .texts = {},
       .cells = {delayOff(19)},
       .pixels = {{2, 2, kBlack}, {50, 24, kBlack}},
       .refused = {{19, L(1)}, {20, L(1)}, {59, L(1)}, {1, L(1)}},
       .size = size},
      {.name = "the mic gain and trim, pad, 48V, phase, format",
       .values = joined(kBorders, {{1, L"Mic"},
                                   {3, L(20)},
                                   {4, L(1)},
                                   {7, L(5)},
                                   {8, L(1)},
                                   {13, L(1)},
                                   {14, L(1)},
                                   {17, L(0)},
                                   {18, L(1)},
                                   {9, L(1)},
                                   {10, L(1)},
                                   {11, L(2)},
                                   {12, L(1)},
                                   {21, L(1)},
                                   {46, L(1)},
                                   {48, L(1)}}),
       .texts = {},
       .cells = {plain(L"In Pad", 0, 50, 11), plain(L"In 48V", 3, 55, 21), plain(L"In Delay", 0, 70, 31),
                 plain(L"In Phase", 0, 75, 21), plain(L"In T", 0, 21, 9), plain(L"TrimLevel", 5, 21, 16),
                 plain(L"In G", 0, 10, 9), plain(L"Gain Level Small", 20, 10, 16), plain(L"InTouchField", 7, 35, 24)},
       .size = size},
      {.name = "gain and trim isolated, Local Mic",
       .values = joined(kBorders, {{1, L"Local Mic"}, {4, L(9)}, {7, L(3)}, {8, L(1)}, {42, L(1)}, {43, L(2)}}),
       .texts = {},
       .cells = {delayOff(4), plain(L"In T", 1, 21, 9), plain(L"Trim Level Small Isolation", 3, 21, 16),
                 plain(L"In G", 1, 10, 9), plain(L"Gain Level Small Isolation", 9, 10, 16)},
       .size = size},
      {.name = "receiver patched, not available: grey, RF 0, battery grey; no pad, 48V, HPF",
       .values = receiver,
       .texts = {},
       .cells = {delayOff(4), plain(L"In G", 0, 10, 9), plain(L"Gain Level Small Grey", 12, 10, 16),
                 plain(L"In Corvel RF", 0, 75, 11), plain(L"Corvel Battery Level Small Grey", 1, 56, 16)},
       .pixels = {{84, 12, kBlack}},
       .size = size},
      {.name = "receiver available, transmitter off: bright gain and RF, grey battery, marks",
       .values = joined(receiver, {{51, L(1)}, {57, L(1)}}),
       .texts = {},
       .cells = {delayOff(4), plain(L"In G", 0, 10, 9), plain(L"Gain Level Small", 12, 10, 16),
                 plain(L"In Corvel RF", 2, 75, 11), plain(L"Corvel Battery Level Small Grey", 1, 56, 16),
                 plain(L"In Corvel Mute", 0, 32, 11), plain(L"In Corvel Clip", 0, 67, 11)},
       .size = size},
      {.name = "receiver available: its battery",
       .values = joined(receiver, {{51, L(1)}}),
       .texts = {},
       .cells = {delayOff(4), plain(L"In G", 0, 10, 9), plain(L"Gain Level Small", 12, 10, 16),
                 plain(L"In Corvel RF", 2, 75, 11), plain(L"Corvel Battery Level Small", 7, 56, 16),
                 plain(L"In Corvel Mute", 0, 32, 11), plain(L"In Corvel Clip", 0, 67, 11)},
       .size = size},
      {.name = "the HPF on, isolated: its box in the isolation colour",
       .values = joined(kBorders, {{15, L(1)}, {16, L(1)}, {47, L(1)}}),
       .texts = {},
       .cells = {delayOff(4)},
       .pixels = {{85, 16, kIsolation}},
       .size = size},
      {.name = "the HPF off: a black box",
       .values = joined(kBorders, {{15, L(0)}, {16, L(1)}}),
       .texts = {},
       .cells = {delayOff(4)},
       .pixels = {{85, 16, kBlack}},
       .size = size},
      {.name = "effect 3 on input 2, on",
       .values = joined(kBorders, {{25, L"3"}, {28, L(1)}}),
       .texts = {},
       .cells = {plain(L"In FX", 0, 55, 31), delayOff(4)},
       .size = size},
      {.name = "no effect text: no mark", .values = kBorders, .texts = {}, .cells = {delayOff(4)}, .size = size},
      {.name = "outer border: bands on top, left and right",
       .values = {{22, L(1)}},
       .texts = {},
       .cells = {delayOff(4)},
       .pixels = {{50, 2, kBorderActive}, {2, 30, kBorderActive}, {97, 30, kBorderActive}, {50, 43, kBlack}},
       .size = size},
      {.name = "both borders 0: no bands",
       .values = kBorders,
       .texts = {},
       .cells = {delayOff(4)},
       .pixels = {{50, 2, kBlack}, {2, 30, kBlack}},
       .size = size},
      {.name = "oscillator with the inner border: inner and frame areas bright",
       .values = {{22, L(0)}, {23, L(1)}, {58, L(1)}},
       .texts = {},
       .cells = {delayOff(4)},
       .pixels = {{40, 30, kBright}, {8, 30, kIndication}},
       .size = size},
      {.name = "copy 2 on the channel: the copy frame",
       .values = joined(kBorders, {{34, L(2)}}),
       .texts = {},
       .cells = {delayOff(4)},
       .pixels = {{2, 20, kCopyDirty}},
       .size = size},
      {.name = "channel partly isolated, its input group too: the indicator",
       .values = joined(kBorders, {{40, L(1)}, {41, L(1)}}),
       .texts = {},
       .cells = {delayOff(4), plain(L"Iso Trim Copy", 2, 8, 3)},
       .size = size},
  };
  // The effect texts that name no unit of the list draw the mark off.
  for (const wchar_t* effect : {L"9", L"0", L"12", L"x3"})
    cases.push_back({.name = "effect text naming no unit",
                     .values = joined(kBorders, {{24, effect}, {26, L(1)}, {33, L(1)}}),
                     .texts = {},
                     .cells = {plain(L"In FX", 1, 55, 31), delayOff(4)},
                     .size = size});
  // Gain stages without a bar.
  for (const wchar_t* stage : {L"Line", L"Digital", L"Corvel Mic", L"", L"mic"})
    cases.push_back({.name = "no bar for this gain stage",
                     .values = joined(kBorders, {{1, stage}, {3, L(20)}, {4, L(20)}, {5, L(20)}}),
                     .texts = {},
                     .cells = {delayOff(4)},
                     .size = size});
  // The table is a vector because the two loops add to it before this call. In the gain stage loop
  // ids 3, 4 and 5 are at 20, so a bar from one of them would show up; "mic" shows that upper and
  // lower case count.
  run("ZelkInputOverviewControl", cases);
}

// The receiver's meters (t = 4: rows 19 to 38).
TEST(WirelessInputOverviewField, Table) {
  // A meter fills from the bottom row, 38, so n lit rows start at row 39 - n: ten at 29, one at
  // 38, twenty at 19.
  const draw::Size size{100, 45};
  // Here id 61 is 0 and the cases send the RF level in dBm through id 65; the next set has 61 at
  // 1, and its cases send a link quality through 62. That set also lacks 59 and 64, and its audio
  // column at x 51 is expected black.
  const std::vector<Set> shure = joined(kBorders, {{50, L(1)}, {51, L(1)}, {59, L(1)}, {61, L(0)}, {64, L(1)}});
  const std::vector<Set> sennheiser = joined(kBorders, {{50, L(1)}, {51, L(1)}, {61, L(1)}});
  // Cell -1 stands for a level that has had no value: no case of this table sends 52, 53 or 54,
  // the ids that carry gain, battery and RF in the input field's cases. The library records the
  // index it was asked for, even one that no list has.
  const std::vector<DrawnCell> receiverCells = {
      delayOff(4), plain(L"In G", 0, 10, 9), plain(L"Gain Level Small", -1, 10, 16), plain(L"In Corvel RF", -1, 36, 11),
      plain(L"Corvel Battery Level Small", -1, 56, 16)};
  // With the transmitter off the battery alone changes, to cell 1 of the grey list. That cell
  // doesn't follow the battery's value, which is unset here and 7 in the input field's cases.
  const std::vector<DrawnCell> txOffCells = {delayOff(4), plain(L"In G", 0, 10, 9),
                                             plain(L"Gain Level Small", -1, 10, 16), plain(L"In Corvel RF", -1, 36, 11),
                                             plain(L"Corvel Battery Level Small Grey", 1, 56, 16)};
  // Link quality 128 of 255 gives 20 * 128 / 255 = 10 rows, from row 29, and 255 gives twenty,
  // from row 19. "NoLink" in the warning text turns the lit rows red and leaves their number
  // alone. At the low end -96 dBm still lights row 38 and -98 dBm doesn't. The last case sends no
  // border value, so its cells sit 15 pixels lower, at t = 19.
  run("ZelkWirelessInputOverviewControl",
      {
          {.name = "RF -70 dBm: green from row 29; audio -25 dB: yellow from row 29",
           .values = joined(shure, {{65, L(-70)}, {60, L(-25)}}),
           .texts = {},
           .cells = receiverCells,
           .pixels = {{41, 29, kMeterGreen},
                      {41, 28, kMeterGrey},
                      {41, 38, kMeterGreen},
                      {51, 29, kMeterYellow},
                      {51, 28, kMeterGrey},
                      {41, 39, kBlack}},
           .refused = {{66, L(1)}, {19, L(1)}},
           .size = size},
          {.name = "RF -96 dBm: red, one pixel; audio +6 dB: full",
           .values = joined(shure, {{65, L(-96)}, {60, L(6)}}),
           .texts = {},
           .cells = receiverCells,
           .pixels = {{41, 38, kMeterRed}, {41, 37, kMeterGrey}, {51, 19, kMeterYellow}},
           .size = size},
          {.name = "RF -98 dBm and audio -50 dB: nothing coloured",
           .values = joined(shure, {{65, L(-98)}, {60, L(-50)}}),
           .texts = {},
           .cells = receiverCells,
           .pixels = {{41, 38, kMeterGrey}, {51, 38, kMeterGrey}},
           .size = size},
          {.name = "link quality 128: green from row 29; NoLink red",
           .values = joined(sennheiser, {{62, L(128)}, {63, L"Warning NoLink"}}),
           .texts = {},
           .cells = receiverCells,
           .pixels = {{41, 29, kMeterRed}, {41, 28, kMeterGrey}, {51, 30, kBlack}},
           .size = size},
          {.name = "link quality without warning: green",
           .values = joined(sennheiser, {{62, L(255)}}),
           .texts = {},
           .cells = receiverCells,
           .pixels = {{41, 19, kMeterGreen}},
           .size = size},
          {.name = "transmitter off: no audio meter, the RF column grey, the battery grey",
           .values = joined(shure, {{65, L(-50)}, {60, L(0)}, {57, L(1)}}),
           .texts = {},
           .cells = txOffCells,
           .pixels = {{41, 35, kMeterGrey}, {51, 35, kBlack}},
           .size = size},
          {.name = "not patched: no meters, the pad drawn",
           .values = joined(kBorders, {{59, L(1)}, {64, L(1)}, {65, L(-40)}, {13, L(1)}, {14, L(1)}}),
           .texts = {},
           .cells = {plain(L"In Pad", 0, 50, 11), delayOff(4)},
           .pixels = {{41, 35, kBlack}},
           .size = size},
          {.name = "fresh: no meters, no format",
           .values = {{50, L(1)}, {51, L(1)}, {65, L(-40)}, {11, L(1)}, {12, L(1)}},
           .texts = {},
           .cells = {delayOff(19), plain(L"In G", 0, 10, 24), plain(L"Gain Level Small", -1, 10, 31),
                     plain(L"In Corvel RF", -1, 36, 26), plain(L"Corvel Battery Level Small", -1, 56, 31)},
           .size = size},
      });
}

// The pan section of a 100 x 42 field.
TEST(PanOverviewField, Table) {
  const draw::Size size{100, 42};
  // Ids 20 and 21 are this field's border values: sending one, even as 0, moves the section from t
  // = 19 to 4. Id 6 switches the pan on; with it at 0 the bar comes from the grey list.
  const std::vector<Set> on = joined({{20, L(0)}, {21, L(0)}}, {{6, L(1)}});
  // Cell 1 is the off look of these four keys. A case in which one of them is lit or replaced
  // spells out its keys instead.
  const auto keys = [](int t) {
    return std::vector<DrawnCell>{plain(L"PAN INS", 1, 50, t + 5), plain(L"PAN DIR", 1, 70, t + 5),
                                  plain(L"PAN LR", 1, 12, t + 5), plain(L"PAN C", 1, 32, t + 5)};
  };
  // The bar with the pan on and not isolated. Cell 27, the centre, is what it shows when id 5
  // hasn't been sent.
  const auto bar = [](int t, int cell) {
    return std::vector<DrawnCell>{plain(L"PAN Small", cell, 30, t + 20), plain(L"PAN PAN", 0, 12, t + 21)};
  };
  const auto cells = [](std::vector<DrawnCell> a, const std::vector<DrawnCell>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  // Ids 24 to 31 hold the on states of effect units 1 to 8, so "2" on the direct out reads id 25;
  // "1 DynamicEQ" is lit by the insert's id 2 with no unit state sent. In LCR mode one key takes
  // the place of LR and C. The meter covers x 12 to 87 for levels up to 24: level 12 colours half
  // of it, so x 20 is lit and 60 grey. Without id 54 the lit part has the darker shade.
  std::vector<Case> cases = {
      {.name = "only the pan's on: t = 19, keys off, the bar's centre",
       .values = {{6, L(1)}},
       .texts = {},
       .cells = cells(keys(19), bar(19, 27)),
       .pixels = {{2, 2, kBlack}, {50, 21, kBlack}},
       .refused = {{9, L(1)}, {19, L(1)}, {47, L(1)}, {49, L(1)}},
       .size = size},
      {.name = "dynamic EQ inserted: from the insert alone",
       .values = joined(on, {{23, L"1 DynamicEQ"}, {2, L(1)}}),
       .texts = {},
       .cells = cells({plain(L"PAN DEQ", 0, 50, 9), plain(L"PAN DIR", 1, 70, 9), plain(L"PAN LR", 1, 12, 9),
                       plain(L"PAN C", 1, 32, 9)},
                      bar(4, 27)),
       .size = size},
      {.name = "effect 3 inserted, off",
       .values = joined(on, {{23, L"3"}, {2, L(1)}, {45, L(1)}}),
       .texts = {},
       .cells = cells({plain(L"PAN FX", 3, 50, 9), plain(L"PAN DIR", 1, 70, 9), plain(L"PAN LR", 1, 12, 9),
                       plain(L"PAN C", 1, 32, 9)},
                      bar(4, 27)),
       .size = size},
      {.name = "effect 2 on the direct out, on; LCR mode",
       .values = joined(on, {{22, L"2"}, {3, L(1)}, {25, L(1)}, {4, L(1)}, {7, L(1)}, {43, L(1)}}),
       .texts = {},
       .cells =
           cells({plain(L"PAN INS", 1, 50, 9), plain(L"PAN FX", 0, 70, 9), plain(L"PAN LCR", 2, 12, 9)}, bar(4, 27)),
       .size = size},
      {.name = "pan off, balance: grey bar, BAL cell 1",
       .values = {{20, L(0)}, {6, L(0)}, {1, L(1)}, {5, L(10)}},
       .texts = {},
       .cells = cells(keys(4), {plain(L"PAN Small Grey", 10, 30, 24), plain(L"PAN BAL", 1, 12, 25)}),
       .size = size},
      {.name = "pan isolated, balance: BAL ISO cell 3",
       .values = joined(on, {{1, L(1)}, {40, L(1)}, {5, L(54)}}),
       .texts = {},
       .cells = cells(keys(4), {plain(L"PAN Small Isolation", 54, 30, 24), plain(L"PAN BAL ISO", 3, 12, 25)}),
       .size = size},
      {.name = "ZAZO meter full: clamped to 88",
       .values = joined(on, {{50, L(1)}, {52, L(24)}, {53, L(2)}, {54, L(1)}, {56, L(1)}}),
       .texts = {},
       .cells = cells(keys(4), bar(4, 27)),
       .pixels = {{12, 21, draw::rgb(30, 60, 250)}, {87, 21, draw::rgb(30, 60, 250)}, {88, 21, kBlack}},
       .size = size},
      {.name = "ZAZO meter empty: only grey",
       .values = joined(on, {{50, L(1)}, {52, L(0)}, {53, L(2)}}),
       .texts = {},
       .cells = cells(keys(4), bar(4, 27)),
       .pixels = {{12, 21, kMeterGrey}, {87, 21, kMeterGrey}},
       .size = size},
      {.name = "ZAZO group on but the channel's ZAZO off",
       .values = joined(on, {{50, L(1)}, {52, L(12)}, {53, L(2)}, {56, L(1)}}),
       .texts = {},
       .cells = cells(keys(4), bar(4, 27)),
       .pixels = {{20, 21, draw::rgb(10, 20, 80)}, {60, 21, kMeterGrey}},
       .size = size},
      {.name = "strip selected: bands; pan selected: its frame",
       .values = {{6, L(1)}, {20, L(1)}, {21, L(1)}},
       .texts = {},
       .cells = cells(keys(4), bar(4, 27)),
       .pixels = {{2, 20, kBorderActive}, {97, 20, kBorderActive}, {7, 20, kPanIndication}},
       .size = size},
      {.name = "copy states: copy frame and indicator",
       .values = joined(on, {{32, L(1)}, {34, L(2)}, {35, L(2)}, {36, L(2)}, {37, L(2)}, {33, L(2)}, {46, L(2)}}),
       .texts = {},
       .cells = cells(cells(keys(4), bar(4, 27)), {plain(L"Iso Trim Copy", 1, 8, 0)}),
       .size = size},
  };
  // Groups 0 and 5 lie next to the valid range of 1 to 4 on either side. They have no colour, so
  // the lit part is black at x 20 while the rest, at x 60, is grey as usual.
  for (const std::int32_t group : {0, 5})
    cases.push_back({.name = "ZAZO group outside 1 to 4: only the grey part",
                     .values = joined(on, {{50, L(1)}, {52, L(12)}, {53, group}, {54, L(1)}}),
                     .texts = {},
                     .cells = cells(keys(4), bar(4, 27)),
                     .pixels = {{20, 21, kBlack}, {60, 21, kMeterGrey}},
                     .size = size});
  // Units 1 and 8 are on through ids 24 and 31, so a number held to the nearest unit would light
  // the mark. Both texts are expected to give cell 1, which is off.
  for (const wchar_t* effect : {L"9", L"0"})
    cases.push_back({.name = "insert naming no unit: off",
                     .values = joined(on, {{23, effect}, {2, L(1)}, {24, L(1)}, {31, L(1)}}),
                     .texts = {},
                     .cells = cells({plain(L"PAN FX", 1, 50, 9), plain(L"PAN DIR", 1, 70, 9),
                                     plain(L"PAN LR", 1, 12, 9), plain(L"PAN C", 1, 32, 9)},
                                    bar(4, 27)),
                     .size = size});
  run("ZelkPanOverviewControl", cases);
}

// The bus sends: which bars, per list, at which points.
struct BusRow {
  std::vector<Set> values;
  // 100 x 97 holds the two groups of sixteen buses one below the other; 200 x 75 goes with id 16
  // at 1, which puts them side by side.
  draw::Size size{100, 97};
};
// Returns the cells by value, so they outlive the library and the control of this call.
std::vector<DrawnCell> paintBuses(const BusRow& row) {
  zelktest::RecordingControlsLibrary library;
  addLibrary(library);
  zelktest::ControlUnderTest control("ZelkBusOverviewControl", library);
  // The values have to go in before initialize, where the lists that ids 11 to 13 name are looked
  // up. A refused id is reported, and the paint still goes on.
  for (const Set& set : row.values)
    EXPECT_TRUE(feed(control, set)) << "id " << set.id;
  control.initialize(row.size.cx, row.size.cy);
  // Drops what was recorded so far, so the result holds the cells of the one paint below.
  library.clear();
  control.paint();
  return library.cells();
}
// Keeps the paint order, on which the tests rely when they read cells[15] as bus 16 and cells[16]
// as the first bus of the second group.
std::vector<DrawnCell> only(const std::vector<DrawnCell>& cells, const std::wstring& list) {
  std::vector<DrawnCell> of;
  for (const DrawnCell& cell : cells)
    if (cell.list == list) of.push_back(cell);
  return of;
}
const std::vector<Set> kBus32 = {{4, L(28)},           {10, L(32)}, {11, L"BUS Base Line"}, {12, L"BUS Base Line"},
                                 {13, L"BUS Font 32"}, {14, L(71)}};

TEST(BusOverviewField, BusCountsAndRows) {
  struct Row {
    const char* name;
    std::vector<Set> values;
    std::size_t bars;
    draw::Size size;
  };
  for (const Row& row : std::vector<Row>{
           {"24 buses", {{10, L(24)}, {13, L"BUS Font 24"}, {14, L(35)}}, 24, {100, 97}},
           {"32 buses", kBus32, 32, {100, 97}},
           {"16 buses", {{10, L(16)}}, 16, {100, 97}},
       }) {
    SCOPED_TRACE(row.name);
    const std::vector<DrawnCell> cells = paintBuses({row.values, row.size});
    EXPECT_EQ(only(cells, L"AUX Level Small Off").size(), row.bars);
    // Expected once in every row of the table, even with 16 buses and no list named in id 13, so
    // this picture depends on neither.
    EXPECT_EQ(only(cells, L"BUS Font 17").size(), 1u);
  }
  // Two rows: the second group's first bus below the first's.
  std::vector<DrawnCell> cells = only(paintBuses({kBus32}), L"AUX Level Small Off");
  // Fatal on purpose of the indexes below: with fewer bars cells[15] or cells[16] would read past
  // the end.
  ASSERT_EQ(cells.size(), 32u);
  // Buses stand 5 pixels apart, so bus 16 is at 11 + 15 * 5 = 86. The second group starts again at
  // x 11, 45 pixels lower.
  EXPECT_EQ(cells[0].at, (draw::Point{11, 7}));
  EXPECT_EQ(cells[15].at, (draw::Point{86, 7}));
  EXPECT_EQ(cells[16].at, (draw::Point{11, 52}));
  // One row in 200 x 75: buses 1 to 16 at x = 14 to 89, 17 to 32 at 108 to 183, all at y = 22.
  const BusRow oneRow{joined(kBus32, {{16, L(1)}}), {200, 75}};
  cells = paintBuses(oneRow);
  const std::vector<DrawnCell> bars = only(cells, L"AUX Level Small Off");
  ASSERT_EQ(bars.size(), 32u);
  EXPECT_EQ(bars[0].at, (draw::Point{14, 22}));
  EXPECT_EQ(bars[15].at, (draw::Point{89, 22}));
  EXPECT_EQ(bars[16].at, (draw::Point{108, 22}));
  EXPECT_EQ(bars[31].at, (draw::Point{183, 22}));
  // The base lines are 94 pixels apart, like the groups' first bars at 14 and 108. The whole list
  // is compared, so an extra line or another order fails too.
  EXPECT_EQ(only(cells, L"BUS Base Line"),
            (std::vector<DrawnCell>{plain(L"BUS Base Line", 0, 12, 49), plain(L"BUS Base Line", 1, 106, 49)}));
  EXPECT_EQ(only(cells, L"BUS Font 32"), (std::vector<DrawnCell>{plain(L"BUS Font 32", 0, 176, 52)}));
  // The lists the constants name are looked up at Initialize: none named, none drawn.
  cells = paintBuses({{{10, L(32)}}});
  EXPECT_TRUE(only(cells, L"BUS Base Line").empty());
  EXPECT_TRUE(only(cells, L"BUS Font 32").empty());
}

// One bus's bar: (values, the bus's list and cell, with the isolation dot).
TEST(BusOverviewField, BarsTable) {
  struct Row {
    const char* name;
    std::vector<Set> values;
    DrawnCell bus4;  // bus 4 (index 3) of the first group, at (26, 7)
    // An isolated bus that is off gets its own dot at (26, 34), 27 pixels below the bar's top; one
    // that is on shows the isolation through the bar's picture and has no dot.
    bool dot;
  };
  // The words of ids 2002, 2004 and 2006 hold two bits per bus, lowest bus first. Bus 4 has index
  // 3, so its field starts at bit 6, and 1 << 6 = 64 puts a 1 there and leaves the other buses at
  // 0.
  const std::int32_t bus4On = 1 << 6;
  const auto bar = [](const wchar_t* list, int cell) { return plain(list, cell, 26, 7); };
  // The pan is taken off the level and the result held between 1 and 28: 20 - 5 = 15, 10 - 25
  // gives 1, 28 + 1 stays 28. In normal mode the pan of bus 4 counts through id 502, the flag of
  // bus 3, so 503 alone leaves the bar at 20. In expanded mode, id 15 at 1, bus 4's own flag 503
  // counts, and the pan is converted first, 36 to 0 and 48 to -1.
  for (const Row& row : std::vector<Row>{
           {"level 20 less pan 5",
            {{2004, bus4On}, {103, L(20)}, {502, L(1)}, {703, L(5)}},
            bar(L"AUX Level Small On", 15),
            false},
           {"pan 25 on level 10: at least 1",
            {{2004, bus4On}, {103, L(10)}, {502, L(1)}, {703, L(25)}},
            bar(L"AUX Level Small On", 1),
            false},
           {"level 28, pan 0", {{2004, bus4On}, {103, L(28)}, {502, L(1)}}, bar(L"AUX Level Small On", 28), false},
           {"pan valid of bus 3 only counts in normal mode",
            {{2004, bus4On}, {103, L(20)}, {503, L(1)}, {703, L(5)}},
            bar(L"AUX Level Small On", 20),
            false},
           {"expanded mode: its own pan valid, pan 36 becomes 0",
            {{2004, bus4On}, {15, L(1)}, {103, L(20)}, {503, L(1)}, {703, L(36)}},
            bar(L"AUX Level Small On", 20),
            false},
           {"expanded mode: pan 48 becomes -1, held to 28",
            {{2004, bus4On}, {15, L(1)}, {103, L(28)}, {503, L(1)}, {703, L(48)}},
            bar(L"AUX Level Small On", 28),
            false},
           {"off and isolated", {{103, L(9)}, {2002, bus4On}}, bar(L"AUX Level Small Off", 9), true},
           {"on and isolated", {{2004, bus4On}, {103, L(9)}, {2002, bus4On}}, bar(L"AUX Level Isolation", 9), true},
           {"group bus on", {{2006, bus4On}, {2004, bus4On}}, bar(L"GRP Level Small", 1), false},
           {"group bus off, isolated", {{2006, bus4On}, {2002, bus4On}}, bar(L"GRP Level Small Isolation", 2), false},
       }) {
    SCOPED_TRACE(row.name);
    const std::vector<DrawnCell> cells = paintBuses({joined(kBus32, row.values)});
    // Gathers by place and not by list, so a bar from the wrong list, or a second picture drawn at
    // the same point, is found as well.
    std::vector<DrawnCell> at4;
    for (const DrawnCell& cell : cells)
      if (cell.at == row.bus4.at) at4.push_back(cell);
    // Just one cell may start at the bus's point. The check is fatal because at4[0] below needs an
    // entry.
    ASSERT_EQ(at4.size(), 1u);
    EXPECT_EQ(at4[0], row.bus4);
    EXPECT_EQ(
        only(cells, L"AUX Level Dot Isolation"),
        row.dot ? std::vector<DrawnCell>{plain(L"AUX Level Dot Isolation", 0, 26, 34)} : std::vector<DrawnCell>{});
  }
  // Types 2 and 3 leave the slot empty.
  for (const std::int32_t type : {2, 3}) {
    // Shifted by 6 the type lands in bus 4's field: 2 gives 128 and 3 gives 192. The loop goes
    // over the full paint, so a cell from any list at that point fails, not just a bar.
    const std::vector<DrawnCell> cells = paintBuses({joined(kBus32, {{2006, type << 6}})});
    for (const DrawnCell& cell : cells)
      EXPECT_NE(cell.at, (draw::Point{26, 7}));
  }
}

// The copy words' indicators and the frame states.
TEST(BusOverviewField, Indicators) {
  const std::int32_t allThree = -1;  // every field 3: neither all 2 nor all 0
  std::vector<DrawnCell> cells =
      paintBuses({joined(kBus32, {{6, L(1)}, {2000, std::int32_t(0xAAAA'AAAAu)}, {2001, allThree}})});
  // Every bus of group 1 copied (2): its type 2 mark; group 2 mixed: type 1.
  EXPECT_EQ(only(cells, L"Iso Trim Copy"),
            (std::vector<DrawnCell>{plain(L"Iso Trim Copy", 1, 8, 0), plain(L"Iso Trim Copy", 0, 8, 46)}));
  // With the groups side by side one indicator serves both, so the states 1 and 2 in ids 1100 and
  // 1101 give a single cell, number 3. In the two-row layout above each group had its own, 46
  // pixels apart.
  cells = paintBuses({joined(kBus32, {{1100, L(1)}, {1101, L(2)}, {16, L(1)}}), {200, 75}});
  EXPECT_EQ(only(cells, L"Iso Trim Copy"), (std::vector<DrawnCell>{plain(L"Iso Trim Copy", 3, 8, 0)}));
}

// The strip's bands and the first area's selection; ids the field refuses.
TEST(BusOverviewField, Frames) {
  // paintBuses returns cells and no pixels, and it expects its ids to be accepted, so this test
  // builds and drives the control itself.
  zelktest::RecordingControlsLibrary library;
  addLibrary(library);
  zelktest::ControlUnderTest control("ZelkBusOverviewControl", library);
  EXPECT_TRUE(control.set(1, std::int32_t(1)));
  EXPECT_TRUE(control.set(2, std::int32_t(1)));
  // Ids 116, 216, 516 and 716 come right after sixteen ids counted from 100, 200, 500 and 700, the
  // number of buses in a group.
  for (const std::int16_t id : {5, 7, 116, 216, 516, 716, 1103, 2010})
    EXPECT_FALSE(control.set(id, std::int32_t(1))) << id;
  control.initialize(100, 97);
  const draw::Surface& picture = control.paint();
  zelktest::expectPixel(picture, 2, 50, kBorderActive);
  zelktest::expectPixel(picture, 97, 50, kBorderActive);
  zelktest::expectPixel(picture, 8, 30, draw::rgb(250, 150, 60));        // area A's outline
  zelktest::expectPixel(picture, 50, 48, zelk::ControlBase::kLightPen);  // the sunken frame below area A
  zelktest::expectPixel(picture, 50, 50, kBlack);                        // area B, not selected
}

// A bus or master output section of 100 x 75.
TEST(BusPanOverviewField, Table) {
  const draw::Size size{100, 75};
  // Id 4 brings in the pan section: in the cases that send it the keys move up from row 60 to row
  // 40, and the bar takes its place at y 55.
  const std::vector<Set> pan = {{4, L(0)}, {6, L(1)}, {7, L(1)}, {8, L(0)}};
  const auto row = [](int y) {
    return std::vector<DrawnCell>{plain(L"PAN PHASE", 1, 42, y), plain(L"PAN INS", 1, 54, y),
                                  plain(L"PAN DLY", 1, 73, y)};
  };
  const auto cells = [](std::vector<DrawnCell> a, const std::vector<DrawnCell>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  // Id 1 is a text, and the number 1 for it is among the refused values. With "Balance" the bar
  // takes cell 40 from id 10, not the 20 in id 5; with neither sent it stands at 27. Delay state 1
  // lights the key, while 2 counts as off. Id 31 is the state of effect unit 8, so "8" lights the
  // mark, and "9", which names no unit, leaves it off although 31 is 1.
  run("ZelkBusPanOverviewControl",
      {
          {.name = "a master: no pan section, the keys on row 60",
           .values = {{1, L"Balance"}},
           .texts = {},
           .cells = row(60),
           .refused = {{11, L(1)}, {19, L(1)}, {49, L(1)}, {1, L(1)}},
           .size = size},
          {.name = "pan mode 0: LR, C, phase, insert, delay on row 40, the bar at (30, 55)",
           .values = joined(pan, {{5, L(20)}}),
           .texts = {},
           .cells = cells({plain(L"PAN LR", 0, 11, 40), plain(L"PAN C OUT", 1, 30, 40), plain(L"PAN Small", 20, 30, 55),
                           plain(L"PAN PAN", 0, 12, 56)},
                          row(40)),
           .size = size},
          {.name = "balance with pan on: the balance cell, BAL",
           .values = joined(pan, {{1, L"Balance"}, {5, L(20)}, {10, L(40)}}),
           .texts = {},
           .cells = cells({plain(L"PAN LR", 0, 11, 40), plain(L"PAN C OUT", 1, 30, 40), plain(L"PAN Small", 40, 30, 55),
                           plain(L"PAN BAL", 0, 12, 56)},
                          row(40)),
           .size = size},
          {.name = "balance isolated: BAL ISO cell 3; LCR",
           .values = {{4, L(2)}, {6, L(1)}, {1, L"Balance"}, {42, L(1)}, {7, L(0)}, {45, L(1)}},
           .texts = {},
           .cells = cells({plain(L"PAN LCR", 3, 12, 40), plain(L"PAN Small Isolation", 27, 30, 55),
                           plain(L"PAN BAL ISO", 3, 12, 56)},
                          row(40)),
           .size = size},
          {.name = "delay 2 shows off, delay 1 on; phase isolated",
           .values = {{3, L(2)}, {9, L(1)}, {48, L(1)}},
           .texts = {},
           .cells = {plain(L"PAN PHASE", 2, 42, 60), plain(L"PAN INS", 1, 54, 60), plain(L"PAN DLY", 1, 73, 60)},
           .size = size},
          {.name = "delay 1 on",
           .values = {{3, L(1)}, {47, L(1)}},
           .texts = {},
           .cells = {plain(L"PAN PHASE", 1, 42, 60), plain(L"PAN INS", 1, 54, 60), plain(L"PAN DLY", 2, 73, 60)},
           .size = size},
          {.name = "2 DynamicEQ inserted, on",
           .values = {{23, L"2 DynamicEQ"}, {2, L(1)}},
           .texts = {},
           .cells = {plain(L"PAN PHASE", 1, 42, 60), plain(L"PAN DEQ", 0, 54, 60), plain(L"PAN DLY", 1, 73, 60)},
           .size = size},
          {.name = "effect 9 inserted: off",
           .values = {{23, L"9"}, {2, L(1)}, {31, L(1)}},
           .texts = {},
           .cells = {plain(L"PAN PHASE", 1, 42, 60), plain(L"PAN FX", 1, 54, 60), plain(L"PAN DLY", 1, 73, 60)},
           .size = size},
          {.name = "effect 8 inserted, on",
           .values = {{23, L"8"}, {2, L(1)}, {31, L(1)}},
           .texts = {},
           .cells = {plain(L"PAN PHASE", 1, 42, 60), plain(L"PAN FX", 0, 54, 60), plain(L"PAN DLY", 1, 73, 60)},
           .size = size},
          {.name = "selected and pan selected",
           .values = {{20, L(1)}, {21, L(1)}},
           .texts = {},
           .cells = row(60),
           .pixels = {{2, 30, kBorderActive}, {8, 30, kPanIndication}},
           .size = size},
          {.name = "copy frame",
           .values = {{32, L(2)}},
           .texts = {},
           .cells = row(60),
           .pixels = {{2, 30, kCopyDirty}},
           .size = size},
      });
}

// The fader miniature of 20 x 86.
TEST(FaderOverviewField, Table) {
  const draw::Size size{20, 86};
  const draw::Colour knob = draw::rgb(100, 100, 100);
  // The knob is nine rows high, at 16 for level 700 and at 61 for -5. The scale between them isn't
  // straight: a straight line would put 260 near row 44, and 39 is expected. The two bay cases
  // differ in id 28 alone, where 2 gives the bright shade and 3 the plain odd one. The glow values
  // 0x0A and 0x05, binary 1010 and 0101, share no bit, and neither do their colours: green against
  // red and blue.
  run("ZelkFaderOverviewControl",
      {
          {.name = "700 is the top: knob rows 16 to 24",
           .values = {{27, L(700)}, {31, L(2)}},
           .texts = {L"ON", L"SOL"},
           .cells = {},
           .pixels = {{5, 17, knob}, {5, 25, draw::rgb(30, 30, 30)}, {7, 50, draw::rgb(0, 0, 0)}},
           .refused = {{0, L(1)}, {32, L(1)}, {3, L(1)}},
           .size = size},
          {.name = "-5 is the bottom: knob rows 61 to 69",
           .values = {{27, L(-5)}},
           .texts = {L"ON", L"SOL"},
           .cells = {},
           .pixels = {{5, 62, knob}, {5, 65, draw::rgb(0, 0, 0)}, {5, 60, draw::rgb(30, 30, 30)}},
           .size = size},
          {.name = "260: knob from row 39",
           .values = {{27, L(260)}},
           .texts = {L"ON", L"SOL"},
           .cells = {},
           .pixels = {{5, 40, knob}, {5, 38, draw::rgb(30, 30, 30)}},
           .size = size},
          {.name = "ON red and green: red; SOLO yellow 2 and blue: yellow; VCA lamps",
           .values = {{5, L(1)}, {6, L(1)}, {8, L(1)}, {9, L(2)}, {10, L(1)}, {19, L(1)}, {12, L(1)}, {20, L(1)}},
           .texts = {L"ON", L"SOL"},
           .cells = {},
           .pixels = {{15, 23, draw::rgb(0, 0, 255)},
                      {15, 28, draw::rgb(255, 0, 0)},
                      {15, 33, draw::rgb(255, 0, 255)},
                      {15, 38, kWhite}},
           .size = size},
          {.name = "emulated bay on an odd strip",
           .values = {{31, L(3)}, {29, L(1)}, {30, L(1)}, {28, L(2)}, {8, L(1)}},
           .texts = {L"ON", L"SOL"},
           .cells = {},
           .pixels = {{2, 40, draw::rgb(230, 230, 230)}},
           .size = size},
          {.name = "another bay: the plain odd shade",
           .values = {{31, L(3)}, {29, L(1)}, {30, L(1)}, {28, L(3)}},
           .texts = {L"ON", L"SOL"},
           .cells = {},
           .pixels = {{2, 40, draw::rgb(36, 36, 36)}},
           .size = size},
          {.name = "glow bits 0x0A: green 0x7F; 0x05: red and blue",
           .values = {{26, L(0x0A)}},
           .texts = {L"ON", L"SOL"},
           .cells = {},
           .pixels = {{7, 30, draw::rgb(0, 0x7F, 0)}},
           .size = size},
          {.name = "glow bits 0x05",
           .values = {{26, L(0x05)}},
           .texts = {L"ON", L"SOL"},
           .cells = {},
           .pixels = {{7, 30, draw::rgb(255, 0, 255)}},
           .size = size},
      });
}

// The keys' colours by their lamps (most of a key is its caption: counted).
TEST(FaderOverviewField, KeyColours) {
  struct Row {
    const char* name;
    std::vector<Set> values;
    draw::Colour on, solo;
  };
  const draw::Colour white = kWhite;
  // Red, id 6, wins over green, id 5, and yellow, id 9, over blue, id 8. Green, red and blue light
  // at 1 and stay dark at 2, whereas yellow lights at 2. A key with no lamp lit is expected white.
  for (const Row& row : std::vector<Row>{
           {"dark", {}, white, white},
           {"red wins over green; yellow 2 over blue",
            {{5, L(1)}, {6, L(1)}, {8, L(1)}, {9, L(2)}},
            draw::rgb(240, 0, 0),
            draw::rgb(240, 240, 0)},
           {"green; blue", {{5, L(1)}, {8, L(1)}}, draw::rgb(0, 240, 0), draw::rgb(0, 0, 240)},
           {"lamps at 2 but yellow: none lit", {{5, L(2)}, {6, L(2)}, {8, L(2)}}, white, white},
       }) {
    SCOPED_TRACE(row.name);
    // A new library and control for each row, so a lamp lit by one row can't carry over into the
    // next.
    zelktest::RecordingControlsLibrary library;
    addLibrary(library);
    zelktest::ControlUnderTest control("ZelkFaderOverviewControl", library);
    for (const Set& set : row.values)
      EXPECT_TRUE(feed(control, set));
    control.initialize(20, 86);
    const draw::Surface& picture = control.paint();
    // The key's area is 14 x 8 = 112 pixels. Counting at least 8 of its colour, rather than
    // reading one fixed pixel, keeps the check independent of where the caption's strokes fall.
    EXPECT_GE(zelktest::pixelsOf(picture, {3, 4, 17, 12}, row.on), 8);
    EXPECT_GE(zelktest::pixelsOf(picture, {3, 73, 17, 81}, row.solo), 8);
  }
}

// The link band.
TEST(ChannelLinkOverviewField, Table) {
  const draw::Size band{100, 12};
  // Id 11 names the strip's picture, and 12 at 1 goes with a named picture. With id 14 at 3, the
  // lock in id 23 turns the link mark into the indication, while the one in 24 belongs to another
  // strip and changes nothing.
  const std::vector<Set> strip = {{1, L"Patch In"}, {11, L"TCX Blue Strip 100"}, {12, L(1)}, {14, L(3)}};
  const DrawnCell blue = alpha(L"TCX Blue Strip 100", 0, 0, 0);
  // Preview tiles are 100 wide, so 800 takes eight and 75 none. Copy and the global filter swap
  // the strip for yellow or purple, and the link mark stays blue. An unknown picture name leaves
  // the background colour while id 12 is unset, and black once it is 1. The ISO key appears when
  // id 7 has arrived as 0; with 7 left out it stays away, though id 8 is 1 in both cases. Its box
  // covers x 40 to 59.
  run("ZelkChannelLinkOverviewControl",
      {
          {.name = "preview across 800: eight tiles",
           .values = {{9, L"On"}, {1, L"Patch In"}},
           .texts = {},
           .cells = {plain(L"Black Yellow Stripped Bar", 0, 0, 0), plain(L"Black Yellow Stripped Bar", 0, 100, 0),
                     plain(L"Black Yellow Stripped Bar", 0, 200, 0), plain(L"Black Yellow Stripped Bar", 0, 300, 0),
                     plain(L"Black Yellow Stripped Bar", 0, 400, 0), plain(L"Black Yellow Stripped Bar", 0, 500, 0),
                     plain(L"Black Yellow Stripped Bar", 0, 600, 0), plain(L"Black Yellow Stripped Bar", 0, 700, 0)},
           .refused = {{15, L(1)}, {19, L(1)}, {28, L(1)}},
           .size = {800, 12}},
          {.name = "preview across 75: none",
           .values = {{9, L"On"}, {1, L"Black"}, {4, L(1)}},
           .texts = {},
           .cells = {},
           .size = {75, 25}},
          {.name = "copy: the yellow strip, the link mark over it",
           .values = joined(strip, {{3, L"Copy"}, {2, L(1)}}),
           .texts = {},
           .cells = {alpha(L"TCX Yellow Strip 100", 0, 0, 0), plain(L"Link Horizontal Right Blue", 0, 49, 0)},
           .pixels = {{20, 0, zelk::ControlBase::kLightPen}, {20, 11, zelk::ControlBase::kBlackPen}},
           .size = band},
          {.name = "global filter: purple",
           .values = joined(strip, {{6, L"On"}, {2, L(2)}}),
           .texts = {},
           .cells = {alpha(L"TCX Purple Strip 100", 0, 0, 0), plain(L"Link Horizontal Left Blue", 0, 0, 0)},
           .size = band},
          {.name = "linked right while the partner is locked: the indication",
           .values = joined(strip, {{2, L(1)}, {23, L(1)}}),
           .texts = {},
           .cells = {blue, plain(L"Link Indication Blue", 0, 40, 0)},
           .size = band},
          {.name = "another strip's lock: the link mark",
           .values = joined(strip, {{2, L(1)}, {24, L(1)}}),
           .texts = {},
           .cells = {blue, plain(L"Link Horizontal Right Blue", 0, 49, 0)},
           .size = band},
          {.name = "a user bank and link type 3: the indication",
           .values = joined(strip, {{2, L(3)}, {10, L"Dazedazo USER 2"}}),
           .texts = {},
           .cells = {blue, plain(L"Link Indication Blue", 0, 40, 0)},
           .size = band},
          {.name = "link type 4: vertical",
           .values = joined(strip, {{2, L(4)}}),
           .texts = {},
           .cells = {blue, plain(L"Link Vertical Blue", 0, 35, 0)},
           .size = band},
          {.name = "no strip image: the background colour",
           .values = {{1, L"Patch In"}, {11, L"No Such Strip"}},
           .texts = {},
           .cells = {},
           .pixels = {{50, 5, draw::rgb(45, 54, 62)}},
           .size = band},
          {.name = "a named image the library lacks: no band",
           .values = {{1, L"Patch In"}, {11, L"No Such Strip"}, {12, L(1)}},
           .texts = {},
           .cells = {},
           .pixels = {{50, 5, draw::rgb(0, 0, 0)}},
           .size = band},
          {.name = "Mix C's equaliser linked: cell 1 at (35, 0)",
           .values = {{1, L"Black"}, {2, L(1)}, {4, L(2)}, {5, L(1)}},
           .texts = {},
           .cells = {alpha(L"Link Master Processing", 1, 35, 0)},
           .size = {100, 25}},
          {.name = "ISO key on a PC",
           .values = joined(strip, {{7, L(0)}, {8, L(1)}}),
           .texts = {L"ISO"},
           .cells = {blue},
           .pixels = {{41, 1, draw::Colour(0xE1FFFF)}, {59, 10, draw::Colour(0xE1FFFF)}, {60, 5, draw::rgb(0, 0, 0)}},
           .details = {{L"ISO", draw::Rect{40, 1, 60, 11}, text::Center | text::VCenter | text::SingleLine}},
           .size = band},
          {.name = "ISO key embedded: none",
           .values = joined(strip, {{8, L(1)}}),
           .texts = {},
           .cells = {blue},
           .size = band},
      });
}

// The shared readings: effect numbers and two-bit words.
TEST(OverviewFieldRules, EffectNumbersAndTwoBitWords) {
  // Units count from 1, so the ones at index 2 and 7 switch on units 3 and 8.
  const std::vector<std::int32_t> effects = {0, 0, 1, 0, 0, 0, 0, 1};
  // The digits must start at the first character and are read as a whole number: "03" is 3, "3
  // DynamicEQ" ends at the blank, and " 3" names no unit. A number beyond the list, such as 9 or
  // 12, is off. Fourteen nines are too large for 32 bits and have to come out as off too, not
  // wrapped round to some unit.
  for (const auto& [textIn, on] : std::vector<std::pair<std::wstring, bool>>{{L"3", true},
                                                                             {L"3 DynamicEQ", true},
                                                                             {L"8", true},
                                                                             {L"9", false},
                                                                             {L"0", false},
                                                                             {L"", false},
                                                                             {L"03", true},
                                                                             {L"12", false},
                                                                             {L" 3", false},
                                                                             {L"99999999999999", false}})
    EXPECT_EQ(zelk::OverviewEffectOn(textIn, effects), on) << std::string(textIn.begin(), textIn.end());
  // Fields come lowest first: 0x6 is binary 0110, so field 0 is 10, or 2, and field 1 is 01, or 1.
  // The top bit makes the number negative, and a signed right shift fills with ones, so field 15
  // comes out as 2 only if the shifted value is cut to two bits.
  EXPECT_EQ(zelk::UnpackTwoBitFields(std::int32_t(0x8000'0006)),
            (std::vector<std::int32_t>{2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2}));
  // Unlike the effect numbers, these may start with blanks and a sign: "  -2" is -2, and "+4x"
  // ends at the x. A text without digits gives 0, and so does a number too large for 32 bits, so a
  // caller can't tell either from a written 0.
  for (const auto& [textIn, number] : std::vector<std::pair<std::wstring, std::int32_t>>{
           {L"7", 7}, {L"  -2", -2}, {L"+4x", 4}, {L"red", 0}, {L"", 0}, {L"99999999999", 0}})
    EXPECT_EQ(zelk::LeadingDecimal(textIn), number);
}

}  // namespace fieldcases::overview_fields_test
