// The snapshot scope panel and the bus selection pages, tables of cases
// through their built modules over the recording controls library of the
// control test kit: the groups and cells each model shows, the groups
// framed by their states, the indicators and the items' cells by their
// values; the bus keys' places, pictures and label colours.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/text.h"

#include "field_cases.h"

namespace fieldcases::scope_screens_test {

namespace text = plat::draw::text;

// Gives integer values the exact type std::int32_t, so that a value in a Set is written as an
// integer as plainly as a text is. It is a function call and not the wide-literal prefix: L(1) is
// the number, L"1" would be a text, and the modules refuse a value of the wrong kind.
constexpr std::int32_t L(std::int32_t v) { return v; }
constexpr draw::Colour kPureBlack = draw::rgb(0, 0, 0);
constexpr draw::Colour kPureWhite = draw::rgb(255, 255, 255);

// The two names serve both the registration and the expected cells, so a lookup under another name
// shows up as cells that were not drawn.
const std::wstring kAux = L"SnapshotScope AUX";
const std::wstring kDeq = L"SnapshotScope DEQ";

// Registers the fonts and pictures under the names the tables expect, each list with its cell size
// and cell count. The sizes fit the grids checked further down: AUX cells are 4 wide on a pitch of
// 5, DEQ cells 17 by 9 on a pitch of 19 by 10, so neighbours do not overlap.
void addScopeLists(zelktest::RecordingControlsLibrary& library) {
  for (const wchar_t* font : {L"System Desk Bay Text Bold", L"Screen Button Label"})
    library.addFont(font, draw::Font(L"Arial", -12, 700));
  // The flat colour makes the background recognisable to the pixel checks: a probe that reads 36,
  // 36, 38 proves nothing was painted over the picture there, as in the DEQ area when the product
  // has no DEQ.
  library.addList(L"Screen Textured Background 800_300", 800, 300, 1, true, draw::rgb(36, 36, 38));
  for (const wchar_t* key : {L"SCREEN CUE LIST Function Small Black Button Deselect",
                             L"SCREEN CUE LIST Hide Button Deselect", L"SCREEN CUE LIST Hide Button Select"})
    library.addList(key, 44, 48, 1);
  // Two cells each, because the value picks the cell: CellsByValue expects cell 1 for a non-zero
  // AUX or DEQ value and cell 0 otherwise.
  library.addList(kAux, 4, 24, 2);
  library.addList(kDeq, 17, 9, 2);
  // These names lack the common prefix, which is put in front when they are registered. Each list
  // has two cells, and for an item the choice is the reverse of AUX and DEQ: a value of 0 draws
  // cell 1.
  for (const wchar_t* item : {L"Input IN12",
                              L"Input PATCH",
                              L"Input GAIN",
                              L"Input FIL",
                              L"Input FORMAT",
                              L"Input LABEL",
                              L"Input DLY",
                              L"Input 48V",
                              L"Input TRIM",
                              L"Input EQ",
                              L"Input GATE",
                              L"Input DEES",
                              L"Input COMP",
                              L"Input LIM",
                              L"Input PAN",
                              L"Input MG",
                              L"Input ON",
                              L"Input INS",
                              L"Input DIR",
                              L"Input VCA",
                              L"Input FDR",
                              L"Input ZAZO",
                              L"Output PAN",
                              L"Output DELAY",
                              L"Output MG",
                              L"Output PATCH",
                              L"Output LABEL",
                              L"Output ON",
                              L"Output INS",
                              L"Output FADER",
                              L"Output VCA",
                              L"Output EQ",
                              L"Output GEQ",
                              L"Output LOCUT",
                              L"Output COMP",
                              L"Output LIM",
                              L"Output GATE",
                              L"FX1",
                              L"FX2",
                              L"FX3",
                              L"FX4",
                              L"FX5",
                              L"FX6",
                              L"FX7",
                              L"FX8",
                              L"INPUT FDR ASSN",
                              L"OUTPUT FDR ASSN"})
    library.addList(std::wstring(L"SnapshotScope ") + item, 16, 11, 2);
  // The tables tell the 24 and the 32 bus layouts apart by which number is drawn, so both numbers
  // must be registered even though one layout draws only one of them.
  for (const wchar_t* bus : {L"BUS Font 1", L"BUS Font 16", L"BUS Font 17", L"BUS Font 24", L"BUS Font 32"})
    library.addList(bus, 14, 9, 1);
  // The long line goes under a row of sixteen AUX cells: drawn at x 9 it reaches 91, while the
  // cells run from 11 to 90. The short one goes under a row of eight, from 9 to 51 against cells
  // from 11 to 50.
  library.addList(L"BUS Base Line", 82, 2, 2);
  library.addList(L"BUS Base Line 8", 42, 2, 2);
}

// Ties the case tables of this namespace to one module, its lists and its surface of 275 by 300.
// The pixel probes are coordinates on that surface.
void run(const std::vector<ScreenCase>& cases) {
  runScreen("ZelkSnapshotScopeScreenControl", addScopeLists, {275, 300}, cases);
}

// The base for cases with the scope open: 160 at 1 opens it and 161 names the product, which
// decides the number of buses, effects and DEQ cells. The extra values go behind these two, so a
// case adds only what it is about.
std::vector<Set> shown(const std::wstring& product, std::vector<Set> more = {}) {
  std::vector<Set> values{{160, L(1)}, {161, product}};
  values.insert(values.end(), more.begin(), more.end());
  return values;
}
// Gives one value to a closed range of ids; states(1, 12, 2) yields twelve entries. A range with
// first above last yields none. The counter is 16 bits wide, so last has to stay below 32767: at
// that value the counter could not pass it and the loop would not end.
std::vector<Set> states(std::int16_t first, std::int16_t last, std::int32_t value) {
  std::vector<Set> values;
  for (std::int16_t id = first; id <= last; ++id)
    values.push_back({id, value});
  return values;
}
// The AUX cells of the first row and of the second's first count.
std::vector<draw::Point> auxCells(int second) {
  // The first row is full for each product, and only the second varies. With second at 8 the
  // result has 24 points, the last at x 11 + 5 * 7 = 46, y 205; with 16 it has 32 and ends at x
  // 86. The order is the expected drawing order.
  std::vector<draw::Point> at;
  for (int i = 0; i < 16; ++i)
    at.push_back({11 + 5 * i, 155});
  for (int i = 0; i < second; ++i)
    at.push_back({11 + 5 * i, 205});
  return at;
}
// Four cells a row, filled from left to right. Index 5 is column 1 of row 1, so it lies at 132,
// 215. Sixteen cells fill the rows at 205, 215, 225 and 235, the last ending at 244, which is why
// the Ke5k case probes y 246 for the black below them.
std::vector<draw::Point> deqCells(int count) {
  std::vector<draw::Point> at;
  for (int i = 0; i < count; ++i)
    at.push_back({113 + 19 * (i % 4), 205 + 10 * (i / 4)});
  return at;
}
const std::vector<draw::Point> kEffects4{{111, 155}, {131, 155}, {151, 155}, {171, 155}};

// A list paired with no points must not be drawn at all, which is how a case says that a layout
// lacks something. The frame probes sit on the left edge of each group, x 6 for the input column
// and x 106 for the other one, with one y inside each group. The state cases use Ke5k because it
// has the DEQ group, so that all the frames can be probed.
TEST(SnapshotScope, Table) {
  // The effects stand four a row, 20 apart, the second row 12 lower: FX4 is at 171, 155, FX5
  // starts the next row at 111, 167, and FX8 ends it at 171, 167. FX5 alone therefore tells eight
  // effects from four. The refused values mix unknown ids with known ids of the wrong kind: 161
  // takes a text and gets a number, 20 takes a number and gets a text.
  run({{.name = "scope hidden: the background, the title and SHOW SCOPE only",
        .values = {{160, L(0)}, {161, std::wstring(L"Ke5k")}},
        .cells = {{L"Screen Textured Background 800_300", {{0, 0}}},
                  {L"SCREEN CUE LIST Hide Button Deselect", {{201, 50}}},
                  {L"SCREEN CUE LIST Hide Button Select", {}},
                  {L"SnapshotScope Input IN12", {}},
                  {kAux, {}}},
        .details = {{L"Snapshot\nScope", draw::Rect{207, 1, 268, 37}, text::Center | text::VCenter, kWhite},
                    {L"SHOW\nSCOPE", std::nullopt, std::nullopt, kWhite}},
        .absent = {L"ALL", L"NONE", L"HIDE\nSCOPE"},
        .pixels = {{50, 150, draw::rgb(36, 36, 38)}}},
       {.name = "an empty product: 32 AUX cells, BUS Font 32, eight effects, no DEQ",
        .values = shown(L""),
        .cells = {{L"SCREEN CUE LIST Hide Button Select", {{201, 50}}},
                  {kAux, auxCells(16)},
                  {L"BUS Font 32", {{79, 234}}},
                  {L"BUS Font 24", {}},
                  {L"BUS Base Line", {{9, 181}, {9, 231}}},
                  {L"SnapshotScope FX5", {{111, 167}}},
                  {kDeq, {}}},
        .details = {{L"HIDE\nSCOPE", std::nullopt, std::nullopt, kPureBlack}, {L"ALL"}, {L"NONE"}},
        // The DEQ area keeps the background picture.
        .pixels = {{150, 220, draw::rgb(36, 36, 38)}, {150, 270, kBlack}}},
       {.name = "Ke1: AUX 17 to 24, BUS Font 24, four effects, no DEQ",
        .values = shown(L"Ke1"),
        .cells = {{kAux, auxCells(8)},
                  {L"BUS Font 24", {{43, 234}}},
                  {L"BUS Font 32", {}},
                  {L"BUS Base Line 8", {{9, 231}}},
                  {L"SnapshotScope FX4", {{171, 155}}},
                  {L"SnapshotScope FX5", {}},
                  {kDeq, {}}}},
       {.name = "Ke5k: sixteen DEQ cells in four rows",
        .values = shown(L"Ke5k"),
        .cells = {{kAux, auxCells(16)}, {kDeq, deqCells(16)}, {L"SnapshotScope FX8", {{171, 167}}}},
        .pixels = {{150, 246, kBlack}}},
       {.name = "De2d: eight DEQ cells in two rows, 24 buses, four effects",
        .values = shown(L"De2d"),
        .cells = {{kAux, auxCells(8)}, {kDeq, deqCells(8)}, {L"SnapshotScope FX5", {}}}},
       {.name = "state 1: the output and FX groups framed white, no other",
        .values = shown(L"Ke5k", states(1, 12, 1)),
        .pixels = {{6, 20, kPureBlack},       // input
                   {6, 270, kPureBlack},      // input MISC
                   {106, 20, kPureWhite},     // output MISC
                   {106, 70, kPureWhite},     // output EQ
                   {106, 120, kPureWhite},    // output dynamics
                   {106, 170, kPureWhite},    // FX
                   {106, 220, kPureBlack},    // DEQ
                   {106, 270, kPureBlack}}},  // STRIP ASSIGN
       {.name = "state 2: every group framed white, its ground ending at the highlight's bottom",
        .values = shown(L"Ke5k", states(1, 12, 2)),
        .pixels = {{6, 20, kPureWhite},
                   {6, 270, kPureWhite},
                   {106, 20, kPureWhite},
                   {106, 220, kPureWhite},
                   {106, 270, kPureWhite},
                   {50, 45, kPureWhite},  // input: black to 44, white to 47
                   {35, 42, kBlack}}},
       {.name = "the output gate item only with the bus gates",
        .values = shown(L"Ke7k", {{106, L(1)}}),
        .cells = {{L"SnapshotScope Output GATE", {{164, 105}}}}},
       {.name = "no output gate item without them",
        .values = shown(L"Ke7k", {{106, L(0)}}),
        .cells = {{L"SnapshotScope Output GATE", {}}}},
       {.name = "ids outside the table are refused",
        .values = shown(L"Ke1"),
        .refused = {{0, L(1)},
                    {13, L(1)},
                    {19, L(1)},
                    {56, L(1)},
                    {99, L(1)},
                    {172, L(1)},
                    {-1, L(1)},
                    {161, L(1)},
                    {20, std::wstring(L"x")}}}});
}

// The cells the values choose: an item cell 1 while 0, an AUX or DEQ cell
// 1 while non-zero; the indicators cell 7 for 1, cell 8 for 2 or -3, none
// for 0.
TEST(SnapshotScope, CellsByValue) {
  // The values are picked at the edges of the rules: 120 is 5, so a DEQ cell must react to
  // non-zero and not just to 1, and 143 is negative, so the indicator must not treat a value below
  // zero as off.
  std::vector<Set> values = shown(L"Ke5k", {{20, L(0)},
                                            {21, L(1)},
                                            {40, L(1)},
                                            {41, L(0)},
                                            {120, L(5)},
                                            {140, L(0)},
                                            {141, L(1)},
                                            {142, L(2)},
                                            {143, L(-3)}});
  // The tables list only where a list's cells are drawn, not which cell was taken, so this test
  // paints once and reads the recorded cell numbers itself.
  paintCase(
      "ZelkSnapshotScopeScreenControl", addScopeLists, values, {}, {}, {275, 300},
      [](const zelktest::ControlUnderTest&, const zelktest::RecordingControlsLibrary& library, const draw::Surface&) {
        // Returns the cell number of the k-th drawing of a list. When the list was drawn fewer
        // times it returns -1, which equals no expected cell, so a missing drawing fails the
        // comparison instead of reading past the end of the vector.
        const auto cellOf = [&library](const std::wstring& list, std::size_t k) {
          const std::vector<DrawnCell> cells = library.cellsOf(list);
          return k < cells.size() ? cells[k].cell : -1;
        };
        // The item with value 0 takes cell 1 and the other one cell 0. Getting this the wrong way
        // round would invert each item on the panel while leaving all positions right, which the
        // table could not notice.
        EXPECT_EQ(cellOf(L"SnapshotScope Input IN12", 0), 1);
        EXPECT_EQ(cellOf(L"SnapshotScope Input GAIN", 0), 0);
        // AUX follows 40 and 41, the opposite way from the items: 1 gives cell 1 and 0 gives cell
        // 0.
        EXPECT_EQ(cellOf(kAux, 0), 1);
        EXPECT_EQ(cellOf(kAux, 1), 0);
        // The first DEQ cell has the value 5 and the second was given none, so this also covers
        // the cell of a DEQ that never received a value.
        EXPECT_EQ(cellOf(kDeq, 0), 1);
        EXPECT_EQ(cellOf(kDeq, 1), 0);
        const std::vector<DrawnCell> indicators = library.cellsOf(L"Iso Trim Copy");
        // Four ids were set but 140 is 0 and draws nothing, so three drawings remain. The
        // assertion has to stop the check here, because the lines below index the vector directly.
        ASSERT_EQ(indicators.size(), 3u);
        // The drawings come in the order of the ids 141, 142 and 143, each 50 lower than the one
        // before. Comparing whole records checks list, cell number and position together.
        EXPECT_EQ(indicators[0], (DrawnCell{L"Iso Trim Copy", 7, {9, 49}}));
        EXPECT_EQ(indicators[1], (DrawnCell{L"Iso Trim Copy", 8, {9, 99}}));
        EXPECT_EQ(indicators[2], (DrawnCell{L"Iso Trim Copy", 8, {9, 149}}));
      });
}

}  // namespace fieldcases::scope_screens_test

