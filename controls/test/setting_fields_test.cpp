// The setting fields over the parameter field sequence (the time, text,
// configuration, knob value and value fields, the gate's hi-cut and
// gate/de-esser fields, the selection, function-group and input-select
// fields, the IP-configuration and mirroring fields), each a table of cases
// through its built module over the recording controls library of the
// control test kit.

#include <gtest/gtest.h>

#include <limits>

#include "field_cases.h"

// Inside fieldcases: its names come before those of the family's other sources.
namespace fieldcases::setting_fields_test {

namespace text = plat::draw::text;

// The flags expected for a value in the middle of its box. SingleLine has to be there because
// VCenter only takes effect on a single line. NoPrefix is left out on purpose: the cases whose
// text may hold an ampersand as a plain character add it themselves, and the knob value field
// expects it absent.
constexpr std::uint32_t kCentred = text::Center | text::VCenter | text::SingleLine;
// The flags of a function group's label kept on one line: from the left, centred in height, an
// ampersand drawn as itself. The time, value and function-group fields all expect it together with
// the same rectangle, 4, 49 to 54, 67, so a change to one of the two belongs in all three tables.
constexpr std::uint32_t kGroupLine = text::SingleLine | text::VCenter | text::Left | text::NoPrefix;
// Derived through GreyOut instead of written as numbers, so a changed grey formula moves the
// expectation along with it. The cases therefore tell lit from greyed but do not pin the shade.
const draw::Colour kGreyIndication = zelk::GreyOut(kIndication);
// The greyed form of the bright fill, expected both for an inactive background and for a drawn key
// whose state counts as off, as at (6, 70) in the text and configuration fields.
const draw::Colour kGreyBright = zelk::GreyOut(kBright);
// The double that stands for no value in the text field's cases. Nothing is drawn for it as a
// single value or as the array element picked, while its neighbour still is: in {+infinity, 0.125}
// index 1 draws "0.125".
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// A picture expected with alpha blending: the list's name, the cell within that list and the top
// left corner. An expectation made here does not match a picture drawn plainly at the same place,
// so the choice between this and plain is itself part of what a case checks.
DrawnCell alpha(const std::wstring& list, int cell, draw::Point at) { return {list, cell, at, Mode::Alpha, 0}; }
// A picture expected without blending. The cell is fixed at 0, which is enough for its uses: the
// lock pictures at (15, 70) and the configuration field's value box at (6, 21) when that is asked
// for plainly.
DrawnCell plain(const std::wstring& list, draw::Point at) { return {list, 0, at, Mode::Plain, 0}; }
// A background covers the field from its top left corner and comes from the first cell, since each
// look is a list of its own and not a cell of a shared one. The cases name it ahead of the
// pictures that lie on top of it.
DrawnCell background(const std::wstring& list) { return alpha(list, 0, {0, 0}); }
// Off and on are two lists with one picture each, so the cell stays 0 and the state shows in the
// list's name. The corner (3, 67) also explains the probe at (6, 70) used for drawn keys: it lies
// three pixels inside the same key in both directions.
DrawnCell key(const std::wstring& list) { return alpha(list, 0, {3, 67}); }

// Makes the type of a table entry visible, because a field takes an id only with its own type. {9,
// L(5)} offers a long where the time field wants a double, and {8, 2.0} a double where it wants a
// long; both are expected to be refused. The short name keeps the tables readable.
std::int32_t L(std::int32_t v) { return v; }

// The time in ms, us or sec, a delay in metres or feet and inches, coarse
// and fine; nothing for a long 0 or a double not yet received; a text with
// its unit; the picture at (48, 5), the key and the function group's label.
TEST(TimeField, Table) {
  // What the time cases share: an active field (id 6 at 1) with its description in id 13. Id 7,
  // which says where the value comes from, is left out on purpose, so the case "no value" can set
  // the double alone and still expect nothing but the description.
  const std::vector<Set> base = {{3, L"DYN"}, {4, L"Bright"}, {6, L(1)}, {13, L"DELAY"}};
  // A time held as a double: id 7 at 1 makes the field read id 9. Id 22 chooses the fine form, and
  // id 26 the unit: 0 for time, 1 for metres, 2 for feet. The parameter is a double, so a call
  // with 20 still hands over a double and not a long, which id 9 would refuse.
  const auto delay = [&](double ms, std::int32_t fine, std::int32_t unit) {
    return with(base, {{7, L(1)}, {9, ms}, {22, fine}, {26, unit}});
  };
  // The same for a time held as a long: id 7 at 0 makes the field read id 8. It is a separate path
  // with its own rounding: 1500 ms as a double gives "1.5" sec in the coarse form, while a long
  // 2500 ms gives "2" and needs the fine form for "2.5".
  const auto whole = [&](std::int32_t ms, std::int32_t fine, std::int32_t unit) {
    return with(base, {{7, L(0)}, {8, ms}, {22, fine}, {26, unit}});
  };
  // A 20 ms delay with a drawn key and a function group's label. Ids 16 and 17 are the key's texts
  // here and id 15 at 1 picks "ON"; once id 27 is 1, as in the case with images, the same two ids
  // name picture lists instead.
  const std::vector<Set> keyed = with(delay(20, 0, 0), {{15, L(1)}, {16, L"OFF"}, {17, L"ON"}, {25, L"GATE"}});
  // Distances follow from sound at about 343.4 metres a second: 10 ms is 3.43 m, or 11.27 ft,
  // drawn as 11 feet and 3.2 inches. For -10 ms the feet are rounded down to -12 while the inches
  // stay those of -11.27, so the two parts do not add up. A long time of 500 ms is 171.7 m, which
  // turns to hundreds and is cut to "1" with "/100m"; in feet it is 563, giving "5.6" with
  // "/100ft" in the fine form.
  run("ZelkTimeControl",
      {
          {.name = "2.5 ms",
           .values = delay(2.5, 0, 0),
           .texts = {L"DELAY", L"2.5", L"ms"},
           .cells = {},
           .details = {{L"2.5", std::nullopt, std::nullopt, kWhite}},
           .refused = {{31, L(0)}, {9, L(5)}, {8, 2.0}}},
          {.name = "2.5 ms fine", .values = delay(2.5, 1, 0), .texts = {L"DELAY", L"  2.50", L"ms"}, .cells = {}},
          {.name = "0.05 ms", .values = delay(0.05, 0, 0), .texts = {L"DELAY", L"50", L"us"}, .cells = {}},
          {.name = "0.05 ms fine", .values = delay(0.05, 1, 0), .texts = {L"DELAY", L"  0.05", L"ms"}, .cells = {}},
          {.name = "1500 ms", .values = delay(1500, 0, 0), .texts = {L"DELAY", L"1.5", L"sec"}, .cells = {}},
          {.name = "1500 ms fine", .values = delay(1500, 1, 0), .texts = {L"DELAY", L"1500.0", L"ms"}, .cells = {}},
          {.name = "10 ms in metres", .values = delay(10, 0, 1), .texts = {L"DELAY", L"     3", L"m"}, .cells = {}},
          {.name = "10 ms in metres fine",
           .values = delay(10, 1, 1),
           .texts = {L"DELAY", L"  3.43", L"m"},
           .cells = {}},
          {.name = "400 ms in metres fine",
           .values = delay(400, 1, 1),
           .texts = {L"DELAY", L" 137.4", L"m"},
           .cells = {}},
          {.name = "10 ms in feet", .values = delay(10, 0, 2), .texts = {L"DELAY", L"11'"}, .cells = {}},
          {.name = "10 ms in feet fine", .values = delay(10, 1, 2), .texts = {L"DELAY", L"11'", L"3.2\""}, .cells = {}},
          // The inches keep the distance's sign (the remainder of a negative dividend), whole beyond 0 to 1000 ft.
          {.name = "-10 ms in feet fine",
           .values = delay(-10, 1, 2),
           .texts = {L"DELAY", L"-12'", L"-3\""},
           .cells = {}},
          {.name = "1000 ms in feet fine",
           .values = delay(1000, 1, 2),
           .texts = {L"DELAY", L"1126'", L"9\""},
           .cells = {}},
          {.name = "a long 250 ms", .values = whole(250, 0, 0), .texts = {L"DELAY", L"250", L"ms"}, .cells = {}},
          {.name = "a long 2500 ms", .values = whole(2500, 0, 0), .texts = {L"DELAY", L"2", L"sec"}, .cells = {}},
          {.name = "a long 2500 ms fine",
           .values = whole(2500, 1, 0),
           .texts = {L"DELAY", L"2.5", L"sec"},
           .cells = {}},
          {.name = "a long 500 ms in metres",
           .values = whole(500, 0, 1),
           .texts = {L"DELAY", L"1", L"/100m"},
           .cells = {}},
          {.name = "a long 50 ms in metres", .values = whole(50, 0, 1), .texts = {L"DELAY", L"17", L"m"}, .cells = {}},
          {.name = "a long 500 ms in feet fine",
           .values = whole(500, 1, 2),
           .texts = {L"DELAY", L"5.6", L"/100ft"},
           .cells = {}},
          {.name = "a long 0", .values = whole(0, 0, 1), .texts = {L"DELAY"}, .cells = {}},
          {.name = "a double not yet received", .values = with(base, {{7, L(1)}}), .texts = {L"DELAY"}, .cells = {}},
          {.name = "no value", .values = with(base, {{9, 20.0}}), .texts = {L"DELAY"}, .cells = {}},
          {.name = "peak hold's text",
           .values = with(base, {{3, L"MON"}, {13, L"MTR"}, {7, L(2)}, {23, L"2.5"}, {24, L"s"}}),
           .texts = {L"MTR", L"2.5", L"s"},
           .cells = {}},
          {.name = "picture and key from images",
           .values = with(delay(20, 0, 0), {{10, L(5)},
                                            {11, L"DYN Time"},
                                            {12, L"DYN Time Grey"},
                                            {15, L(0)},
                                            {16, L"Input IN OFF"},
                                            {17, L"Input IN ON"},
                                            {27, L(1)}}),
           .texts = {L"DELAY", L"20.0", L"ms"},
           .cells = {alpha(L"DYN Time", 5, {48, 5}), key(L"Input IN OFF")}},
          {.name = "key and function group",
           .values = keyed,
           .texts = {L"DELAY", L"20.0", L"ms", L"ON", L"GATE"},
           .cells = {},
           .details = {{L"GATE", draw::Rect{4, 49, 54, 67}, kGroupLine, kIndication}}},
          {.name = "inactive: grey group label and picture",
           .values = with(keyed, {{6, L(0)}, {10, L(1)}, {11, L"DYN Time"}, {12, L"DYN Time Grey"}}),
           .texts = {L"DELAY", L"20.0", L"ms", L"ON", L"GATE"},
           .cells = {alpha(L"DYN Time Grey", 1, {48, 5})},
           .details = {{L"GATE", std::nullopt, std::nullopt, kGreyIndication},
                       {L"DELAY", std::nullopt, std::nullopt, kGreyIndication}}},
          {.name = "background from images",
           .values =
               with(delay(20, 0, 0), {{28, L"TCX Background Blank"}, {29, L"TCX DYN Background Light"}, {30, L(1)}}),
           .texts = {L"DELAY", L"20.0", L"ms"},
           .cells = {background(L"TCX DYN Background Light")}},
      });
}

// A number in the stream's default format, a text cut at its end, an array's
// element, each centred in the black value box; "_Invalid", an index outside
// the array and a double at +infinity draw nothing; the strip's parity picks
// the background; the key only when shown.
TEST(TextField, Table) {
  // An active field with a description but no id 4, the value's type. Without a type there is no
  // value box either, which the case "no value box" shows: (70, 60) has the bright background
  // there and is black as soon as a type is set.
  const std::vector<Set> base = {{2, L"SETTING"}, {3, L(1)}, {8, L"VALUE"}};
  // Adds the value's type and then the case's own values. Type 0 reads the long in id 5, 1 the
  // double in id 6, 2 the text in id 7; types 3, 4 and 5 read the arrays in ids 12, 13 and 14, all
  // with the index from id 11. Type 6 draws no value, even with id 5 filled.
  const auto typed = [&](std::int32_t type, const std::vector<Set>& more) {
    return with(with(base, {{4, type}}), more);
  };
  // Three elements, so index 1 gives "ON" and index 3 is the first one outside. The field has to
  // compare the index with the length before it reads: an index of 3, a negative one and an array
  // never set are all expected to leave the box empty.
  const std::vector<std::wstring> modes = {L"OFF", L"ON", L"AUTO"};
  // Numbers and words share the box but not the flags. A word may hold an ampersand, which
  // NoPrefix keeps as a character, and may be wider than the box, where EndEllipsis cuts it. An
  // array element follows its element type: "ON" from the text array is drawn as words, "4" from
  // the long array as a number.
  const std::uint32_t number = kCentred, words = kCentred | text::NoPrefix | text::EndEllipsis;
  // The rectangle the value is centred in, 87 wide and 29 high. The black area reaches further
  // down than this: (50, 35) is inside the rectangle, (70, 60) is below it and is still expected
  // black. The value box from images has the same top left corner.
  const draw::Rect box{7, 21, 94, 50};
  // A stream's default of six significant digits turns 1234567 into "1.23457e+06". Strip -3 must
  // be dark like strip 1: the remainder of -3 by 2 is -1 in C++, so parity has to be tested
  // against 0 and not against 1. A key state of 2 is read in two ways: the drawn key shows "OFF",
  // as it is on only at exactly 1, while the key from images takes the ON list. Id 18 shows the
  // key only at exactly 1.
  run("ZelkTextControl",
      {
          {.name = "never a text",
           .values = typed(2, {}),
           .texts = {L"VALUE"},
           .cells = {},
           .pixels = {{50, 35, kBlack}, {70, 60, kBlack}, {95, 80, kBright}},
           .refused = {{36, L(0)}, {12, L"x"}, {6, L(2)}}},
          {.name = "a long",
           .values = typed(0, {{5, L(-12)}}),
           .texts = {L"VALUE", L"-12"},
           .cells = {},
           .details = {{L"-12", box, number, kWhite}}},
          {.name = "the double's default", .values = typed(1, {}), .texts = {L"VALUE", L"0"}, .cells = {}},
          {.name = "2.5", .values = typed(1, {{6, 2.5}}), .texts = {L"VALUE", L"2.5"}, .cells = {}},
          {.name = "six significant digits",
           .values = typed(1, {{6, 1234567.0}}),
           .texts = {L"VALUE", L"1.23457e+06"},
           .cells = {}},
          {.name = "+infinity", .values = typed(1, {{6, kInfinity}}), .texts = {L"VALUE"}, .cells = {}},
          {.name = "a text",
           .values = typed(2, {{7, L"Main Stage"}}),
           .texts = {L"VALUE", L"Main Stage"},
           .cells = {},
           .details = {{L"Main Stage", box, words}}},
          {.name = "a text array",
           .values = typed(3, {{11, L(1)}, {12, modes}}),
           .texts = {L"VALUE", L"ON"},
           .cells = {},
           .details = {{L"ON", box, words}}},
          {.name = "an empty array", .values = typed(3, {}), .texts = {L"VALUE"}, .cells = {}},
          {.name = "an index outside", .values = typed(3, {{11, L(3)}, {12, modes}}), .texts = {L"VALUE"}, .cells = {}},
          {.name = "a negative index",
           .values = typed(4, {{11, L(-1)}, {13, std::vector<std::int32_t>{3}}}),
           .texts = {L"VALUE"},
           .cells = {}},
          {.name = "a long array",
           .values = typed(4, {{11, L(1)}, {13, std::vector<std::int32_t>{3, 4}}}),
           .texts = {L"VALUE", L"4"},
           .cells = {},
           .details = {{L"4", box, number}}},
          {.name = "a double array",
           .values = typed(5, {{14, std::vector<double>{kInfinity, 0.125}}, {11, L(1)}}),
           .texts = {L"VALUE", L"0.125"},
           .cells = {}},
          {.name = "a double array at +infinity",
           .values = typed(5, {{14, std::vector<double>{kInfinity}}}),
           .texts = {L"VALUE"},
           .cells = {}},
          {.name = "another type", .values = typed(6, {{5, L(4)}}), .texts = {L"VALUE"}, .cells = {}},
          {.name = "no value box", .values = base, .texts = {L"VALUE"}, .cells = {}, .pixels = {{70, 60, kBright}}},
          {.name = "strip 1 dark",
           .values = typed(2, {{1, L(1)}}),
           .texts = {L"VALUE"},
           .cells = {},
           .pixels = {{95, 80, kDark}}},
          {.name = "strip -3 dark",
           .values = typed(2, {{1, L(-3)}}),
           .texts = {L"VALUE"},
           .cells = {},
           .pixels = {{95, 80, kDark}}},
          {.name = "strip 0 bright",
           .values = typed(2, {{1, L(0)}}),
           .texts = {L"VALUE"},
           .cells = {},
           .pixels = {{95, 80, kBright}}},
          {.name = "description greyed though active",
           .values = typed(2, {{31, L(1)}}),
           .texts = {L"VALUE"},
           .cells = {},
           .details = {{L"VALUE", std::nullopt, std::nullopt, kGreyIndication}}},
          {.name = "key on",
           .values = typed(0, {{17, L(1)}, {18, L(1)}, {19, L"OFF"}, {20, L"ON"}, {21, L(1)}}),
           .texts = {L"VALUE", L"0", L"ON"},
           .cells = {},
           .pixels = {{6, 70, kIndication}}},
          {.name = "key not shown",
           .values = typed(0, {{17, L(1)}, {18, L(2)}, {19, L"OFF"}, {20, L"ON"}}),
           .texts = {L"VALUE", L"0"},
           .cells = {}},
          {.name = "key at 2: off",
           .values = typed(0, {{17, L(2)}, {18, L(1)}, {19, L"OFF"}, {20, L"ON"}}),
           .texts = {L"VALUE", L"0", L"OFF"},
           .cells = {},
           .pixels = {{6, 70, kGreyBright}}},
          {.name = "key and box from images",
           .values = typed(2, {{17, L(2)},
                               {18, L(1)},
                               {28, L"Input IN OFF"},
                               {29, L"Input IN ON"},
                               {30, L(1)},
                               {22, L"Input Text Label OFF"},
                               {23, L"Input Text Label ON"},
                               {24, L(1)}}),
           .texts = {L"VALUE"},
           .cells = {alpha(L"Input Text Label ON", 0, {7, 21}), key(L"Input IN ON")}},
      });
}

// The knob's description, the value centred (black or from images, white or
// grey), configured: the selection box; the lock picture while locked, else
// the "ON" key, the key from images or the lock symbol.
TEST(ConfigField, Table) {
  // Active, configurable and not configuring (id 4 at 0), not locked, with a short value in id 5.
  // With neither a key nor a lock flag set, the field draws its own lock symbol, the state in
  // which the probe at (15, 70) is lit.
  const std::vector<Set> base = {{2, L"INP"}, {3, L(1)}, {4, L(0)}, {5, L"Vocals"}, {7, L"LABEL"}, {11, L"NAME"}};
  // Two pairs of lists, each with its own flag: 16 and 17 for the value box under id 18, 22 and 23
  // for the key under id 24. Id 4 picks from both at once: at 0 the box is OFF and the key the
  // cross, at 1 the box is ON and the key the minus.
  const std::vector<Set> images = with(base, {{16, L"Input Text Label OFF"},
                                              {17, L"Input Text Label ON"},
                                              {18, L(1)},
                                              {22, L"TCX Cross Button"},
                                              {23, L"TCX Minus Button"},
                                              {24, L(1)}});
  // The flags common to each way of drawing the value. Alignment is missing because it depends on
  // the text: "Vocals" fits and gets Center on top, the wide text gets EndEllipsis and starts at
  // the left, and the text with a replaced character is expected with these flags alone.
  const std::uint32_t line = text::VCenter | text::SingleLine | text::NoPrefix;
  // Far wider than the 88 pixels of the value's rectangle. The case still expects the whole string
  // among the texts, because the cut comes from the EndEllipsis flag while drawing and the field
  // does not shorten the string itself.
  const std::wstring wide = L"Lead Vocals and Backing Choir";
  // The lock picture is drawn plainly and further in than the keys. Its corner is also the point
  // probed for the drawn lock symbol, so the locked cases name this picture and the unlocked ones
  // look at the pixel.
  const DrawnCell lock = plain(L"INP Config Lock", {15, 70});
  // Configuring swaps the box: black on lit becomes white on black, seen at (8, 30). The lock
  // picture comes before the key, so with images, locked and configuring, the minus button is not
  // drawn. "_Invalid" removes only the value and leaves the lock, whereas id 4 at -1 removes both.
  // Characters listed in id 10 are drawn as spaces, so "AB;CD" becomes "AB CD" with its length
  // kept.
  run("ZelkConfigControl",
      {
          {.name = "centred",
           .values = base,
           .texts = {L"LABEL", L"NAME", L"Vocals"},
           .cells = {},
           .pixels = {{8, 30, kIndication}, {15, 70, kIndication}},
           .details = {{L"Vocals", draw::Rect{7, 21, 95, 50}, line | text::Center, draw::rgb(0, 0, 0)},
                       {L"NAME", draw::Rect{4, 50, 50, 86}, text::SingleLine | text::NoPrefix}},
           .refused = {{29, L(0)}, {5, L(1)}}},
          {.name = "configuring",
           .values = with(base, {{4, L(1)}}),
           .texts = {L"LABEL", L"NAME", L"Vocals"},
           .cells = {},
           .pixels = {{8, 30, kBlack}},
           .details = {{L"Vocals", std::nullopt, std::nullopt, kWhite}}},
          {.name = "too wide: from the left, cut",
           .values = with(base, {{5, wide}}),
           .texts = {L"LABEL", L"NAME", wide},
           .cells = {},
           .details = {{wide, std::nullopt, line | text::EndEllipsis}}},
          {.name = "a character it cannot show",
           .values = with(base, {{5, L"AB;CD"}, {10, L";"}}),
           .texts = {L"LABEL", L"NAME", L"AB CD"},
           .cells = {},
           .details = {{L"AB CD", std::nullopt, line}}},
          {.name = "locked",
           .values = with(base, {{6, L(1)}}),
           .texts = {L"LABEL", L"NAME", L"Vocals"},
           .cells = {lock}},
          {.name = "locked from images",
           .values = with(images, {{6, L(1)}, {4, L(1)}}),
           .texts = {L"LABEL", L"NAME", L"Vocals"},
           .cells = {alpha(L"Input Text Label ON", 0, {6, 21}), lock},
           .details = {{L"Vocals", std::nullopt, std::nullopt, draw::rgb(253, 255, 255)}}},
          {.name = "no value, the lock still",
           .values = with(base, {{5, L"_Invalid"}, {6, L(1)}}),
           .texts = {L"LABEL", L"NAME"},
           .cells = {lock}},
          {.name = "not configurable: neither",
           .values = with(base, {{4, L(-1)}, {6, L(1)}}),
           .texts = {L"LABEL", L"NAME"},
           .cells = {}},
          {.name = "the VCA's ON key, greyed",
           .values = with(base, {{15, L(1)}}),
           .texts = {L"LABEL", L"NAME", L"Vocals", L"ON"},
           .cells = {},
           .pixels = {{6, 70, kGreyBright}}},
          {.name = "the VCA's ON key, configuring",
           .values = with(base, {{15, L(1)}, {4, L(1)}}),
           .texts = {L"LABEL", L"NAME", L"Vocals", L"ON"},
           .cells = {},
           .pixels = {{6, 70, kIndication}}},
          {.name = "from images",
           .values = images,
           .texts = {L"LABEL", L"NAME", L"Vocals"},
           .cells = {alpha(L"Input Text Label OFF", 0, {6, 21}), key(L"TCX Cross Button")}},
          {.name = "from images, configuring, plain",
           .values = with(images, {{4, L(1)}, {25, L(1)}, {28, L(1)}, {27, L"Insert Config Select"}}),
           .texts = {L"LABEL", L"NAME", L"Vocals"},
           .cells = {plain(L"Input Text Label ON", {6, 21}), key(L"TCX Minus Button")},
           .details = {{L"Vocals", std::nullopt, std::nullopt, draw::rgb(255, 166, 77)}}},
          {.name = "inactive: grey lock symbol",
           .values = with(base, {{3, L(0)}}),
           .texts = {L"LABEL", L"NAME", L"Vocals"},
           .cells = {},
           .pixels = {{15, 70, kGreyIndication}}},
      });
}

// The value box with the long, the double in the stream's default format or
// the text (ampersand prefixes shown as underlines), the description lit only
// at exactly 1, the key; the images flag draws both box and key.
TEST(KnobValueField, Table) {
  // An active field with a description and no value type in id 7. Without the type the black box
  // is missing too: the case "active 2: all grey" sets no type and finds the greyed background at
  // (70, 60).
  const std::vector<Set> base = {{3, L"GREY"}, {4, L"Bright"}, {6, L(1)}, {10, L"VALUE"}};
  // The same place as the text field's value box, but here number and text are both drawn with the
  // bare centred flags. With no NoPrefix the ampersand in "Note Of&f" underlines the letter after
  // it, and with no EndEllipsis a long text is not shortened by an ellipsis.
  const draw::Rect box{7, 21, 94, 50};
  // Id 7 picks the long in id 8 at 0, the double in id 9 at 1 and the text in id 17 at 2. A double
  // not yet set leaves the box black and empty, while a long not yet set is drawn as "0", as the
  // case "key on" shows. Active must be exactly 1: at 2 the background and the description are
  // grey. Id 26 alone switches box and key to images: the box takes its ON list while the key, at
  // state 0, takes its OFF list.
  run("ZelkKnobValueOnOffControl",
      {
          {.name = "a double before it arrives",
           .values = with(base, {{7, L(1)}}),
           .texts = {L"VALUE"},
           .cells = {},
           .pixels = {{50, 35, kBlack}},
           .refused = {{27, L(0)}, {9, L(1)}}},
          {.name = "-12",
           .values = with(base, {{7, L(0)}, {8, L(-12)}}),
           .texts = {L"VALUE", L"-12"},
           .cells = {},
           .details = {{L"-12", box, kCentred, kWhite}}},
          {.name = "0.125", .values = with(base, {{7, L(1)}, {9, 0.125}}), .texts = {L"VALUE", L"0.125"}, .cells = {}},
          {.name = "a million and a quarter",
           .values = with(base, {{7, L(1)}, {9, 1250000.0}}),
           .texts = {L"VALUE", L"1.25e+06"},
           .cells = {}},
          {.name = "an ampersand",
           .values = with(base, {{7, L(2)}, {17, L"Note Of&f"}}),
           .texts = {L"VALUE", L"Note Of&f"},
           .cells = {},
           .details = {{L"Note Of&f", box, kCentred}}},
          {.name = "grey text",
           .values = with(base, {{7, L(2)}, {17, L"Program"}, {18, L(1)}}),
           .texts = {L"VALUE", L"Program"},
           .cells = {},
           .details = {{L"Program", std::nullopt, std::nullopt, kGreyDark}}},
          {.name = "active 2: all grey",
           .values = with(base, {{6, L(2)}, {11, L"MIDI"}}),
           .texts = {L"VALUE", L"MIDI"},
           .cells = {},
           .pixels = {{95, 80, kGreyBright}, {70, 60, kGreyBright}},
           .details = {{L"VALUE", std::nullopt, std::nullopt, kGreyIndication}}},
          {.name = "key on",
           .values = with(base, {{7, L(0)}, {13, L(1)}, {14, L"OFF"}, {15, L"ON"}}),
           .texts = {L"VALUE", L"0", L"ON"},
           .cells = {},
           .pixels = {{6, 70, kIndication}}},
          {.name = "box and key from images",
           .values = with(base, {{7, L(2)},
                                 {17, L"Cue"},
                                 {13, L(0)},
                                 {14, L"Input IN OFF"},
                                 {15, L"Input IN ON"},
                                 {20, L"Input Text Label OFF"},
                                 {21, L"Input Text Label ON"},
                                 {26, L(1)}}),
           .texts = {L"VALUE", L"Cue"},
           .cells = {alpha(L"Input Text Label ON", 0, {7, 21}), key(L"Input IN OFF")}},
      });
}

// The description with the sub-description under it (the snapshot field's
// identity two lines down), the function group's label on one line or
// wrapped, the key; nothing but the inactive background while not valid.
TEST(ValueField, Table) {
  // An active field with its key off and the key's texts in ids 12 and 13. Id 7, the validity, is
  // not set, and the field still draws everything; only a value that arrives and is not 1 hides
  // it, tested with 0 and 2.
  const std::vector<Set> base = {{3, L"DYN"}, {4, L"Bright"}, {6, L(1)},  {8, L"DELAY"},
                                 {11, L(0)},  {12, L"OFF"},   {13, L"ON"}};
  // The two background pictures with the flag that turns them on. They are kept out of the base so
  // that the other cases can probe the drawn fill at (95, 80), and so that a field that is not
  // valid can be tested both with a picture to show and with none.
  const std::vector<Set> backgrounds = {
      {21, L"TCX DYN Background Blank"}, {22, L"TCX DYN Background Light"}, {23, L(1)}};
  // Id 6 is read in two ways: at 2 the background is already the blank one, as only 1 counts
  // there, yet the description and the label stay lit, as any value but 0 does for them. Wrapping,
  // at exactly 1 in id 17, makes the label's rectangle 36 high instead of 18 around the same
  // middle, y = 58. The two line feeds before id 19's text keep it clear of the line under the
  // description, and it is dropped unless the description is the snapshot field's. A copy mark
  // colours the key yellow even while it is off.
  run("ZelkValueControl",
      {
          {.name = "off",
           .values = base,
           .texts = {L"DELAY", L"OFF"},
           .cells = {},
           .pixels = {{95, 80, kBright}},
           .refused = {{25, L(0)}, {17, L"1"}}},
          {.name = "on",
           .values = with(base, {{11, L(1)}}),
           .texts = {L"DELAY", L"ON"},
           .cells = {},
           .pixels = {{6, 70, kIndication}}},
          {.name = "function group",
           .values = with(base, {{10, L"GATE"}}),
           .texts = {L"DELAY", L"GATE", L"OFF"},
           .cells = {},
           .details = {{L"GATE", draw::Rect{4, 49, 54, 67}, kGroupLine, kIndication}}},
          {.name = "function group wrapped",
           .values = with(base, {{10, L"SIDE CHAIN"}, {17, L(1)}}),
           .texts = {L"DELAY", L"SIDE CHAIN", L"OFF"},
           .cells = {},
           .details = {{L"SIDE CHAIN", draw::Rect{4, 40, 54, 76}, text::WordBreak | text::NoPrefix}}},
          {.name = "wraps only at 1",
           .values = with(base, {{10, L"GATE"}, {17, L(2)}}),
           .texts = {L"DELAY", L"GATE", L"OFF"},
           .cells = {},
           .details = {{L"GATE", draw::Rect{4, 49, 54, 67}}}},
          {.name = "the snapshot field's identity",
           .values = with(base, {{8, L"UA SNAPSHOT"}, {19, L"Apollo x8p"}}),
           .texts = {L"UA SNAPSHOT", L"\n\nApollo x8p", L"OFF"},
           .cells = {}},
          {.name = "another field shows no identity",
           .values = with(base, {{9, L"48V"}, {19, L"Apollo x8p"}}),
           .texts = {L"DELAY", L"48V", L"OFF"},
           .cells = {}},
          {.name = "not valid, no background lists",
           .values = with(base, {{7, L(0)}, {10, L"GATE"}}),
           .texts = {},
           .cells = {}},
          {.name = "not valid",
           .values = with(with(base, backgrounds), {{7, L(2)}}),
           .texts = {},
           .cells = {background(L"TCX DYN Background Blank")}},
          {.name = "active 2",
           .values = with(with(base, backgrounds), {{6, L(2)}, {10, L"GATE"}}),
           .texts = {L"DELAY", L"GATE", L"OFF"},
           .cells = {background(L"TCX DYN Background Blank")},
           .details = {{L"DELAY", std::nullopt, std::nullopt, kIndication},
                       {L"GATE", std::nullopt, std::nullopt, kIndication}}},
          {.name = "inactive: grey label",
           .values = with(base, {{6, L(0)}, {10, L"GATE"}}),
           .texts = {L"DELAY", L"GATE", L"OFF"},
           .cells = {},
           .details = {{L"GATE", std::nullopt, std::nullopt, kGreyIndication}}},
          {.name = "copy marked: description and key",
           .values = with(base, {{15, L(1)}}),
           .texts = {L"DELAY", L"OFF"},
           .cells = {},
           .pixels = {{6, 70, kYellow}},
           .details = {{L"DELAY", std::nullopt, std::nullopt, kYellow}}},
          {.name = "isolated",
           .values = with(base, {{16, L(2)}}),
           .texts = {L"DELAY", L"OFF"},
           .cells = {},
           .details = {{L"DELAY", std::nullopt, std::nullopt, kIsolation}}},
          {.name = "key from images",
           .values = with(base, {{11, L(1)}, {12, L"Input IN OFF"}, {13, L"Input IN ON"}, {20, L(1)}}),
           .texts = {L"DELAY"},
           .cells = {key(L"Input IN ON")}},
      });
}

// The frequency field's value and picture with the texts "HI" "CUT" and the
// hi-cut pictures built in; zebra only at exactly 1; the external key drawn
// over a "DYN Dark" strip or from images.
TEST(GateFilterField, Table) {
  // The background pictures without the on/off state in id 3. Until that arrives the field takes
  // the blank background and draws its built-in texts, but no number and no picture.
  const std::vector<Set> images = {{12, L"TCX DYN Background Blank"}, {13, L"TCX FX Background Dark"}, {14, L(1)}};
  // The same with the field on, which moves the background from the list in id 12 to the one in id
  // 13.
  const std::vector<Set> on = with(images, {{3, L(1)}});
  // From 1 kHz on the unit changes: 800 is drawn with "Hz", 12500 as "12.5" with "kHz". Id 5 is
  // the picture's cell as it stands, taken from the grey list when the field is off. Strip 1 is
  // dark only with zebra at exactly 1 and stays bright at 2. The dark strip behind the drawn key
  // covers the lower part only: (95, 60) is still bright and (95, 80) is dark. No key appears
  // until id 6 is set, and a copy mark turns both the description and the lit key yellow.
  run("ZelkGateLPFControl",
      {
          {.name = "before any value",
           .values = images,
           .texts = {L"HI", L"CUT"},
           .cells = {background(L"TCX DYN Background Blank")},
           .refused = {{15, L(0)}, {4, L(800)}}},
          {.name = "800 Hz",
           .values = with(on, {{4, 800.0}, {5, L(16)}}),
           .texts = {L"HI", L"CUT", L"800", L"Hz"},
           .cells = {background(L"TCX FX Background Dark"), alpha(L"Hicut Frequency", 16, {7, 20})}},
          {.name = "12.5 kHz inactive",
           .values = with(images, {{3, L(0)}, {4, 12500.0}, {5, L(28)}}),
           .texts = {L"HI", L"CUT", L"12.5", L"kHz"},
           .cells = {background(L"TCX DYN Background Blank"), alpha(L"Hicut Frequency Grey", 28, {7, 20})},
           .details = {{L"HI", std::nullopt, std::nullopt, kGreyIndication}}},
          {.name = "zebra 2: bright",
           .values = {{1, L(1)}, {2, L(2)}, {3, L(1)}},
           .texts = {L"HI", L"CUT"},
           .cells = {},
           .pixels = {{95, 50, kBright}}},
          {.name = "zebra 1: strip 1 dark",
           .values = {{1, L(1)}, {2, L(1)}, {3, L(1)}},
           .texts = {L"HI", L"CUT"},
           .cells = {},
           .pixels = {{95, 50, kDark}}},
          {.name = "drawn key",
           .values = {{3, L(1)}, {6, L(0)}},
           .texts = {L"HI", L"CUT", L"EXTKey"},
           .cells = {},
           .pixels = {{95, 80, kDark}, {95, 60, kBright}, {6, 70, kBright}}},
          {.name = "drawn key on, copy marked",
           .values = {{3, L(0)}, {6, L(1)}, {7, L(1)}},
           .texts = {L"HI", L"CUT", L"EXTKey"},
           .cells = {},
           .pixels = {{95, 80, kDark}, {6, 70, kYellow}},
           .details = {{L"HI", std::nullopt, std::nullopt, kYellow}}},
          {.name = "key from images",
           .values = with(on, {{6, L(1)}, {9, L"DYN EXT Key OFF"}, {10, L"DYN EXT Key ON"}, {11, L(1)}}),
           .texts = {L"HI", L"CUT"},
           .cells = {background(L"TCX FX Background Dark"), key(L"DYN EXT Key ON")}},
      });
}

// Shown-on (exactly 1 and not shown as off) picks the background and the
// picture, lit (non-zero and not 1) the description; the key only when shown,
// the lock while locked, the key lists as they stood at Initialize.
TEST(GateDeesserSelectionField, Table) {
  // The gate's picture (cell 0 from id 2) on an active field with backgrounds from images. The
  // key's state and its shown flag are left out, so these cases expect no key at all.
  const std::vector<Set> base = {
      {2, L(0)}, {9, L(1)}, {14, L(1)}, {15, L"TCX DYN Background Blank"}, {16, L"TCX DYN Background Light"}};
  // Adds the key: its state in id 3, shown by id 4, from the lists in ids 12 and 13 by id 11.
  // These two lists are read once at Initialize, so they have to be set before it; a name sent
  // afterwards does not change the picture.
  const std::vector<Set> keyed =
      with(base, {{3, L(0)}, {4, L(1)}, {11, L(1)}, {12, L"TCX Cross Button"}, {13, L"TCX Minus Button"}});
  // Light stands for shown on, blank for every other state, including an on/off value of 2.
  const DrawnCell light = background(L"TCX DYN Background Light"), blank = background(L"TCX DYN Background Blank");
  // The grey picture is the same cell in a second list. A case that expects it also expects the
  // blank background, since both follow from the one condition.
  const DrawnCell gate = alpha(L"Gate/Deesser", 0, {7, 20}), grey = alpha(L"Gate/Deesser Grey", 0, {7, 20});
  // An on/off value of 2 separates the two conditions: the description is lit, but background and
  // picture are those of a field that is off. Id 10 at 1 greys all three. The lock takes the place
  // of the key, and only where a key would be: with the key state at -1 neither is drawn, even
  // when locked. A cell of -1 drops the picture and keeps the background. With id 14 at 2 the
  // background is filled instead, and strip 3 is dark by its parity. The entry under "after"
  // arrives once the field is initialised, so the cross must remain.
  run("ZelkGateDeesserSelectionControl",
      {
          {.name = "gate",
           .values = base,
           .texts = {L"MODE"},
           .cells = {light, gate},
           .details = {{L"MODE", std::nullopt, std::nullopt, kIndication}},
           .refused = {{6, L(0)}, {17, L(0)}}},
          {.name = "de-esser",
           .values = with(base, {{2, L(1)}}),
           .texts = {L"MODE"},
           .cells = {light, alpha(L"Gate/Deesser", 1, {7, 20})}},
          {.name = "shown as off",
           .values = with(base, {{10, L(1)}}),
           .texts = {L"MODE"},
           .cells = {blank, grey},
           .details = {{L"MODE", std::nullopt, std::nullopt, kGreyIndication}}},
          {.name = "on at 2: lit, not shown on",
           .values = with(base, {{9, L(2)}}),
           .texts = {L"MODE"},
           .cells = {blank, grey},
           .details = {{L"MODE", std::nullopt, std::nullopt, kIndication}}},
          {.name = "off", .values = with(base, {{9, L(0)}}), .texts = {L"MODE"}, .cells = {blank, grey}},
          {.name = "no picture", .values = with(base, {{2, L(-1)}}), .texts = {L"MODE"}, .cells = {light}},
          {.name = "key from images",
           .values = keyed,
           .texts = {L"MODE"},
           .cells = {light, gate, key(L"TCX Cross Button")}},
          {.name = "key on",
           .values = with(keyed, {{3, L(1)}}),
           .texts = {L"MODE"},
           .cells = {light, gate, key(L"TCX Minus Button")}},
          {.name = "a later list stays unseen",
           .values = keyed,
           .texts = {L"MODE"},
           .cells = {light, gate, key(L"TCX Cross Button")},
           .after = {{12, L"TCX Minus Button"}}},
          {.name = "locked",
           .values = with(keyed, {{3, L(2)}, {5, L(1)}}),
           .texts = {L"MODE"},
           .cells = {light, gate, plain(L"DYN Config Lock", {15, 70})}},
          {.name = "no key state: no key",
           .values = with(keyed, {{3, L(-1)}, {5, L(1)}}),
           .texts = {L"MODE"},
           .cells = {light, gate}},
          {.name = "de-esser field: never a key",
           .values = with(keyed, {{4, L(0)}, {3, L(1)}}),
           .texts = {L"MODE"},
           .cells = {light, gate}},
          {.name = "drawn key",
           .values = {{9, L(1)}, {3, L(1)}, {4, L(1)}},
           .texts = {L"MODE", L"Key"},
           .cells = {},
           .pixels = {{95, 80, kBright}},
           .details = {{L"Key", draw::Rect{3, 58, 44, 68}, kCentred | text::NoPrefix, kIndication}}},
          {.name = "background flag 2: filled",
           .values = with(base, {{14, L(2)}, {1, L(3)}}),
           .texts = {L"MODE"},
           .cells = {gate},
           .pixels = {{95, 80, kDark}}},
      });
}

// Valid: background, description, picture and the key when it is valid; not
// valid: the inactive background image, or grey with a raised frame.
TEST(SelectionField, Table) {
  // Active, valid (id 4) and with cell 1 in id 5. Normal and grey pictures are two lists with the
  // same cells, so id 3 changes the list and id 5 the cell, as "inactive" shows with cell 2 from
  // the grey one.
  const std::vector<Set> base = {{2, L"SETTING"},
                                 {3, L(1)},
                                 {4, L(1)},
                                 {5, L(1)},
                                 {6, L"Delay Unit Selection"},
                                 {7, L"Delay Unit Selection Grey"},
                                 {8, L"DELAY UNIT"}};
  // The key has a validity of its own in id 13, besides its state in id 10. With that at 0 the key
  // is left out although its state and texts are set, and the rest of the field is drawn as
  // before.
  const std::vector<Set> keyed = with(base, {{10, L(1)}, {11, L"OFF"}, {12, L"ON"}, {13, L(1)}});
  // Cell 1, drawn whenever the field is both valid and active; the key has no influence on it, so
  // the key cases expect it unchanged.
  const DrawnCell metres = alpha(L"Delay Unit Selection", 1, {7, 20});
  // A field that is not valid draws neither text nor picture, even with a description and a cell
  // set. Without background lists it is filled grey, seen at (50, 40), and framed, seen at (0,
  // 40), where the left edge has the light pen's colour of a raised frame. With lists and id 21 at
  // 1 it takes the one in id 19. The flag in id 18 turns ids 11 and 12 from the key's texts into
  // the names of its lists.
  run("ZelkSelectionControl",
      {
          {.name = "metres",
           .values = base,
           .texts = {L"DELAY UNIT"},
           .cells = {metres},
           .pixels = {{95, 80, kBright}},
           .refused = {{22, L(0)}, {6, L(1)}}},
          {.name = "inactive",
           .values = with(base, {{3, L(0)}, {5, L(2)}}),
           .texts = {L"DELAY UNIT"},
           .cells = {alpha(L"Delay Unit Selection Grey", 2, {7, 20})},
           .pixels = {{95, 80, kGreyBright}}},
          {.name = "key",
           .values = keyed,
           .texts = {L"DELAY UNIT", L"ON"},
           .cells = {metres},
           .pixels = {{6, 70, kIndication}}},
          {.name = "key not valid", .values = with(keyed, {{13, L(0)}}), .texts = {L"DELAY UNIT"}, .cells = {metres}},
          {.name = "key from images",
           .values = with(keyed, {{10, L(0)}, {11, L"Input IN OFF"}, {12, L"Input IN ON"}, {18, L(1)}}),
           .texts = {L"DELAY UNIT"},
           .cells = {metres, key(L"Input IN OFF")}},
          {.name = "strip 1 dark",
           .values = with(base, {{1, L(1)}}),
           .texts = {L"DELAY UNIT"},
           .cells = {metres},
           .pixels = {{95, 80, kDark}}},
          {.name = "not valid",
           .values = {{2, L"SETTING"}, {8, L"DELAY UNIT"}, {5, L(1)}},
           .texts = {},
           .cells = {},
           .pixels = {{50, 40, kGreyBright}, {0, 40, zelk::ControlBase::kLightPen}}},
          {.name = "not valid, its background",
           .values =
               with(base, {{4, L(0)}, {19, L"TCX Background Blank"}, {20, L"TCX DYN Background Light"}, {21, L(1)}}),
           .texts = {},
           .cells = {background(L"TCX Background Blank")}},
      });
}

// Only the blank background until the group's on/off arrives; then the
// description, key and label, lit while on.
TEST(FunctionGroupField, Table) {
  // Everything but the on/off value in id 5: the description, both key lists with their flag in id
  // 12, and the label in id 8. So the first case proves that the field holds back all of this
  // until the value comes, and not merely that it has nothing to draw.
  const std::vector<Set> base = {{2, L"EQ"},       {3, L"EQUALISER"}, {6, L"EQ IN OFF"},
                                 {7, L"EQ IN ON"}, {8, L"EQ"},        {12, L(1)}};
  // None of the values in the base gives this list's name, so the field arrives at it by itself.
  // It stays the same in all the cases: on and off show in the texts and the key, not in the
  // background.
  const DrawnCell blank = background(L"TCX EQ Background Blank");
  // Off greys the description and the label together, on lights both. The drawn key has "IN" for
  // both states, so its text cannot tell them apart and the fill at (6, 70) has to: bright when
  // off, yellow when on with the copy mark. The bright fill is not greyed, unlike the two texts
  // beside it.
  run("ZelkFunctionGroupControl",
      {
          {.name = "before its value", .values = base, .texts = {}, .cells = {blank}, .refused = {{13, L(0)}}},
          {.name = "off",
           .values = with(base, {{5, L(0)}}),
           .texts = {L"EQUALISER", L"EQ"},
           .cells = {blank, key(L"EQ IN OFF")},
           .details = {{L"EQUALISER", std::nullopt, std::nullopt, kGreyIndication},
                       {L"EQ", draw::Rect{4, 49, 54, 67}, kGroupLine, kGreyIndication}}},
          {.name = "on",
           .values = with(base, {{5, L(1)}}),
           .texts = {L"EQUALISER", L"EQ"},
           .cells = {blank, key(L"EQ IN ON")},
           .details = {{L"EQUALISER", std::nullopt, std::nullopt, kIndication},
                       {L"EQ", std::nullopt, std::nullopt, kIndication}}},
          {.name = "drawn key off",
           .values = with(base, {{5, L(0)}, {6, L"IN"}, {7, L"IN"}, {12, L(0)}}),
           .texts = {L"EQUALISER", L"IN", L"EQ"},
           .cells = {blank},
           .pixels = {{6, 70, kBright}}},
          {.name = "copy marked",
           .values = with(base, {{5, L(1)}, {6, L"IN"}, {7, L"IN"}, {12, L(0)}, {10, L(1)}}),
           .texts = {L"EQUALISER", L"IN", L"EQ"},
           .cells = {blank},
           .pixels = {{6, 70, kYellow}},
           .details = {{L"EQUALISER", std::nullopt, std::nullopt, kYellow}}},
      });
}

// The input's background while the input feeds the channel (or unknown), the
// picture of id 3 only at 0, the oscillator key.
TEST(InputSelectField, Table) {
  // The picture's cell in id 2 and its two lists, without the source in id 5. While that is
  // unknown the field draws the input's background and the description, but neither picture nor
  // key.
  const std::vector<Set> base = {{2, L(0)}, {3, L"INP Selection"}, {4, L"INP Selection Grey"}};
  // This name, the blank background's and those of the two oscillator key lists appear in none of
  // the values set here: they are fixed in the field, so the pictures behind these names have to
  // exist in the library.
  const DrawnCell input = background(L"Input TCX Background ON");
  // The value 2 in id 5 shows that background, picture and key each test it on their own. Only 1,
  // the oscillator, gives the blank background and the ON key, so 2 keeps the input's background
  // and the OFF key; only 0 gives the normal picture, so 2 has the grey one. A cell of -1 leaves
  // out the picture alone. Ids 6 and 11 are both refused while 8 and 9 are accepted, so the ids
  // taken are not one unbroken range.
  run("ZelkInputSelectControl", {
                                    {.name = "unknown",
                                     .values = base,
                                     .texts = {L"INPUT"},
                                     .cells = {input},
                                     .refused = {{6, L(0)}, {11, L(0)}}},
                                    {.name = "input 1",
                                     .values = with(base, {{5, L(0)}}),
                                     .texts = {L"INPUT"},
                                     .cells = {input, alpha(L"INP Selection", 0, {7, 20}), key(L"Input OSC OFF")},
                                     .details = {{L"INPUT", std::nullopt, std::nullopt, kIndication}}},
                                    {.name = "input 2",
                                     .values = with(base, {{2, L(1)}, {5, L(0)}}),
                                     .texts = {L"INPUT"},
                                     .cells = {input, alpha(L"INP Selection", 1, {7, 20}), key(L"Input OSC OFF")}},
                                    {.name = "the oscillator",
                                     .values = with(base, {{5, L(1)}}),
                                     .texts = {L"INPUT"},
                                     .cells = {background(L"TCX Background Blank"),
                                               alpha(L"INP Selection Grey", 0, {7, 20}), key(L"Input OSC ON")}},
                                    {.name = "at 2",
                                     .values = with(base, {{5, L(2)}}),
                                     .texts = {L"INPUT"},
                                     .cells = {input, alpha(L"INP Selection Grey", 0, {7, 20}), key(L"Input OSC OFF")}},
                                    {.name = "no picture",
                                     .values = with(base, {{2, L(-1)}, {5, L(0)}}),
                                     .texts = {L"INPUT"},
                                     .cells = {input, key(L"Input OSC OFF")}},
                                    {.name = "copy marked",
                                     .values = with(base, {{5, L(0)}, {8, L(1)}, {9, L(1)}}),
                                     .texts = {L"INPUT"},
                                     .cells = {input, alpha(L"INP Selection", 0, {7, 20}), key(L"Input OSC OFF")},
                                     .details = {{L"INPUT", std::nullopt, std::nullopt, kYellow}}},
                                });
}

// Cell 1 for exactly "DHCP", 2 for any other mode, under the black patch;
// enabled only at exactly 1; the "SET" key only when shown.
TEST(IPConfigField, Table) {
  // An enabled field in the mode "DHCP" with backgrounds from images (id 12) and no key: the key's
  // lists in ids 7 and 8 are set, but id 5, which shows it, is not. The key cases therefore have
  // only to add id 5 and, for images, id 9.
  const std::vector<Set> base = {{1, L"DHCP"},
                                 {2, L"IPConfig Selection"},
                                 {3, L"IPConfig Selection Grey"},
                                 {4, L(1)},
                                 {7, L"SCREEN MENU LUMNET TCX Orange SET Button OFF"},
                                 {8, L"SCREEN MENU LUMNET TCX Orange SET Button ON"},
                                 {10, L"SCREEN MENU LUMNET TCX Background Grey"},
                                 {11, L"SCREEN MENU LUMNET TCX Background Orange"},
                                 {12, L(1)}};
  // The background while id 4 is exactly 1.
  const DrawnCell orange = background(L"SCREEN MENU LUMNET TCX Background Orange");
  // The background for every other value of id 4. The case with 2 expects it along with the grey
  // picture list and the greyed description, so all three hang on the same test.
  const DrawnCell grey = background(L"SCREEN MENU LUMNET TCX Background Grey");
  // Only the cell depends on the mode, so the cases pass just that. The disabled case does not use
  // this helper, because it needs the grey list.
  const auto picture = [](int cell) { return alpha(L"IPConfig Selection", cell, {7, 20}); };
  // The mode is compared as it stands: "dhcp" in small letters and an empty text both give cell 2,
  // the same as "MAN". The key's state is id 6, and at 1 its fill turns from bright to lit. With
  // id 12 at 0 there is no background picture and the field is filled bright, seen at (95, 40),
  // while the mode's picture is still drawn. Id 5 shows the key at exactly 1, so at 2 there is
  // none even with its images turned on.
  run("ZelkIPConfigControl",
      {
          {.name = "DHCP",
           .values = base,
           .texts = {L"IP CONFIG"},
           .cells = {orange, picture(1)},
           .pixels = {{70, 60, kBlack}},
           .refused = {{13, L(0)}, {1, L(1)}}},
          {.name = "a fixed address",
           .values = with(base, {{1, L"MAN"}}),
           .texts = {L"IP CONFIG"},
           .cells = {orange, picture(2)}},
          {.name = "dhcp: exact",
           .values = with(base, {{1, L"dhcp"}}),
           .texts = {L"IP CONFIG"},
           .cells = {orange, picture(2)}},
          {.name = "no mode", .values = with(base, {{1, L""}}), .texts = {L"IP CONFIG"}, .cells = {orange, picture(2)}},
          {.name = "enabled at 2: disabled",
           .values = with(base, {{4, L(2)}}),
           .texts = {L"IP CONFIG"},
           .cells = {grey, alpha(L"IPConfig Selection Grey", 1, {7, 20})},
           .details = {{L"IP CONFIG", std::nullopt, std::nullopt, kGreyIndication}}},
          {.name = "drawn key",
           .values = with(base, {{12, L(0)}, {5, L(1)}}),
           .texts = {L"IP CONFIG", L"SET"},
           .cells = {picture(1)},
           .pixels = {{6, 70, kBright}, {95, 40, kBright}}},
          {.name = "drawn key pressed",
           .values = with(base, {{5, L(1)}, {6, L(1)}}),
           .texts = {L"IP CONFIG", L"SET"},
           .cells = {orange, picture(1)},
           .pixels = {{6, 70, kIndication}}},
          {.name = "key from images",
           .values = with(base, {{5, L(1)}, {9, L(1)}}),
           .texts = {L"IP CONFIG"},
           .cells = {orange, picture(1), key(L"SCREEN MENU LUMNET TCX Orange SET Button OFF")}},
          {.name = "key not shown",
           .values = with(base, {{5, L(2)}, {9, L(1)}}),
           .texts = {L"IP CONFIG"},
           .cells = {orange, picture(1)}},
      });
}

// Cell 1 for mode 0, 2 for any other, under the black patch; the "SET" key
// always, lit while enabled, from images only at exactly 1; the lists as they
// stood at Initialize.
TEST(MirroringField, Table) {
  // Mode 0, enabled, backgrounds from images by id 10. Unlike in the IP-configuration field the
  // mode is a long here, so the text "0" is refused for id 1. The key needs no flag to be shown;
  // its lists in ids 5 and 6 wait for id 7.
  const std::vector<Set> base = {{1, L(0)},
                                 {2, L"Mirroring Mode Selection"},
                                 {3, L"Mirroring Mode Selection Grey"},
                                 {4, L(1)},
                                 {5, L"SCREEN MENU LUMNET TCX Blue Button OFF"},
                                 {6, L"SCREEN MENU LUMNET TCX Blue Button ON"},
                                 {8, L"SCREEN MENU LUMNET TCX Background Grey"},
                                 {9, L"TCX FX Background Dark"},
                                 {10, L(1)}};
  // The background of the enabled field, from id 9; the disabled one takes the list in id 8.
  const DrawnCell dark = background(L"TCX FX Background Dark");
  // As in the IP-configuration field, only the cell changes with the mode, and the grey list is
  // written out in the one case that needs it.
  const auto picture = [](int cell) { return alpha(L"Mirroring Mode Selection", cell, {7, 20}); };
  // Any mode but 0 counts as the second one, a negative one too: both 1 and -1 give cell 2. The
  // key has no state of its own: id 4 lights it or leaves it bright, and from images picks the ON
  // list. Id 7 at 2 still gives the drawn key with its text "SET". In the last case both list
  // names change after Initialize, and the picture and the key are expected from the earlier ones.
  run("ZelkMirroringMasterSlaveControl",
      {
          {.name = "mode 0",
           .values = base,
           .texts = {L"MIRRORING", L"SET"},
           .cells = {dark, picture(1)},
           .pixels = {{70, 60, kBlack}, {6, 70, kIndication}},
           .refused = {{11, L(0)}, {1, L"0"}}},
          {.name = "mode 1",
           .values = with(base, {{1, L(1)}}),
           .texts = {L"MIRRORING", L"SET"},
           .cells = {dark, picture(2)}},
          {.name = "mode -1",
           .values = with(base, {{1, L(-1)}}),
           .texts = {L"MIRRORING", L"SET"},
           .cells = {dark, picture(2)}},
          {.name = "disabled",
           .values = with(base, {{4, L(0)}}),
           .texts = {L"MIRRORING", L"SET"},
           .cells = {background(L"SCREEN MENU LUMNET TCX Background Grey"),
                     alpha(L"Mirroring Mode Selection Grey", 1, {7, 20})},
           .pixels = {{6, 70, kBright}}},
          {.name = "key from images",
           .values = with(base, {{7, L(1)}}),
           .texts = {L"MIRRORING"},
           .cells = {dark, picture(1), key(L"SCREEN MENU LUMNET TCX Blue Button ON")}},
          {.name = "key flag 2: drawn",
           .values = with(base, {{7, L(2)}}),
           .texts = {L"MIRRORING", L"SET"},
           .cells = {dark, picture(1)}},
          {.name = "later lists stay unseen",
           .values = with(base, {{7, L(1)}}),
           .texts = {L"MIRRORING"},
           .cells = {dark, picture(1), key(L"SCREEN MENU LUMNET TCX Blue Button ON")},
           .after = {{2, L"IPConfig Selection"}, {6, L"Input IN ON"}}},
      });
}

}  // namespace fieldcases::setting_fields_test
