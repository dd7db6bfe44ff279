// The meter bank fields (2 x 8 channel meters, 8-bus meters), each a table
// of cases through its built module over the recording controls library of
// the control test kit: which segments light in which colour, the peak and
// overload segments, the rows' and the bank's highlight, the bus-type marks
// and the stereo split; the texts' places apart.

#include <gtest/gtest.h>

#include "field_cases.h"

namespace fieldcases::meter_fields_test {

namespace text = plat::draw::text;

// Fixes a value's type as std::int32_t, so that each table entry says by its spelling whether it
// sets a long, L(1), a string, L"1", or a double, 32.5. The type decides the outcome: {10, L(20)}
// sets a level of the 2 x 8 bank, while {10, L"x"} stands in that table's refused list.
constexpr std::int32_t L(std::int32_t v) { return v; }
// The fixed segment colours of the 2 x 8 and 8-bus banks.
constexpr draw::Colour kGreen = 0x01E38C;
// Read with red in the low byte, as kRed shows: red 250, green 220, blue 0. These constants belong
// to the 2 x 8 and 8-bus tables alone; the larger models' tables expect kSegmentGreen and
// kSegmentYellow instead, so the two sets must not be swapped between tests.
constexpr draw::Colour kYellow = 0x00DCFA;
// In the 2 x 8 bank this colour needs the overload value of the meter. The top segment of a full
// meter, number 19, stays grey at level 25 without an overload, turns yellow when a peak of 25 is
// held there, and turns red once the overload is set.
constexpr draw::Colour kRed = 0x0000FA;
// Serves as the ground around the rows and also as the zero mark inside a black row. That is why
// {7, 28} expects it in a two-row bank while {7, 40}, twelve pixels lower in the same row, expects
// black.
constexpr draw::Colour kFieldDark = draw::rgb(20, 20, 20);

// A pixel inside segment k of a column whose segment 0 ends above the row
// base (the segments counted upwards, pitch rows apart).
Pixel segment(int x, int base, int pitch, int k, draw::Colour colour) { return {x + 3, base - pitch * k - 1, colour}; }
// Meter m of a 2 x 8 row, full (two rows) or compact (three).
Pixel full(int m, int baseline, int k, draw::Colour colour) { return segment(12 + 22 * m, baseline, 3, k, colour); }
// The columns stand 22 pixels apart as in the full meter, and just the pitch drops from 3 to 2, so
// x is the same for both sizes. For example compact(0, 139, 18) is the pixel {15, 139 - 36 - 1} =
// {15, 102}.
Pixel compact(int m, int baseline, int k, draw::Colour colour) { return segment(12 + 22 * m, baseline, 2, k, colour); }

// Each row draws its letter and then its zero, from the top row down, and "?" stands in for a
// letter that was not set. Cases that set ids 5 and 6 expect those letters in place of the
// question marks, and the meter labels follow after the last row.
const std::vector<std::wstring> kTwoFreshRows = {L"?", L"0", L"?", L"0"};

// The ids go by row and meter: levels from 10, 20 and 30 for the three rows, labels from 40, 50
// and 60, peaks from 70, overloads from 130 to 150. Id 4 switches from two rows to three, ids 2
// and 3 select the second and third row. In three rows the segments shrink, the colours change to
// yellow one segment earlier (12 instead of 13), and the overload segment is number 18 instead of
// 19.
TEST(Meter2x8Field, Table) {
  // Both row counts share this size, and the baselines in the cases hold for it: 66 and 137 with
  // two rows, 43, 91 and 139 with three. Another size would need new pixel positions throughout
  // the table.
  const draw::Size size{200, 155};
  // A level n lights segments 0 to n - 1, so level 10 ends at segment 9, but a peak n lights
  // segment n itself: peak 16 is expected at segment 16 with 15 grey. A peak shows only above the
  // level, so 10 over 10 leaves segment 10 grey, and 25 is held at segment 19. Negative levels
  // light nothing. The refused entries mix ids just past a row's eight meters, such as 18 and 48,
  // with known ids given the wrong type.
  run("Zelk2x8MeterControl",
      {
          {.name = "fresh: two empty rows on the dark field",
           .values = {},
           .texts = kTwoFreshRows,
           .cells = {},
           .pixels = {full(0, 66, 0, kGrey70),
                      full(7, 137, 19, kGrey70),
                      {2, 2, kFieldDark},
                      {7, 40, kBlack},
                      {7, 28, kFieldDark},
                      {179, 100, kFieldDark},
                      {180, 100, kBlack}},
           .refused = {{0, L(1)},
                       {8, L(1)},
                       {9, L(1)},
                       {18, L(1)},
                       {38, L(1)},
                       {48, L"x"},
                       {159, L(1)},
                       {168, L(1)},
                       {10, L"x"},
                       {40, L(1)},
                       {5, L(1)}},
           .size = size},
          {.name = "level 20 and overload: 13 green, 6 yellow, the red top",
           .values = {{10, L(20)}, {130, L(1)}, {21, L(25)}},
           .texts = kTwoFreshRows,
           .cells = {},
           .pixels = {full(0, 66, 0, kGreen),
                      full(0, 66, 12, kGreen),
                      full(0, 66, 13, kYellow),
                      full(0, 66, 18, kYellow),
                      full(0, 66, 19, kRed),
                      {15, 66, kBlack},
                      // above the count without an overload: every level segment, the top one unlit
                      full(1, 137, 18, kYellow),
                      full(1, 137, 19, kGrey70)},
           .size = size},
          {.name = "peaks above the level",
           .values = {{10, L(10)},
                      {70, L(16)},
                      {11, L(10)},
                      {71, L(10)},
                      {12, L(5)},
                      {72, L(12)},
                      {13, L(3)},
                      {73, L(25)},
                      {14, L(-4)}},
           .texts = kTwoFreshRows,
           .cells = {},
           .pixels = {full(0, 66, 9, kGreen), full(0, 66, 10, kGrey70), full(0, 66, 15, kGrey70),
                      full(0, 66, 16, kYellow), full(1, 66, 10, kGrey70), full(2, 66, 12, kGreen),
                      full(2, 66, 11, kGrey70), full(3, 66, 19, kYellow), full(3, 66, 18, kGrey70),
                      full(4, 66, 0, kGrey70)},
           .size = size},
          {.name = "three compact rows, no peak",
           .values = {{4, L(1)}, {10, L(1)}, {70, L(10)}, {20, L(1)}, {30, L(18)}, {150, L(1)}},
           .texts = {L"?", L"0", L"?", L"0", L"?", L"0"},
           .cells = {},
           .pixels = {compact(0, 43, 0, kGreen),
                      compact(0, 43, 10, kGrey70),
                      compact(0, 91, 0, kGreen),
                      compact(0, 139, 11, kGreen),
                      compact(0, 139, 12, kYellow),
                      compact(0, 139, 17, kYellow),
                      compact(0, 139, 18, kRed),
                      {7, 20, kFieldDark},
                      {7, 21, kBlack},
                      {7, 116, kFieldDark}},
           .size = size},
          {.name = "row B selected: highlighted, its texts black",
           .values = {{2, L(1)}, {40, L"1"}, {50, L"9"}, {5, L"A"}, {6, L"B"}},
           .texts = {L"A", L"0", L"B", L"0", L"1", L"9"},
           .cells = {},
           .pixels = {{7, 110, kMeterSelection}, {7, 40, kBlack}, {7, 99, kFieldDark}},
           .details = {{L"1", draw::Rect{11, 68, 23, 76},
                        text::SingleLine | text::Center | text::VCenter | text::NoPrefix | text::NoClip, kWhite},
                       {L"9", draw::Rect{11, 139, 23, 147}, std::nullopt, kBlack},
                       {L"B", std::nullopt, std::nullopt, kBlack}},
           .size = size},
          {.name = "row C's selection shows in three rows only",
           .values = {{3, L(1)}},
           .texts = kTwoFreshRows,
           .cells = {},
           .pixels = {{7, 110, kBlack}, {7, 140, kBlack}},
           .size = size},
          {.name = "three rows, row C selected",
           .values = {{4, L(1)}, {3, L(1)}, {60, L"17"}},
           .texts = {L"?", L"0", L"?", L"0", L"?", L"0", L"17"},
           .cells = {},
           .pixels = {{7, 140, kMeterSelection}, {7, 60, kBlack}},
           .details = {{L"17", draw::Rect{11, 140, 23, 148}, std::nullopt, kBlack}},
           .size = size},
          {.name = "white background",
           .values = {{158, L(1)}},
           .texts = kTwoFreshRows,
           .cells = {},
           .pixels = {{2, 2, kWhite}, {7, 40, kBlack}},
           .size = size},
      });
}

// The letters' and zeros' points in both row counts.
TEST(Meter2x8Field, LettersAndZerosAtTheirPoints) {
  // Each pass builds its own library and control, so the three-row pass starts from a fresh field
  // and its recorded texts hold nothing of the two-row pass.
  for (const bool three : {false, true}) {
    SCOPED_TRACE(three ? "three rows" : "two rows");
    zelktest::RecordingControlsLibrary library;
    addLibrary(library);
    zelktest::ControlUnderTest control("Zelk2x8MeterControl", library);
    // Id 4 is set to 0 explicitly in the two-row pass instead of leaving it unset, so this pass
    // also checks that the value 0 is accepted and means two rows.
    ASSERT_TRUE(control.set(4, L(three ? 1 : 0)));
    // All three letters are set in both passes. With two rows the third one must be accepted and
    // yet not drawn, which the two-point list of expected letters below checks.
    for (std::int16_t row = 0; row < 3; ++row)
      ASSERT_TRUE(control.set(5 + row, std::wstring(1, L"ABC"[row])));
    // The values are in place before the control gets its size and paints, so the one paint
    // already shows the chosen row count and the letters.
    control.initialize(200, 155);
    control.paint();
    // Top left corners of the letters' rectangles, from the top row down. They keep a fixed
    // distance above the baselines: 8 pixels with three rows (43 - 35, 91 - 83, 139 - 131) and 20
    // with two (66 - 46, 137 - 117).
    const std::vector<draw::Point> letters = three ? std::vector<draw::Point>{{184, 35}, {184, 83}, {184, 131}}
                                                   : std::vector<draw::Point>{{184, 46}, {184, 117}};
    // The zeros follow the same baselines, 28 pixels above them with three rows and 42 with two,
    // so a moved baseline has to move both lists together.
    const std::vector<draw::Point> zeros = three ? std::vector<draw::Point>{{185, 15}, {185, 63}, {185, 111}}
                                                 : std::vector<draw::Point>{{185, 24}, {185, 95}};
    // The points are collected in drawing order and compared as whole lists, so a row drawn twice,
    // left out or drawn out of order fails as surely as a wrong position.
    std::vector<draw::Point> drawnLetters, drawnZeros;
    // Empty texts are passed over, since they put nothing on the picture. Every other text that is
    // not "0" counts as a letter, so an unexpected label would lengthen the list and fail the
    // comparison.
    for (const draw::DrawnText& drawn : control.textsDrawn())
      if (!drawn.text.empty())
        (drawn.text == L"0" ? drawnZeros : drawnLetters).push_back({drawn.rect.left, drawn.rect.top});
    EXPECT_EQ(drawnLetters, letters);
    EXPECT_EQ(drawnZeros, zeros);
  }
}

// The scale texts in drawing order with the bank's name at the end. That last entry comes from id
// 2, so a case that expects this list has to include kMix1 in its values.
const std::vector<std::wstring> kScale = {L"0", L"36", L"1", L"6", L"20", L"OVL", L"Mix 1 - 8"};
// Id 2 takes a string; the fresh case of the 8-bus table lists the same id with a long among the
// refused values.
const std::vector<Set> kMix1 = {{2, L"Mix 1 - 8"}};
// Takes the first list by value, so shared lists such as kMix1 and kRf stay unchanged from case to
// case. The additions go behind the base values and keep their order, and an empty second list
// gives back the first one as it was.
std::vector<Set> joined(std::vector<Set> values, const std::vector<Set>& more) {
  values.insert(values.end(), more.begin(), more.end());
  return values;
}
// Bus b's level meter (x = 13 + 15 b, baseline 74) and its gain-reduction
// segment k (rows 84 + 3k and 85 + 3k), dx pixels into the column.
Pixel level(int b, int k, draw::Colour colour, int dx = 2) { return segment(13 + 15 * b + dx - 3, 74, 3, k, colour); }
// Counts downwards from the top, opposite to the level meter, because gain reduction grows from
// segment 0 at row 84. Segment 8 of bus 7 is the pixel {13 + 105 + 2, 84 + 24} = {120, 108}. The
// default dx of 2 hits both a full-width meter and the left half of a split one.
Pixel reduction(int b, int k, draw::Colour colour, int dx = 2) { return {13 + 15 * b + dx, 84 + 3 * k, colour}; }

// The ids count buses from 0: left levels from 10 and right ones from 20, bus types from 50,
// widths from 70, overloads from 80 and 90, gain reductions from 100 and 110. Width 0 means no
// mark, 1 a mono and 2 a stereo bus. A stereo bus is split into two narrow meters only while id 3,
// the expanded mode, is on.
TEST(Meter8Field, Table) {
  const draw::Size size{150, 150};
  // The overload lamp follows its own value and not the level: level 25 on bus 1 lights all
  // segments up to 18 while its lamp at {30, 12} stays grey. A reduction of 12 fills the nine
  // segments and stops there. With the expanded mode off the stereo case shows the left level 5
  // and ignores the right level 9, and its mark runs from x 13 to 36, across two bus columns; with
  // the mode on it ends at 21.
  run("Zelk8MeterControl",
      {
          {.name = "fresh: the scale, the grey meters, no marks",
           .values = kMix1,
           .texts = kScale,
           .cells = {},
           .pixels = {level(0, 0, kGrey70),
                      level(7, 18, kGrey70),
                      reduction(0, 0, kGrey70),
                      reduction(7, 8, kGrey70),
                      {15, 12, kGrey70},
                      {15, 120, kBlack},
                      {12, 116, kBlack},
                      {0, 0, draw::rgb(59, 59, 59)},
                      {3, 3, kBlack},
                      {10, 36, kFieldDark},
                      {10, 85, kFieldDark},
                      {10, 38, kBlack}},
           .details = {{L"Mix 1 - 8", draw::Rect{12, 130, 130, 144}, text::SingleLine | text::Center | text::VCenter,
                        kWhite}},
           .refused = {{0, L(1)}, {4, L(1)}, {9, L(1)}, {18, L(1)}, {118, L(1)}, {120, L(1)}, {10, L"x"}, {2, L(1)}},
           .size = size},
          {.name = "levels, overload, gain reduction 3: the top three segments",
           .values = joined(
               kMix1,
               {{10, L(13)}, {11, L(25)}, {12, L(-1)}, {80, L(1)}, {100, L(3)}, {101, L(12)}, {70, L(1)}, {71, L(1)}}),
           .texts = kScale,
           .cells = {},
           .pixels = {level(0, 12, kGreen),
                      level(0, 13, kGrey70),
                      level(1, 13, kYellow),
                      level(1, 18, kYellow),
                      level(2, 0, kGrey70),
                      {15, 12, kIndication},
                      {30, 12, kGrey70},
                      reduction(0, 0, kIndication),
                      reduction(0, 2, kIndication),
                      reduction(0, 3, kGrey70),
                      reduction(1, 8, kIndication),
                      // mono buses' marks: aux by default
                      {15, 120, kAuxBright},
                      {13, 117, kAuxIndication},
                      {12, 116, kBlack}},
           .size = size},
          {.name = "stereo bus, expanded mode off: full-width meters, one mark across the pair",
           .values = joined(kMix1, {{70, L(2)}, {71, L(0)}, {50, L(1)}, {10, L(5)}, {20, L(9)}, {3, L(0)}}),
           .texts = kScale,
           .cells = {},
           .pixels = {level(0, 0, kGreen, 0),
                      level(0, 0, kGreen, 8),
                      level(0, 5, kGrey70),
                      {20, 120, kGroupBright},
                      {35, 120, kGroupBright},
                      {36, 120, kGroupIndication},
                      {13, 124, kGroupIndication},
                      {37, 116, kBlack}},
           .size = size},
          {.name = "stereo bus, expanded mode on: two narrow meters with their overloads",
           .values = joined(
               kMix1,
               {{3, L(1)}, {70, L(2)}, {10, L(12)}, {20, L(3)}, {80, L(1)}, {90, L(0)}, {100, L(1)}, {110, L(2)}}),
           .texts = kScale,
           .cells = {},
           .pixels = {level(0, 0, kGreen, 1),
                      level(0, 0, kBlack, 4),
                      level(0, 0, kGreen, 6),
                      level(0, 3, kGreen, 1),
                      level(0, 3, kGrey70, 6),
                      {14, 12, kIndication},
                      {19, 12, kGrey70},
                      reduction(0, 1, kGrey70, 1),
                      reduction(0, 1, kIndication, 6),
                      {15, 120, kAuxBright},
                      {21, 120, kAuxIndication},
                      {22, 120, kBlack}},
           .size = size},
          {.name = "bus types: group, matrix, an unknown type outlined only, no width no mark",
           .values = joined(kMix1, {{70, L(1)}, {71, L(1)}, {72, L(1)}, {50, L(1)}, {51, L(2)}, {52, L(5)}}),
           .texts = kScale,
           .cells = {},
           .pixels = {{15, 120, kGroupBright}, {30, 120, draw::rgb(50, 50, 66)}, {45, 120, kBlack}, {60, 120, kBlack}},
           .size = size},
          {.name = "selected (exactly 1): highlighted, texts black",
           .values = joined(kMix1, {{1, L(1)}}),
           .texts = kScale,
           .cells = {},
           .pixels = {{3, 3, kMeterSelection}, {0, 0, draw::rgb(59, 59, 59)}},
           .details = {{L"Mix 1 - 8", std::nullopt, std::nullopt, kBlack},
                       {L"OVL", std::nullopt, std::nullopt, kBlack}},
           .size = size},
          {.name = "selection 2 is not selected",
           .values = joined(kMix1, {{1, L(2)}}),
           .texts = kScale,
           .cells = {},
           .pixels = {{3, 3, kBlack}},
           .size = size},
      });
}

// The larger models' input meters: rows of the layouts, full and compact
// meters in the library's segment colours, the link brackets, the rows'
// highlights and the frame styles.
std::vector<Set> layout(int rows, int style = 0) { return {{1, L(rows)}, {4, L(style)}}; }
// The same grid as the full meter of the 2 x 8 bank, but used with baselines 68 and 141. The top
// segment of the second row is inputFull(0, 141, 19), the pixel {15, 141 - 57 - 1} = {15, 83}.
Pixel inputFull(int m, int baseline, int k, draw::Colour colour) {
  return segment(12 + 22 * m, baseline, 3, k, colour);
}
// Used for the layouts with the tighter pitch, such as six rows and an unknown row count. The
// yellow starts at segment 12 here, one lower than in the full meter, so a colour expectation
// cannot be carried over from one size to the other.
Pixel inputCompact(int m, int baseline, int k, draw::Colour colour) {
  return segment(12 + 22 * m, baseline, 2, k, colour);
}
// The outermost frame line. The input meter has it at {0, 0}, while the mix meter's table expects
// black there and this colour one pixel further in, at {1, 1}.
constexpr draw::Colour kRim = draw::rgb(59, 59, 59);

// The ids are built from row and meter, ten to a row and eight of them used: 100 + 10 * row +
// meter for the level, and likewise from 200 for labels, 300 for link types and 400 for peaks. So
// 451 is the peak of the second meter in the sixth row, and 108 is refused. Id 1 gives the row
// count, 2 the rows drawn, 4 the frame style; highlights start at 10 and row letters at 20.
TEST(InputMeterField, Table) {
  // The field's height and the row count together fix the baselines, each 5 pixels above a
  // multiple of the row step: a step of 73 gives 68 and 141.
  const draw::Size twoRows{200, 155};
  // The taller field for six rows: a step of 49 puts the first baseline at 49 - 5 = 44, the fifth
  // at 240 and the sixth at 289.
  const draw::Size sixRows{200, 305};
  // Here each row draws its zero before its letter, the reverse of the 2 x 8 bank, so the text
  // lists of the two controls are not interchangeable.
  const std::vector<std::wstring> two = {L"0", L"?", L"0", L"?"};
  const std::vector<std::wstring> six = {L"0", L"?", L"0", L"?", L"0", L"?", L"0", L"?", L"0", L"?", L"0", L"?"};
  // In this control a peak n lights segment n - 1, one lower than in the 2 x 8 bank: peak 15 over
  // level 5 shows at segment 14. Peaks also appear in compact rows, and level 20 lights the top
  // segment yellow, with no red. A bracket has its sides at 8 + 22 m and 24 + 22 m. For the
  // unknown count of five rows the step is 155 / 2 - 10 = 67 with the half rounded down to 77, and
  // the baseline 67 - 5 = 62.
  run("ZelkInputMeterControlKex000",
      {
          {.name = "2 rows of 200 x 155: q 73, baselines 68 and 141, full meters",
           .values = joined(layout(2), {{100, L(1)},
                                        {110, L(20)},
                                        {101, L(5)},
                                        {401, L(15)},
                                        {102, L(13)},
                                        {402, L(13)},
                                        {103, L(12)},
                                        {403, L(13)}}),
           .texts = two,
           .cells = {},
           .pixels = {inputFull(0, 68, 0, kSegmentGreen),
                      inputFull(0, 68, 1, kGrey70),
                      {15, 68, kBlack},
                      inputFull(0, 141, 12, kSegmentGreen),
                      inputFull(0, 141, 13, kSegmentYellow),
                      inputFull(0, 141, 19, kSegmentYellow),
                      // peak 15 over level 5: segment 14 yellow; peak 13 over 12: segment 12 green
                      inputFull(1, 68, 4, kSegmentGreen),
                      inputFull(1, 68, 13, kGrey70),
                      inputFull(1, 68, 14, kSegmentYellow),
                      inputFull(2, 68, 12, kSegmentGreen),
                      inputFull(3, 68, 12, kSegmentGreen),
                      inputFull(3, 68, 11, kSegmentGreen),
                      // the zero mark over the top green segment's rows
                      {7, 68 - 38, kFieldDark},
                      {7, 68 - 36, kBlack},
                      {0, 0, kRim},
                      {2, 2, kBlack}},
           .refused = {{0, L(1)},
                       {5, L(1)},
                       {9, L(1)},
                       {16, L(1)},
                       {26, L"x"},
                       {108, L(1)},
                       {160, L(1)},
                       {199, L(1)},
                       {458, L(1)},
                       {500, L(1)},
                       {3, L(1)},
                       {200, L(1)}},
           .size = twoRows},
          {.name = "6 rows of 200 x 305: q 49, compact meters, the sixth row drawn",
           .values = joined(layout(6), {{100, L(1)}, {150, L(19)}, {151, L(3)}, {451, L(9)}}),
           .texts = six,
           .cells = {},
           .pixels = {inputCompact(0, 44, 0, kSegmentGreen), inputCompact(0, 289, 11, kSegmentGreen),
                      inputCompact(0, 289, 12, kSegmentYellow), inputCompact(0, 289, 18, kSegmentYellow),
                      inputCompact(1, 289, 8, kSegmentGreen), inputCompact(1, 289, 7, kGrey70)},
           .size = sixRows},
          {.name = "6 rows, five drawn: no sixth row",
           .values = joined(layout(6), {{2, L(5)}, {150, L(1)}}),
           .texts = {L"0", L"?", L"0", L"?", L"0", L"?", L"0", L"?", L"0", L"?"},
           .cells = {},
           .pixels = {inputCompact(0, 289, 0, kBlack), inputCompact(0, 240, 0, kGrey70)},
           .size = sixRows},
          {.name = "link brackets: type 3 open below, type 4 open above, type 1 nothing",
           .values = joined(layout(2), {{300, L(3)}, {301, L(4)}, {302, L(1)}}),
           .texts = two,
           .cells = {},
           .pixels = {{8, 40, kWhite},
                      {16, 5, kWhite},
                      {24, 40, kWhite},
                      {8, 77, kWhite},
                      {8, 78, kBlack},
                      {30, 40, kWhite},
                      {38, 76, kWhite},
                      {46, 40, kWhite},
                      {38, 5, kBlack},
                      {52, 40, kBlack},
                      {60, 5, kBlack}},
           .size = twoRows},
          {.name = "the Ke1k's sixth row: type 3 a pixel shorter, type 4 two lower",
           .values = joined(layout(6), {{3, L"Ke1k"}, {350, L(3)}, {351, L(4)}}),
           .texts = six,
           .cells = {},
           // T = 290 - 40 = 250: type 3 starts at 250 + 47, type 4 at 252
           .pixels = {{8, 297, kWhite},
                      {8, 298, kBlack},
                      {8, 250, kWhite},
                      {30, 251, kBlack},
                      {30, 252, kWhite},
                      {46, 251, kBlack},
                      {46, 252, kWhite}},
           .size = sixRows},
          {.name = "highlights: the second of two rows down to the frame, the sixth of six",
           .values = joined(layout(2), {{11, L(1)}}),
           .texts = two,
           .cells = {},
           .pixels = {{7, 100, kMeterSelection}, {7, 150, kMeterSelection}, {7, 40, kBlack}},
           .size = twoRows},
          {.name = "highlights of six rows",
           .values = joined(layout(6), {{12, L(1)}, {15, L(1)}}),
           .texts = six,
           .cells = {},
           .pixels = {{7, 110, kMeterSelection},
                      {7, 152, kBlack},
                      {7, 255, kMeterSelection},
                      {7, 300, kMeterSelection},
                      {7, 230, kBlack}},
           .size = sixRows},
          {.name = "frame style 1: white rim",
           .values = layout(4, 1),
           .texts = {L"0", L"?", L"0", L"?", L"0", L"?", L"0", L"?"},
           .cells = {},
           .pixels = {{2, 2, kWhite}, {4, 4, kBlack}, {0, 0, kRim}},
           .size = {200, 205}},
          {.name = "frame styles 2 and 3: the low strip",
           .values = layout(3, 3),
           .texts = {L"0", L"?", L"0", L"?", L"0", L"?"},
           .cells = {},
           .pixels = {{198, 120, kWhite}, {199, 120, kRim}, {1, 120, kBlack}, {100, 100, kWhite}, {50, 50, kBlack}},
           .size = twoRows},
          {.name = "an unknown row count: q = h / 2 - 2p",
           .values = joined(layout(5), {{2, L(1)}, {100, L(1)}}),
           .texts = {L"0", L"?"},
           .cells = {},
           // q = 155 / 2 - 10 = 67: baseline 62, compact
           .pixels = {inputCompact(0, 62, 0, kSegmentGreen)},
           .size = twoRows},
      });
}

// The zero beside the top green segment and the letter standing on the baseline.
TEST(InputMeterField, LetterAndZeroBesideTheRow) {
  // This test measures text rectangles, which the table's pixel checks do not cover, so it builds
  // its control by hand and reads the recorded texts.
  zelktest::RecordingControlsLibrary library;
  addLibrary(library);
  zelktest::ControlUnderTest control("ZelkInputMeterControlKex000", library);
  ASSERT_TRUE(control.set(1, L(2)));
  // Id 21 is the letter of the second row, so the expected rectangle belongs to the baseline 141.
  // The first row keeps its "?".
  ASSERT_TRUE(control.set(21, L"H"));
  control.initialize(200, 155);
  control.paint();
  const draw::DrawnText* letter = control.textDrawn(L"H");
  // A fatal check, because the pointer is null when the letter was not drawn and the next lines
  // read through it.
  ASSERT_NE(letter, nullptr);
  EXPECT_EQ(letter->rect.left, 185);
  EXPECT_EQ(letter->rect.bottom, 142);  // baseline 141 + 1
  // The middle of each zero is compared instead of its top, so that the expectation does not
  // depend on how tall the text's rectangle is.
  std::vector<int> zeroMiddles;
  // The segment offset in the expected values is that of the top green segment, number 12, at 12 *
  // 3 = 36 above the baseline. One zero is expected for each of the two rows, in drawing order.
  for (const draw::DrawnText& drawn : control.textsDrawn())
    if (drawn.text == L"0") zeroMiddles.push_back(drawn.rect.top + (drawn.rect.bottom - drawn.rect.top) / 2);
  // the top green segment's top row less its height: 68 - 36 - 2 and 141 - 36 - 2
  EXPECT_EQ(zeroMiddles, (std::vector<int>{30, 103}));
}

// A paint after values were set shows them as a field given them all at
// once would: the levels alone, and the labels, links and selection the
// field keeps between paints.
TEST(InputMeterField, ARepaintShowsEveryValueSetSinceTheLastPaint) {
  zelktest::RecordingControlsLibrary library;
  addLibrary(library);
  // Six rows, with a level and a label that the steps later overwrite. Level 7 on the second meter
  // falls to 3, so segments lit by the first paint have to go dark again, and the label "1" has to
  // give way to "Vox".
  const std::vector<Set> start = {{1, L(6)}, {200, L"1"}, {101, L(7)}};
  // The first step changes levels and peaks alone, the second nothing but labels, a link, a
  // highlight and a row letter. Kept apart, neither kind of change can be shown merely because the
  // other one caused a full redraw.
  const std::vector<std::pair<std::string, std::vector<Set>>> steps = {
      {"levels and peaks", {{100, L(12)}, {101, L(3)}, {457, L(18)}}},
      {"labels, links and a row's selection", {{200, L"Vox"}, {253, L"Kick"}, {302, L(3)}, {12, L(1)}, {22, L"C"}}},
  };
  // This one control lives through all the steps and is painted again and again; the control it is
  // compared with is built anew in each step.
  zelktest::ControlUnderTest painted("ZelkInputMeterControlKex000", library);
  for (const Set& set : start)
    ASSERT_TRUE(feed(painted, set));
  // The first paint has to come before the steps. Without it the first step would test a first
  // paint, and nothing kept from an earlier picture could be out of date.
  painted.initialize(200, 305);
  painted.paint();
  // Grows by every value fed to the painted control, in the same order. Id 200 therefore reaches
  // the fresh control twice, "1" and then "Vox", and the later value stands in both.
  std::vector<Set> all = start;
  for (const auto& [name, values] : steps) {
    for (const Set& set : values) {
      // A refused value ends the test here, since the two controls would otherwise be compared
      // with less set than the step claims.
      ASSERT_TRUE(feed(painted, set)) << name;
      all.push_back(set);
    }
    painted.paint();
    // The reference picture: a control that never painted before, given the whole history at once
    // and the same size, so a difference can come only from what the other one carried over
    // between its paints.
    zelktest::ControlUnderTest fresh("ZelkInputMeterControlKex000", library);
    for (const Set& set : all)
      ASSERT_TRUE(feed(fresh, set));
    fresh.initialize(200, 305);
    fresh.paint();
    // Compares the pictures and goes on to the next step after a mismatch; the step's name in the
    // message tells which kind of value was left stale.
    EXPECT_TRUE(zelktest::samePicture(painted.picture(), fresh.picture())) << name;
  }
  // Guards against an empty success: the pictures would also agree if neither control showed the
  // new values. "Kick" is the label of the fourth meter in the sixth row, so it proves that a late
  // value got through to the last row.
  EXPECT_NE(painted.textDrawn(L"Kick"), nullptr);
}

// The larger models' bus meters at both heights.
TEST(MixMeterField, Table) {
  // At full height the scale has the same texts as the older 8-bus meter, in the same order.
  const std::vector<std::wstring> fullScale = kScale;
  // The compact scale leaves out the "6"; the other texts and their order stay the same.
  const std::vector<std::wstring> compactScale = {L"0", L"36", L"1", L"20", L"OVL", L"Mix 1 - 8"};
  // Ids 3 and 4 differ from the 8-bus table: 3 picks the full (1) or compact (0) height here, and
  // the expanded mode has moved to 4. Peaks start at 30 and light segment n - 1, so peak 16 shows
  // at 15. The marks sit six rows higher, at 114 instead of 120. In the compact form level 19 ends
  // at segment 18, the pixel {31, 50 - 36 - 1} = {31, 13}, and the gain reduction also steps by 2,
  // from 54 to 56.
  run("ZelkMixMeterControlKex000",
      {
          {.name = "full height: baseline 74, peaks, the overload above",
           .values = joined(
               kMix1,
               {{3, L(1)}, {10, L(5)}, {30, L(16)}, {11, L(5)}, {31, L(12)}, {80, L(1)}, {100, L(2)}, {70, L(1)}}),
           .texts = fullScale,
           .cells = {},
           .pixels = {level(0, 4, kSegmentGreen),
                      level(0, 5, kGrey70),
                      level(0, 15, kSegmentYellow),
                      level(1, 11, kSegmentGreen),
                      level(1, 12, kGrey70),
                      {15, 13, kIndication},
                      {15, 17, kBlack},
                      reduction(0, 1, kIndication),
                      reduction(0, 2, kGrey70),
                      {15, 114, kAuxBright},
                      {15, 120, kBlack},
                      {12, 110, kBlack},
                      {1, 1, kRim},
                      {0, 0, kBlack},
                      {3, 146, kBlack}},
           .details = {{L"Mix 1 - 8", draw::Rect{12, 130, 130, 144}, std::nullopt, kWhite}},
           .refused = {{5, L(1)}, {118, L(1)}, {2, L(1)}},
           .size = {150, 150}},
          {.name = "compact 150 x 100: baseline 50, gain reduction from 54, marks at 72",
           .values = joined(kMix1, {{3, L(0)}, {10, L(1)}, {11, L(19)}, {100, L(1)}, {70, L(1)}, {80, L(1)}}),
           .texts = compactScale,
           .cells = {},
           .pixels = {segment(13, 50, 2, 0, kSegmentGreen),
                      segment(13, 50, 2, 1, kGrey70),
                      segment(28, 50, 2, 18, kSegmentYellow),
                      {15, 54, kIndication},
                      {15, 56, kGrey70},
                      {15, 75, kAuxBright},
                      {13, 72, kAuxIndication},
                      {15, 9, kIndication}},
           .details = {{L"Mix 1 - 8", draw::Rect{12, 81, 130, 95}, std::nullopt, kWhite}},
           .size = {150, 100}},
          {.name = "selected: the marks outlined in the selection",
           .values = joined(kMix1, {{1, L(1)}, {3, L(1)}, {70, L(1)}}),
           .texts = fullScale,
           .cells = {},
           .pixels = {{12, 110, kMeterSelection}, {3, 3, kMeterSelection}},
           .size = {150, 150}},
          {.name = "stereo bus, expanded mode (id 4) on",
           .values = joined(kMix1, {{3, L(1)}, {4, L(1)}, {70, L(2)}, {10, L(12)}, {20, L(3)}}),
           .texts = fullScale,
           .cells = {},
           .pixels = {level(0, 0, kSegmentGreen, 1), level(0, 0, kBlack, 4), level(0, 3, kGrey70, 6)},
           .size = {150, 150}},
      });
}

// The wireless microphone level field: the RF bars over their tracks (L 6,
// R 75), the meter colour by the transmitter and the warning, the link
// quality, the audio bar, the level value and the field sequence's steps.
const std::vector<Set> kRf = {{3, L"INP"}, {4, L"Bright"}, {6, L(1)}, {42, L(0)}, {39, L(1)}};
// An expected picture drawn from a named list with alpha blending; just the list, the cell and the
// point vary between the cases. The gain knob's cell number is the value of id 10, so 14 there
// expects cell 14 at {57, 2}.
DrawnCell alphaCell(const wchar_t* list, int cell, int x, int y) { return {list, cell, {x, y}, Mode::Alpha, 0}; }
// Both letters are expected in each RF case, even where the second antenna's bar is not switched
// on. The cases without id 39 expect neither.
const std::vector<std::wstring> kAntennas = {L"A", L"B"};

// The RF scale runs from -100 dBm, empty, to -60, full, over the 69 columns from 6 to 74. At -80
// half of that, 34 whole columns, is lit: 39 is green and 40 grey; -40 is held at full. Id 42 is 0
// while the transmitter is on, and a field that was never told counts as off. Off overrides any
// warning and turns the bars grey; otherwise "LowSignal" turns them red even inside a longer text
// such as "RX1 LowSignal".
TEST(WirelessMicLevelField, Table) {
  // Id 7 chooses where the level value comes from: 0 the long in id 8, 1 the double in id 9. Very
  // low values, -95 and -90 here, show as "-inf" without the unit, while a long of 0 or a double
  // never set shows nothing. A gain of 32.5 is drawn with its sign, and the unit is a text of its
  // own. The audio bar fills upwards: at -25 rows 53 to 29 are yellow and 28 is grey. The logo
  // goes to {5, 58} unless ids 36 and 37 place it.
  run("ZelkWirelessMicLevelControl",
      {
          {.name = "RF -100 dBm: the bar empty, the markers grey",
           .values = joined(kRf, {{43, L(-100)}}),
           .texts = kAntennas,
           .cells = {},
           .pixels = {{7, 33, kMeterGrey},
                      {74, 33, kMeterGrey},
                      {5, 28, kMeterGrey},
                      {78, 30, kMeterGrey},
                      {78, 36, kMeterGrey},
                      {50, 20, kBright}},
           .details = {{L"A", draw::Rect{81, 25, 96, 33},
                        text::Right | text::SingleLine | text::VCenter | text::NoClip},
                       {L"B", draw::Rect{81, 35, 96, 43}}},
           .refused = {{0, L(1)}, {56, L(1)}, {9, L(1)}, {48, L(1)}, {42, L"x"}},
           .size = {100, 86}},
          {.name = "RF -60 dBm fills the track, antenna A active",
           .values = joined(kRf, {{43, L(-60)}, {50, L(1)}}),
           .texts = kAntennas,
           .cells = {},
           .pixels = {{6, 30, kMeterGreen},
                      {74, 38, kMeterGreen},
                      {75, 33, kMeterGrey},
                      {78, 30, kMeterGreen},
                      {78, 36, kMeterGrey}},
           .size = {100, 86}},
          {.name = "two antennas: -40 dBm clamped full, -80 dBm half, B active",
           .values = joined(kRf, {{44, L(1)}, {43, L(-40)}, {45, L(-80)}, {51, L(1)}}),
           .texts = kAntennas,
           .cells = {},
           .pixels = {{74, 30, kMeterGreen},
                      {74, 32, kMeterGreen},
                      {30, 33, kMeterGrey},
                      {39, 36, kMeterGreen},
                      {40, 36, kMeterGrey},
                      {78, 36, kMeterGreen},
                      {78, 30, kMeterGrey}},
           .size = {100, 86}},
          {.name = "the warnings NoLink, LowSignal: red",
           .values = joined(kRf, {{43, L(-70)}, {53, L"RX1 LowSignal"}, {50, L(1)}}),
           .texts = kAntennas,
           .cells = {},
           .pixels = {{7, 33, kMeterRed}, {78, 30, kMeterRed}},
           .size = {100, 86}},
          {.name = "transmitter off: every bar grey whatever the warning",
           .values = joined(kRf, {{42, L(1)}, {53, L"NoLink"}, {43, L(-60)}, {50, L(1)}, {54, L(1)}, {55, L(-10)}}),
           .texts = kAntennas,
           .cells = {},
           .pixels = {{7, 33, kMeterGrey}, {78, 30, kMeterGrey}, {92, 50, kMeterGrey}, {92, 10, kMeterGrey}},
           .size = {100, 86}},
          {.name = "link quality 128: 50 %",
           .values = joined(kRf, {{46, L(1)}, {47, L(128)}}),
           .texts = {L"A", L"B", L"LQI", L"50%"},
           .cells = {},
           .pixels = {{39, 20, kMeterGreen}, {40, 20, kMeterGrey}, {5, 18, kMeterGrey}},
           .details = {{L"50%", draw::Rect{6, 6, 75, 18},
                        text::Right | text::SingleLine | text::Bottom | text::NoClip}},
           .size = {100, 86}},
          {.name = "audio -25 dB: yellow from 54 up to 29 while the transmitter is on",
           .values = {{3, L"INP"}, {4, L"Bright"}, {6, L(1)}, {42, L(0)}, {54, L(1)}, {55, L(-25)}},
           .texts = {},
           .cells = {},
           .pixels = {{92, 29, kMeterYellow},
                      {95, 53, kMeterYellow},
                      {92, 28, kMeterGrey},
                      {92, 4, kMeterGrey},
                      {92, 54, kBright},
                      {89, 40, kBright}},
           .size = {100, 86}},
          {.name = "audio bar of a fresh field: the transmitter counts as off",
           .values = {{3, L"INP"}, {4, L"Bright"}, {6, L(1)}, {54, L(1)}, {55, L(0)}},
           .texts = {},
           .cells = {},
           .pixels = {{92, 30, kMeterGrey}, {92, 5, kMeterGrey}},
           .size = {100, 86}},
          {.name = "a long level of -95: -inf without a unit",
           .values = {{3, L"INP"}, {4, L"Bright"}, {6, L(1)}, {7, L(0)}, {8, L(-95)}, {15, L"dB"}},
           .texts = {L"-inf"},
           .cells = {},
           .size = {100, 86}},
          {.name = "a long level of 0: no value",
           .values = {{3, L"INP"}, {4, L"Bright"}, {6, L(1)}, {7, L(0)}, {8, L(0)}, {15, L"dB"}},
           .texts = {},
           .cells = {},
           .size = {100, 86}},
          {.name = "a double level of -90: -inf; a fresh double: nothing",
           .values = {{3, L"INP"}, {4, L"Bright"}, {6, L(1)}, {7, L(1)}, {9, -90.0}, {15, L"dB"}},
           .texts = {L"-inf"},
           .cells = {},
           .size = {100, 86}},
          {.name = "a fresh double level: nothing",
           .values = {{3, L"INP"}, {4, L"Bright"}, {6, L(1)}, {7, L(1)}, {15, L"dB"}},
           .texts = {},
           .cells = {},
           .size = {100, 86}},
          {.name = "gain 32.5 dB, its knob, the logo at its place",
           .values = {{3, L"INP"},
                      {4, L"Bright"},
                      {6, L(1)},
                      {7, L(1)},
                      {9, 32.5},
                      {15, L"dB"},
                      {13, L"GAIN"},
                      {10, L(14)},
                      {11, L"Wireless Gain"},
                      {12, L"Wireless Gain Grey"},
                      {28, L"Corvel Logo"}},
           .texts = {L"GAIN", L"+32.5", L"dB"},
           .cells = {alphaCell(L"Wireless Gain", 14, 57, 2), alphaCell(L"Corvel Logo", 0, 5, 58)},
           .size = {100, 86}},
          {.name = "device disabled: the grey background and picture",
           .values = {{3, L"INP"},
                      {4, L"Bright"},
                      {6, L(1)},
                      {30, L(1)},
                      {10, L(3)},
                      {11, L"Wireless Gain"},
                      {12, L"Wireless Gain Grey"},
                      {28, L"SHURE Logo"},
                      {36, L(10)},
                      {37, L(60)}},
           .texts = {},
           .cells = {alphaCell(L"Wireless Gain Grey", 3, 57, 2), alphaCell(L"SHURE Logo", 0, 10, 60)},
           .pixels = {{50, 80, zelk::GreyOut(kBright)}},
           .size = {100, 86}},
          {.name = "the frequency and the name",
           .values = {{3, L"INP"}, {4, L"Bright"}, {6, L(1)}, {49, L(1)}, {48, L"606.125"}, {52, L"Vocal 1"}},
           .texts = {L"606.125", L"Vocal 1"},
           .cells = {},
           .details = {{L"606.125", draw::Rect{56, 44, 96, 56},
                        text::Right | text::SingleLine | text::VCenter | text::NoPrefix, kIndication},
                       {L"Vocal 1", draw::Rect{5, 44, 56, 56},
                        text::Left | text::SingleLine | text::VCenter | text::NoPrefix}},
           .size = {100, 86}},
      });
}

}  // namespace fieldcases::meter_fields_test