namespace fieldcases::channel_selection_test {

namespace text = plat::draw::text;

constexpr std::int32_t L(std::int32_t v) { return v; }
constexpr draw::Colour kPureBlack = draw::rgb(0, 0, 0);
// The same constant is registered as AUX Indication and expected as the label colour, so a label
// in this colour shows that the module looked the colour up by name. It applies to an auxiliary
// that is not selected while a selection list is present.
constexpr draw::Colour kAuxLabel = draw::rgb(255, 153, 64);
// The exact flags matter in the case with the long label: the set has no ellipsis flag, so a text
// wider than its key stays centred and is cut at both edges.
constexpr std::uint32_t kLabel = text::Center | text::VCenter | text::SingleLine | text::NoPrefix;
const std::wstring kDeselect = L"SCREEN OSC Setup Bus Deselect";
const std::wstring kMaster = L"SCREEN OSC Setup MST Select";

// Provides colours for the bus types 0, 1 and 2. The masters, type 3, get none here; their cases
// expect the master picture with a black label when selected.
void addSelectionLists(zelktest::RecordingControlsLibrary& library) {
  library.addColour(L"AUX Indication", kAuxLabel);
  library.addColour(L"GRP Indication", draw::rgb(80, 230, 192));
  library.addColour(L"MTX Indication", draw::rgb(128, 138, 255));
  library.addFont(L"Menu Bold", draw::Font(L"Arial", -12, 700));
  library.addList(L"Screen Textured Background 800_300", 800, 300, 1);
  library.addList(L"SCREEN KEYB Setup Title Bar", 800, 50, 1);
  library.addList(L"SCREEN KEYB Setup Exit Button", 44, 44, 1);
  library.addList(L"SCREEN OSC Setup None Button", 96, 40, 1);
  // Here the state is part of the list's name and not a cell number, so one cell is enough for
  // each. That lets the table check the state of a key by position alone: a key that changes state
  // moves from one list to another.
  for (const wchar_t* key :
       {L"SCREEN OSC Setup Bus Deselect", L"SCREEN OSC Setup AUX Select", L"SCREEN OSC Setup GRP Select",
        L"SCREEN OSC Setup MTX Select", L"SCREEN OSC Setup MST Select", L"SCREEN OSC Setup Bus Select Left",
        L"SCREEN OSC Setup Bus Select Right", L"SCREEN OSC Setup Bus Grp Select Left",
        L"SCREEN OSC Setup Bus Grp Select Right", L"SCREEN OSC Setup Matrix Select Left",
        L"SCREEN OSC Setup Matrix Select Right"})
    library.addList(key, 48, 48, 1);
}

// Binds this namespace's cases to the selection page on its 800 by 300 surface, wide enough for
// sixteen keys on a pitch of 50.
void run(const std::vector<ScreenCase>& cases) {
  runScreen("ZelkChannelSelectionScreenControl", addSelectionLists, {800, 300}, cases);
}

// A page of buses and masters: labels "B1" ... and "M1" ..., the buses'
// types (16 auxiliaries, then groups, then matrices), the masters' 3.
std::vector<Set> grid(int buses, int masters, std::vector<Set> more = {}) {
  // Value 2 is the number of keys in a row, 3 the number of buses and 4 the number of masters. The
  // labels start at id 100 and the types at 200, with one running index for both.
  std::vector<Set> values{{2, L(16)}, {3, L(buses)}, {4, L(masters)}};
  for (int k = 0; k < buses + masters; ++k) {
    // Masters take the indices right after the buses, not after 32. With 24 buses the first master
    // has index 24, so its label is id 124, its type id 224 and its selection entry 24, yet it is
    // drawn in slot 32. The page keeps 32 slots for buses whatever their number.
    const bool master = k >= buses;
    // The id is cast because the index is an int known only at run time, and list initialisation
    // does not allow such a value to be narrowed silently.
    values.push_back(
        {std::int16_t(100 + k), master ? L"M" + std::to_wstring(k - buses + 1) : L"B" + std::to_wstring(k + 1)});
    // Traced by index: 15 is still an auxiliary with 0, 16 to 23 are groups with 1, and from 24 on
    // matrices with 2. The master test comes first, since with 24 buses index 24 would otherwise
    // be typed as a matrix.
    values.push_back({std::int16_t(200 + k), L(master ? 3 : k < 16 ? 0 : k < 24 ? 1 : 2)});
  }
  // The extra values come last and prevail over the base: the case with eight keys a row adds 2 at
  // 8 to a grid that already holds 2 at 16, and expects rows of eight.
  return with(values, more);
}
// Builds a full selection list from the few entries that are not 0. In the cases 1 stands for
// selected, 2 for the left key of a pair and 3 for the right one. The length is a choice of its
// own: selection(2, ...) leaves the keys from the third on without an entry.
std::vector<std::int32_t> selection(std::size_t count, std::vector<std::pair<std::size_t, std::int32_t>> set) {
  std::vector<std::int32_t> values(count, 0);
  // The indices are not checked, so each has to be below count. An index given twice keeps its
  // last value.
  for (const auto& [k, value] : set)
    values[k] = value;
  return values;
}
// A key is 48 square on a pitch of 50 across and 51 down, which leaves gaps of 2 and 3.
draw::Rect key(int x, int y) { return {x, y, x + 48, y + 48}; }
// The keys of 32 buses but the ones left out, in order.
std::vector<draw::Point> keysBut(std::vector<int> leftOut) {
  // Lists the keys expected in the deselected picture when the left-out ones are drawn from other
  // lists. Index 17 is column 1 of row 1, at 51, 126. The formula holds for sixteen keys a row
  // only, so cases with another row length give their places by hand.
  std::vector<draw::Point> at;
  for (int k = 0; k < 32; ++k)
    if (std::find(leftOut.begin(), leftOut.end(), k) == leftOut.end())
      at.push_back({1 + 50 * (k % 16), 75 + 51 * (k / 16)});
  return at;
}

// Two situations look alike but differ: with no selection list there are no key pictures and the
// labels are white, while a list full of zeros would draw the deselected pictures with labels in
// their type's colour. Only the length of the list separates them.
TEST(ChannelSelection, Table) {
  // Slots turn into places by the row length. At sixteen a row slot 32, the first master, is row
  // 2, column 0, at 1, 177. At eight a row B32 in slot 31 is row 3, column 7, at 351, 228, and M3
  // in slot 34 is row 4, column 2, at 101, 279. The refused ids 99, 135, 199 and 235 lie just
  // outside the 35 labels and 35 types.
  run({{.name = "an empty selection: labels only, white, no key pictures",
        .values = grid(32, 0),
        .cells = {{L"SCREEN KEYB Setup Title Bar", {{0, 0}}},
                  {L"SCREEN KEYB Setup Exit Button", {{750, 9}}},
                  {L"SCREEN OSC Setup None Button", {{602, 9}}},
                  {L"Screen Textured Background 800_300", {{0, 48}}},
                  {kDeselect, {}},
                  {L"SCREEN OSC Setup AUX Select", {}}},
        .details = {{L"B1", key(1, 75), kLabel, kWhite},
                    {L"B16", key(751, 75), kLabel, kWhite},
                    {L"B17", key(1, 126), kLabel, kWhite},
                    {L"B32", key(751, 126), kLabel, kWhite}}},
       {.name = "a pair of auxiliaries and a group, a selected matrix, an unselected auxiliary",
        .values = grid(32, 0, {{1, selection(32, {{1, 2}, {2, 3}, {16, 1}, {24, 1}})}}),
        .cells = {{kDeselect, keysBut({1, 2, 16, 24})},
                  {L"SCREEN OSC Setup Bus Select Left", {{51, 75}}},
                  {L"SCREEN OSC Setup Bus Select Right", {{101, 75}}},
                  {L"SCREEN OSC Setup GRP Select", {{1, 126}}},
                  {L"SCREEN OSC Setup MTX Select", {{401, 126}}}},
        .details = {{L"B1", std::nullopt, std::nullopt, kAuxLabel},
                    {L"B2", std::nullopt, std::nullopt, kPureBlack},
                    {L"B3", std::nullopt, std::nullopt, kPureBlack},
                    {L"B17", std::nullopt, std::nullopt, kPureBlack}}},
       {.name = "24 buses and three masters: slots 0 to 23 and 32 to 34, every master selection MST",
        .values = grid(24, 3, {{1, selection(27, {{24, 1}, {25, 2}, {26, 3}})}}),
        .cells = {{kMaster, {{1, 177}, {51, 177}, {101, 177}}}},
        .details = {{L"B24", key(351, 126)}, {L"M1", key(1, 177), kLabel, kPureBlack}, {L"M3", key(101, 177)}},
        .absent = {L"B25"}},
       {.name = "24 buses and no masters: slots 24 to 34 empty, their ids still taken",
        .values = with(grid(24, 0), {{124, std::wstring(L"X25")}, {134, std::wstring(L"X35")}, {224, L(0)}}),
        .details = {{L"B24", key(351, 126)}},
        .absent = {L"X25", L"X35"}},
       {.name = "eight a row: five rows",
        .values = with(grid(32, 3), {{2, L(8)}}),
        .details = {{L"B8", key(351, 75)}, {L"B9", key(1, 126)}, {L"B32", key(351, 228)}, {L"M3", key(101, 279)}}},
       {.name = "a label wider than its key: cut at the edges, centred, no ellipsis",
        .values = with(grid(32, 0), {{100, std::wstring(L"A VERY LONG BUS LABEL")}}),
        .details = {{L"A VERY LONG BUS LABEL", key(1, 75), kLabel}}},
       {.name = "a bus type outside 0 to 3: the label without a picture",
        .values = with(grid(32, 0), {{200, L(7)}, {201, L(-1)}, {1, selection(2, {{0, 1}})}}),
        .cells = {{L"SCREEN OSC Setup AUX Select", {}}, {kDeselect, {}}},
        .details = {{L"B1", std::nullopt, std::nullopt, kPureBlack}, {L"B2", std::nullopt, std::nullopt, kPureBlack}}},
       {.name = "ids outside the table are refused",
        .values = grid(32, 0),
        .refused = {{0, L(1)},
                    {5, L(1)},
                    {99, std::wstring(L"x")},
                    {135, std::wstring(L"x")},
                    {199, L(1)},
                    {235, L(1)},
                    {-1, L(1)},
                    {100, L(1)},
                    {200, std::wstring(L"x")}}}});
}

}  // namespace fieldcases::channel_selection_test

