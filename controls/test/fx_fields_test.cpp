// The effects fields and pages: the parameter fields (bar, time, frequency,
// level, diffusion, size, pan, ratio), the type, logo and library fields,
// the unit field of the strips, the rack and the type selection page, each a
// table of cases through its built module over the recording controls
// library of the control test kit.

#include <gtest/gtest.h>

#include <limits>
#include <tuple>

#include "platform/text.h"

#include "field_cases.h"

namespace fieldcases::fx_fields_test {

namespace text = plat::draw::text;

constexpr double kInfinity = std::numeric_limits<double>::infinity();
// Expected description colour while id 6 is 0. With id 6 at 2 or -1 the cases expect the undimmed
// kIndication over the blank ground, so dimming and the choice of ground are separate decisions.
const draw::Colour kGreyIndication = zelk::GreyOut(kIndication);
// Flags expected for a single line centred both ways in its box. Where a name may also be cut, the
// case adds text::EndEllipsis to this set.
constexpr std::uint32_t kCentred = text::SingleLine | text::Center | text::VCenter | text::NoPrefix;

// Makes a literal a 32-bit integer value for a Set. The type matters as much as the number: the
// bar field refuses id 9 with L(1) and id 8 with 1.0. L(1) is a call, while L"1" stays a wide
// string literal.
std::int32_t L(std::int32_t v) { return v; }

// Expected cell of an image list, drawn in alpha mode at the given point. The second argument is
// the index within the list, so alpha(L"FX Pan", 20, {6, 20}) stands for image 20.
DrawnCell alpha(const std::wstring& list, int cell, draw::Point at) { return {list, cell, at, Mode::Alpha, 0}; }
// As alpha, for pictures drawn in plain mode. The tables use it for the copy marker and for the
// rack's ground, so a change of drawing mode there fails a case even if list, cell and position
// stay right.
DrawnCell plain(const std::wstring& list, int cell, draw::Point at) { return {list, cell, at, Mode::Plain, 0}; }
// Ground expected while id 6 is 1. It stands first in the cell lists because pictures and keys are
// drawn over it.
const DrawnCell kLight = alpha(L"TCX FX Background Light", 0, {0, 0});
// Ground expected for id 6 at 0, 2 or -1 and for a field that never received id 6.
const DrawnCell kBlank = alpha(L"TCX FX Background Blank", 0, {0, 0});

// The FX group, bright, its backgrounds from images from the id given.
std::vector<Set> fx(std::int16_t background) {
  // The three ground ids are consecutive but start at a different id in each library: fx(29) fills
  // 29, 30 and 31. In most tables the refused id is the next one up, 32 for the bar and 25 for the
  // time field, which marks the end of the id range. The sums are cast back because adding to a
  // 16-bit id yields an int.
  return {{3, L"FX"},
          {4, L"Bright"},
          {background, L"TCX FX Background Blank"},
          {std::int16_t(background + 1), L"TCX FX Background Light"},
          {std::int16_t(background + 2), L(1)}};
}

// A fresh bar field shows its long 0; frequencies in Hz and kHz by the
// precisions; longs with and without sign at width 3; a value type outside
// 0 to 2 with no text draws no value, description or caption; a text; the
// mix field's IN key from images; the tap's caption; _active 2 and -1.
TEST(FxBarField, Table) {
  // Leaves the value type, id 7, and the long, id 8, at their initial state. A case built on it
  // that adds just id 8 therefore also relies on the long being the default type.
  const std::vector<Set> base = with(fx(29), {{6, L(1)}, {15, L"SPREAD"}});
  // The cell follows id 11, which the pictured cases set to 7. The position is the same in the
  // bright and the grey list.
  const auto picture = [](int cell) { return alpha(L"FX Hor Values1", cell, {6, 20}); };
  // Id 11 holds the picture's index, 12 the bright list and 13 the grey one. Both lists are
  // supplied in each case, so the list name in the expected cell proves which one id 6 selected.
  const std::vector<Set> pictured = with(base, {{11, L(7)}, {12, L"FX Hor Values1"}, {13, L"FX Hor Values1 Grey"}});
  // Value type 1 reads the double at id 9. The case for a long starts from hz(0) and sets id 7
  // back to 0, so it depends on values added later taking effect over those of the base.
  const auto hz = [&](double v) { return with(base, {{15, L"B BOOST"}, {7, L(1)}, {9, v}, {14, L"Hz"}}); };
  // Values from 1000 Hz are expected in kHz with two decimals: 12500 gives 12.50 and 1500 gives
  // 1.50. Below that 250 stays 250, until id 24 at 2 asks for decimals and 250.4 gives 250.40.
  // Longs are padded to three places, sign included, so -3 becomes " -3" and, with id 23 at 1, 3
  // becomes " +3". The refused list covers both ends of the id range and swapped value types.
  run("ZelkFXBarControl",
      {
          {.name = "fresh",
           .values = fx(29),
           .texts = {L"  0"},
           .cells = {kBlank},
           .refused = {{32, L(0)}, {0, L(0)}, {9, L(1)}, {8, 1.0}}},
          {.name = "12 500 Hz", .values = hz(12500), .texts = {L"B BOOST", L"12.50", L"kHz"}, .cells = {kLight}},
          {.name = "250 Hz", .values = hz(250), .texts = {L"B BOOST", L"250", L"Hz"}, .cells = {kLight}},
          {.name = "250.4 Hz at two decimals",
           .values = with(hz(250.4), {{24, L(2)}}),
           .texts = {L"B BOOST", L"250.40", L"Hz"},
           .cells = {kLight}},
          {.name = "a long 1500 Hz",
           .values = with(hz(0), {{7, L(0)}, {8, L(1500)}}),
           .texts = {L"B BOOST", L"1.50", L"kHz"},
           .cells = {kLight}},
          {.name = "-3 signed",
           .values = with(base, {{8, L(-3)}, {14, L"DEG"}, {23, L(1)}}),
           .texts = {L"SPREAD", L" -3", L"DEG"},
           .cells = {kLight}},
          {.name = "3 signed",
           .values = with(base, {{8, L(3)}, {14, L"DEG"}, {23, L(1)}}),
           .texts = {L"SPREAD", L" +3", L"DEG"},
           .cells = {kLight}},
          {.name = "3 unsigned",
           .values = with(base, {{8, L(3)}, {14, L"DEG"}}),
           .texts = {L"SPREAD", L"  3", L"DEG"},
           .cells = {kLight}},
          {.name = "type 3 and no text",
           .values = with(pictured, {{7, L(3)}, {21, L"1"}}),
           .texts = {},
           .cells = {kLight, picture(7)}},
          {.name = "a text whatever the type",
           .values = with(pictured, {{7, L(0)}, {10, L"-12%"}, {15, L"FEEDBACK"}, {21, L"1"}}),
           .texts = {L"FEEDBACK", L"-12%", L"1"},
           .cells = {kLight, picture(7)},
           .details = {{L"1", std::nullopt, std::nullopt, kYellow}}},
          {.name = "picture only",
           .values = with(pictured, {{8, L(5)}, {22, L(0)}}),
           .texts = {L"SPREAD"},
           .cells = {kLight, picture(7)}},
          {.name = "mix with its IN key",
           .values = with(base, {{15, L"MIX"},
                                 {16, L"WET"},
                                 {8, L(80)},
                                 {17, L(1)},
                                 {18, L"TCX FX IN Button OFF"},
                                 {19, L"TCX FX IN Button ON"},
                                 {28, L(1)}}),
           .texts = {L"MIX", L"WET", L" 80"},
           .cells = {kLight, alpha(L"TCX FX IN Button ON", 0, {3, 67})}},
          {.name = "active 2",
           .values = with(pictured, {{6, L(2)}, {8, L(5)}}),
           .texts = {L"SPREAD", L"  5"},
           .cells = {kBlank, picture(7)},
           .details = {{L"SPREAD", std::nullopt, std::nullopt, kIndication}}},
          {.name = "active -1",
           .values = with(pictured, {{6, L(-1)}, {8, L(5)}}),
           .texts = {L"SPREAD", L"  5"},
           .cells = {kBlank, picture(7)},
           .details = {{L"SPREAD", std::nullopt, std::nullopt, kIndication}}},
          {.name = "inactive",
           .values = with(pictured, {{6, L(0)}, {8, L(5)}}),
           .texts = {L"SPREAD", L"  5"},
           .cells = {kBlank, alpha(L"FX Hor Values1 Grey", 7, {6, 20})},
           .details = {{L"SPREAD", std::nullopt, std::nullopt, kGreyIndication}}},
      });
}

// A fresh time field shows no value; 1500 ms as a long, 0.05 and 0.0 ms; a
// text on two lines; a two-line description moves the value down; the
// picture at the top right; the TAP key marked with the parameter.
TEST(FxTimeField, Table) {
  // Sets no value type. Unlike the bar field, the time field then draws no value, not even the
  // text at id 10, and one case checks just that.
  const std::vector<Set> base = with(fx(22), {{6, L(1)}, {14, L"PRE"}, {15, L"DLY"}});
  // Id 16 chooses the caption or picture, 17 for 0 and 18 for 1, and id 21 chooses between
  // pictures (1) and a drawn caption (0). The empty id 15 clears the second description line, so
  // TEMPO is expected alone.
  const std::vector<Set> tempo = with(base, {{14, L"TEMPO"},
                                             {15, L""},
                                             {16, L(1)},
                                             {17, L"TCX FX TAP Button OFF"},
                                             {18, L"TCX FX TAP Button ON"},
                                             {21, L(1)}});
  // A long is divided as a whole number, so 1500 ms shows 1 sec, while the double 2400.0 keeps a
  // decimal and shows 2.4 sec. Small doubles change to microseconds, 0.05 ms giving 50 us, but 0.0
  // has to stay in ms. A double type without a double received draws neither number nor unit,
  // which keeps it apart from a received 0.0.
  run("ZelkFXTimeControl",
      {
          {.name = "fresh", .values = fx(22), .texts = {}, .cells = {kBlank}, .refused = {{25, L(0)}}},
          {.name = "a long 1500",
           .values = with(base, {{7, L(0)}, {8, L(1500)}}),
           .texts = {L"PRE", L"DLY", L"1", L"sec"},
           .cells = {kLight}},
          {.name = "0.05 ms",
           .values = with(base, {{7, L(1)}, {9, 0.05}}),
           .texts = {L"PRE", L"DLY", L"50", L"us"},
           .cells = {kLight}},
          {.name = "0.0 ms",
           .values = with(base, {{7, L(1)}, {9, 0.0}}),
           .texts = {L"PRE", L"DLY", L"0.0", L"ms"},
           .cells = {kLight}},
          {.name = "2400 ms",
           .values = with(base, {{7, L(1)}, {9, 2400.0}}),
           .texts = {L"PRE", L"DLY", L"2.4", L"sec"},
           .cells = {kLight}},
          {.name = "a double not yet received",
           .values = with(base, {{7, L(1)}}),
           .texts = {L"PRE", L"DLY"},
           .cells = {kLight}},
          {.name = "two-line text",
           .values = with(base, {{7, L(2)}, {10, L"12.5\\n1/8"}}),
           .texts = {L"PRE", L"DLY", L"12.5", L"1/8"},
           .cells = {kLight}},
          {.name = "a text without a value type",
           .values = with(base, {{10, L"3.1"}}),
           .texts = {L"PRE", L"DLY"},
           .cells = {kLight}},
          {.name = "two-line description",
           .values = with(base, {{14, L"FEEDB\\nDLY"},
                                 {15, L""},
                                 {7, L(1)},
                                 {9, 350.0},
                                 {11, L(8)},
                                 {12, L"PAN Time"},
                                 {13, L"PAN Time Grey"}}),
           .texts = {L"FEEDB", L"DLY", L"350", L"ms"},
           .cells = {kLight, alpha(L"PAN Time", 8, {49, 4})}},
          {.name = "picture",
           .values = with(base, {{11, L(8)}, {12, L"PAN Time"}, {13, L"PAN Time Grey"}, {7, L(1)}, {9, 20.0}}),
           .texts = {L"PRE", L"DLY", L"20.0", L"ms"},
           .cells = {kLight, alpha(L"PAN Time", 8, {49, 4})}},
          {.name = "tempo, TAP lit and marked",
           .values = with(tempo, {{7, L(1)}, {9, 500.0}, {20, L(1)}, {21, L(0)}, {17, L"TAP"}, {18, L"TAP ON"}}),
           .texts = {L"TAP ON", L"TEMPO", L"500", L"ms"},
           .cells = {kLight},
           .details = {{L"TAP ON", std::nullopt, std::nullopt, draw::rgb(0, 0, 0)},
                       {L"TEMPO", std::nullopt, std::nullopt, kYellow}}},
          {.name = "tempo, TAP from images",
           .values = with(tempo, {{7, L(1)}, {9, 500.0}, {16, L(0)}}),
           .texts = {L"TEMPO", L"500", L"ms"},
           .cells = {kLight, alpha(L"TCX FX TAP Button OFF", 0, {3, 67})}},
      });
}

// A fresh frequency field shows nothing; longs of 999, 1999 and 0; a kHz
// text drawn the same on every paint; the IN key, never marked.
TEST(FxFrequencyField, Table) {
  // Has no value type, like the time field's base. Here a text at id 10 is drawn all the same, as
  // the case with 2.50 kHz shows.
  const std::vector<Set> base = with(fx(22), {{6, L(1)}, {14, L"HI"}, {15, L"CUT"}});
  // Longs change unit at 1000 and lose the remainder: 999 stays in Hz, and 1999 / 1000 gives 1
  // kHz. Doubles keep one decimal, 8000.0 giving 8.0. A long 0 draws neither number nor unit. A
  // text ending in kHz is split in two, and its number part keeps the trailing space, hence the
  // expected "2.50 ".
  run("ZelkFXFrequencyControl",
      {
          {.name = "fresh", .values = fx(22), .texts = {}, .cells = {kBlank}},
          {.name = "999",
           .values = with(base, {{7, L(0)}, {8, L(999)}}),
           .texts = {L"HI", L"CUT", L"999", L"Hz"},
           .cells = {kLight}},
          {.name = "1999",
           .values = with(base, {{7, L(0)}, {8, L(1999)}}),
           .texts = {L"HI", L"CUT", L"1", L"kHz"},
           .cells = {kLight}},
          {.name = "0", .values = with(base, {{7, L(0)}, {8, L(0)}}), .texts = {L"HI", L"CUT"}, .cells = {kLight}},
          {.name = "12.5 kHz",
           .values = with(base, {{7, L(1)}, {9, 12500.0}}),
           .texts = {L"HI", L"CUT", L"12.5", L"kHz"},
           .cells = {kLight}},
          {.name = "a kHz text",
           .values = with(base, {{10, L"2.50 kHz"}}),
           .texts = {L"HI", L"CUT", L"2.50 ", L"kHz"},
           .cells = {kLight}},
          {.name = "IN key, marked parameter",
           .values = with(base, {{7, L(1)}, {9, 8000.0}, {16, L(1)}, {17, L"IN"}, {18, L"IN"}, {20, L(1)}}),
           .texts = {L"HI", L"CUT", L"8.0", L"kHz", L"IN"},
           .cells = {kLight},
           .details = {{L"IN", std::nullopt, std::nullopt, draw::rgb(0, 0, 0)},
                       {L"HI", std::nullopt, std::nullopt, kYellow}}},
      });
}

// The same kHz text on a second paint: the stored text is not cut.
TEST(FxFrequencyField, AKHzTextIsTheSameOnEveryPaint) {
  // Declared before the field, so it is destroyed after it and outlives the control built on it.
  zelktest::RecordingControlsLibrary library;
  addLibrary(library);
  zelktest::ControlUnderTest field("ZelkFXFrequencyControl", library);
  // Set once, ahead of the loop. The second paint thus works on whatever the first one left in the
  // control; setting the text again inside the loop would hide a change to it.
  field.set(10, L"2.50 kHz");
  field.initialize(100, 86);
  for (int paint = 0; paint < 2; ++paint) {
    field.paint();
    // Looks for the number with its trailing space, exactly as the split leaves it. If the first
    // paint had cut the stored text, the second would no longer find a unit to split off.
    ASSERT_NE(field.textDrawn(L"2.50 "), nullptr) << "paint " << paint;
    EXPECT_NE(field.textDrawn(L"kHz"), nullptr) << "paint " << paint;
  }
}

// The value box below a description on one line, and moved down under one
// on two lines (the picture narrows the description's area so that it
// breaks at its "\n"), in the time and the level field.
TEST(FxTimeAndLevelFields, TheValueMovesDownUnderATwoLineDescription) {
  // Both fields are run through the same steps, with the ids and the expected text chosen per
  // library.
  for (const char* library : {"ZelkFXTimeControl", "ZelkFXLevelControl"}) {
    // Builds a std::string first, because comparing two const char pointers would compare
    // addresses and not characters.
    const bool time = std::string(library) == "ZelkFXTimeControl";
    // The doubled backslash puts a backslash and an n into the text, two characters and no line
    // feed. The control has to recognise that pair itself.
    for (const wchar_t* description : {L"TIME", L"FEEDB\\nDLY"}) {
      // Adds library and description to each failure message, since the checks below run for four
      // combinations from the same lines.
      SCOPED_TRACE(std::string(library) + " " + plat::toUtf8(description));
      zelktest::RecordingControlsLibrary recording;
      addLibrary(recording);
      zelktest::ControlUnderTest field(library, recording);
      // The group has to start where the library's ground ids start, 22 for time and 18 for level.
      // With the wrong start the ground values would land on other fields' ids.
      for (const Set& set : fx(time ? 22 : 18))
        feed(field, set);
      field.set(6, L(1));
      field.set(7, L(0));
      // 7 is small enough to stay in milliseconds in the time field, and positive, so the level
      // field adds its plus sign.
      field.set(8, L(7));
      // The level field's picture and description ids lie one below the time field's: index, list
      // and description go to 11, 12 and 14 for time, and to 10, 11 and 13 for level.
      field.set(time ? 11 : 10, L(3));
      field.set(time ? 12 : 11, L"PAN Time");
      field.set(time ? 14 : 13, description);
      // The values are in place before the field gets its size, in the same order as in the
      // repeated paint test above.
      field.initialize(100, 86);
      field.paint();
      // The result is null when no such text was drawn, so it must be checked before its rectangle
      // is read. A failed ASSERT leaves the whole test, and the remaining combinations do not run.
      const draw::DrawnText* value = field.textDrawn(time ? L"7" : L"+7");
      ASSERT_NE(value, nullptr);
      const bool twoLines = std::wstring(description) != L"TIME";
      // Together with the next check this gives a window of 16 pixels for the top edge: 16 to 31
      // under one line, 40 to 55 under two. The windows do not overlap, so a value that stays put
      // under a two-line description fails.
      EXPECT_GE(value->rect.top, twoLines ? 40 : 16);
      EXPECT_LT(value->rect.top, twoLines ? 56 : 32);
      // Checks both directions: FEEDB must be drawn as a text of its own when the description
      // breaks, and must be missing for TIME.
      EXPECT_EQ(field.textDrawn(L"FEEDB") != nullptr, twoLines);
    }
  }
}

// Level: a fresh field shows no value; -6 and +3 dB; a two-line description
// moves the box down; the picture first at (58, 4); the tap's caption.
// Diffusion and size: a fresh field shows nothing, the size hides a long 0.
// Pan: 0, 25L, 40R. Ratio: its double changes nothing.
TEST(FxLevelFields, Table) {
  // Fixes the value type to long but leaves out the value itself, which each case adds at id 8.
  // The unit comes from id 15.
  const std::vector<Set> level = with(fx(18), {{6, L(1)}, {13, L"LEVEL"}, {15, L"dB"}, {7, L(0)}});
  // A positive level carries its plus sign without any id asking for it, unlike the bar field,
  // which needs id 23. With id 6 at -1 the ground goes blank, while the picture still comes from
  // the bright list and the description keeps its colour.
  run("ZelkFXLevelControl",
      {
          {.name = "fresh", .values = fx(18), .texts = {}, .cells = {kBlank}, .refused = {{21, L(0)}}},
          {.name = "-6 dB", .values = with(level, {{8, L(-6)}}), .texts = {L"LEVEL", L"-6", L"dB"}, .cells = {kLight}},
          {.name = "3 dB", .values = with(level, {{8, L(3)}}), .texts = {L"LEVEL", L"+3", L"dB"}, .cells = {kLight}},
          {.name = "two-line description and a caption",
           .values = with(level, {{13, L"FEEDB\\nLEVEL"},
                                  {8, L(-20)},
                                  {16, L"2"},
                                  {10, L(4)},
                                  {11, L"FX Ver Values1"},
                                  {12, L"FX Ver Values1 Grey"}}),
           .texts = {L"FEEDB", L"LEVEL", L"-20", L"dB", L"2"},
           .cells = {kLight, alpha(L"FX Ver Values1", 4, {58, 4})}},
          {.name = "active -1",
           .values =
               with(level, {{6, L(-1)}, {8, L(-6)}, {10, L(4)}, {11, L"FX Ver Values1"}, {12, L"FX Ver Values1 Grey"}}),
           .texts = {L"LEVEL", L"-6", L"dB"},
           .cells = {kBlank, alpha(L"FX Ver Values1", 4, {58, 4})},
           .details = {{L"LEVEL", std::nullopt, std::nullopt, kIndication}}},
      });
  // Gives the type but no value, so the case named 0 reads the long's initial 0.
  const std::vector<Set> size = with(fx(16), {{6, L(1)}, {13, L"SIZE"}, {7, L(0)}});
  // A long 0 hides the number and the unit. The m next to 12 is supplied by the control, as no
  // value in the case contains it.
  run("ZelkFxSizeControl",
      {
          {.name = "fresh", .values = fx(16), .texts = {}, .cells = {kBlank}, .refused = {{19, L(0)}}},
          {.name = "0", .values = size, .texts = {L"SIZE"}, .cells = {kLight}},
          {.name = "12",
           .values = with(size, {{8, L(12)}, {10, L(3)}, {11, L"FX Size"}, {12, L"FX Size Grey"}}),
           .texts = {L"SIZE", L"12", L"m"},
           .cells = {kLight, alpha(L"FX Size", 3, {49, 4})}},
      });
  // The same input as the size field's zero case, with the opposite result: here the initial 0 is
  // drawn.
  run("ZelkFxDiffControl", {
                               {.name = "fresh", .values = fx(16), .texts = {}, .cells = {kBlank}},
                               {.name = "0",
                                .values = with(fx(16), {{6, L(1)}, {13, L"DIFF"}, {7, L(0)}}),
                                .texts = {L"DIFF", L"0"},
                                .cells = {kLight}},
                           });
  // Leaves the value type unset. The fresh case already shows 0, so this field starts on its long,
  // and the cases with id 8 alone count on that.
  const std::vector<Set> pan = with(fx(16), {{6, L(1)}, {13, L"PAN"}});
  // The sign becomes a letter: -25 gives 25L, 40 gives 40R, and 0 has no letter. The smallest
  // 32-bit value must give 2147483648L, one more than that type can hold, so the magnitude has to
  // be formed in a wider type. A double keeps its decimal, -12.5 giving 12.5L.
  run("ZelkFXPanControl",
      {
          {.name = "fresh", .values = fx(16), .texts = {L"0"}, .cells = {kBlank}},
          {.name = "-25", .values = with(pan, {{8, L(-25)}}), .texts = {L"PAN", L"25L"}, .cells = {kLight}},
          {.name = "40",
           .values = with(pan, {{8, L(40)}, {10, L(20)}, {11, L"FX Pan"}, {12, L"FX Pan Grey"}}),
           .texts = {L"PAN", L"40R"},
           .cells = {kLight, alpha(L"FX Pan", 20, {6, 20})}},
          {.name = "the most left",
           .values = with(pan, {{8, L(std::numeric_limits<std::int32_t>::min())}}),
           .texts = {L"PAN", L"2147483648L"},
           .cells = {kLight}},
          {.name = "a double",
           .values = with(pan, {{7, L(1)}, {9, -12.5}}),
           .texts = {L"PAN", L"12.5L"},
           .cells = {kLight}},
      });
  // The ids differ from the neighbouring fields: 7 takes a double, 8 the picture index, 9 and 10
  // the bright and grey lists, 11 the description and 12 the text.
  const std::vector<Set> ratio = with(fx(14), {{6, L(1)}, {11, L"RATIO"}, {9, L"FX Ratio"}, {10, L"FX Ratio Grey"}});
  // The ratio shown comes from the text at id 12 alone. With 4.0 at id 7 and no text, just the
  // description is drawn, though the double is accepted.
  run("ZelkFXRatioControl", {
                                {.name = "its double changes nothing",
                                 .values = with(ratio, {{7, 4.0}}),
                                 .texts = {L"RATIO"},
                                 .cells = {kLight},
                                 .refused = {{17, L(0)}}},
                                {.name = "text and picture",
                                 .values = with(ratio, {{12, L"1:2.5"}, {8, L(14)}}),
                                 .texts = {L"RATIO", L"1:2.5"},
                                 .cells = {kLight, alpha(L"FX Ratio", 14, {7, 20})}},
                            });
}

// The type field without key, closed and open, drawn and from images; the
// logo's caption; the library entry with its copy marker.
TEST(FxTypeLogoLibraryFields, Table) {
  // Id 7 is the name in the box and id 8 the description above it. No key pictures are given, so
  // cases built directly on this expect no key.
  const std::vector<Set> type = with(fx(15), {{6, L(1)}, {7, L"HALL"}, {8, L"TYPE"}});
  // Id 10 chooses between the two pictures, the cross at 0 and the minus at 1, at the same place
  // (3, 67).
  const std::vector<Set> keyed = with(type, {{18, L"TCX Cross Button"}, {19, L"TCX Minus Button"}, {20, L(1)}});
  // Pixel (8, 22) lies just inside the box that starts at (6, 20), and so tells its fill: black
  // closed, kIndication open. The name's colour changes with it, from kFxYellow to a dark grey
  // that stays readable on the lit box. With id 14 at 1 the box is a picture instead, expected
  // before the key's. The inactive case leaves out the key but still expects the open fill.
  run("ZelkFXTypeControl",
      {
          {.name = "no key",
           .values = type,
           .texts = {L"TYPE", L"HALL"},
           .cells = {kLight},
           .pixels = {{8, 22, kBlack}, {70, 75, kBlack}},
           .details = {{L"HALL", draw::Rect{6, 20, 94, 50}, kCentred, kFxYellow}},
           .refused = {{21, L(0)}}},
          {.name = "closed",
           .values = with(keyed, {{10, L(0)}}),
           .texts = {L"TYPE", L"HALL"},
           .cells = {kLight, alpha(L"TCX Cross Button", 0, {3, 67})},
           .pixels = {{8, 22, kBlack}}},
          {.name = "open",
           .values = with(keyed, {{10, L(1)}}),
           .texts = {L"TYPE", L"HALL"},
           .cells = {kLight, alpha(L"TCX Minus Button", 0, {3, 67})},
           .pixels = {{8, 22, kIndication}},
           .details = {{L"HALL", std::nullopt, std::nullopt, draw::rgb(44, 44, 44)}}},
          {.name = "open, box from images",
           .values = with(keyed, {{10, L(1)}, {12, L"Input Text Label OFF"}, {13, L"Input Text Label ON"}, {14, L(1)}}),
           .texts = {L"TYPE", L"HALL"},
           .cells = {kLight, alpha(L"Input Text Label ON", 0, {6, 20}), alpha(L"TCX Minus Button", 0, {3, 67})}},
          // Off: the description greys, the box keeps its colours.
          {.name = "inactive, open, lock drawn",
           .values = with(type, {{6, L(0)}, {10, L(1)}}),
           .texts = {L"TYPE", L"HALL"},
           .cells = {kBlank},
           .pixels = {{8, 22, kIndication}},
           .details = {{L"TYPE", std::nullopt, std::nullopt, kGreyIndication}}},
      });
  // The unit's text is appended without a space, so 3 gives RVX3. A fresh field has no unit and
  // draws the bare RVX.
  run("ZelkFXReverixLogoControl",
      {
          {.name = "unit 3",
           .values = with(fx(10), {{6, L(1)}, {7, L"FX Reverix Logo"}, {8, L"FX Reverix Logo"}, {9, L"3"}}),
           .texts = {L"RVX3"},
           .cells = {kLight, alpha(L"FX Reverix Logo", 0, {4, 4})},
           .refused = {{13, L(0)}}},
          {.name = "off, a fresh field", .values = fx(10), .texts = {L"RVX"}, .cells = {kBlank}},
      });
  // The unit number is a text here. The refused list holds id 1 with a long 5 to keep it so.
  const std::vector<Set> entry = {{1, L"5"}, {2, L"Small Hall"}, {3, L(1)}};
  // Two layers in drawing order: the menu's ground at the origin, then the entry's own panel at
  // (7, 10).
  const std::vector<DrawnCell> panel = {alpha(L"SCREEN MENU SHOW TCX Grey Background", 0, {0, 0}),
                                        alpha(L"SCREEN CPL FX Type BG", 0, {7, 10})};
  // Appends the copy marker after the panel, since it is drawn on top. It works on a copy, so the
  // cases without a marker can go on comparing with the unchanged panel.
  const auto marked = [&](int cell) {
    std::vector<DrawnCell> cells = panel;
    cells.push_back(plain(L"Iso Trim Copy", cell, {7, 6}));
    return cells;
  };
  // The marker's cell is the copy state less one: state 1 gives cell 0 and state 2 cell 1. State 3
  // is accepted but draws no marker. The unit is shown with a space, RVX 5, unlike the logo's
  // RVX3.
  run("ZelkFxLibraryControl",
      {
          {.name = "unit 5",
           .values = entry,
           .texts = {L"RVX 5", L"Small Hall"},
           .cells = panel,
           .details = {{L"RVX 5", draw::Rect{11, 12, 91, 22}, text::NoPrefix, draw::rgb(255, 255, 255)},
                       {L"Small Hall", draw::Rect{9, 24, 91, 48}, kCentred | text::EndEllipsis, draw::rgb(40, 48, 67)}},
           .refused = {{5, L(0)}, {1, L(5)}}},
          {.name = "copied",
           .values = with(entry, {{4, L(1)}}),
           .texts = {L"RVX 5", L"Small Hall"},
           .cells = marked(0)},
          {.name = "copied 2",
           .values = with(entry, {{4, L(2)}}),
           .texts = {L"RVX 5", L"Small Hall"},
           .cells = marked(1)},
          {.name = "copied 3", .values = with(entry, {{4, L(3)}}), .texts = {L"RVX 5", L"Small Hall"}, .cells = panel},
      });
}

// The unit a strip shows: none for an empty text, 0, a dynamic EQ, 9, -2
// and a text that is not a whole number; unit 3 lit only while connected;
// the side bars; the copy and isolation marking.
TEST(FxUnitField, Table) {
  // Id 8 is the connection flag, set here for all cases; the one that needs a unit without
  // connection sets it back to 0.
  std::vector<Set> units = {{8, L(1)}};
  // Fills the values of all eight units, at ids 10 + n and 20 + n for unit n. Unit 3 thus has 13
  // and 23.
  for (std::int16_t k = 0; k < 8; ++k) {
    units.push_back({std::int16_t(11 + k), L(1)});
    // Gives each unit its own name, so picking the neighbouring unit shows up as a wrong text.
    // Adding to the character 1 works because k ends at 7, which gives the digits 1 to 8.
    units.push_back({std::int16_t(21 + k), std::wstring(L"ALG ") + wchar_t(L'1' + k)});
  }
  // The unit arrives as text at id 7, so the control has to parse it, and the cases can hand it
  // anything.
  const auto shown = [&](const std::wstring& unit) { return with(units, {{7, unit}}); };
  const draw::Colour greyBus = zelk::GreyOut(kFxBus);
  std::vector<Case> cases;
  // Each text must be rejected as a whole: 3.5, x3 and 3 DynamicEQ contain a 3 but must not select
  // unit 3. 9 is one past the last unit, and the twenty nines exceed even an unsigned 64-bit
  // number, so an overflowing conversion must also end in no unit. All units have values here, so
  // the text alone decides, and the FX caption is grey although id 8 is 1.
  for (const wchar_t* none : {L"", L"0", L"3 DynamicEQ", L"9", L"-2", L"3.5", L"x3", L"99999999999999999999"})
    cases.push_back(
        {.name = "no unit: " + plat::toUtf8(none),
         .values = shown(none),
         .texts = {L"FX"},
         .cells = {},
         .details = {{L"FX", draw::Rect{11, 6, 89, 19}, text::SingleLine | text::VCenter | text::NoPrefix, greyBus}},
         .size = {100, 55}});
  // The reference for the cases that follow: bus colour in the title and in the box, with the name
  // in black, wrapped at words inside the box. The refused ids 4, 19, 38 and 49 lie between or
  // beyond the groups in use.
  cases.push_back(
      {.name = "unit 3",
       .values = shown(L"3"),
       .texts = {L"RVX 3", L"ALG 3"},
       .cells = {},
       .pixels = {{14, 30, kFxBus}},
       .details = {{L"RVX 3", std::nullopt, std::nullopt, kFxBus},
                   {L"ALG 3", draw::Rect{15, 28, 85, 40}, text::Center | text::WordBreak | text::NoPrefix, kBlack}},
       .refused = {{4, L(0)}, {19, L(0)}, {38, L(0)}, {49, L(0)}},
       .size = {100, 55}});
  // Title and name stay; the box's fill alone is checked for the grey.
  cases.push_back({.name = "unit 3 not connected",
                   .values = with(shown(L"3"), {{8, L(0)}}),
                   .texts = {L"RVX 3", L"ALG 3"},
                   .cells = {},
                   .pixels = {{14, 30, greyBus}},
                   .size = {100, 55}});
  // The probes lie 2 pixels from the left edge and 3 from the right one of a field 100 wide.
  cases.push_back({.name = "strip selected, both borders",
                   .values = with(shown(L"3"), {{1, L(1)}}),
                   .texts = {L"RVX 3", L"ALG 3"},
                   .cells = {},
                   .pixels = {{2, 30, kBorderActive}, {97, 30, kBorderActive}},
                   .size = {100, 55}});
  // Id 3 selects the small form. At a width of 43 the right probe moves to 40, again 3 pixels from
  // the edge, and the left one must now be black.
  cases.push_back({.name = "small, strip selected: the right border only",
                   .values = with(shown(L"3"), {{1, L(1)}, {3, L(1)}}),
                   .texts = {L"RVX 3", L"ALG 3"},
                   .cells = {},
                   .pixels = {{2, 30, kBlack}, {40, 30, kBorderActive}},
                   .size = {43, 55}});
  // A copied unit gets the marker, while the frame at (1, 1) stays black. The next case adds the
  // strip's isolation and expects that same pixel to change.
  cases.push_back({.name = "unit copied",
                   .values = with(shown(L"3"), {{32, L(1)}}),
                   .texts = {L"RVX 3", L"ALG 3"},
                   .cells = {plain(L"Iso Trim Copy", 0, {8, 0})},
                   .pixels = {{1, 1, kBlack}},
                   .size = {100, 55}});
  // Strip copy 0, unit copy 1, strip isolation 2: frame state 5 (the isolation colour).
  cases.push_back({.name = "frame state 5",
                   .values = with(shown(L"3"), {{32, L(1)}, {40, L(2)}}),
                   .texts = {L"RVX 3", L"ALG 3"},
                   .cells = {plain(L"Iso Trim Copy", 0, {8, 0})},
                   .pixels = {{1, 1, kIsolationBorder}},
                   .size = {100, 55}});
  run("ZelkFXControl", cases);
}

// The rack: nothing but its ground for no units; the selected column; the
// input and output markers and labels; capitals of the abbreviation by
// the Unicode mapping; the copy marker of states 1 and 2 only; nine units
// draw eight columns and the ids of a ninth are refused.
TEST(FxRackScreen, Table) {
  // Drawn first in each case and in plain mode, even without any unit.
  const DrawnCell ground = plain(L"SCREEN MENU Function Background", 0, {0, 0});
  // Columns are 100 wide and counted from 0, so unit 3 has its key at x = 200.
  const auto off = [](int column) { return alpha(L"SCREEN FX FXType Menu Button OFF", 0, {100 * column, 50}); };
  // The category keys appear once id 201 is 1. The expectation fixes the left one off and the
  // right one on.
  const std::vector<DrawnCell> categories = {alpha(L"MENU SYSTEM DESK Screen Category Button OFF", 0, {601, 193}),
                                             alpha(L"MENU SYSTEM DESK Screen Category Button ON", 0, {701, 193})};
  // Exactly eight columns of 100, so a ninth unit would start at the right edge.
  const draw::Size size{800, 245};
  // Id 200 is the number of units and id 1 the selected unit as text. The other groups run by unit
  // from a base id: 12 is 10 + 2 and belongs to unit 3, while 41, 21, 51 and 31 all belong to unit
  // 2. Ids 18, 28 and 108 would be a ninth unit's and are refused, while id 10 is refused for its
  // type, a text in place of a long. A copy marker sits at 100 * column + 7. The accented letters
  // fail any mapping limited to ASCII.
  run("ZelkFxScreenControl",
      {
          {.name = "no units", .values = {{1, L"1"}}, .texts = {}, .cells = {ground}, .size = size},
          {.name = "no units, category keys",
           .values = {{201, L(1)}},
           .texts = {L"ZAZO", L"REVERIX"},
           .cells = {ground, categories[0], categories[1]},
           .size = size},
          {.name = "unit 3 selected",
           .values = {{200, L(3)}, {1, L"3"}, {12, L(1)}},
           .texts = {L"RVX 1", L"RVX 1", L"RVX 2", L"RVX 2", L"RVX 3", L"RVX 3"},
           .cells = {ground, off(0), off(1), alpha(L"TCX FX Selected BG", 0, {211, 17}),
                     alpha(L"SCREEN FX FXType Menu Button ON", 0, {200, 50})},
           .size = size},
          {.name = "none selected",
           .values = {{200, L(2)}, {1, L""}},
           .texts = {L"RVX 1", L"RVX 1", L"RVX 2", L"RVX 2"},
           .cells = {ground, off(0), off(1)},
           .size = size},
          {.name = "a bus out on the left, no right input",
           .values = {{200, L(1)}, {80, L"Bus Out"}, {60, L"AUX 1"}, {70, L"AUX 2"}},
           .texts = {L"RVX 1", L"RVX 1", L"AUX 1"},
           .cells = {ground, off(0)},
           .pixels = {{18, 54, kWhite}, {80, 54, draw::rgb(200, 100, 50)}},
           .details = {{L"AUX 1", draw::Rect{7, 58, 93, 78}, text::SingleLine | text::VCenter | text::NoPrefix}},
           .size = size},
          {.name = "an input on the left, an insert return on the right",
           .values = {{200, L(2)}, {41, L"Input1"}, {21, L"IN 7"}, {51, L"Insert Return"}, {31, L"IN 8"}},
           .texts = {L"RVX 1", L"RVX 1", L"RVX 2", L"RVX 2", L"IN 7", L"IN 8"},
           .cells = {ground, off(0), off(1)},
           .pixels = {{118, 192, kWhite}, {180, 150, kWhite}, {180, 167, kWhite}},
           .details = {{L"IN 8", draw::Rect{107, 171, 193, 185},
                        text::SingleLine | text::VCenter | text::NoPrefix | text::Right}},
           .size = size},
          {.name = "capitals",
           .values = {{200, L(1)}, {2, L"l Plate \u00e9t\u00e9"}, {10, L(1)}},
           .texts = {L"RVX 1", L"RVX 1", L"L PLATE \u00c9T\u00c9"},
           .cells = {ground, off(0)},
           .details = {{L"L PLATE \u00c9T\u00c9", draw::Rect{9, 119, 90, 142}, kCentred, kBlack}},
           .size = size},
          {.name = "copy states 1, 2 and 3",
           .values = {{200, L(3)}, {100, L(1)}, {101, L(2)}, {102, L(3)}},
           .texts = {L"RVX 1", L"RVX 1", L"RVX 2", L"RVX 2", L"RVX 3", L"RVX 3"},
           .cells = {ground, off(0), plain(L"Iso Trim Copy", 0, {7, 101}), off(1),
                     plain(L"Iso Trim Copy", 1, {107, 101}), off(2)},
           .size = size},
          {.name = "nine units draw eight",
           .values = {{200, L(9)}},
           .texts = {L"RVX 1", L"RVX 1", L"RVX 2", L"RVX 2", L"RVX 3", L"RVX 3", L"RVX 4", L"RVX 4", L"RVX 5", L"RVX 5",
                     L"RVX 6", L"RVX 6", L"RVX 7", L"RVX 7", L"RVX 8", L"RVX 8"},
           .cells = {ground, off(0), off(1), off(2), off(3), off(4), off(5), off(6), off(7)},
           .refused = {{18, L(1)}, {19, L(1)}, {28, L""}, {108, L(1)}, {10, L""}, {110, L(0)}, {-2, L(0)}},
           .size = size},
      });
}

// The type page: Delays' grid column by column with Pong lit; Spring lit in
// column 4; only places 1 to 42 of a longer list; an unknown category draws
// no grid; a list without elements draws no key.
TEST(FxTypeSelectionScreen, Table) {
  // Entry 0 is the category's name, and the types start at entry 1, six to a column. A single
  // space keeps a place empty so that the next group starts a new column. Spring is entry 25, so
  // its column is (25 - 1) / 6 = 4 and its row 0.
  const std::vector<std::wstring> reverbs = {
      L"Reverbs",     L"Small Hall",  L"Large Hall", L"Drum Hall",   L"Vocal Hall", L" ",     L" ",
      L"Small Plate", L"Large Plate", L"Drum Plate", L"Vocal Plate", L" ",          L" ",     L"Chamber",
      L"Room",        L"Ambience",    L" ",          L" ",           L" ",          L"Gated", L"Reverse",
      L" ",           L" ",           L" ",          L" ",           L"Spring"};
  // The spaces at entries 4 to 6 fill up the first column. Pong Delay is entry 8, which gives
  // column 1 and row 1, the key at (102, 52).
  const std::vector<std::wstring> delays = {
      L"Delays",     L"Studio Delay", L"2-Tap Delay", L"Modulated Delay", L" ", L" ", L" ",
      L"Mono Delay", L"Pong Delay",   L"Tape Delay",  L"Reverse Delay"};
  // Fifty elements, eight more than the grid's 7 columns of 6 rows can hold.
  std::vector<std::wstring> misc = {L"Misc"};
  for (int k = 1; k <= 50; ++k)
    misc.push_back(L"A" + std::to_wstring(k));
  // Ids 4, 5 and 6 each take one list, and the order gives the category keys from top to bottom.
  // Their captions come from entry 0 of each list.
  const std::vector<Set> lists = {{4, reverbs}, {5, delays}, {6, misc}};
  const DrawnCell close = alpha(L"TCX FX Button CLOSE", 0, {750, 3});
  // Type keys and category keys use the same pair of pictures, so position and lit state are what
  // tell them apart.
  const auto key = [](int left, int top, bool on) {
    return alpha(on ? L"TCX FX Effects Button ON" : L"TCX FX Effects Button OFF", 0, {left, top});
  };
  // Keys in drawing order: close first, then the three categories, 50 apart from y = 152. The
  // index -1 matches none and stands for a category name found in no list.
  const auto categories = [&](int selected) {
    return std::vector<DrawnCell>{close, key(700, 152, selected == 0), key(700, 202, selected == 1),
                                  key(700, 252, selected == 2)};
  };
  std::vector<DrawnCell> delayCells = categories(1);
  // Just the first entry names std::tuple. The list's element type is deduced from it, and the
  // bare braces that follow convert to that type.
  for (const auto& [left, top, on] : {std::tuple{2, 2, false},
                                      {2, 52, false},
                                      {2, 102, false},
                                      {102, 2, false},
                                      {102, 52, true},
                                      {102, 102, false},
                                      {102, 152, false}})
    delayCells.push_back(key(left, top, on));
  std::vector<DrawnCell> springCells = categories(0);
  // The four headings come first, as the page draws them ahead of the grid.
  std::vector<std::wstring> misTexts = {L"TYPES", L"Reverbs", L"Delays", L"Misc"};
  std::vector<DrawnCell> miscCells = categories(2);
  // Places count from 1 like the list entries. Place 42 gives column 6 and row 5, the key at (602,
  // 252). Place 43 would fall in column 7 at x = 702, on top of the category keys.
  for (int place = 1; place <= 42; ++place) {
    const int c = (place - 1) / 6, r = (place - 1) % 6;
    // No key is lit, because the case for this list sets no type at id 1.
    miscCells.push_back(key(100 * c + 2, 50 * r + 2, false));
    misTexts.push_back(L"A" + std::to_wstring(place));
  }
  std::vector<std::wstring> springTexts = {L"TYPES", L"Reverbs", L"Delays", L"Misc"};
  // Starts at 1 to leave out the category's name. Keys and texts are collected in the same pass,
  // so their orders agree.
  for (std::size_t place = 1; place < reverbs.size(); ++place) {
    // A place holding a single space gets neither key nor text, but it still counts, so the
    // entries after it keep their column and row.
    if (reverbs[place].size() <= 1) continue;
    const int c = int(place - 1) / 6, r = int(place - 1) % 6;
    springCells.push_back(key(100 * c + 2, 50 * r + 2, reverbs[place] == L"Spring"));
    // Reverb names are expected in full, whereas the delays case expects them without their last
    // word: Pong Delay is drawn as Pong.
    springTexts.push_back(reverbs[place]);
  }
  const draw::Size size{800, 300};
  // Id 1 names the lit type and id 2 the category, both matched by text. For the unknown category
  // the headings and category keys remain, but none is lit and the grid is empty. With one list
  // that lacks even its name entry, just TYPES and the close key are left, so entry 0 must not be
  // read unchecked.
  run("ZelkFXTypeSelectionScreenControl", {
                                              {.name = "delays, Pong",
                                               .values = with(lists, {{1, L"Pong Delay"}, {2, L"Delays"}}),
                                               .texts = {L"TYPES", L"Reverbs", L"Delays", L"Misc", L"Studio", L"2-Tap",
                                                         L"Modulated", L"Mono", L"Pong", L"Tape", L"Reverse"},
                                               .cells = delayCells,
                                               .details = {{L"Pong", draw::Rect{102, 52, 198, 98}, kCentred, kBlack},
                                                           {L"Tape", std::nullopt, std::nullopt, kWhite}},
                                               .refused = {{3, L"x"}, {7, L""}},
                                               .size = size},
                                              {.name = "reverbs, Spring",
                                               .values = with(lists, {{1, L"Spring"}, {2, L"Reverbs"}}),
                                               .texts = springTexts,
                                               .cells = springCells,
                                               .size = size},
                                              {.name = "a longer list",
                                               .values = with(lists, {{2, L"Misc"}}),
                                               .texts = misTexts,
                                               .cells = miscCells,
                                               .size = size},
                                              {.name = "an unknown category",
                                               .values = with(lists, {{2, L"Dynamics"}}),
                                               .texts = {L"TYPES", L"Reverbs", L"Delays", L"Misc"},
                                               .cells = categories(-1),
                                               .size = size},
                                              {.name = "lists without elements",
                                               .values = {{2, L"Reverbs"}, {4, std::vector<std::wstring>{}}},
                                               .texts = {L"TYPES"},
                                               .cells = {close},
                                               .size = size},
                                          });
}

}  // namespace fieldcases::fx_fields_test
