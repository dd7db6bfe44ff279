/*
 * Runs each row of a table as its own build, feed, paint and compare cycle. run and runScreen loop
 * over the rows and hand each to paintCase, which makes a new recording library and control, feeds
 * and paints the control, then calls back with the results. The two differ only in that callback:
 * run compares the complete lists of texts and cells, runScreen only what the row names.
 * addLibrary fills the recording library first, through addOverviewLibrary and addMeterLibrary as
 * well, and the constants are the colours it registers, so a table and the library must agree on
 * them. Library, control and picture end with the paintCase call, so the comparing has to happen
 * inside the callback.
 */
#pragma once

// A control library's test table: each case feeds a built control values by
// id, initialises and paints it over a recording library holding every
// colour, font and list the fields ask for, and holds what came out to the
// case: the texts drawn (the empty ones left out) and the cells drawn, each
// in order, and the pixels and text details it names. Ids a case expects
// refused answer false; values "after" arrive between Initialize and Paint.
// A page's table (ScreenCase, runScreen) holds the cells of the lists it
// names instead of every cell drawn.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/draw/context.h"
#include "platform/text.h"
#include "zelk/ControlBase.h"
#include "zelktest/control_kit.h"

namespace fieldcases {

namespace draw = plat::draw;
using zelktest::DrawnCell;
using Mode = zelktest::DrawnCell::Mode;

// The recording library's colours the tables name.
constexpr draw::Colour kWhite = draw::rgb(255, 255, 255);
// Not 0, 0, 0: a pixel painted with the library's Black can be told from one that is plain zero.
constexpr draw::Colour kBlack = draw::rgb(2, 2, 2);
// Registered as "Copy Paste Yellow"; the colour named just "Yellow" is kFxYellow, 29 away in red
// and 40 in blue.
constexpr draw::Colour kYellow = draw::rgb(255, 221, 0);
constexpr draw::Colour kIsolation = draw::rgb(240, 80, 190);
// Since the groups share these three values, a pixel check shows that a field used a Bright, Dark
// or Indication colour, but not from which group.
constexpr draw::Colour kBright = draw::rgb(60, 70, 80);        // every group's " Bright"
constexpr draw::Colour kDark = draw::rgb(30, 35, 40);          // every group's " Dark"
constexpr draw::Colour kIndication = draw::rgb(87, 230, 135);  // every group's " Indication"
constexpr draw::Colour kFieldBright = draw::rgb(44, 44, 44);
// The exception to kDark: "GREY Dark" is added once more with this value after the group loop in
// addLibrary.
constexpr draw::Colour kGreyDark = draw::rgb(50, 50, 50);
constexpr draw::Colour kFxYellow = draw::rgb(250, 220, 40);
constexpr draw::Colour kFxBox = draw::rgb(40, 34, 44);
constexpr draw::Colour kFxBus = draw::rgb(200, 140, 255);
constexpr draw::Colour kBorderActive = draw::rgb(235, 235, 235);
// Its library name, "IsolationBorder", has no space, unlike "Border Active".
constexpr draw::Colour kIsolationBorder = draw::rgb(230, 60, 170);

using Value = std::variant<std::int32_t, double, std::wstring, std::vector<std::wstring>, std::vector<std::int32_t>,
                           std::vector<double>>;
// The type held in value decides which overload of set the control receives, so the literal
// matters: 1 arrives as a 32-bit integer, 1.0 as a double and L"1" as a text. An id takes 16 bits,
// so a constant above 32767 does not compile inside the braces.
struct Set {
  std::int16_t id;
  Value value;
};
struct Pixel {
  int x, y;
  draw::Colour colour;
};
// A text drawn and what of it the case holds.
struct Text {
  // The key of the check: expectDetail looks the drawn text up by this string, so it has to be the
  // complete text as drawn.
  std::wstring text;
  // An optional left empty is not compared. With all three empty the detail holds only that the
  // text was drawn. A format of 0 that is written out does count as given and is compared.
  std::optional<draw::Rect> rect{};
  std::optional<std::uint32_t> format{};
  std::optional<draw::Colour> colour{};
};

// texts and cells are compared even when a row leaves them empty, so such a row demands that no
// non-empty text and no cell is drawn. The members after them check nothing when left out, which
// lets a short row stop after cells.
struct Case {
  std::string name;
  std::vector<Set> values;
  // Empty texts are dropped only from the drawn side. An empty string written here would therefore
  // never find a match and the case would fail.
  std::vector<std::wstring> texts;  // every non-empty text drawn, in order
  std::vector<DrawnCell> cells;     // every cell drawn, in order
  std::vector<Pixel> pixels{};
  std::vector<Text> details{};
  // Fed after all of values, so a refusal that depends on an earlier value can be set up there.
  std::vector<Set> refused{};  // answer false
  std::vector<Set> after{};    // between Initialize and Paint
  // The same 100 by 86 as the TCX background lists in addLibrary, so a background cell and the
  // control cover the same area by default.
  draw::Size size{100, 86};
};

// The strip overview fields' colours, fonts and lists (each list with the
// cells of the shipped one).
constexpr draw::Colour kMeterGrey = draw::rgb(90, 90, 91);
constexpr draw::Colour kMeterGreen = draw::rgb(20, 200, 20);
constexpr draw::Colour kMeterRed = draw::rgb(210, 20, 20);
constexpr draw::Colour kMeterYellow = draw::rgb(210, 210, 20);
constexpr draw::Colour kPanIndication = draw::rgb(120, 180, 250);
// addLibrary registers this colour as "Copy Paste Dirty Yellow" with the figures 200, 180, 0
// written out again, so the two have to change together.
constexpr draw::Colour kCopyDirty = draw::rgb(200, 180, 0);
// Called at the end of addLibrary, so these names are there for every case. kMeterGrey is
// registered under both a Wireless and a ZAZO name; a pixel of that colour does not tell which of
// the two a field asked for.
inline void addOverviewLibrary(zelktest::RecordingControlsLibrary& library) {
  library.addColour(L"Grey 170", draw::rgb(170, 170, 170));
  library.addColour(L"PAN Indication", kPanIndication);
  library.addColour(L"BUS Indication", draw::rgb(250, 150, 60));
  library.addColour(L"Wireless Meter Grey", kMeterGrey);
  library.addColour(L"Wireless Meter Green", kMeterGreen);
  library.addColour(L"Wireless Meter Red", kMeterRed);
  library.addColour(L"Wireless Meter Yellow", kMeterYellow);
  library.addColour(L"ZAZO Meter Grey", kMeterGrey);
  library.addColour(L"ZAZO Meter Blue", draw::rgb(30, 60, 250));
  library.addColour(L"ZAZO Meter Blue off", draw::rgb(10, 20, 80));
  library.addColour(L"Emulation Fader Window Background Even", draw::rgb(30, 30, 30));
  library.addColour(L"Emulation Fader Window Background Odd", draw::rgb(36, 36, 36));
  library.addColour(L"Emulation Window Indication", draw::rgb(230, 230, 230));
  library.addColour(L"Emulation Window Indication Dark", draw::rgb(130, 130, 130));
  library.addColour(L"Emulation Button Mute Red", draw::rgb(240, 0, 0));
  library.addColour(L"Emulation Button Mute Green", draw::rgb(0, 240, 0));
  library.addColour(L"Emulation Button Solo Yellow", draw::rgb(240, 240, 0));
  library.addColour(L"Emulation Button Solo Blue", draw::rgb(0, 0, 240));
  library.addColour(L"Patch In", draw::rgb(45, 54, 62));
  library.addColour(L"NoChannel Label Background", draw::rgb(70, 20, 20));
  for (const wchar_t* font :
       {L"InputControl", L"PanControl", L"TestFont", L"Faders Overview Button", L"Offline Editor Fake Button"})
    library.addFont(font, draw::Font(L"Arial", -10, 700));
  // Pairs of list name and number of cells. All of them get cells of 4 by 4, far smaller than a
  // default control, so only the count differs from list to list. Too low a count would leave a
  // field's higher cells out of the list, so it follows the range of cells the fields choose from.
  const std::pair<const wchar_t*, int> lists[] = {{L"Gain Level Small", 26},
                                                  {L"Gain Level Small Isolation", 26},
                                                  {L"Gain Level Small Grey", 26},
                                                  {L"TrimLevel", 24},
                                                  {L"Trim Level Small Isolation", 24},
                                                  {L"In G", 2},
                                                  {L"In T", 2},
                                                  {L"InTouchField", 10},
                                                  {L"In Pad", 4},
                                                  {L"In Delay", 4},
                                                  {L"In 48V", 4},
                                                  {L"In Phase", 4},
                                                  {L"In FX", 4},
                                                  {L"Corvel Battery Level Small", 9},
                                                  {L"Corvel Battery Level Small Grey", 2},
                                                  {L"In Corvel RF", 3},
                                                  {L"In Corvel Mute", 1},
                                                  {L"In Corvel Clip", 1},
                                                  {L"PAN Small", 55},
                                                  {L"PAN Small Grey", 55},
                                                  {L"PAN Small Isolation", 55},
                                                  {L"PAN LR", 4},
                                                  {L"PAN C", 4},
                                                  {L"PAN LCR", 4},
                                                  {L"PAN DIR", 4},
                                                  {L"PAN INS", 4},
                                                  {L"PAN FX", 4},
                                                  {L"PAN DEQ", 4},
                                                  {L"PAN C OUT", 4},
                                                  {L"PAN PHASE", 4},
                                                  {L"PAN DLY", 4},
                                                  {L"PAN PAN", 2},
                                                  {L"PAN BAL", 2},
                                                  {L"PAN BAL ISO", 4},
                                                  {L"AUX Level Small On", 29},
                                                  {L"AUX Level Small Off", 29},
                                                  {L"AUX Level Isolation", 29},
                                                  {L"GRP Level Small", 3},
                                                  {L"GRP Level Small Isolation", 3},
                                                  {L"AUX Level Dot Isolation", 1},
                                                  {L"BUS Font 1", 1},
                                                  {L"BUS Font 16", 1},
                                                  {L"BUS Font 17", 1},
                                                  {L"BUS Font 24", 1},
                                                  {L"BUS Font 32", 1},
                                                  {L"BUS Base Line", 2},
                                                  {L"BUS Base Line 8", 2},
                                                  {L"A Patch Indication", 1},
                                                  {L"B Patch Indication", 1},
                                                  {L"C Patch Indication", 1},
                                                  {L"D Patch Indication", 1},
                                                  {L"E Patch Indication", 1},
                                                  {L"VCA ISOLATION Partial", 1},
                                                  {L"VCA ISOLATION Full", 1},
                                                  {L"TCX Channel Label Light", 1},
                                                  {L"TCX Channel Label Dark", 1},
                                                  {L"TCX Channel Label Selected", 1},
                                                  {L"TCX Channel Label Colour 1", 1},
                                                  {L"TCX Channel Label Colour 3", 1},
                                                  {L"TCX Channel Label Colour 5", 1},
                                                  {L"Strip Lock Indicator", 1},
                                                  {L"Strip Lock Indicator Selected", 1},
                                                  {L"Link Horizontal Left Blue", 1},
                                                  {L"Link Horizontal Right Blue", 1},
                                                  {L"Link Vertical Blue", 1},
                                                  {L"Link Indication Blue", 1},
                                                  {L"Link Master Processing", 2},
                                                  {L"Black Yellow Stripped Bar", 1},
                                                  {L"TCX Yellow Strip 100", 1},
                                                  {L"TCX Purple Strip 100", 1},
                                                  {L"TCX Blue Strip 100", 1},
                                                  {L"TCX Blue Strip 800", 1}};
  for (const auto& [name, count] : lists)
    library.addList(name, 4, 4, count);
}

// The meter fields' colours and fonts.
constexpr draw::Colour kGrey70 = draw::rgb(70, 70, 71);
// One step more blue than an even grey, as in kGrey70 and kMeterGrey, which keeps it apart from a
// plain 200, 200, 200 in a pixel check.
constexpr draw::Colour kMeterSelection = draw::rgb(200, 200, 201);
constexpr draw::Colour kSegmentGreen = draw::rgb(10, 220, 90);
constexpr draw::Colour kSegmentYellow = draw::rgb(240, 210, 10);
// AUX, GRP and MTX are not in the group loop of addLibrary. Their Bright and Indication colours
// have values of their own, so a case on them expects these constants and not kBright or
// kIndication.
constexpr draw::Colour kAuxBright = draw::rgb(66, 56, 49);
constexpr draw::Colour kAuxIndication = draw::rgb(255, 153, 64);
constexpr draw::Colour kGroupBright = draw::rgb(51, 66, 62);
constexpr draw::Colour kGroupIndication = draw::rgb(90, 200, 160);
// Distinct from kBlack (2, 2, 2), so a pixel shows whether a meter took "Wireless Meter Black" or
// "Black".
constexpr draw::Colour kWirelessBlack = draw::rgb(21, 21, 21);
// Called by addLibrary after addOverviewLibrary. The segment red and the two MTX colours have no
// constant, so a table that wants to check them has to repeat the figures given here.
inline void addMeterLibrary(zelktest::RecordingControlsLibrary& library) {
  library.addColour(L"Grey 70", kGrey70);
  library.addColour(L"Meter Selection", kMeterSelection);
  library.addColour(L"Meter Segment Colour Green", kSegmentGreen);
  library.addColour(L"Meter Segment Colour Yellow", kSegmentYellow);
  library.addColour(L"Meter Segment Colour Red", draw::rgb(230, 20, 20));
  library.addColour(L"AUX Bright", kAuxBright);
  library.addColour(L"AUX Indication", kAuxIndication);
  library.addColour(L"GRP Bright", kGroupBright);
  library.addColour(L"GRP Indication", kGroupIndication);
  library.addColour(L"MTX Bright", draw::rgb(50, 50, 66));
  library.addColour(L"MTX Indication", draw::rgb(120, 120, 255));
  library.addColour(L"Wireless Meter Black", kWirelessBlack);
  for (const wchar_t* font : {L"2x8MeterControlBusses", L"2x8MeterControlLabel", L"8MeterControlLabel",
                              L"8MeterControlZero", L"8MeterControlOVL"})
    library.addFont(font, draw::Font(L"Arial", -9, 400));
  // The normal and the grey list get the same cell size and the same 26 cells, so a cell chosen
  // for one exists in the other too.
  for (const wchar_t* list : {L"Wireless Gain", L"Wireless Gain Grey"})
    library.addList(list, 40, 40, 26);
  // Each logo is a list of a single cell, so which logo was drawn shows in the list's name and not
  // in a cell number.
  for (const wchar_t* list : {L"Corvel Logo", L"SHURE Logo", L"SENNHEISER Logo"})
    library.addList(list, 66, 12, 1);
}

// Registers the names first for the groups, then one by one, then for the two families. paintCase
// calls it on a new library for each case and runs a table's own extra names after it.
inline void addLibrary(zelktest::RecordingControlsLibrary& library) {
  for (const wchar_t* group : {L"EQ", L"FILTER", L"DYN", L"INP", L"SETTING", L"HalvornOrange", L"GREY", L"MON",
                               L"Label", L"MENU", L"OSC", L"HalvornOrange", L"FX"}) {
    // The group and the suffix are joined as they stand, so the space at the start of the suffix
    // is needed: "EQ" and " Bright" give "EQ Bright".
    library.addColour(std::wstring(group) + L" Bright", kBright);
    library.addColour(std::wstring(group) + L" Dark", kDark);
    library.addColour(std::wstring(group) + L" Indication", kIndication);
  }
  // Has to stay below the loop, which has already added "GREY Dark" as kDark. Moved above it,
  // kDark would be the last value added under that name.
  library.addColour(L"GREY Dark", kGreyDark);
  library.addColour(L"White", kWhite);
  library.addColour(L"Black", kBlack);
  library.addColour(L"Copy Paste Yellow", kYellow);
  library.addColour(L"Isolation", kIsolation);
  library.addColour(L"Field Bright", kFieldBright);
  library.addColour(L"Insert Config Select", draw::rgb(255, 166, 77));
  library.addColour(L"Yellow", kFxYellow);
  library.addColour(L"FX Box", kFxBox);
  library.addColour(L"FX Dazedazo Bus", kFxBus);
  library.addColour(L"Border Active", kBorderActive);
  library.addColour(L"IsolationBorder", kIsolationBorder);
  library.addColour(L"Copy Paste Dirty Yellow", draw::rgb(200, 180, 0));
  library.addColour(L"Field Dark", draw::rgb(20, 20, 20));
  library.addColour(L"Insert Config Deselect", draw::rgb(56, 56, 56));
  // One font serves all these names, and a Text detail has no font member, so the tables do not
  // hold a field to the font name it asked for. The name still has to be here for the field to
  // find its font.
  for (const wchar_t* font : {L"Field Description",
                              L"Field Sub Description",
                              L"Value",
                              L"Value Unit",
                              L"Function Key",
                              L"Function Group",
                              L"Knob Description",
                              L"Textcontrol Text",
                              L"Textcontrol Text smaller",
                              L"Current Show Name",
                              L"Channel Label Font",
                              L"Menu",
                              L"Date Time",
                              L"Config information",
                              L"Group Name",
                              L"FX Title",
                              L"FX Type",
                              L"FX Type Small",
                              L"FX Type Button",
                              L"Main Menu"})
    library.addFont(font, draw::Font(L"Arial", -11, 400));
  // Single cells of 100 by 86, the default size of a Case. A background drawn at the top left of
  // such a control reaches to its right and bottom edges.
  for (const wchar_t* background :
       {L"TCX Background Blank", L"TCX DYN Background Blank", L"TCX DYN Background Light", L"TCX FX Background Dark",
        L"TCX EQ Background Blank", L"Input TCX Background ON", L"TCX FX Background Blank", L"TCX FX Background Light",
        L"SCREEN MENU SHOW TCX Grey Background", L"SCREEN MENU LUMNET TCX Background Grey",
        L"SCREEN MENU LUMNET TCX Background Orange"})
    library.addList(background, 100, 86, 1);
  for (const wchar_t* key :
       {L"Input IN ON", L"Input IN OFF", L"DYN EXT Key ON", L"DYN EXT Key OFF", L"TCX Cross Button",
        L"TCX Minus Button", L"Input OSC ON", L"Input OSC OFF", L"EQ IN ON", L"EQ IN OFF",
        L"SCREEN MENU LUMNET TCX Orange SET Button ON", L"SCREEN MENU LUMNET TCX Orange SET Button OFF",
        L"SCREEN MENU LUMNET TCX Blue Button ON", L"SCREEN MENU LUMNET TCX Blue Button OFF", L"TCX FX IN Button ON",
        L"TCX FX IN Button OFF", L"TCX FX TAP Button ON", L"TCX FX TAP Button OFF"})
    library.addList(key, 40, 16, 1);
  // Each picture but the last comes with a grey twin of the same size and cell count, so a field
  // that switches to grey can keep its cell number. A new picture with a grey state needs both
  // names.
  for (const wchar_t* picture : {L"Hicut Frequency",
                                 L"Hicut Frequency Grey",
                                 L"Gate/Deesser",
                                 L"Gate/Deesser Grey",
                                 L"INP Selection",
                                 L"INP Selection Grey",
                                 L"IPConfig Selection",
                                 L"IPConfig Selection Grey",
                                 L"Mirroring Mode Selection",
                                 L"Mirroring Mode Selection Grey",
                                 L"Delay Unit Selection",
                                 L"Delay Unit Selection Grey",
                                 L"DYN Time",
                                 L"DYN Time Grey",
                                 L"FX Hor Values1",
                                 L"FX Hor Values1 Grey",
                                 L"PAN Time",
                                 L"PAN Time Grey",
                                 L"FX Freq High",
                                 L"FX Freq High Grey",
                                 L"FX Ver Values1",
                                 L"FX Ver Values1 Grey",
                                 L"FX Diff",
                                 L"FX Diff Grey",
                                 L"FX Size",
                                 L"FX Size Grey",
                                 L"FX Pan",
                                 L"FX Pan Grey",
                                 L"FX Ratio",
                                 L"FX Ratio Grey",
                                 L"FX Reverix Logo"})
    library.addList(picture, 54, 46, 31);
  // These locks and "SCREEN MENU Function Background" pass false as the last argument; the other
  // lists in this header leave it at its default.
  for (const wchar_t* lock : {L"INP Config Lock", L"DYN Config Lock"})
    library.addList(lock, 18, 12, 1, false);
  library.addList(L"Input Text Label OFF", 89, 29, 1);
  library.addList(L"Input Text Label ON", 89, 29, 1);
  library.addList(L"SCREEN Overview Show Name Panel", 250, 30, 1);
  library.addList(L"SCREEN MENU Function Background", 300, 245, 1, false);
  library.addList(L"SCREEN MENU Setting DateTime", 250, 50, 1);
  library.addList(L"SCREEN MENU Setting Setup Button ON", 100, 50, 1);
  library.addList(L"SCREEN MENU Setting Setup Button OFF", 100, 50, 1);
  library.addList(L"SCREEN FX FXType Menu Button ON", 100, 150, 1);
  library.addList(L"SCREEN FX FXType Menu Button OFF", 100, 150, 1);
  library.addList(L"TCX FX Selected BG", 78, 28, 1);
  library.addList(L"MENU SYSTEM DESK Screen Category Button ON", 97, 47, 1);
  library.addList(L"MENU SYSTEM DESK Screen Category Button OFF", 97, 47, 1);
  library.addList(L"TCX FX Effects Button ON", 96, 46, 1);
  library.addList(L"TCX FX Effects Button OFF", 96, 46, 1);
  library.addList(L"TCX FX Button CLOSE", 46, 46, 1);
  library.addList(L"SCREEN CPL FX Type BG", 86, 42, 1);
  // Nine cells, unlike the single-cell lists above it, because the cell drawn from this list
  // varies.
  library.addList(L"Iso Trim Copy", 12, 12, 9);
  // The two families come last, after the shared names, and still before any extra names of a
  // table.
  addOverviewLibrary(library);
  addMeterLibrary(library);
}

// The values with more: a value of an id already there replaces it, the
// others are added.
inline std::vector<Set> with(std::vector<Set> base, const std::vector<Set>& more) {
  // For example, base {1: 5, 2: 0} with more {2: 7, 3: 9} gives {1: 5, 2: 7, 3: 9}. A replaced
  // value keeps its place, so the feeding order of base is kept. base is a copy, so the caller's
  // vector is untouched and a shared base can serve many cases.
  for (const Set& set : more) {
    bool replaced = false;
    // The loop does not stop at the first match: if base holds an id twice, both entries take the
    // new value, and the later feeding of the second cannot bring the old one back.
    for (Set& held : base)
      if (held.id == set.id) {
        // Assigns the variant as a whole, so the new value may be of another type than the old
        // one, such as a text in place of a number.
        held.value = set.value;
        replaced = true;
      }
    // Added to the vector being searched, so when more names a new id twice, the second entry
    // replaces the first instead of being fed as well.
    if (!replaced) base.push_back(set);
  }
  return base;
}

// visit calls the generic lambda with the type actually held, and overload resolution on set does
// the rest. A type added to Value must therefore be one that set accepts. The result is the
// control's own answer, which the callers compare with what the case expects.
inline bool feed(zelktest::ControlUnderTest& control, const Set& set) {
  return std::visit([&](const auto& value) { return control.set(set.id, value); }, set.value);
}

// One case's control: fed its values by id (those expected refused answer
// false, those "after" arrive between Initialize and Paint) over the
// recording library with extra's names, painted at the size; check gets the
// control, the library (holding what the paint drew) and the picture.
template <class Check>
void paintCase(const std::string& libraryName, void (*extra)(zelktest::RecordingControlsLibrary&),
               const std::vector<Set>& values, const std::vector<Set>& refused, const std::vector<Set>& after,
               draw::Size size, Check check) {
  // A new library for each call, so nothing recorded by one case shows up in the next. It is
  // declared before the control and so outlives it.
  zelktest::RecordingControlsLibrary library;
  addLibrary(library);
  // Comes after the shared names and before the control is built, so the control starts with the
  // full set. A null pointer means the table has no names of its own.
  if (extra != nullptr) extra(library);
  zelktest::ControlUnderTest control(libraryName, library);
  // EXPECT rather than ASSERT: a wrong answer is reported with its id, and the remaining values
  // are still fed and painted.
  for (const Set& set : values)
    EXPECT_TRUE(feed(control, set)) << "id " << set.id;
  // A refused value is really offered to the control, so if the control takes it by mistake, the
  // paint below may change along with this failure.
  for (const Set& set : refused)
    EXPECT_FALSE(feed(control, set)) << "id " << set.id;
  // Stands between the two feeds on purpose of the case: values and refused arrive before it,
  // after arrives behind it. Initialize is not called again, so the paint has to show the later
  // values without it.
  control.initialize(size.cx, size.cy);
  for (const Set& set : after)
    EXPECT_TRUE(feed(control, set)) << "id " << set.id;
  // Drops what was recorded up to here, so the cells that check reads come from the paint alone.
  // It has to stay directly before paint.
  library.clear();
  const draw::Surface& picture = control.paint();
  // All three arguments are references into this call's locals or the control's picture. check
  // must finish its comparing here and keep none of them.
  check(control, library, picture);
}

// The text drawn, in the rectangle, format and colour the detail names.
inline void expectDetail(const zelktest::ControlUnderTest& control, const Text& detail) {
  // A pointer to the recorded text, or null when no such text was drawn.
  const draw::DrawnText* drawn = control.textDrawn(detail.text);
  // ASSERT, because the pointer is dereferenced below. It leaves only this function, so the caller
  // goes on with the case's other details.
  ASSERT_NE(drawn, nullptr) << plat::toUtf8(detail.text) << " is not drawn";
  if (detail.rect) {
    EXPECT_EQ(drawn->rect, *detail.rect) << plat::toUtf8(detail.text);
  }
  if (detail.format) {
    EXPECT_EQ(drawn->format, *detail.format) << plat::toUtf8(detail.text);
  }
  if (detail.colour) {
    EXPECT_EQ(drawn->colour, *detail.colour) << plat::toUtf8(detail.text);
  }
}

// The library's table, case by case; extra adds a family's own names to the
// recording library.
inline void run(const std::string& libraryName, const std::vector<Case>& cases,
                void (*extra)(zelktest::RecordingControlsLibrary&) = nullptr) {
  for (const Case& c : cases) {
    // Adds the library and the case to each failure reported inside this pass, including those
    // from paintCase and expectDetail, whose own messages do not name the case.
    SCOPED_TRACE(libraryName + ": " + c.name);
    // The lambda holds c by reference, which is enough because paintCase calls it before
    // returning.
    paintCase(libraryName, extra, c.values, c.refused, c.after, c.size,
              [&c](const zelktest::ControlUnderTest& control, const zelktest::RecordingControlsLibrary& library,
                   const draw::Surface& picture) {
                // Collects the drawn texts in drawing order without the empty ones, so a field
                // that draws an empty string needs no entry in the table.
                std::vector<std::wstring> texts;
                for (const draw::DrawnText& drawn : control.textsDrawn())
                  if (!drawn.text.empty()) texts.push_back(drawn.text);
                EXPECT_EQ(texts, c.texts);
                // Compares the whole sequence: one cell too many, one missing or two swapped fails
                // the case, even when the picture looks the same.
                EXPECT_EQ(library.cells(), c.cells);
                for (const Pixel& pixel : c.pixels)
                  zelktest::expectPixel(picture, pixel.x, pixel.y, pixel.colour);
                for (std::size_t k = 0; k < c.details.size(); ++k) {
                  // Gives the position in details, counted from 0, which tells apart two details
                  // that name the same text.
                  SCOPED_TRACE("detail " + std::to_string(k));
                  expectDetail(control, c.details[k]);
                }
              });
  }
}

// A page's table: each case feeds a built page values by id as a library's
// table does, paints it at the case's size or the table's, and holds the page
// to where every cell of each list it names stands, in order; the texts it
// holds in place, format and colour; the texts it holds not drawn at all; the
// pixels it names; and the texts written at a point (their box's top left).
struct Places {
  // The list's name as registered in the library; cells are gathered by it, so the order against
  // cells of other lists is not checked.
  std::wstring list;
  // Left empty, it demands that no cell of the list was drawn. Otherwise the number of cells has
  // to match as well as each position.
  std::vector<draw::Point> at;
};
// Unlike a Case, this holds the page only to what it names: a list missing from cells or a text
// missing from details may be drawn without failing. Unwanted texts have to be listed in absent.
struct ScreenCase {
  std::string name;
  std::vector<Set> values;
  std::vector<Places> cells{};
  std::vector<Text> details{};
  std::vector<std::wstring> absent{};
  std::vector<Pixel> pixels{};
  std::vector<Set> refused{};
  std::vector<Set> after{};
  draw::Size size{};  // 0 x 0: the table's
  // For texts whose place matters but whose box size does not; details would compare the full
  // rectangle.
  std::vector<std::pair<std::wstring, draw::Point>> origins{};
};

// The page table, case by case over the recording library with extra's names
// added; size is the page's unless a case names its own.
inline void runScreen(const std::string& libraryName, void (*extra)(zelktest::RecordingControlsLibrary&),
                      draw::Size size, const std::vector<ScreenCase>& cases) {
  for (const ScreenCase& c : cases) {
    SCOPED_TRACE(libraryName + ": " + c.name);
    // Both sides must be 0 for the table's size to apply. With a table of 800 x 480, a case of 0 x
    // 0 paints at 800 x 480, while one of 400 x 0 is passed on as it is.
    const draw::Size page = c.size.cx == 0 && c.size.cy == 0 ? size : c.size;
    paintCase(libraryName, extra, c.values, c.refused, c.after, page,
              [&c](const zelktest::ControlUnderTest& control, const zelktest::RecordingControlsLibrary& library,
                   const draw::Surface& picture) {
                for (const Places& places : c.cells) {
                  // Only the positions are taken over, so which cell of the list was drawn, and in
                  // what mode, is not compared.
                  std::vector<draw::Point> at;
                  for (const DrawnCell& cell : library.cellsOf(places.list))
                    at.push_back(cell.at);
                  EXPECT_EQ(at, places.at) << plat::toUtf8(places.list);
                }
                for (const Text& detail : c.details)
                  expectDetail(control, detail);
                // A null result is the wanted one here, the reverse of the check in expectDetail.
                // The match is on the text alone, wherever on the page it might stand.
                for (const std::wstring& absent : c.absent)
                  EXPECT_EQ(control.textDrawn(absent), nullptr) << plat::toUtf8(absent);
                for (const Pixel& pixel : c.pixels)
                  zelktest::expectPixel(picture, pixel.x, pixel.y, pixel.colour);
                for (const auto& [written, at] : c.origins) {
                  const draw::DrawnText* drawn = control.textDrawn(written);
                  // Guards the dereference below. It leaves the whole lambda, so the origins after
                  // a missing text go unchecked for this case, while the next case still runs.
                  ASSERT_NE(drawn, nullptr) << plat::toUtf8(written) << " is not drawn";
                  // The extra parentheses keep the comma inside the braces from splitting the
                  // macro's arguments. Only left and top are compared: a box from (10, 20) to (90,
                  // 40) matches the point (10, 20) whatever its width and height.
                  EXPECT_EQ((draw::Point{drawn->rect.left, drawn->rect.top}), at) << plat::toUtf8(written);
                }
              });
  }
}

}  // namespace fieldcases