namespace fieldcases::channel_scope_test {

namespace text = plat::draw::text;

constexpr std::int32_t L(std::int32_t v) { return v; }
constexpr draw::Colour kPureBlack = draw::rgb(0, 0, 0);
// Caption colours of an auxiliary on the bus row: the dark one on a key that is not selected, the
// bright one on a selected key. The bright one is also expected for LRC when it is lit.
constexpr draw::Colour kBusDark = draw::rgb(0x80, 0x40, 0x00);
constexpr draw::Colour kBusLit = draw::rgb(0xEA, 0x77, 0x1B);
constexpr draw::Colour kGroupText = draw::rgb(0x26, 0x80, 0x26);
using Longs = std::vector<std::int32_t>;
using Texts = std::vector<std::wstring>;

// The names below are built from this prefix when the program starts, in the order of their
// definitions, so it has to stay above them.
const std::wstring kSetup = L"SCREEN CHANNEL SCOPE Setup ";
const std::wstring kGreyOn = kSetup + L"Grey Button ON";
const std::wstring kGreyOff = kSetup + L"Grey Button OFF";
const std::wstring kWideOn = kSetup + L"Wide Grey Button ON";
const std::wstring kWideOff = kSetup + L"Wide Grey Button OFF";

// All pictures are registered as 50 by 50 whatever they stand for. That is enough because this
// page's table checks positions and captions but no pixels.
void addChannelScopeLists(zelktest::RecordingControlsLibrary& library) {
  for (const wchar_t* font : {L"Menu Bold", L"Patch Name"})
    library.addFont(font, draw::Font(L"Arial", -11, 700));
  for (const wchar_t* list : {L"Screen Textured Background 800_300", L"SCREEN KEYB Setup Title Bar",
                              L"SCREEN KEYB Setup Exit Button", L"SCREEN CHANNEL SCOPE VCA Scope DeSel"})
    library.addList(list, 50, 50, 1);
  for (const wchar_t* key :
       {L"2 Layers BG", L"3 Layers BG", L"4 Layers BG", L"Grey Button ON", L"Grey Button OFF", L"Wide Grey Button ON",
        L"Wide Grey Button OFF", L"Tall Grey Button ON Top", L"Tall Grey Button OFF Top", L"Tall Grey Button ON Bottom",
        L"Tall Grey Button OFF Bottom", L"Label Green Button ON", L"Label Grey Button OFF",
        L"Wide Green Label Button ON", L"Wide Grey Label Button OFF", L"Green Button ON", L"Blue Button OFF",
        L"Purple Button OFF"})
    library.addList(kSetup + key, 50, 50, 1);
}

void run(const std::vector<ScreenCase>& cases) {
  runScreen("ZelkChannelScopeConfigScreenControl", addChannelScopeLists, {800, 300}, cases);
}

// Counts from 1, so the caption gives the place directly: CH 24 is the 24th entry, index 23. A
// count of 0 gives an empty list.
Texts numbered(const std::wstring& prefix, int count) {
  Texts names;
  for (int k = 1; k <= count; ++k)
    names.push_back(prefix + std::to_wstring(k));
  return names;
}
// A fader bay of the model with the channels' names and link kinds (all
// single unless given) and the bays' enabled banks.
std::vector<Set> faderBay(const std::wstring& product, std::int32_t bay, int channels, std::vector<Set> more = {}) {
  // Value 6 is the number of bay keys, 1 the selected bay, 9 its name, 7 the layer letters and 16
  // the banks of each bay. The banks differ on purpose: bay 2 has three and bay 4 one, while the
  // largest count is four, so a case can tell a bay's own count from the largest. The link kinds
  // use round brackets, because Longs{n, 1} would be a list of two numbers and not n ones.
  std::vector<Set> values{{15, product},
                          {6, L(5)},
                          {1, bay},
                          {9, std::wstring(L"Dazedazo")},
                          {7, Texts{L"A", L"B", L"C", L"D"}},
                          {16, Longs{4, 3, 2, 1, 2}},
                          {14, L(1)},
                          {2, numbered(L"CH ", channels)},
                          {4, Longs(std::size_t(channels), 1)}};
  return with(values, more);
}
// Nine buses for a row that holds eight, so B9 must not appear. The types in 13 make the third a
// group. The selection in 11 has only two entries, and the buses beyond its end count as not
// selected: one key is lit and seven are grey.
std::vector<Set> busRow() {
  return {{3, Texts{L"AUX1", L"AUX2", L"GRP1", L"B4", L"B5", L"B6", L"B7", L"B8", L"B9"}},
          {13, Longs{0, 0, 1, 0, 0, 0, 0, 0, 0}},
          {5, Longs{1, 1, 1, 1, 1, 1, 1, 1, 1}},
          {11, Longs{0, 1}}};
}
// Places for keys side by side, 50 apart. row(50, 7, 50) runs from x 50 to 350, the seven unlit
// keys to the right of a lit first one.
std::vector<draw::Point> row(int y, int count, int first = 0) {
  std::vector<draw::Point> at;
  for (int k = 0; k < count; ++k)
    at.push_back({first + 50 * k, y});
  return at;
}

// Channels stand eight a row, so the last channel shown tells the number of banks: CH 24 for three
// and CH 32 for four. On Ke7k bay 4 has one bank of its own but shows four, and bay 2 shows its
// own three. On Ke5k bay 3 shows four although its entry is 2.
TEST(ChannelScopePage, Table) {
  // Link kind 2 is the left half of a pair side by side and 0 its right half; 3 is the upper key
  // of a vertical pair and 4 the lower. With kinds 2, 0, 2, 0 and selection 0, 1, 1, 0 both wide
  // keys are lit, but CH 4 keeps a white caption because its own entry is 0. Bay keys run from x
  // 550 in steps of 50, so bay 4 lights at 700.
  run({{.name = "before any value: the header only, no bay keys",
        .cells = {{L"Screen Textured Background 800_300", {{0, 0}}},
                  {L"SCREEN KEYB Setup Title Bar", {{0, 0}}},
                  {L"SCREEN KEYB Setup Exit Button", {{750, 0}}},
                  {kGreyOff, {}},
                  {kGreyOn, {}}},
        .absent = {L"ALL", L"NONE", L"ALL BUSSES"}},
       {.name = "a selected bay no key has lights none",
        .values = {{15, std::wstring(L"Di6")}, {6, L(3)}, {1, L(7)}, {9, std::wstring(L"Other")}},
        .cells = {{kGreyOff, row(100, 3, 550)}, {kGreyOn, {}}},
        .details = {{L"BAY 1", draw::Rect{550, 100, 600, 150},
                     text::Center | text::VCenter | text::SingleLine | text::NoPrefix, kWhite},
                    {L"BAY 3"}}},
       {.name = "Ke7k bay 4: the rows of the largest bank count, the letters from 50",
        .values = faderBay(L"Ke7k", 4, 40),
        .cells = {{kSetup + L"4 Layers BG", {{400, 50}}}, {kGreyOn, {{700, 100}}}},
        .details = {{L"A", draw::Rect{400, 50, 450, 100}},
                    {L"D", draw::Rect{400, 200, 450, 250}},
                    {L"CH 1", draw::Rect{0, 50, 50, 100}},
                    {L"CH 32", draw::Rect{350, 200, 400, 250}},
                    {L"BAY 4", std::nullopt, std::nullopt, kBlack},
                    {L"ALL", draw::Rect{500, 200, 550, 250}},
                    {L"ALL BUSSES", draw::Rect{400, 250, 500, 300}}},
        .absent = {L"CH 33", L"V BAY"}},
       {.name = "Ke7k bay 2: its own three banks",
        .values = faderBay(L"Ke7k", 2, 40),
        .details = {{L"CH 24", draw::Rect{350, 150, 400, 200}}, {L"C"}},
        .absent = {L"CH 25", L"D"}},
       {.name = "Ke5k bay 3: the largest bank count; its last bay the V BAY",
        .values = faderBay(L"Ke5k", 3, 40),
        .details = {{L"CH 32", draw::Rect{350, 200, 400, 250}}, {L"V BAY"}}},
       {.name = "Di6 without the expanded channels: one layer fewer than named",
        .values = faderBay(L"Di6", 1, 40, {{14, L(0)}, {7, Texts{L"A", L"B", L"C"}}}),
        .cells = {{kSetup + L"3 Layers BG", {{400, 100}}}},
        .details = {{L"A", draw::Rect{400, 100, 450, 150}}, {L"B"}, {L"CH 16", draw::Rect{350, 150, 400, 200}}},
        .absent = {L"C", L"CH 17"}},
       {.name = "Di6 without layer names: no letters or channels, but ALL and NONE",
        .values = faderBay(L"Di6", 1, 8, {{14, L(0)}, {7, Texts{}}}),
        .cells = {{kGreyOff,
                   {{500, 200}, {550, 200}, {500, 250}, {550, 250}, {600, 100}, {650, 100}, {700, 100}, {750, 100}}}},
        .details = {{L"ALL"}, {L"NONE"}},
        .absent = {L"CH 1", L"A"}},
       {.name = "a pair side by side lit by its right channel; a right half's caption by its own selection",
        .values = faderBay(L"Ta2", 1, 4, {{4, Longs{2, 0, 2, 0}}, {10, Longs{0, 1, 1, 0}}}),
        .cells = {{kWideOn, {{0, 50}, {100, 50}}}, {kWideOff, {}}, {kGreyOn, {{550, 100}}}},
        .details = {{L"CH 1", std::nullopt, std::nullopt, kBlack},
                    {L"CH 2", draw::Rect{50, 50, 100, 100}, std::nullopt, kBlack},
                    {L"CH 3", std::nullopt, std::nullopt, kBlack},
                    {L"CH 4", std::nullopt, std::nullopt, kWhite}}},
       {.name = "a pair one above the other; a link kind 0 keeps its caption without a key",
        .values = faderBay(L"Ta2", 1, 10, {{4, Longs{3, 1, 1, 1, 1, 1, 1, 1, 4, 0}}, {10, Longs{1}}}),
        .cells = {{kSetup + L"Tall Grey Button ON Top", {{0, 50}}},
                  {kSetup + L"Tall Grey Button OFF Bottom", {{0, 100}}},
                  {kSetup + L"Tall Grey Button ON Bottom", {}}},
        .details = {{L"CH 10", draw::Rect{50, 100, 100, 150}}}},
       {.name = "the bus row: eight of nine, lit by selection, coloured by bus type",
        .values = with(faderBay(L"Ta2", 1, 8), busRow()),
        .cells = {{kSetup + L"Label Green Button ON", {{50, 250}}},
                  {kSetup + L"Label Grey Button OFF",
                   {{0, 250}, {100, 250}, {150, 250}, {200, 250}, {250, 250}, {300, 250}, {350, 250}}}},
        .details = {{L"AUX1", draw::Rect{0, 250, 50, 300}, std::nullopt, kBusDark},
                    {L"AUX2", std::nullopt, std::nullopt, kBusLit},
                    {L"GRP1", std::nullopt, std::nullopt, kGroupText}},
        .absent = {L"B9"}},
       {.name = "Ke1k's second virtual bay: E in the layer column, BUSSES; its bay keys",
        .values = with(faderBay(L"Ke1k", 4, 8, {{9, std::wstring(L"Ke1k Virtual Bay 2")}, {6, L(4)}}), busRow()),
        .details = {{L"E", draw::Rect{400, 50, 450, 100}}, {L"BUSSES"}, {L"VCA\nLRC"}, {L"V BAY"}, {L"BAY 2"}},
        .absent = {L"A", L"ALL BUSSES", L"BAY 4"}},
       {.name = "the control bay: sixteen of seventeen VCAs, the scope keys, LRC lit",
        .values = {{15, std::wstring(L"Ke7k")},
                   {6, L(5)},
                   {1, L(5)},
                   {9, std::wstring(L"Rovudivado")},
                   {16, Longs{4, 3, 2, 4, 1}},
                   {12, numbered(L"VCA ", 17)},
                   {10, Longs{1, 0, 0, 0, 0, 0, 0, 0, 1}},
                   {11, Longs{1}},
                   {17, L(1)},
                   {18, L(0)},
                   {19, L(1)}},
        .cells = {{kSetup + L"Green Button ON", {{0, 50}, {0, 100}, {0, 250}, {100, 250}}},
                  {kSetup + L"Blue Button OFF", row(50, 7, 50)},
                  {kSetup + L"Purple Button OFF", row(100, 7, 50)},
                  {L"SCREEN CHANNEL SCOPE VCA Scope DeSel", {{50, 250}}},
                  {kSetup + L"Label Green Button ON", {{350, 250}}}},
        .details = {{L"VCA 1", std::nullopt, std::nullopt, kBlack},
                    {L"VCA 16", draw::Rect{350, 100, 400, 150}, std::nullopt, kWhite},
                    {L"LABEL", std::nullopt, std::nullopt, kBlack},
                    {L"LRC", std::nullopt, std::nullopt, kBusLit},
                    {L"ALL", draw::Rect{500, 200, 550, 250}}},
        .absent = {L"VCA 17", L"A", L"ALL BUSSES"}},
       {.name = "ids outside the table are refused",
        .refused = {{0, L(1)}, {20, L(1)}, {-1, L(1)}, {2, L(1)}, {15, L(1)}}}});
}

}  // namespace fieldcases::channel_scope_test

