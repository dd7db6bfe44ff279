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

constexpr std::int32_t L(std::int32_t v) { return v; }
constexpr draw::Colour kPureBlack = draw::rgb(0, 0, 0);
constexpr draw::Colour kPureWhite = draw::rgb(255, 255, 255);

const std::wstring kAux = L"SnapshotScope AUX";
const std::wstring kDeq = L"SnapshotScope DEQ";

void addScopeLists(zelktest::RecordingControlsLibrary& library) {
  for (const wchar_t* font : {L"System Desk Bay Text Bold", L"Screen Button Label"})
    library.addFont(font, draw::Font(L"Arial", -12, 700));
  library.addList(L"Screen Textured Background 800_300", 800, 300, 1, true, draw::rgb(36, 36, 38));
  for (const wchar_t* key : {L"SCREEN CUE LIST Function Small Black Button Deselect",
                             L"SCREEN CUE LIST Hide Button Deselect", L"SCREEN CUE LIST Hide Button Select"})
    library.addList(key, 44, 48, 1);
  library.addList(kAux, 4, 24, 2);
  library.addList(kDeq, 17, 9, 2);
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
  for (const wchar_t* bus : {L"BUS Font 1", L"BUS Font 16", L"BUS Font 17", L"BUS Font 24", L"BUS Font 32"})
    library.addList(bus, 14, 9, 1);
  library.addList(L"BUS Base Line", 82, 2, 2);
  library.addList(L"BUS Base Line 8", 42, 2, 2);
}

void run(const std::vector<ScreenCase>& cases) {
  runScreen("ZelkSnapshotScopeScreenControl", addScopeLists, {275, 300}, cases);
}

std::vector<Set> shown(const std::wstring& product, std::vector<Set> more = {}) {
  std::vector<Set> values{{160, L(1)}, {161, product}};
  values.insert(values.end(), more.begin(), more.end());
  return values;
}
std::vector<Set> states(std::int16_t first, std::int16_t last, std::int32_t value) {
  std::vector<Set> values;
  for (std::int16_t id = first; id <= last; ++id)
    values.push_back({id, value});
  return values;
}
// The AUX cells of the first row and of the second's first count.
std::vector<draw::Point> auxCells(int second) {
  std::vector<draw::Point> at;
  for (int i = 0; i < 16; ++i)
    at.push_back({11 + 5 * i, 155});
  for (int i = 0; i < second; ++i)
    at.push_back({11 + 5 * i, 205});
  return at;
}
std::vector<draw::Point> deqCells(int count) {
  std::vector<draw::Point> at;
  for (int i = 0; i < count; ++i)
    at.push_back({113 + 19 * (i % 4), 205 + 10 * (i / 4)});
  return at;
}
const std::vector<draw::Point> kEffects4{{111, 155}, {131, 155}, {151, 155}, {171, 155}};

