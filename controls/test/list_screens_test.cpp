// The list screens (cue list, GPIO, clipboard library, shows), each through
// its built module over the Di6's own controls library (so that every name
// a page asks for is one the library holds): where the rows, the lit keys
// and the texts of a case stand, and that lists of unequal lengths, indexes
// past the end and hostile entries draw within the page.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model_page.h"
#include "platform/draw/context.h"
#include "platform/text.h"
#include "zelktest/control_kit.h"

namespace list_screens_test {

namespace draw = plat::draw;
namespace text = plat::draw::text;
using Longs = std::vector<std::int32_t>;
using Doubles = std::vector<double>;
using Strings = std::vector<std::wstring>;

constexpr draw::Colour kPureBlack = draw::rgb(0, 0, 0);
constexpr draw::Colour kPureWhite = draw::rgb(255, 255, 255);
constexpr draw::Colour kYellow = draw::rgb(255, 255, 0);

// A page over the Di6's library.
using Page = controlstest::ModelPage;

// --- the cue list ---

struct CueList : Page {
  explicit CueList(int cues, std::int32_t current) : Page("ZelkCueListScreenControl", {525, 300}) {
    set(8, Longs{75, 140, 74, 38, 70});
    set(10, Longs{215, 74, 38, 70});
    set(11, Strings{L"Cue List", L"Desk", L"MIDI", L"GPIO/Misc"});
    Strings names, comments, snapshots, codes;
    Doubles numbers;
    for (int i = 0; i < cues; ++i) {
      names.push_back(L"Cue " + std::to_wstring(i));
      numbers.push_back(i + 1);
      comments.push_back(L"Comment " + std::to_wstring(i));
      snapshots.push_back(L"Snap");
      codes.push_back(L"00:00:" + std::to_wstring(10 + i) + L":00");
    }
    set(1, names);
    set(2, numbers);
    set(3, snapshots);
    set(14, comments);
    set(31, codes);
    set(29, Longs(std::size_t(cues), 1));
    set(23, Longs(std::size_t(cues), 1));
    set(4, current);
  }
  // The names drawn, with the top of each.
  std::vector<std::pair<std::wstring, int>> rows() const {
    std::vector<std::pair<std::wstring, int>> found;
    for (const draw::DrawnText& t : control.textsDrawn())
      if (t.text.rfind(L"Cue ", 0) == 0 && t.rect.top >= 22) found.emplace_back(t.text, t.rect.top);
    return found;
  }
};

TEST(CueListScreen, RowsAroundTheCurrentCueWhichStartsAt98) {
  {
    SCOPED_TRACE("no current cue");
    CueList page(12, -1);
    page.paint();
    EXPECT_TRUE(page.rows().empty());
    EXPECT_TRUE(page.cellsAt(L"SCREEN CUE LIST Table Row Select").empty());
    for (const wchar_t* key : {L"DELETE", L"UPDATE\nSNAPSHOT", L"NAME", L"NEW CUE", L"DUP", L"MOVE", L"Select",
                               L"Multi\nSelect", L"Select\nAll", L"Cue List", L"GPIO/Misc", L"0  Cues Selected"})
      EXPECT_TRUE(page.has(key)) << plat::toUtf8(key);
    EXPECT_EQ(page.cellsAt(L"SCREEN CUE LIST Scroll Up"), (std::vector<draw::Point>{{472, 3}}));
    page.expectWithin();
  }
  {
    SCOPED_TRACE("the first cue current");
    CueList page(12, 0);
    page.paint();
    EXPECT_EQ(page.cellsAt(L"SCREEN CUE LIST Table Row Select"), (std::vector<draw::Point>{{79, 98}}));
    EXPECT_EQ(page.rows(), (std::vector<std::pair<std::wstring, int>>{
                               {L"Cue 0", 108}, {L"Cue 1", 148}, {L"Cue 2", 173}, {L"Cue 3", 198}, {L"Cue 4", 223}}));
    EXPECT_EQ(page.drawn(L"Comment 0").rect.top, 128);  // the current row's second line
  }
  {
    SCOPED_TRACE("cue 10 of 12");
    CueList page(12, 10);
    page.paint();
    EXPECT_EQ(page.rows(), (std::vector<std::pair<std::wstring, int>>{
                               {L"Cue 7", 23}, {L"Cue 8", 48}, {L"Cue 9", 73}, {L"Cue 10", 108}, {L"Cue 11", 148}}));
    page.expectWithin();
  }
  {
    SCOPED_TRACE("an index past the end draws no row");
    CueList page(12, 40);
    page.paint();
    EXPECT_TRUE(page.rows().empty());
    page.expectWithin();
  }
}

TEST(CueListScreen, GroupsOffGreyTheTitleAndTheRows) {
  CueList page(5, 2);
  page.set(19, std::int32_t(0));
  const draw::Surface& picture = page.paint();
  zelktest::expectPixel(picture, 100, 5, draw::rgb(0x64, 0x64, 0x64));  // the "Cue List" title cell
  zelktest::expectPixel(picture, 300, 5, page.colour(L"MENU Dark"));    // between the desk title and its cell: no fill
  for (const auto& [name, top] : page.rows())
    EXPECT_EQ(page.drawn(name).colour, page.colour(L"Grey 170")) << plat::toUtf8(name);
  CueList on(5, 2);
  on.set(30, std::int32_t(1));  // last recalled
  on.paint();
  EXPECT_EQ(on.drawn(L"Cue 1").colour, on.colour(L"Green"));
  EXPECT_EQ(on.drawn(L"Cue 0").colour, on.colour(L"White"));
}

TEST(CueListScreen, SelectAllMoveAndDrop) {
  const struct {
    const char* name;
    int cues;
    Longs selected;
    std::int32_t move, moved;
    const wchar_t* selectKey;
    bool selectLit;
    const wchar_t* moveKey;
    bool moveLit;
  } cases[] = {
      {"all three selected", 3, {2, 0, 1}, 0, 0, L"Select\nNone", true, L"MOVE", false},
      {"two of three", 3, {0, 1}, 1, 0, L"Select\nAll", false, L"MOVE", true},
      {"an empty list", 0, {}, 1, 1, L"Select\nAll", false, L"DROP", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CueList page(c.cues, c.cues > 0 ? 0 : -1);
    page.set(15, c.selected);
    page.set(16, c.move);
    page.set(32, c.moved);
    page.paint();
    EXPECT_EQ(page.drawn(c.selectKey).colour, c.selectLit ? kPureBlack : kPureWhite);
    EXPECT_EQ(page.drawn(c.moveKey).colour, c.moveLit ? kPureBlack : kPureWhite);
    const std::vector<draw::Point> lit = page.cellsAt(L"SCREEN CUE LIST Function Small Grey Button Select");
    EXPECT_EQ(std::count(lit.begin(), lit.end(), draw::Point{424, 247}), c.selectLit ? 1 : 0);
    EXPECT_EQ(std::count(lit.begin(), lit.end(), draw::Point{151, 247}), c.moveLit ? 1 : 0);
    EXPECT_TRUE(page.has(std::to_wstring(c.selected.size()) + L"  Cues Selected"));
  }
}

TEST(CueListScreen, NotesIconsTimeCodesAndTheTouchField) {
  CueList page(4, 0);
  page.set(14, Strings{L"", L"please enter comments here", L"", L"x"});
  page.set(18, std::int32_t(1));
  page.set(13, std::wstring(L"CueNameTouch"));
  const draw::Surface& picture = page.paint();
  // Rows 2 and 3 have notes, row 1 the placeholder comment none.
  EXPECT_EQ(page.cellsAt(L"Notes On Sequence"), (std::vector<draw::Point>{{77 + 75 + 7 + 117, 178}, {276, 203}}));
  EXPECT_EQ(page.cellIndexes(L"Notes On Sequence"), (std::vector<int>{2, 3}));
  // Time codes: the current row shows number and code, the others the code alone.
  EXPECT_TRUE(page.has(L"1"));
  EXPECT_FALSE(page.has(L"2"));
  EXPECT_TRUE(page.has(L"00:00:11:00"));
  EXPECT_EQ(page.drawn(L"00:00:10:00").rect.top, 98 + 15);
  // The name's touch field white and the name black on it; the snapshot icon's marked cell.
  zelktest::expectPixel(picture, 240, 130, page.colour(L"White"));
  EXPECT_EQ(page.drawn(L"Cue 0").colour, page.colour(L"Black"));
  EXPECT_EQ(page.cellIndexes(L"Snapshot On Sequence"), (std::vector<int>{1, 3, 2, 3}));
}

TEST(CueListScreen, ListsOfUnequalLengthsReadNotSet) {
  CueList page(6, 3);
  page.set(2, Doubles{1, 2, 3, 4, 5});                   // numbers one short: cue 5 is not drawn
  page.set(29, Longs{1, 1, 1});                          // active one short of most: cues 3 and 4 inactive
  page.set(3, Strings{L"Snap", L"Snap"});                // snapshot names short: no icon past them
  page.set(24, Longs{0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1});  // more GPI flags than cues
  page.set(38, Longs{});
  page.paint();
  const auto rows = page.rows();
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows.back().first, L"Cue 4");
  EXPECT_EQ(page.drawn(L"Cue 3").colour, page.colour(L"Grey 170"));
  EXPECT_EQ(page.cellsAt(L"Snapshot On Sequence").size() + page.cellsAt(L"Snapshot Off Sequence").size(), 2u);
  EXPECT_EQ(page.cellsAt(L"Gpio In Off Sequence").size(), 1u);  // cue 4, inactive
  page.expectWithin();
}

// --- the GPIO page ---

struct Gpio : Page {
  Gpio() : Page("ZelkGPIOScreenControl", {800, 245}) {
    set(1, std::wstring(L"Local"));
    set(2, Strings{L"Pin", L"Status", L"Function", L"Parameter", L"Polarity", L"Time", L"Edge"});
    set(3, Longs{120, 60, 155, 80, 80, 60, 60});
  }
  // n ports of a table (5 inputs, 13 outputs), pins "<prefix> k".
  void ports(std::int16_t first, int n, const std::wstring& prefix) {
    Strings pins, texts;
    for (int i = 0; i < n; ++i) {
      pins.push_back(prefix + L" " + std::to_wstring(i + 1));
      texts.push_back(L"f");
    }
    set(first, Longs(std::size_t(n), 1));
    set(std::int16_t(first + 1), Longs(std::size_t(n), 0));
    for (std::int16_t id : {2, 3, 4, 6})
      set(std::int16_t(first + id), texts);
    set(std::int16_t(first + 5), Longs(std::size_t(n), 100));
    set(std::int16_t(first + 7), pins);
  }
  std::vector<std::pair<std::wstring, int>> pins(const std::wstring& prefix) const {
    std::vector<std::pair<std::wstring, int>> found;
    for (const draw::DrawnText& t : control.textsDrawn())
      if (t.text.rfind(prefix, 0) == 0) found.emplace_back(t.text, t.rect.top);
    return found;
  }
};

TEST(GpioScreen, ThreeRowsAroundTheSelectedPort) {
  const struct {
    const char* name;
    int inputs;
    std::int32_t selection;
    std::vector<std::pair<std::wstring, int>> rows;
    std::vector<draw::Point> selectAt;
  } cases[] = {
      {"no ports", 0, -1, {}, {}},
      {"two inputs, selection 1", 2, 1, {{L"GPI 1", 36}, {L"GPI 2", 61}}, {{7, 61}}},
      {"ten inputs, selection 9", 10, 9, {{L"GPI 8", 36}, {L"GPI 9", 61}, {L"GPI 10", 86}}, {{7, 86}}},
      {"selection -1", 5, -1, {{L"GPI 1", 36}, {L"GPI 2", 61}, {L"GPI 3", 86}}, {}},
      {"selection past the end", 5, 7, {{L"GPI 3", 36}, {L"GPI 4", 61}, {L"GPI 5", 86}}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Gpio page;
    page.ports(5, c.inputs, L"GPI");
    page.set(21, c.selection);
    const draw::Surface& picture = page.paint();
    EXPECT_EQ(page.pins(L"GPI "), c.rows);
    EXPECT_EQ(page.cellsAt(L"SCREEN MENU GPIO Table Blue Row Select"), c.selectAt);
    if (c.inputs == 0) {  // three empty rows in the inputs' colour, no thumb
      for (int y : {40, 65, 90})
        zelktest::expectPixel(picture, 300, y, draw::rgb(0x33, 0x4E, 0x6F));
      EXPECT_EQ(zelktest::pixelsOf(picture, {626, 36, 674, 134}, draw::rgb(68, 68, 68)), 0);
    }
    if (!c.selectAt.empty()) {
      const int y = c.selectAt[0].y;
      zelktest::expectPixel(picture, 7, y + 20, kYellow);
      zelktest::expectPixel(picture, 624, y + 20, kYellow);
    }
    page.expectWithin();
  }
}

TEST(GpioScreen, TheUnitsKeyAndListsOfUnequalLengths) {
  for (const wchar_t* type : {L"Local", L"Stagebox"}) {
    Gpio page;
    page.set(1, std::wstring(type));
    page.ports(5, 3, L"GPI");
    page.ports(13, 3, L"GPO");
    page.paint();
    const bool local = type == std::wstring(L"Local");
    EXPECT_EQ(page.drawn(L"LOCAL I/O").colour, page.colour(local ? L"Black" : L"White"));
    EXPECT_EQ(page.drawn(L"STAGE BOX").colour, page.colour(local ? L"White" : L"Black"));
    EXPECT_EQ(page.cellsAt(L"MENU SYSTEM DESK Screen Category Button ON"),
              (std::vector<draw::Point>{local ? draw::Point{701, 71} : draw::Point{701, 121}}));
    EXPECT_EQ(page.pins(L"GP").size(), 6u);
  }
  Gpio page;
  page.ports(5, 3, L"GPI");
  page.ports(13, 3, L"GPO");
  page.set(18, Longs{1, 2});                                 // one output time short
  page.set(3, Longs{120, 60, 155, 80, 80, 60, 60, 90, 90});  // more widths than cells
  page.paint();
  EXPECT_TRUE(page.pins(L"GP").empty());
  EXPECT_TRUE(page.has(L"Edge"));
  EXPECT_TRUE(page.has(L"Pin"));
  page.expectWithin();
}

// --- the shows and the clipboard libraries ---

std::wstring Entry(const std::wstring& name, const std::wstring& time) { return L"%nam%" + name + L"%tim%" + time; }

struct Shows : Page {
  Shows() : Page("ZelkShowOverviewControl", {800, 245}) { set(1, Longs{180, 128}); }
  std::vector<std::pair<std::wstring, int>> names(const std::wstring& prefix) const {
    std::vector<std::pair<std::wstring, int>> found;
    for (const draw::DrawnText& t : control.textsDrawn())
      if (t.text.rfind(prefix, 0) == 0 && t.rect.left < 400) found.emplace_back(t.text, t.rect.top);
    return found;
  }
};

TEST(ShowOverview, FiveRowsAroundTheSelectedShow) {
  {
    SCOPED_TRACE("three shows, selection 2");
    Shows page;
    page.set(2, Strings{Entry(L"A", L"1.1.2026 10:00:00"), Entry(L"B", L"2.1.2026 11:00:00"),
                        Entry(L"C", L"13.05.2014 20:15:00")});
    page.set(3, std::int32_t(2));
    page.paint();
    EXPECT_EQ(page.cellsAt(L"SCREEN MENU SHOW Table Row Select"), (std::vector<draw::Point>{{74, 124}}));
    EXPECT_EQ(page.drawn(L"A").rect.top, 74);
    EXPECT_EQ(page.drawn(L"B").rect.top, 99);
    EXPECT_GE(page.drawn(L"C").rect.top, 124);  // centred in its 50 pixels
    EXPECT_EQ(page.drawn(L"13.05.2014").rect, (draw::Rect{74 + 180 + 2, 125, 322, 150}));
    EXPECT_EQ(page.drawn(L"20:15:00").rect, (draw::Rect{74 + 180 + 2, 148, 322, 173}));
    EXPECT_TRUE(page.has(L"Items: 3 Free Space: 0 MB"));
  }
  {
    SCOPED_TRACE("twenty shows, selection 10");
    Shows page;
    Strings shows;
    for (int i = 0; i < 20; ++i)
      shows.push_back(Entry(L"Show " + std::to_wstring(i), L"x y"));
    page.set(2, shows);
    page.set(3, std::int32_t(10));
    page.paint();
    const auto rows = page.names(L"Show ");
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows.front(), (std::pair<std::wstring, int>{L"Show 8", 74}));
    EXPECT_EQ(rows.back(), (std::pair<std::wstring, int>{L"Show 12", 199}));
  }
}

TEST(ShowOverview, DefaultsLoadedShowAndSticks) {
  Shows page;
  page.set(2, Strings{Entry(L"Default", L"a b"), Entry(L"Empty", L"a b"), Entry(L"Main", L"a b")});
  page.set(3, std::int32_t(0));
  page.set(4, std::wstring(L"D:\\Shows\\Tour\\Main"));
  page.set(5, std::int32_t(1));
  page.set(6, std::int32_t(2));
  page.set(10, std::int32_t(2));
  page.set(11, std::int32_t(1));
  page.set(13, 1536.0);
  page.paint();
  EXPECT_EQ(page.drawn(L"Empty").colour, draw::rgb(0xF0, 0xF0, 0xF0));
  EXPECT_EQ(page.library->fontName(page.drawn(L"Empty").font), L"ShowList Names Italic");
  EXPECT_EQ(page.drawn(L"SHOW\nDFLTs").colour, kPureBlack);
  // The loaded show's line and its row in yellow.
  EXPECT_EQ(page.drawn(L"Main").colour, kYellow);
  EXPECT_EQ(page.drawn(L"Main").rect, (draw::Rect{23, 47, 265, 69}));
  EXPECT_EQ(page.drawn(L"EXT\n1").colour, kPureWhite);
  EXPECT_EQ(page.drawn(L"EXT\n2").colour, kPureBlack);
  EXPECT_FALSE(page.has(L"EXT\n3"));
  EXPECT_TRUE(page.has(L"Items: 0 Free Space: 1.50 GB"));

  const struct {
    const char* name;
    std::int32_t selected;
    std::wstring externalSwitch;
    bool panel, storageLine;
  } cases[] = {{"volume 5 of two", 5, L"true", true, false},
               {"volume -1", -1, L"", true, false},
               {"hidden", 0, L"false", false, false},
               {"volume 0", 0, L"true", true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Shows sticks;
    sticks.set(7, c.externalSwitch);
    sticks.set(10, std::int32_t(2));
    sticks.set(11, c.selected);
    sticks.paint();
    EXPECT_EQ(sticks.has(L"IMPORT\nEXPORT"), c.panel);
    EXPECT_EQ(sticks.has(L"EXT\n1"), c.panel);
    int storageLines = 0;
    for (const draw::DrawnText& t : sticks.control.textsDrawn())
      storageLines += t.text.rfind(L"Items: ", 0) == 0 ? 1 : 0;
    EXPECT_EQ(storageLines, c.storageLine ? 2 : 1);
    if (c.panel) {
      EXPECT_EQ(sticks.drawn(L"EXT\n1").colour, c.selected == 0 ? kPureBlack : kPureWhite);
      EXPECT_EQ(sticks.drawn(L"EXT\n2").colour, kPureWhite);
    }
  }
}

struct Clipboard : Page {
  Clipboard() : Page("ZelkClipboardLibraryScreenControl", {800, 300}) { set(1, Longs{170, 118}); }
};

TEST(ClipboardLibraryScreen, SevenRowsAndTheLevels) {
  {
    SCOPED_TRACE("no entries");
    Clipboard page;
    page.paint();
    EXPECT_EQ(page.cellsAt(L"SCREEN MENU SHOW Table Row Select"), (std::vector<draw::Point>{{74, 149}}));
    EXPECT_TRUE(page.has(L"Items: 0 Free Space: 0 MB"));
    EXPECT_FALSE(page.has(L"IMPORT\nEXPORT"));
    EXPECT_TRUE(page.cellsAt(L"SCREEN CPL Ext List Table BG").empty());
  }
  {
    SCOPED_TRACE("two entries, selection 5");
    Clipboard page;
    page.set(2, Strings{Entry(L"_Shared", L"t1"), Entry(L"DEFAULT LIBRARY", L"t2")});
    page.set(3, std::int32_t(5));
    page.set(11, 1536.0);
    page.paint();
    EXPECT_EQ(page.drawn(L"Shared").rect.top, 124);  // row 2
    EXPECT_EQ(page.drawn(L"Shared").colour, draw::rgb(0xF0, 0xF0, 0xF0));
    EXPECT_FALSE(page.has(L"_Shared"));
    EXPECT_EQ(page.drawn(L"DEFAULT LIBRARY").rect.top, 149);  // row 3, the centre
    EXPECT_EQ(page.library->fontName(page.drawn(L"DEFAULT LIBRARY").font), L"ShowList Names Italic");
    EXPECT_TRUE(page.has(L"Items: 2 Free Space: 1.50 GB"));
  }
  const struct {
    const char* name;
    std::wstring level, state, centreName;
    const wchar_t* path;
    const wchar_t* deleteKey;
    const wchar_t* selectKey;
  } cases[] = {
      {"libraries", L"ClipboardLibraries", L"", L"Other", L"\\\\", L"DEL", L"LOAD"},
      {"types of Stage", L"ClipboardLibraryTypes", L"", L"Channel", L"D:\\Libs\\Stage\\", L"CLR", L"SEL"},
      {"entries, copy to", L"ClipboardLibraryTypeEntries", L"COPY TO", L"Vocal", L"D:\\Libs\\Stage\\EQ\\", L"DEL",
       L"STORE"},
      {"entries, paste from", L"ClipboardLibraryTypeEntries", L"PASTE FROM", L"Vocal", L"D:\\Libs\\Stage\\EQ\\", L"DEL",
       L"LOAD"},
      {"paste from, the centre named as the library", L"ClipboardLibraryTypeEntries", L"PASTE FROM", L"Stage",
       L"D:\\Libs\\Stage\\EQ\\", L"DEL", L"SEL"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Clipboard page;
    page.set(2, Strings{Entry(c.centreName, L"t")});
    page.set(4, std::wstring(L"D:\\Libs\\Stage"));
    page.set(5, std::wstring(L"EQ"));
    page.set(13, c.level);
    page.set(14, c.state);
    page.set(16, std::wstring(L"true"));
    page.paint();
    EXPECT_TRUE(page.has(c.path));
    EXPECT_TRUE(page.has(c.deleteKey));
    EXPECT_EQ(page.drawn(c.selectKey).rect.left, 198 + 3 + 1);
  }
}

TEST(ClipboardLibraryScreen, TheStickPanelAndItsVolumes) {
  for (std::int32_t volume : {-1, 0, 2, 5}) {
    SCOPED_TRACE(volume);
    Clipboard page;
    page.set(6, std::wstring(L"true"));
    page.set(7, Strings{Entry(L"Stick", L"t"), L"%nam", L"%", L""});
    page.set(8, std::int32_t(0));
    page.set(10, volume);
    page.set(22, std::wstring(L"Stick"));
    page.paint();
    for (int k = 0; k < 3; ++k)
      EXPECT_EQ(page.drawn(L"USB\n" + std::to_wstring(k + 1)).colour, k == volume ? kPureBlack : kPureWhite);
    // The item in the copy buffer black on white in the centre row.
    EXPECT_EQ(page.drawn(L"Stick").colour, kPureBlack);
    EXPECT_EQ(page.drawn(L"Stick").mode, draw::BackgroundMode::Opaque);
    EXPECT_TRUE(page.has(L"Items: 4 Free Space: 0 MB"));
    page.expectWithin();
  }
}

// The cue list and show pages keep their static part between paints: a page
// painted, then given other values (among them ones its static part shows:
// a group switched off, the stick's half hidden) and painted again, shows
// what a fresh page with the last values paints.
TEST(ListScreens, APageKeptBetweenPaintsPaintsAsAFreshOne) {
  const auto same = zelktest::samePicture;
  {
    SCOPED_TRACE("cue list");
    const auto last = [](CueList& page) {
      page.set(4, std::int32_t(9));
      page.set(15, Longs{9, 10});
      page.set(16, std::int32_t(1));
      page.set(20, std::int32_t(0));
    };
    CueList kept(12, 3);
    const draw::Surface first = kept.paint().clone();
    last(kept);
    const draw::Surface& again = kept.control.paint();
    EXPECT_FALSE(same(first, again)) << "the values changed nothing";
    CueList fresh(12, 3);
    last(fresh);
    EXPECT_TRUE(same(again, fresh.paint()));
  }
  {
    SCOPED_TRACE("shows");
    const Strings shows{Entry(L"A", L"1.1.2026 10:00:00"), Entry(L"B", L"2.1.2026 11:00:00"),
                        Entry(L"C", L"13.05.2014 20:15:00")};
    const auto first = [&](Shows& page) {
      page.set(2, shows);
      page.set(3, std::int32_t(0));
      page.set(7, std::wstring(L"true"));
      page.set(8, shows);
      page.set(10, std::int32_t(2));
    };
    const auto last = [](Shows& page) {
      page.set(3, std::int32_t(2));
      page.set(4, std::wstring(L"\\Shows\\B"));
      page.set(5, std::int32_t(1));
      page.set(7, std::wstring(L"false"));
    };
    Shows kept;
    first(kept);
    const draw::Surface before = kept.paint().clone();
    last(kept);
    const draw::Surface& again = kept.control.paint();
    EXPECT_FALSE(same(before, again)) << "the values changed nothing";
    Shows fresh;
    first(fresh);
    last(fresh);
    EXPECT_TRUE(same(again, fresh.paint()));
  }
}

// Hostile entries and lists: whatever arrives, the pages paint within
// themselves.
TEST(ListScreens, HostileEntriesPaintWithinThePage) {
  const std::wstring longName(10000, L'W');
  const Strings hostile{L"%",
                        L"%%%%",
                        L"",
                        L"nam",
                        L"%nam",
                        L"%tim%",
                        L"%nam%" + longName + L"%tim%" + longName,
                        L"%nam%a%nam%b",
                        L"%x%nam%nam%y",
                        std::wstring(300, L'%')};
  {
    Shows page;
    page.set(2, hostile);
    page.set(8, hostile);
    page.set(3, std::int32_t(0x7fffffff));
    page.set(9, std::int32_t(-0x7fffffff - 1));
    page.set(1, Longs{});
    page.set(7, std::wstring(L"true"));
    page.set(10, std::int32_t(0x7fffffff));
    page.set(11, std::int32_t(2));
    page.set(12, 1.0e308);
    page.paint();
    page.expectWithin();
  }
  {
    Clipboard page;
    page.set(2, hostile);
    page.set(7, hostile);
    page.set(3, std::int32_t(-5));
    page.set(8, std::int32_t(0x7fffffff));
    page.set(6, std::wstring(L"true"));
    page.set(1, Longs{170});  // the external panel's width missing
    page.set(4, std::wstring(L"\\\\\\"));
    page.paint();
    page.expectWithin();
  }
}

}  // namespace list_screens_test