namespace fieldcases::channel_scope_field_test {

namespace text = plat::draw::text;

constexpr std::int32_t L(std::int32_t v) { return v; }
using Longs = std::vector<std::int32_t>;
using Texts = std::vector<std::wstring>;
// The colour of a square in the scope, whatever its kind. The colours below are for squares
// outside the scope, where the kind shows.
constexpr draw::Colour kInScope = draw::rgb(0x4C, 0xFF, 0x4C);
constexpr draw::Colour kChannel = draw::rgb(0x80, 0x80, 0x80);
constexpr draw::Colour kAux = draw::rgb(0x80, 0x40, 0x00);
constexpr draw::Colour kGroup = draw::rgb(0x26, 0x80, 0x26);
constexpr draw::Colour kMatrix = draw::rgb(0x06, 0x80, 0x6A);
// The VCAs have a colour for each of their two rows of eight, so the ninth, first of the second
// row, already shows the second colour.
constexpr draw::Colour kVcaFirst = draw::rgb(0x41, 0x40, 0x80);
constexpr draw::Colour kVcaSecond = draw::rgb(0x65, 0x33, 0x80);
// The map picture is registered in this colour, so a probe that finds it proves no square was
// drawn at that place.
constexpr draw::Colour kMapGround = draw::rgb(14, 14, 14);

// The two grounds get different greys, which keeps the map apart from the panel around it. The map
// picture, drawn at 8, 20 and 284 by 41 in size, reaches to x 292 and y 61 and so lies under all
// the squares the probes look at.
void addFieldLists(zelktest::RecordingControlsLibrary& library) {
  library.addList(L"SCREEN CUE LIST TCX CHAN SCOPE Background", 300, 86, 1, false, draw::rgb(46, 46, 46));
  library.addList(L"SCREEN CUE LIST CHAN SCOPE BG", 284, 41, 1, false, kMapGround);
  for (const wchar_t* key :
       {L"SCREEN CUE LIST TCX Grey ALL Button Deselect", L"SCREEN CUE LIST TCX Grey ALL Button Select",
        L"SCREEN CUE LIST TCX Grey NONE Button Deselect", L"SCREEN CUE LIST TCX Grey NONE Button Select"})
    library.addList(key, 96, 22, 1);
}

void run(const std::vector<ScreenCase>& cases) {
  runScreen("ZelkChannelScopeConfigControl", addFieldLists, {300, 86}, cases);
}

// Value 21 is the product, 12 the layer letters and 20 the expanded channels, on unless the extra
// values turn them off as the Ta2 case does. The letters are the first ones of a list of four, so
// layers has to be from 0 to 4.
std::vector<Set> of(const std::wstring& product, int layers, std::vector<Set> more) {
  const Texts names{L"A", L"B", L"C", L"D"};
  return with({{21, product}, {12, Texts(names.begin(), names.begin() + layers)}, {20, L(1)}}, more);
}

// Squares lie 6 apart, eight in a row, and each bay starts 56 to the right of the last: the probes
// for the first squares are at x 17, 73, 129 and 185. With three layers the rows are probed at y
// 25, 31 and 37; with four they start at 22 and the fourth is at 40. The bus row moves from 44 to
// 47 as well.
TEST(ChannelScopeField, Table) {
  // Only the value 1 counts as in the scope: a channel at 2 stays grey and a mark at 5 stays
  // brown. The LRC square sits in the eighth column of the control bay, 185 + 42 = 227, and needs
  // a third entry in the bus list. With 24 channels and one layer dropped, channel 16 at 59, 31 is
  // the last one drawn.
  run({{.name = "Ke7k, three layers: squares from 24, the runs ending with their lists, a 2 not in scope",
        .values = of(L"Ke7k", 3, {{2, Longs{1, 0, 2}}, {5, Longs{1, 0, 0, 0, 0, 0, 0, 0, 0}}, {10, Longs{1, 0}}}),
        .cells = {{L"TCX Cross Button", {{-1, 63}}},
                  {L"TCX Minus Button", {}},
                  {L"SCREEN CUE LIST TCX Grey ALL Button Deselect", {{100, 63}}},
                  {L"SCREEN CUE LIST TCX Grey NONE Button Deselect", {{200, 63}}},
                  {L"SCREEN CUE LIST CHAN SCOPE BG", {{8, 20}}}},
        .details = {{L"CHANNEL SCOPE", draw::Rect{6, 0, 294, 52}, text::SingleLine | text::NoPrefix}},
        .pixels = {{17, 25, kInScope},
                   {23, 25, kChannel},
                   {29, 25, kChannel},
                   {35, 25, kMapGround},
                   {17, 44, kMapGround},  // no buses
                   {185, 25, kInScope},
                   {191, 25, kVcaFirst},
                   {185, 31, kVcaSecond},
                   {191, 31, kMapGround},
                   {227, 44, kMapGround},  // two bus entries: no LRC
                   {185, 44, kInScope},
                   {191, 44, kInScope},
                   {197, 44, kInScope}}},  // the marks start green
       {.name = "Ke7k, four layers: the channel rows from 21, the bus row, LRC and marks at 46",
        .values = of(L"Ke7k", 4,
                     {{1, L(1)},
                      {2, Longs{1}},
                      {7, Longs{1}},
                      {14, Longs{0}},
                      {10, Longs{0, 0, 0}},
                      {22, L(0)},
                      {23, L(1)},
                      {24, L(5)}}),
        .cells = {{L"TCX Minus Button", {{-1, 63}}}, {L"TCX Cross Button", {}}},
        .pixels = {{17, 22, kInScope},
                   {17, 47, kInScope},
                   {227, 47, kAux},
                   {185, 47, kAux},
                   {191, 47, kInScope},
                   {197, 47, kAux}}},
       {.name = "Ta2 without the expanded channels: the last of three layers not drawn",
        .values = of(L"Ta2", 3, {{20, L(0)}, {2, Longs(24, 1)}}),
        .pixels = {{17, 25, kInScope}, {59, 31, kInScope}, {17, 37, kMapGround}}},
       {.name = "Ke1k: four channel rows whatever the layer names",
        .values = of(L"Ke1k", 2, {{2, Longs(32, 0)}, {4, Longs{1, 0, 0, 1}}, {9, Longs{0, 0, 0}}}),
        .pixels = {{17, 40, kChannel},
                   {59, 40, kChannel},
                   {129, 22, kInScope},
                   {135, 22, kVcaFirst},   // the control bay third
                   {171, 47, kAux},        // its LRC
                   {129, 47, kInScope}}},  // the marks at 128
       {.name = "the bus squares by type; a type the list lacks grey",
        .values = of(L"Di6", 3, {{7, Longs{0, 0, 0, 0, 0, 1}}, {14, Longs{0, 1, 2, 7}}}),
        .pixels = {{17, 44, kAux},
                   {23, 44, kGroup},
                   {29, 44, kMatrix},
                   {35, 44, kChannel},
                   {41, 44, kChannel},
                   {47, 44, kInScope},
                   {53, 44, kMapGround}}},
       {.name = "a product no model has: two fader bays only",
        .values = of(L"Ke9", 3, {{2, Longs{1}}, {3, Longs{1}}, {4, Longs{1}}}),
        .pixels = {{17, 25, kInScope}, {73, 25, kInScope}, {129, 25, kMapGround}}},
       {.name = "ids outside the table are refused",
        .refused = {{0, L(1)}, {25, L(1)}, {-1, L(1)}, {2, L(1)}, {21, L(1)}, {12, Longs{1}}}}});
}

}  // namespace fieldcases::channel_scope_field_test