TEST(SnapshotScope, Table) {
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
  std::vector<Set> values = shown(L"Ke5k", {{20, L(0)},
                                            {21, L(1)},
                                            {40, L(1)},
                                            {41, L(0)},
                                            {120, L(5)},
                                            {140, L(0)},
                                            {141, L(1)},
                                            {142, L(2)},
                                            {143, L(-3)}});
  paintCase(
      "ZelkSnapshotScopeScreenControl", addScopeLists, values, {}, {}, {275, 300},
      [](const zelktest::ControlUnderTest&, const zelktest::RecordingControlsLibrary& library, const draw::Surface&) {
        const auto cellOf = [&library](const std::wstring& list, std::size_t k) {
          const std::vector<DrawnCell> cells = library.cellsOf(list);
          return k < cells.size() ? cells[k].cell : -1;
        };
        EXPECT_EQ(cellOf(L"SnapshotScope Input IN12", 0), 1);
        EXPECT_EQ(cellOf(L"SnapshotScope Input GAIN", 0), 0);
        EXPECT_EQ(cellOf(kAux, 0), 1);
        EXPECT_EQ(cellOf(kAux, 1), 0);
        EXPECT_EQ(cellOf(kDeq, 0), 1);
        EXPECT_EQ(cellOf(kDeq, 1), 0);
        const std::vector<DrawnCell> indicators = library.cellsOf(L"Iso Trim Copy");
        ASSERT_EQ(indicators.size(), 3u);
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
constexpr draw::Colour kAuxLabel = draw::rgb(255, 153, 64);
constexpr std::uint32_t kLabel = text::Center | text::VCenter | text::SingleLine | text::NoPrefix;
const std::wstring kDeselect = L"SCREEN OSC Setup Bus Deselect";
const std::wstring kMaster = L"SCREEN OSC Setup MST Select";

void addSelectionLists(zelktest::RecordingControlsLibrary& library) {
  library.addColour(L"AUX Indication", kAuxLabel);
  library.addColour(L"GRP Indication", draw::rgb(80, 230, 192));
  library.addColour(L"MTX Indication", draw::rgb(128, 138, 255));
  library.addFont(L"Menu Bold", draw::Font(L"Arial", -12, 700));
  library.addList(L"Screen Textured Background 800_300", 800, 300, 1);
  library.addList(L"SCREEN KEYB Setup Title Bar", 800, 50, 1);
  library.addList(L"SCREEN KEYB Setup Exit Button", 44, 44, 1);
  library.addList(L"SCREEN OSC Setup None Button", 96, 40, 1);
  for (const wchar_t* key :
       {L"SCREEN OSC Setup Bus Deselect", L"SCREEN OSC Setup AUX Select", L"SCREEN OSC Setup GRP Select",
        L"SCREEN OSC Setup MTX Select", L"SCREEN OSC Setup MST Select", L"SCREEN OSC Setup Bus Select Left",
        L"SCREEN OSC Setup Bus Select Right", L"SCREEN OSC Setup Bus Grp Select Left",
        L"SCREEN OSC Setup Bus Grp Select Right", L"SCREEN OSC Setup Matrix Select Left",
        L"SCREEN OSC Setup Matrix Select Right"})
    library.addList(key, 48, 48, 1);
}

void run(const std::vector<ScreenCase>& cases) {
  runScreen("ZelkChannelSelectionScreenControl", addSelectionLists, {800, 300}, cases);
}

// A page of buses and masters: labels "B1" ... and "M1" ..., the buses'
// types (16 auxiliaries, then groups, then matrices), the masters' 3.
std::vector<Set> grid(int buses, int masters, std::vector<Set> more = {}) {
  std::vector<Set> values{{2, L(16)}, {3, L(buses)}, {4, L(masters)}};
  for (int k = 0; k < buses + masters; ++k) {
    const bool master = k >= buses;
    values.push_back(
        {std::int16_t(100 + k), master ? L"M" + std::to_wstring(k - buses + 1) : L"B" + std::to_wstring(k + 1)});
    values.push_back({std::int16_t(200 + k), L(master ? 3 : k < 16 ? 0 : k < 24 ? 1 : 2)});
  }
  return with(values, more);
}
std::vector<std::int32_t> selection(std::size_t count, std::vector<std::pair<std::size_t, std::int32_t>> set) {
  std::vector<std::int32_t> values(count, 0);
  for (const auto& [k, value] : set)
    values[k] = value;
  return values;
}
draw::Rect key(int x, int y) { return {x, y, x + 48, y + 48}; }
// The keys of 32 buses but the ones left out, in order.
std::vector<draw::Point> keysBut(std::vector<int> leftOut) {
  std::vector<draw::Point> at;
  for (int k = 0; k < 32; ++k)
    if (std::find(leftOut.begin(), leftOut.end(), k) == leftOut.end())
      at.push_back({1 + 50 * (k % 16), 75 + 51 * (k / 16)});
  return at;
}

TEST(ChannelSelection, Table) {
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