namespace fieldcases::channel_scope_field_ke1_test {

constexpr std::int32_t L(std::int32_t v) { return v; }
using Longs = std::vector<std::int32_t>;
constexpr draw::Colour kInScope = draw::rgb(0x4C, 0xFF, 0x4C);
constexpr draw::Colour kChannel = draw::rgb(0x80, 0x80, 0x80);
constexpr draw::Colour kAux = draw::rgb(0x80, 0x40, 0x00);
constexpr draw::Colour kGroup = draw::rgb(0x26, 0x80, 0x26);
constexpr draw::Colour kVcaSecond = draw::rgb(0x65, 0x33, 0x80);
// The ground around the map, probed at 5, 40, to the left of the first square. Inside the map an
// empty place is black instead.
constexpr draw::Colour kGround = draw::rgb(0x59, 0x59, 0x59);

// No list function is passed: the cases of this control check captions and pixels only and expect
// no named pictures.
void run(const std::vector<ScreenCase>& cases) {
  runScreen("ZelkChannelScopeConfigControlKe1", nullptr, {300, 86}, cases);
}
// 64 channels: 0, 31 and 32 in the scope, 33 at 2.
Longs channels() {
  // The entries in scope sit on the borders of the two halves, where an error of one in the split
  // would show: 0 is the first square, 31 the last of the first half and 32 the first of the
  // second.
  Longs selected(64, 0);
  selected[0] = selected[31] = selected[32] = 1;
  // A value other than 0 and 1, to prove that a channel is in the scope at exactly 1 and not at
  // each non-zero value.
  selected[33] = 2;
  return selected;
}

// Here a half holds sixteen channels a row. Channel 31 is column 15 of the second row, at x 17 + 6
// * 15 = 107, y 31, and the second half starts at 17 + 112 = 129. The control bay starts at 241,
// so the ninth VCA is probed at 241, 31 and LRC in the eighth column at 283.
TEST(ChannelScopeFieldKe1, Table) {
  // In the case with short lists the probe at 29 lies one square past the two channels, and 23 one
  // past the single bus, so both must be ground. LRC depends on the length of list 8 and not on
  // its values: three entries draw it, two do not.
  run({{.name = "the header: the title in GREY Indication on black, the switch keys ALL and NONE",
        .details = {{L"CHANNEL SCOPE", std::nullopt, std::nullopt, kIndication}, {L"ALL"}, {L"NONE"}},
        .pixels = {{100, 30, kBlack}, {20, 26, kBlack}}},
       {.name = "the fader bay's halves, its buses by type, the control bay's VCAs and LRC",
        .values = {{2, channels()}, {7, Longs{1, 0}}, {14, Longs{0, 1}}, {3, Longs(16, 0)}, {8, Longs{1, 0, 0}}},
        .pixels = {{17, 25, kInScope},   // channel 0
                   {23, 25, kChannel},   // channel 1
                   {107, 31, kInScope},  // channel 31: the first half's last
                   {129, 25, kInScope},  // channel 32: the second half's first
                   {135, 25, kChannel},  // channel 33 (2): not in scope
                   {17, 44, kInScope},
                   {23, 44, kGroup},
                   {241, 31, kVcaSecond},  // VCA 9
                   {283, 44, kInScope}}},  // LRC
       {.name = "lists shorter than the map: the runs end with them, no LRC under three entries",
        .values = {{2, Longs{1, 0}}, {7, Longs{0}}, {8, Longs{1, 0}}},
        .pixels = {{17, 25, kInScope},
                   {29, 25, kBlack},
                   {17, 44, kChannel},
                   {23, 44, kBlack},
                   {283, 44, kBlack},
                   {5, 40, kGround}}},
       {.name = "ids of the bays 3 to 5, the VCA flags and the expanded mode are refused",
        .refused = {{4, Longs{1}}, {9, Longs{1}}, {16, Longs{1}}, {20, L(1)}, {22, L(1)}, {24, L(1)}, {25, L(1)}}}});
}

}  // namespace fieldcases::channel_scope_field_ke1_test

namespace fieldcases::channel_scope_ke1_test {

namespace text = plat::draw::text;

constexpr std::int32_t L(std::int32_t v) { return v; }
using Longs = std::vector<std::int32_t>;
using Texts = std::vector<std::wstring>;
constexpr draw::Colour kPureBlack = draw::rgb(0, 0, 0);
constexpr draw::Colour kPureWhite = draw::rgb(255, 255, 255);
constexpr draw::Colour kAux = draw::rgb(0x80, 0x40, 0x00);
constexpr draw::Colour kGroup = draw::rgb(0x26, 0x80, 0x26);
// The plain key picture, shared by EXIT, the channels, ALL, NONE and LRC. A case that lists its
// cells therefore has to name all of these keys in drawing order.
const std::wstring kKey = L"Button ChannelScope";

// Two cells a list: on this page the cell number shows whether a key is lit, 1 for lit and 0 for
// not, which expectCells checks.
void addKe1Lists(zelktest::RecordingControlsLibrary& library) {
  for (const wchar_t* font : {L"Menu Bold", L"Patch Name"})
    library.addFont(font, draw::Font(L"Arial", -11, 700));
  for (const wchar_t* list : {L"Button ChannelScope", L"Button ChannelScope HPaired", L"Button ChannelScope VPaired",
                              L"Button Grey", L"Button ChannelScope VCA1", L"Button ChannelScope VCA2"})
    library.addList(list, 50, 50, 2);
}

void run(const std::vector<ScreenCase>& cases) {
  runScreen("ZelkChannelScopeConfigScreenControlKe1", addKe1Lists, {800, 300}, cases);
}

Texts numbered(const std::wstring& prefix, int count) {
  Texts names;
  for (int k = 1; k <= count; ++k)
    names.push_back(prefix + std::to_wstring(k));
  return names;
}
// Value 16 chooses the half of the bay: sub-page 0 shows channels 1 to 32 and sub-page 1 channels
// 33 to 64. The channel list is always given from channel 1, so sub-page 1 with 40 channels shows
// eight of them.
std::vector<Set> faderBay(std::int32_t subPage, int channels, std::vector<Set> more = {}) {
  return with({{1, L(1)},
               {16, subPage},
               {9, std::wstring(L"Dazedazo")},
               {7, Texts{L"A", L"B", L"C", L"D"}},
               {2, numbered(L"CH ", channels)},
               {4, Longs(std::size_t(channels), 1)}},
              more);
}

// The cells of one list as drawn: (cell, at).
void expectCells(const std::vector<Set>& values, const std::wstring& list,
                 const std::vector<std::pair<int, draw::Point>>& wanted) {
  // Paints the page anew for one list and compares the cell numbers as well as the places, which
  // the table's cells leave out.
  paintCase(
      "ZelkChannelScopeConfigScreenControlKe1", addKe1Lists, values, {}, {}, {800, 300},
      [&](const zelktest::ControlUnderTest&, const zelktest::RecordingControlsLibrary& library, const draw::Surface&) {
        std::vector<std::pair<int, draw::Point>> drawn;
        for (const DrawnCell& cell : library.cellsOf(list))
          drawn.emplace_back(cell.cell, cell.at);
        // The comparison covers the whole sequence, so an additional drawing, a missing one or
        // another order fails too. The list name is converted because a narrow message stream does
        // not print wide text as text.
        EXPECT_EQ(drawn, wanted) << plat::toUtf8(list);
      });
}

// Sixteen keys a row: VCA 32, index 31, is column 15 of the second row, at 750, 150. On sub-page 1
// the index is counted from the start of the half, so CH 33 takes the first place at 0, 100 and
// B17 the first bus place at 0, 250.
TEST(ChannelScopePageKe1, Table) {
  // The sub-page keys join two layer letters with a hyphen, giving A-B and C-D, and without
  // letters the hyphen alone remains. A fader bay has ALL and NONE at y 50 and again at 200, while
  // the control bay has only the pair at 50. The probes at 2, 270 and 352, 270 hit the strip just
  // inside a key's left edge, clear of the centred caption.
  run({{.name = "before any value: the grounds, EXIT and the bay keys with empty layer names",
        .cells = {{kKey, {{750, 0}}}, {L"Button Grey", {{300, 50}, {350, 50}, {400, 50}}}},
        .details = {{L"EXIT", draw::Rect{750, 0, 800, 50}, std::nullopt, kPureWhite},
                    {L"-", draw::Rect{300, 50, 350, 100}},
                    {L"VCA\nMaster", draw::Rect{400, 60, 450, 110}, text::Center}},
        .absent = {L"ALL"},
        .pixels = {{100, 20, kBright}, {100, 200, kGreyDark}}},
       {.name = "sub-page 1: channels 33 to 64 and buses 17 to 32; the lists ending early leave slots empty",
        .values = faderBay(1, 40, {{3, numbered(L"B", 20)}, {13, Longs(20, 0)}, {5, Longs(20, 1)}}),
        .details = {{L"CH 33", draw::Rect{0, 100, 50, 150}},
                    {L"CH 40", draw::Rect{350, 100, 400, 150}},
                    {L"B17", draw::Rect{0, 250, 50, 300}},
                    {L"B20", draw::Rect{150, 250, 200, 300}},
                    {L"C-D"},
                    {L"A-B"}},
        .absent = {L"CH 32", L"CH 41", L"B16"}},
       {.name = "the fader bay draws ALL and NONE twice, the control bay once",
        .values = faderBay(0, 4),
        .cells =
            {{kKey,
              {{750, 0}, {0, 100}, {50, 100}, {100, 100}, {150, 100}, {500, 50}, {550, 50}, {500, 200}, {550, 200}}}}},
       {.name = "the control bay: 32 of 33 VCAs, the rows' pictures, LRC on a black strip",
        .values = {{1, L(2)},
                   {9, std::wstring(L"Rovudivado")},
                   {12, numbered(L"VCA ", 33)},
                   {2, numbered(L"CH ", 64)},
                   {11, Longs{1}}},
        .cells = {{kKey, {{750, 0}, {350, 250}, {500, 50}, {550, 50}}}},
        .details = {{L"VCA 1", draw::Rect{0, 100, 50, 150}},
                    {L"VCA 32", draw::Rect{750, 150, 800, 200}},
                    {L"LRC", draw::Rect{350, 250, 400, 300}, std::nullopt, kAux}},
        .absent = {L"VCA 33"},
        .pixels = {{352, 270, kPureBlack}}},
       {.name = "bus captions by type on black strips",
        .values = faderBay(0, 0, {{3, Texts{L"AUX1", L"GRP1"}}, {13, Longs{0, 1}}, {5, Longs{1, 1}}}),
        .details = {{L"AUX1", std::nullopt, std::nullopt, kAux}, {L"GRP1", std::nullopt, std::nullopt, kGroup}},
        .pixels = {{2, 270, kPureBlack}}},
       {.name = "ids outside the table are refused (14 too)",
        .refused = {{0, L(1)}, {14, L(1)}, {17, L(1)}, {-1, L(1)}, {16, std::wstring(L"x")}}}});
}

// The cells the selections choose: a pair side by side lit by either
// channel, one above the other by the channel or the one sixteen further
// on (the lower one has no key of its own); the bay keys lit by bay and
// sub-page.
TEST(ChannelScopePageKe1, CellsBySelection) {
  // Builds one pair of each kind among single channels: 0 and 1 side by side, 2 and 18 one above
  // the other. The partner of a vertical pair is 16 further on because a row has sixteen keys.
  // Both partners have kind 0, so neither may draw a key.
  Longs links(32, 1);
  links[0] = 2;
  links[1] = 0;
  links[2] = 3;
  links[18] = 0;
  // In both pairs only the second partner is selected. If the module looked at the first channel
  // alone, both keys would come out with cell 0.
  Longs selected(32, 0);
  selected[1] = 1;   // the pair's right half
  selected[18] = 1;  // the channel under channel 2
  // One entry is the whole expectation: the pair's key at the place of channel 0, lit, and nothing
  // for its right half.
  expectCells(faderBay(0, 32, {{4, links}, {10, selected}}), L"Button ChannelScope HPaired", {{1, {0, 100}}});
  // Channel 2 is at x 100 in the first row. A second entry at 100, 150 would mean that the lower
  // channel had drawn a key of its own.
  expectCells(faderBay(0, 32, {{4, links}, {10, selected}}), L"Button ChannelScope VPaired", {{1, {100, 100}}});
  // The same bay on both sub-pages: the lit key moves from the first to the second, and the third,
  // for the VCAs, stays dark because the bay is not the control bay.
  expectCells(faderBay(0, 32), L"Button Grey", {{1, {300, 50}}, {0, {350, 50}}, {0, {400, 50}}});
  expectCells(faderBay(1, 32), L"Button Grey", {{0, {300, 50}}, {1, {350, 50}}, {0, {400, 50}}});
  // On the control bay the same value 10 selects VCAs instead of channels: the second entry lights
  // the second key at x 50 and leaves the first one dark.
  expectCells({{1, L(2)}, {9, std::wstring(L"Rovudivado")}, {12, Texts{L"V1", L"V2"}}, {10, Longs{0, 1}}},
              L"Button ChannelScope VCA1", {{0, {0, 100}}, {1, {50, 100}}});
}

}  // namespace fieldcases::channel_scope_ke1_test
