// The ZAZO and DESK pages, the system status and cue list overviews (both
// layouts each), the version page and the touch-screen thumbnail, each
// through its built module over a model's own controls library (so that
// every name a page asks for is one the library holds): where the panels,
// boxes, rows and texts of a case stand and in which colour, and that lists
// of unequal lengths and windows that are gone draw within the page.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <list>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "model_page.h"
#include "platform/draw/context.h"
#include "platform/text.h"
#include "platform/window/window.h"
#include "zelk/StatusOverviews.h"
#include "zelktest/control_kit.h"

namespace overview_screens_test {

namespace draw = plat::draw;
namespace text = plat::draw::text;
using Longs = std::vector<std::int32_t>;
using Doubles = std::vector<double>;
using Strings = std::vector<std::wstring>;

// Fixed colour values for expectations that do not go through a library colour name. Elsewhere
// page.colour(L"Black") or page.colour(L"White") looks the colour up by name, so the two kinds of
// expectation are not interchangeable by spelling alone.
constexpr draw::Colour kPureBlack = draw::rgb(0, 0, 0);
constexpr draw::Colour kPureWhite = draw::rgb(255, 255, 255);
// The grey expected in the thumbnail where no window picture can be shown: the whole field without
// a usable window, or the part of a capture rectangle lying beyond the window's edge.
constexpr draw::Colour kNoWindow = draw::rgb(0x59, 0x59, 0x59);

// A page over a model's library.
using Page = controlstest::ModelPage;

// --- The ZAZO page ---

constexpr const wchar_t* kZazoPanel = L"MENU SYSTEM ZAZO Screen Info Panel";

// The ids run in fours, in group order: 1 to 4 are the name lists, 5 to 8 the taking-part flags,
// 10 to 13 the group switches and 14 to 17 the information texts. Id 9 between them is the number
// of groups, and it decides how many of the fours are read.
TEST(ZAZOStatusScreen, GroupsPanelsAndAttendees) {
  {
    SCOPED_TRACE("no groups: the ground alone");
    Page page("ZelkZAZOStatusScreenControl", {800, 245});
    // A name list is given but no count in id 9, so the case shows that the names do not bring up
    // a group by themselves.
    page.set(1, Strings{L"Mic 1"});
    page.paint();
    EXPECT_TRUE(page.texts().empty());
    EXPECT_TRUE(page.cellsAt(kZazoPanel).empty());
    EXPECT_EQ(page.cellsAt(L"SCREEN MENU Function Background"), (std::vector<draw::Point>{{0, 0}}));
  }
  Page page("ZelkZAZOStatusScreenControl", {800, 245});
  // Panels stand one panel width plus a gap of 2 pixels apart. The width is asked of the library's
  // picture, so the expected places follow that picture rather than a fixed number.
  const int pitch = page.widthOf(kZazoPanel) + 2;
  page.set(9, 2);
  // Three kinds of attendee in one list: the first has flag 1, the second flag 0, and the third
  // has no flag and a name of 25 characters, which is longer than the 18 that are drawn.
  page.set(1, Strings{L"Lead Vocal", L"Backing 1", std::wstring(25, L'x')});
  page.set(5, Longs{1, 0});  // the third attendee has no entry
  page.set(10, 1);
  page.set(14, L"Free : 13");
  page.set(11, 2);  // 2 counts as off
  // Groups 3 and 4 are not drawn on a count of 2, whatever they hold.
  for (std::int16_t id : {3, 4})
    page.set(id, Strings{L"Hidden"});
  for (std::int16_t id : {7, 8})
    page.set(id, Longs{1});
  for (std::int16_t id : {12, 13})
    page.set(id, 1);
  for (std::int16_t id : {16, 17})
    page.set(id, L"Hidden text");
  const draw::Surface& picture = page.paint();
  SCOPED_TRACE("two groups");
  EXPECT_EQ(page.cellsAt(kZazoPanel), (std::vector<draw::Point>{{10, 10}, {10 + pitch, 10}}));
  EXPECT_EQ(page.cellsAt(L"MENU SYSTEM DESK Screen Category Button ON"), (std::vector<draw::Point>{{601, 193}}));
  EXPECT_EQ(page.drawn(L"ZAZO").colour, page.colour(L"Black"));
  EXPECT_EQ(page.drawn(L"REVERIX").rect, (draw::Rect{701, 193, 798, 240}));
  EXPECT_FALSE(page.has(L"ZAZO-Group 3"));
  EXPECT_FALSE(page.has(L"Hidden"));
  EXPECT_FALSE(page.has(L"Hidden text"));
  // Group 1 on: bright bar and heading; the information text right-aligned 5 pixels in.
  zelktest::expectPixel(picture, 20, 11, page.colour(L"ZAZO Meter Green"));
  EXPECT_EQ(page.drawn(L"ZAZO-Group 1").colour, page.colour(L"White"));
  const draw::DrawnText& info = page.drawn(L"Free : 13");
  EXPECT_EQ(info.rect, (draw::Rect{5, 10, 5 + pitch - 2, 35}));
  // Tested as a single bit, so this expectation leaves the other format flags of the text open.
  EXPECT_TRUE(info.format & text::Right);
  // Group 2 at 2: dim bar and heading, an empty group draws panel, bar and heading only.
  zelktest::expectPixel(picture, 20 + pitch, 11, page.colour(L"ZAZO Meter Blue off"));
  EXPECT_EQ(page.drawn(L"ZAZO-Group 2").colour, page.colour(L"Grey 170"));
  // The attendees: bright while taking part, dim at 0 and without an entry; cut to 18 characters.
  EXPECT_EQ(page.drawn(L"Lead Vocal").colour, page.colour(L"White"));
  // The name keeps 8 pixels from the panel's left edge at 10 and ends 8 pixels before the next
  // panel's place: 10 + 8 = 18 and 10 + pitch - 8 = 2 + pitch. Rows start at 35 and follow each
  // other by 16, which puts the second at 51.
  EXPECT_EQ(page.drawn(L"Lead Vocal").rect, (draw::Rect{18, 35, 2 + pitch, 60}));
  EXPECT_EQ(page.drawn(L"Backing 1").colour, page.colour(L"Grey 170"));
  EXPECT_EQ(page.drawn(L"Backing 1").rect.top, 51);
  EXPECT_EQ(page.drawn(std::wstring(18, L'x')).colour, page.colour(L"Grey 170"));
  // The texts are compared as a whole and in drawing order: page titles first, then each group's
  // heading, its information text and its attendees. An extra text, even an empty one, or a
  // changed drawing order fails here.
  EXPECT_EQ(page.texts(), (Strings{L"ZAZO", L"REVERIX", L"ZAZO-Group 1", L"Free : 13", L"Lead Vocal", L"Backing 1",
                                   std::wstring(18, L'x'), L"ZAZO-Group 2"}));
}

// Seventeen names go into group 4, the last group with lists of its own. The first eight fill the
// left column and the other nine go to the right one, so the 17th runs on below the 16th instead
// of opening a third column.
TEST(ZAZOStatusScreen, TheSecondColumnAndGroupsPastFour) {
  Page page("ZelkZAZOStatusScreenControl", {800, 245});
  const int pitch = page.widthOf(kZazoPanel) + 2;
  Strings names;
  for (int i = 1; i <= 17; ++i)
    names.push_back(L"Ch " + std::to_wstring(i));
  page.set(9, 5);
  page.set(4, names);
  page.set(8, Longs(17, 1));
  page.set(13, 1);
  const draw::Surface& picture = page.paint();
  // left is the edge of the fourth panel, three pitches after the first at 10. column is the shift
  // from the first to the second column of names, half a pitch (rounded down) and 8 pixels more.
  const int left = 3 * pitch + 10, column = 8 + pitch / 2;
  EXPECT_EQ(page.drawn(L"Ch 8").rect.top, 35 + 7 * 16);
  // The ninth name starts again at the top, 35, and keeps the width of a first-column name: both
  // of its edges are shifted by the same amount.
  EXPECT_EQ(page.drawn(L"Ch 9").rect, (draw::Rect{left + column + 8, 35, left + pitch + column - 8, 60}));
  EXPECT_EQ(page.drawn(L"Ch 16").rect.top, 35 + 7 * 16);
  EXPECT_EQ(page.drawn(L"Ch 17").rect.top, 35 + 8 * 16);
  EXPECT_EQ(page.drawn(L"Ch 17").rect.left, left + column + 8);
  // The fifth: its panel and a white heading, no bar.
  EXPECT_EQ(page.cellsAt(kZazoPanel).size(), 5u);
  EXPECT_EQ(page.drawn(L"ZAZO-Group 5").colour, page.colour(L"White"));
  EXPECT_EQ(page.drawn(L"ZAZO-Group 5").rect.left, 4 * pitch + 10);
  // The sample lies where the bars of the earlier groups are tested, 10 pixels into the panel and
  // on row 11, so it would hit a bar if the fifth group had one in this colour.
  EXPECT_NE(picture.pixel(4 * pitch + 20, 11), page.colour(L"ZAZO Meter Green"));
  // A count far past the page draws no more panels than it holds.
  page.set(9, 2000000000);
  page.paint();
  // An upper bound, not an exact number: as many whole pitches as fit into 800 pixels, and one
  // more for a panel cut by the right edge.
  EXPECT_LE(page.cellsAt(kZazoPanel).size(), 800u / pitch + 1);
}

// --- The DESK page ---

constexpr const wchar_t* kInfoPanel = L"MENU SYSTEM DESK Screen Info Panel";
// The narrow panel and its matching indicator below are used for five bays. Four and six bays are
// expected with the normal pair.
constexpr const wchar_t* kReducedPanel = L"MENU SYSTEM DESK Screen Info Panel Reduced Width";
constexpr const wchar_t* kConnected = L"MENU SYSTEM DESK Screen Info Panel Connected";
constexpr const wchar_t* kNotConnected = L"MENU SYSTEM DESK Screen Info Panel Not Connected";
constexpr const wchar_t* kReducedConnected = L"MENU SYSTEM DESK Screen Info Panel Connected Reduced Width";

// Each bay's type carries its number, so a text can be tied to one bay: "FADER 2" stands in the
// second panel and nowhere else. For n of 0 the list is empty.
Strings Bays(int n) {
  Strings types;
  for (int i = 1; i <= n; ++i)
    types.push_back(L"FADER " + std::to_wstring(i));
  return types;
}

TEST(DeskStatusScreen, BaysPanelsAndButtons) {
  {
    SCOPED_TRACE("no bays: the ground and the buttons");
    Page page("ZelkDeskStatusScreenControl", {800, 245});
    page.paint();
    // The button texts come in drawing order, and the line break in the last one is part of its
    // text, so a lookup has to contain it too.
    EXPECT_EQ(page.texts(), (Strings{L"DESK", L"LOCAL I/O", L"STAGE BOX", L"NETWORK", L"FADER\nCAL"}));
    EXPECT_EQ(page.drawn(L"DESK").colour, page.colour(L"Black"));
    EXPECT_EQ(page.drawn(L"FADER\nCAL").rect, (draw::Rect{628, 31, 675, 71}));
    EXPECT_EQ(page.cellsAt(L"MENU SYSTEM DESK Screen Square Button OFF"), (std::vector<draw::Point>{{628, 21}}));
    EXPECT_TRUE(page.cellsAt(kInfoPanel).empty());
  }
  // The three counts cover both panel kinds: five switches to the reduced width, while its
  // neighbours on either side stay with the normal one.
  for (int n : {4, 5, 6}) {
    SCOPED_TRACE(std::to_string(n) + " bays");
    Page page("ZelkDeskStatusScreenControl", {800, 245});
    page.set(1, Bays(n));
    page.set(2, Strings(std::size_t(n), L"connected"));
    page.set(3, Strings(std::size_t(n), L"2.14"));
    page.paint();
    const bool reduced = n == 5;
    const wchar_t* panel = reduced ? kReducedPanel : kInfoPanel;
    const wchar_t* indicator = reduced ? kReducedConnected : kConnected;
    const int w = page.widthOf(panel);
    // The space left over in a strip of 565 pixels is shared out evenly, and the division drops
    // the remainder. For panels 100 wide and four bays: 565 - 400 = 165, 165 / 4 = 41, pitch 141.
    // While the panels fit, the result equals 565 / n, which is 141, 113 and 94 for four, five and
    // six bays.
    const int pitch = w + (565 - w * n) / n;
    // d is the indicator's inset from the panel's left edge, and h its height. Its top is placed
    // at 205 - h - 1, so its lower edge stays one pixel above row 205, where the bay's number
    // begins.
    const int d = reduced ? 2 : 3, h = page.heightOf(indicator);
    std::vector<draw::Point> panels, lamps;
    for (int i = 0; i < n; ++i) {
      panels.push_back({35 + i * pitch, 20});
      lamps.push_back({35 + i * pitch + d, 205 - h - 1});
    }
    EXPECT_EQ(page.cellsAt(panel), panels);
    EXPECT_EQ(page.cellsAt(indicator), lamps);
    // The other panel kind must be absent altogether, which rules out a page that mixes both
    // widths.
    EXPECT_TRUE(page.cellsAt(reduced ? kInfoPanel : kReducedPanel).empty());
    EXPECT_EQ(page.drawn(L"FADER 2").rect, (draw::Rect{35 + pitch, 20, 35 + pitch + w, 45}));
    // All bays draw this same text; the rectangle expected is that of bay 1. It keeps 8 pixels
    // from both sides of the bay's pitch: 35 + 8 = 43 and 35 + pitch - 8 = 27 + pitch.
    EXPECT_EQ(page.drawn(L"Rev.: 2.14").rect, (draw::Rect{43, 45, 27 + pitch, 70}));
    EXPECT_EQ(page.drawn(L"connected").colour, kPureBlack);
    EXPECT_EQ(page.drawn(std::to_wstring(n)).rect.top, 205);
  }
}

TEST(DeskStatusScreen, ModelsStatesAndTemperatures) {
  {
    SCOPED_TRACE("Ta2 with five bays: bays 4 and 5 at their places");
    // The model is named twice for two purposes: here it chooses the library the page draws from,
    // and id 6 below tells the control which model it shows.
    Page page("ZelkDeskStatusScreenControl", {800, 245}, L"Ta2");
    page.set(1, Bays(5));
    page.set(6, L"Ta2");
    page.paint();
    const int w = page.widthOf(kReducedPanel), pitch = w + (565 - 5 * w) / 5;
    // Bays 1 to 3 are left out, but 4 and 5 do not move up. With five bays the pitch comes to 113
    // whatever the panel's width, so they stand at 35 + 339 = 374 and 35 + 452 = 487.
    EXPECT_EQ(page.cellsAt(kReducedPanel), (std::vector<draw::Point>{{35 + 3 * pitch, 20}, {35 + 4 * pitch, 20}}));
    EXPECT_TRUE(page.has(L"4"));
    EXPECT_TRUE(page.has(L"5"));
    EXPECT_FALSE(page.has(L"1"));
    EXPECT_FALSE(page.has(L"FADER 3"));
  }
  Page page("ZelkDeskStatusScreenControl", {800, 245});
  // The first type begins with "MASTER" and goes on, the second has the word in small letters and
  // the third is another type. This separates a match on the beginning, with letter case, from
  // looser ones.
  page.set(1, Strings{L"MASTER Di6", L"master", L"FADER"});
  page.set(2, Strings{L"Connected", L"OK", L"ok"});  // the list of revisions is left empty
  page.set(4, -5);
  page.set(5, 41);
  page.set(7, 1);
  page.paint();
  // The two bytes are the degree sign in UTF-8. The literal is split because a hexadecimal escape
  // takes in as many hex digits as follow, and the C is one: joined, it would become part of the
  // escape.
  const std::wstring degrees = plat::fromUtf8(
      "\xC2\xB0"
      "C");
  // The states in other letter case are not connected: white on the red panel.
  EXPECT_EQ(page.drawn(L"Connected").colour, kPureWhite);
  EXPECT_EQ(page.drawn(L"OK").colour, kPureWhite);
  EXPECT_EQ(page.drawn(L"ok").colour, kPureBlack);
  EXPECT_EQ(page.cellsAt(kNotConnected).size(), 2u);
  EXPECT_EQ(page.cellsAt(kConnected).size(), 1u);
  // "MASTER" and more shows the temperatures; "master" does not.
  const int w = page.widthOf(kInfoPanel), pitch = w + (565 - 3 * w) / 3;
  // The bay's text rows are 25 pixels apart: the revision at 45, the CPU temperature at 70 and the
  // system temperature at 95. The value -5 also shows that the sign is kept.
  EXPECT_EQ(page.drawn(L"CPU Temp: -5" + degrees).rect, (draw::Rect{43, 70, 27 + pitch, 95}));
  EXPECT_EQ(page.drawn(L"Sys. Temp: 41" + degrees).rect.top, 95);
  int temperatures = 0;
  // rfind with position 0 can match at the beginning alone, so this counts the texts that start
  // with "CPU Temp". Each match adds 1, and the total of 1 shows that neither "master" nor "FADER"
  // drew one.
  for (const std::wstring& t : page.texts())
    temperatures += t.rfind(L"CPU Temp", 0) == 0;
  EXPECT_EQ(temperatures, 1);
  EXPECT_TRUE(page.has(L"Rev.: "));  // a revision list one short: an empty revision
  // Without id 7 at 1 no temperature.
  page.set(7, 0);
  page.paint();
  EXPECT_FALSE(page.has(L"CPU Temp: -5" + degrees));
  // The control's ids end at 7. An unknown id is refused with false, which callers can test.
  EXPECT_FALSE(page.control.set(8, 1));
}

// --- The system status overview ---

struct Overview : Page {
  // The two layouts keep the product name under different ids, 16 for Kex000 and 14 for the
  // compact one. The constructor sets it, so a test that wants another name in the control has to
  // set that id again afterwards.
  Overview(bool kex000, draw::Size size, const wchar_t* model)
      : Page(kex000 ? "ZelkSystemStatusOverviewControlKex000" : "ZelkSystemStatusOverviewControl", size, model) {
    set(kex000 ? 16 : 14, std::wstring(model));
  }
  static Overview compact(const wchar_t* model = L"Di6") { return Overview(false, {200, 45}, model); }
};

TEST(SystemStatusOverview, OfflineAndTheModelsThatAreAlwaysOnline) {
  struct Row {
    bool kex000;
    const wchar_t* model;
    bool boxes;  // the editor's mode still 0
  };
  // In these rows the boxes appear at mode 0 for Ke1, Ze4v, Ke1k and Ke7k. The names are compared
  // with letter case, since "ke1" stays offline, and an empty name counts as offline in both
  // layouts.
  for (const Row& row :
       {Row{false, L"Di6", false}, Row{false, L"Ta2", false}, Row{false, L"Zo4", false}, Row{false, L"", false},
        Row{false, L"Ke1", true}, Row{false, L"Ze4v", true}, Row{false, L"ke1", false}, Row{true, L"Ke1k", true},
        Row{true, L"Ke7k", true}, Row{true, L"Ru2r", false}, Row{true, L"Ta6r", false}, Row{true, L"", false}}) {
    SCOPED_TRACE((row.kex000 ? "Kex000 " : "compact ") + plat::toUtf8(row.model));
    // For an empty name the library of Di6 stands in, so that the page can be built. The next step
    // then puts the empty name into the control, over the one the constructor had set.
    Overview page(row.kex000, {200, 45}, row.model[0] != 0 ? row.model : L"Di6");
    page.set(row.kex000 ? 16 : 14, std::wstring(row.model));
    // Id 17 at 1 selects the Kex000 layout of full height. With it the offline text is expected in
    // the same rectangle as in the compact layout.
    if (row.kex000) page.set(17, 1);
    page.paint();
    EXPECT_EQ(page.has(L"OFFLINE"), !row.boxes);
    EXPECT_EQ(page.has(L"DESK"), row.boxes);
    if (!row.boxes) {
      EXPECT_EQ(page.drawn(L"OFFLINE").rect, (draw::Rect{7, 8, 46, 20}));
      EXPECT_EQ(page.drawn(L"OFFLINE").colour, page.colour(L"Green"));
    }
    // Online (mode 1) every model shows the boxes.
    page.set(12, 1);
    page.paint();
    EXPECT_TRUE(page.has(L"UAD"));
  }
}

TEST(SystemStatusOverview, BoxesByTheirValues) {
  using zelk::CombinedStageboxValue;
  // In these five cases a 0 wins over everything else; otherwise the largest value counts, but not
  // less than -1. So 1 and 2 give 2, the same list with a 0 gives 0, six times -2 gives -1, and 7
  // passes through unlimited.
  EXPECT_EQ(CombinedStageboxValue({-1, 1, -1, 2, -1, -1}), 2);
  EXPECT_EQ(CombinedStageboxValue({-1, 1, 0, 2, -1, -1}), 0);
  EXPECT_EQ(CombinedStageboxValue({2, 1, -1, -1, 1, 0}), 0);
  EXPECT_EQ(CombinedStageboxValue({-2, -2, -2, -2, -2, -2}), -1);
  EXPECT_EQ(CombinedStageboxValue({-5, 7, -1, -1, -1, -1}), 7);
  Overview page = Overview::compact(L"Ke1");
  page.set(1, 1);
  page.set(2, 0);
  // Ids 3 to 8 are the six stage boxes, taken from the list at id - 3. They combine to 2, the
  // value of the orange box expected below.
  for (std::int16_t id = 3; id <= 8; ++id)
    page.set(id, Longs{-1, 1, -1, 2, -1, -1}[std::size_t(id - 3)]);
  page.set(9, -2);
  const draw::Surface& picture = page.paint();
  // DESK green outline and label, LOCAL IO filled red with a black label,
  // STAGEBOX orange (the corner filled, a white label), LUMNET and UAD grey.
  zelktest::expectPixel(picture, 5, 14, page.colour(L"Green"));
  // The label's colour goes with the way the box is drawn: an outlined box has its label in the
  // outline's colour, the red filled one a black label and the orange filled one a white label.
  EXPECT_EQ(page.drawn(L"DESK").colour, page.colour(L"Green"));
  EXPECT_EQ(page.drawn(L"DESK").rect, (draw::Rect{5, 8, 33, 20}));
  zelktest::expectPixel(picture, 37, 9, page.colour(L"Red"));
  EXPECT_EQ(page.drawn(L"LOCAL IO").colour, page.colour(L"Black"));
  zelktest::expectPixel(picture, 127, 18, page.colour(L"Orange"));
  zelktest::expectPixel(picture, 78, 14, page.colour(L"Orange"));
  EXPECT_EQ(page.drawn(L"STAGEBOX").colour, page.colour(L"White"));
  EXPECT_EQ(page.drawn(L"LUMNET").colour, page.colour(L"GREY Bright"));
  zelktest::expectPixel(picture, 131, 14, page.colour(L"GREY Bright"));
  // A value past 2 and one below -2 draw nothing but a black label.
  page.set(1, 3);
  page.set(9, -3);
  const draw::Surface& none = page.paint();
  EXPECT_EQ(page.drawn(L"DESK").colour, page.colour(L"Black"));
  EXPECT_EQ(none.pixel(5, 14), page.colour(L"Black"));
  EXPECT_EQ(none.pixel(131, 14), page.colour(L"Black"));
}

TEST(SystemStatusOverview, TheUABoxIsGreenUntilTheRackWasOnceReady) {
  Overview page = Overview::compact(L"Ke1");
  // Each call paints before it reads, so the colour belongs to the state set just before. One page
  // serves all calls because the result depends on the states it has already been given; a new
  // page for each step would lose that memory.
  const auto uad = [&]() {
    page.paint();
    return page.drawn(L"UAD").colour;
  };
  EXPECT_EQ(uad(), page.colour(L"GREY Bright"));  // state 0, never seen: -1
  page.set(15, 2);
  EXPECT_EQ(uad(), page.colour(L"Green"));
  // State 1 is the turning point. Before it, state 2 gives green; after it, the same state 2 gives
  // the orange box with its white label, and state 0 gives red instead of the grey it gave at the
  // start.
  page.set(15, 1);
  EXPECT_EQ(uad(), page.colour(L"Green"));
  page.set(15, 2);
  EXPECT_EQ(uad(), page.colour(L"White"));  // orange from now on
  page.set(15, 0);
  EXPECT_EQ(uad(), page.colour(L"Black"));  // red
}

TEST(SystemStatusOverview, TheTextLine) {
  // An entry is a row of pieces after a leading percent sign, taken in pairs of key and text: tim
  // and 12:00, cat and Core, typ and ERROR, msg and Fan failure. The text shown is the one paired
  // with msg.
  const std::wstring fan = L"%tim%12:00%cat%Core%typ%ERROR%msg%Fan failure";
  struct Row {
    const char* name;
    std::int32_t unread;
    Strings messages;
    std::wstring comment;
    std::wstring shown;  // empty: no line
    const wchar_t* colour;
  };
  // One unread message shows the msg text of the list's last entry, more than one shows the number
  // from id 10, and zero or less shows the comment. "3 unread" has one entry in its list, so the
  // number is not the list's length. In "msg as a text" the first msg stands in a text's place and
  // is passed over as a key.
  const Row rows[] = {
      {"one unread message", 1, {L"%msg%Older", fan}, L"", L"Fan failure", L"Red"},
      {"only tim and msg", 1, {L"%tim%12:00%msg%"}, L"", L"", L"Red"},
      {"msg as a text", 1, {L"%cat%msg%typ%INFO%msg%Sync lost"}, L"", L"Sync lost", L"Red"},
      {"no entry", 1, {}, L"", L"", L"Red"},
      {"three unread", 3, {fan}, L"", L"3 unread system messages", L"Red"},
      {"the comment", 0, {fan}, L"Scene 4", L"Scene 4", L"White"},
      {"the placeholder comment", 0, {}, L"please enter comments here", L"", L"White"},
      {"no unread, a negative count", -4, {fan}, L"Scene 5", L"Scene 5", L"White"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A new page for each row, so that no message or comment of an earlier row can show through.
    Overview page = Overview::compact(L"Ke1");
    page.set(10, row.unread);
    // The message log's list arrives as a list.
    EXPECT_TRUE(
        page.control.control().SetAttribute(11, std::list<std::wstring>(row.messages.begin(), row.messages.end())));
    page.set(13, row.comment);
    page.paint();
    const Strings boxes{L"DESK", L"LOCAL IO", L"STAGEBOX", L"LUMNET", L"UAD"};
    Strings expected = boxes;
    // A row with nothing to show expects exactly the five labels. Drawing an empty string as a
    // sixth text would fail the comparison.
    if (!row.shown.empty()) expected.push_back(row.shown);
    EXPECT_EQ(page.texts(), expected);
    if (row.shown.empty()) continue;
    const draw::DrawnText& line = page.drawn(row.shown);
    EXPECT_EQ(line.colour, page.colour(row.colour));
    // A message line starts at 7 and a comment line at 10; their other three edges are the same.
    EXPECT_EQ(line.rect, (draw::Rect{row.unread > 0 ? 7 : 10, 24, 192, 37}));
    EXPECT_EQ(line.format, text::Left | text::VCenter | text::SingleLine | text::EndEllipsis | text::NoPrefix);
  }
  EXPECT_EQ(zelk::UnreadMessageText({L"%%%"}), L"");
  // The last entry has a key without a text after it, and the result is empty: the reading neither
  // goes past the entry nor falls back on the one before.
  EXPECT_EQ(zelk::UnreadMessageText({L"a", L"%msg"}), L"");
}

TEST(SystemStatusOverview, Kex000HeightsAndIds) {
  {
    SCOPED_TRACE("reduced: the boxes alone");
    // At 22 pixels high and without id 17 there is room for one thing, the boxes or the line. A
    // comment alone does not displace the boxes.
    Overview page(true, {200, 22}, L"Ke1k");
    page.set(13, L"Scene 4");
    page.paint();
    EXPECT_EQ(page.texts(), (Strings{L"DESK", L"LOCAL IO", L"STAGEBOX", L"LUMNET", L"UAD"}));
    EXPECT_EQ(page.drawn(L"STAGEBOX").rect, (draw::Rect{79, 5, 130, 17}));
  }
  {
    SCOPED_TRACE("reduced with cue comments: the line alone");
    Overview page(true, {200, 22}, L"Ke1k");
    page.set(13, L"Scene 4");
    // In this layout id 14 is the switch that lets the comment take the place of the boxes. The
    // compact layout uses the same number for the product name, so an id has to be read together
    // with its layout.
    page.set(14, 1);
    const draw::Surface& picture = page.paint();
    EXPECT_EQ(page.texts(), (Strings{L"Scene 4"}));
    EXPECT_EQ(page.drawn(L"Scene 4").rect, (draw::Rect{5, 4, 195, 17}));
    // The field's pixels run from 0 to 199 and from 0 to 21. These two samples are opposite
    // corners of a frame set one pixel in.
    zelktest::expectPixel(picture, 1, 1, page.colour(L"Grey 59"));
    zelktest::expectPixel(picture, 198, 20, page.colour(L"Grey 59"));
    EXPECT_EQ(picture.pixel(0, 0), kPureBlack);  // the outer ring is not drawn
  }
  {
    SCOPED_TRACE("reduced with an unread message: the line alone");
    Overview page(true, {200, 22}, L"Ke5k");
    // Unread messages replace the boxes in the reduced height without id 14 being set, unlike a
    // comment.
    page.set(10, 2);
    page.paint();
    EXPECT_EQ(page.texts(), (Strings{L"2 unread system messages"}));
  }
  {
    SCOPED_TRACE("full height: boxes and line");
    Overview page(true, {200, 45}, L"Ke5k");
    page.set(17, 1);
    page.set(13, L"Scene 4");
    page.paint();
    EXPECT_EQ(page.texts(), (Strings{L"DESK", L"LOCAL IO", L"STAGEBOX", L"LUMNET", L"UAD", L"Scene 4"}));
    EXPECT_EQ(page.drawn(L"STAGEBOX").rect, (draw::Rect{77, 8, 130, 20}));
    EXPECT_EQ(page.drawn(L"Scene 4").rect, (draw::Rect{7, 24, 192, 37}));
  }
  Overview compact = Overview::compact();
  Overview kex000(true, {200, 22}, L"Ke1k");
  for (std::int16_t id : {0, 16, 17, 18})
    EXPECT_FALSE(compact.control.set(id, 1)) << id;
  // Refused because of the value's kind: the id exists here but takes a text, and a number is
  // given.
  EXPECT_FALSE(compact.control.set(14, 1)) << "the compact field's 14 is the product name";
  EXPECT_FALSE(kex000.control.set(18, 1));
  EXPECT_FALSE(kex000.control.set(0, 1));
  EXPECT_FALSE(kex000.control.set(16, 1)) << "the Kex000 field's 16 is the product name";
}

// --- The cue list overview ---

struct CueOverview : Page {
  // Builds lists of equal length: names "Cue 0" onwards, numbers from 1.5 upwards in steps of 1
  // and all cues active. current is an index from 0, not a cue number, so index 0 belongs to the
  // number 1.5. Id 5, the last recalled cue, starts at -1 for none.
  CueOverview(bool kex000, int cues, std::int32_t current, draw::Size size = {200, 80})
      : Page(kex000 ? "ZelkCueListOverviewControlKex000" : "ZelkCueListOverviewControl", size,
             kex000 ? L"Ke5k" : L"Di6") {
    Strings names;
    Doubles numbers;
    for (int i = 0; i < cues; ++i) {
      names.push_back(L"Cue " + std::to_wstring(i));
      numbers.push_back(i + 1.5);
    }
    set(1, names);
    set(2, numbers);
    set(3, Longs(std::size_t(cues), 1));
    set(4, current);
    set(5, -1);
  }
  // The names drawn with their tops.
  std::vector<std::pair<std::wstring, int>> rows() const {
    // Picks out the cue names by their beginning and leaves out the numbers and other texts. The
    // order is that of drawing, which the comparisons with Rows depend on.
    std::vector<std::pair<std::wstring, int>> found;
    for (const draw::DrawnText& t : control.textsDrawn())
      if (t.text.rfind(L"Cue ", 0) == 0) found.emplace_back(t.text, t.rect.top);
    return found;
  }
  // y is the top of the current cue's row. Both arrows are sampled in the same pixel column, the
  // lower one 10 rows below that top and the upper one 4, so a test has to pass the right top for
  // its layout: 31 or 29.
  bool downArrow(const draw::Surface& picture, int y) const { return picture.pixel(174, y + 10) == colour(L"Red"); }
  bool upArrow(const draw::Surface& picture, int y) const { return picture.pixel(174, y + 4) == colour(L"Red"); }
};
using Rows = std::vector<std::pair<std::wstring, int>>;

TEST(CueListOverview, TheWindowAroundTheCurrentCue) {
  {
    SCOPED_TRACE("no current cue");
    CueOverview page(false, 10, -1);
    const draw::Surface& picture = page.paint();
    // Without a current cue the list begins at its first entry, at the place the current row would
    // have, and uses the normal row distance of 13.
    EXPECT_EQ(page.rows(), (Rows{{L"Cue 0", 31}, {L"Cue 1", 44}}));
    EXPECT_EQ(page.drawn(L"Cue 0").font.weight(), page.library->GetFont(L"CueListControl")->weight());
    EXPECT_EQ(picture.pixel(100, 38), page.colour(L"Black"));  // no bar
    EXPECT_FALSE(page.downArrow(picture, 31));
  }
  {
    SCOPED_TRACE("no current cue, Kex000 reduced");
    CueOverview page(true, 10, -1, {200, 53});
    page.paint();
    EXPECT_EQ(page.rows(), (Rows{{L"Cue 0", 16}}));
  }
  {
    SCOPED_TRACE("the first of ten current");
    CueOverview page(false, 10, 0);
    const draw::Surface& picture = page.paint();
    // The current row takes more space than the others: the next one follows after 19 pixels (31
    // to 50) and the one after that at the usual 13 (50 to 63). Cues 3 to 9 do not fit, hence the
    // red arrow down.
    EXPECT_EQ(page.rows(), (Rows{{L"Cue 0", 31}, {L"Cue 1", 50}, {L"Cue 2", 63}}));
    EXPECT_EQ(page.drawn(L"Cue 0").rect, (draw::Rect{55, 31, 165, 46}));
    EXPECT_EQ(page.drawn(L"1.5").rect, (draw::Rect{15, 31, 55, 46}));
    EXPECT_EQ(page.drawn(L"Cue 0").colour, page.colour(L"Black"));
    zelktest::expectPixel(picture, 100, 30, page.colour(L"White"));  // the bar from y - 1
    EXPECT_TRUE(page.downArrow(picture, 31));
    EXPECT_FALSE(page.upArrow(picture, 31));
  }
  {
    SCOPED_TRACE("cue 7 of ten");
    CueOverview page(false, 10, 7);
    const draw::Surface& picture = page.paint();
    // Two rows before the current one and two after it: 31 - 26 = 5, 31 - 13 = 18, then 50 and 63.
    // Cues 0 to 4 remain above the window, so the upper arrow is red; cue 9 is the last, so the
    // lower one is not.
    EXPECT_EQ(page.rows(), (Rows{{L"Cue 5", 5}, {L"Cue 6", 18}, {L"Cue 7", 31}, {L"Cue 8", 50}, {L"Cue 9", 63}}));
    EXPECT_TRUE(page.upArrow(picture, 31));
    EXPECT_FALSE(page.downArrow(picture, 31));
  }
  {
    SCOPED_TRACE("past the end");
    CueOverview page(false, 10, 10);
    page.paint();
    // The index 10 is one past the last cue. The two rows before it, 8 and 9, still exist and keep
    // their places, while the current row stays empty. At 13 even the rows before, 11 and 12, are
    // past the end, so no row is left.
    EXPECT_EQ(page.rows(), (Rows{{L"Cue 8", 5}, {L"Cue 9", 18}}));
    CueOverview beyond(false, 10, 13);
    beyond.paint();
    EXPECT_TRUE(beyond.rows().empty());
  }
  {
    SCOPED_TRACE("Kex000 at full height and reduced");
    CueOverview full(true, 10, 4);
    full.set(7, 1);
    const draw::Surface& picture = full.paint();
    // The Kex000 rows stand 2 pixels higher than the compact ones, with the same distances between
    // them. Id 7 at 1 selects this full height with two rows on either side.
    EXPECT_EQ(full.rows(), (Rows{{L"Cue 2", 3}, {L"Cue 3", 16}, {L"Cue 4", 29}, {L"Cue 5", 48}, {L"Cue 6", 61}}));
    EXPECT_EQ(full.drawn(L"Cue 4").rect, (draw::Rect{55, 29, 164, 44}));
    EXPECT_TRUE(full.upArrow(picture, 29) && full.downArrow(picture, 29));
    zelktest::expectPixel(picture, 1, 1, full.colour(L"Grey 59"));
    zelktest::expectPixel(picture, 198, 74, full.colour(L"Grey 59"));
    CueOverview reduced(true, 10, 4, {200, 53});
    reduced.paint();
    // At the reduced height one row is left on either side of the current one: 16 - 13 = 3 before
    // and 16 + 19 = 35 after.
    EXPECT_EQ(reduced.rows(), (Rows{{L"Cue 3", 3}, {L"Cue 4", 16}, {L"Cue 5", 35}}));
  }
}

TEST(CueListOverview, ColoursAndUnequalLists) {
  {
    SCOPED_TRACE("cues globally off");
    CueOverview page(false, 5, 2);
    page.set(6, 0);
    // Cue 2 is both the current and the last recalled one. With the cues switched off by id 6 it
    // is expected in black, so the green of a recalled cue gives way here.
    page.set(5, 2);
    page.paint();
    EXPECT_EQ(page.drawn(L"Cue 1").colour, page.colour(L"Grey 90"));
    EXPECT_EQ(page.drawn(L"Cue 2").colour, page.colour(L"Black"));
  }
  {
    SCOPED_TRACE("the last recalled green, current or not; an inactive cue grey");
    CueOverview page(false, 5, 2);
    page.set(5, 1);
    page.set(3, Longs{1, 1, 1, 0, 1});
    page.paint();
    EXPECT_EQ(page.drawn(L"Cue 1").colour, page.colour(L"Green"));
    EXPECT_EQ(page.drawn(L"Cue 2").colour, page.colour(L"Black"));
    EXPECT_EQ(page.drawn(L"Cue 3").colour, page.colour(L"Grey 90"));
    page.set(5, 2);
    page.paint();
    EXPECT_EQ(page.drawn(L"Cue 2").colour, page.colour(L"Green"));
  }
  {
    SCOPED_TRACE("an inactive current cue: a grey bar");
    CueOverview page(false, 5, 2);
    page.set(3, Longs{1, 1, 0, 1, 1});
    const draw::Surface& picture = page.paint();
    zelktest::expectPixel(picture, 100, 30, page.colour(L"Grey 90"));
  }
  {
    SCOPED_TRACE("ten names, nine numbers: nothing but the ground");
    CueOverview page(false, 10, 3);
    // A number missing from the list stops the whole list from being drawn, although nine rows
    // would be complete. A missing active flag is treated more mildly further down: it makes its
    // row inactive.
    page.set(2, Doubles(9, 1.0));
    page.paint();
    EXPECT_TRUE(page.texts().empty());
  }
  {
    SCOPED_TRACE("active flags one short: the last row not active");
    CueOverview page(true, 3, 1);
    page.set(7, 1);
    page.set(3, Longs{1, 1});
    page.paint();
    EXPECT_EQ(page.drawn(L"Cue 0").colour, page.colour(L"White"));
    EXPECT_EQ(page.drawn(L"Cue 2").colour, page.colour(L"Grey 90"));
  }
  {
    SCOPED_TRACE("numbers as a stream writes them");
    // It starts with empty lists that are then replaced. The current index 1 puts the three new
    // entries before, on and after the current row, so that each number is drawn.
    CueOverview page(false, 0, 1);
    page.set(1, Strings{L"a", L"b", L"c"});
    // A stream's default precision is six significant digits: 12.25 is written in full, while
    // 1234567 has seven digits and turns into 1.23457e+06.
    page.set(2, Doubles{1, 12.25, 1234567});
    page.set(3, Longs{1, 1, 1});
    page.paint();
    EXPECT_TRUE(page.has(L"1") && page.has(L"12.25") && page.has(L"1.23457e+06"));
  }
  CueOverview base(false, 0, 0);
  // Id 7, the full height, belongs to the Kex000 layout alone; the compact one ends at 6.
  EXPECT_FALSE(base.control.set(7, 1));
  EXPECT_FALSE(base.control.set(8, 1));
  CueOverview kex000(true, 0, 0);
  EXPECT_FALSE(kex000.control.set(8, 1));
}

// --- The version page ---

TEST(VersionPage, StandardLayout) {
  Page page("ZelkVersionControl", {600, 245});
  page.set(2, L"4.2.0");
  page.set(6, L"Linux");
  // The uptime is given in seconds: 27 hours are 97200, which leaves 2800, that is 46 minutes
  // (2760) and 40 seconds. Hours run on past 24 and are not turned into days.
  page.set(3, 100000);
  page.set(5, L"Logo Di6");
  page.set(7, L"31.12.2026");
  page.set(8, L"20:15:07");
  page.paint();
  EXPECT_EQ(page.cellsAt(L"Logo Di6"), (std::vector<draw::Point>{{34, 35}}));
  EXPECT_EQ(page.texts(),
            (Strings{L"Zelk console control software", L"Offline editor and console edition", L"Release:", L"4.2.0",
                     L"Platform:", L"Linux", L"Uptime:", L"27:46:40", L"Date & Time:", L"31.12.2026   20:15:07"}));
  EXPECT_EQ(page.drawn(L"Release:").rect.left, 74);
  // The labels stand at 74 and the values 85 pixels further right. The first row is at 180 and the
  // third at 210, which makes 15 pixels a row.
  EXPECT_EQ(page.drawn(L"Release:").rect.top, 180);
  EXPECT_EQ(page.drawn(L"27:46:40").rect.left, 159);
  EXPECT_EQ(page.drawn(L"27:46:40").rect.top, 210);
  EXPECT_EQ(page.drawn(L"Offline editor and console edition").rect.top, 145);
  // The first element names std::pair and thereby fixes the type of the list, so the others can be
  // plain braces. The values cover less than a minute, a full hour and more than a day; minutes
  // and seconds are padded to two digits, hours are not.
  for (const auto& [seconds, shown] : {std::pair{59, L"0:00:59"}, {3600, L"1:00:00"}, {100000, L"27:46:40"}}) {
    page.set(3, seconds);
    page.paint();
    EXPECT_TRUE(page.has(shown)) << seconds;
  }
  page.set(4, L"Beta");
  page.paint();
  // The notice in id 4 is drawn above the other texts and in its own font from the library, which
  // the height comparison below checks.
  EXPECT_EQ(page.drawn(L"Beta").rect.left, 74);
  EXPECT_EQ(page.drawn(L"Beta").rect.top, 95);
  EXPECT_EQ(page.drawn(L"Beta").font.height(), page.library->GetFont(L"Release State Notice")->height());
  EXPECT_FALSE(page.control.set(14, 1));
  EXPECT_FALSE(page.control.set(0, L"x"));
}

TEST(VersionPage, AModelWhoseLogoTheLibraryLacks) {
  Page page("ZelkVersionControl", {600, 245});
  page.set(5, L"Logo Nowhere");
  page.paint();
  // Checks the condition of the test itself: if the library did hold this picture, the
  // expectations after it would say nothing about a missing logo.
  EXPECT_TRUE(page.library->cellsOf(L"Logo Nowhere").empty());
  EXPECT_EQ(page.cellsAt(L"SCREEN MENU Function Background"), (std::vector<draw::Point>{{0, 0}}));
  EXPECT_TRUE(page.has(L"Uptime:"));
}

// The clock of Ke1's page at the time.
struct Clock : Page {
  // Id 9 at 1 turns the dial on and id 13 names its picture. The hands come from ids 10 to 12,
  // separately from the time text in id 8, so the dial and the written time can differ in these
  // tests.
  Clock(std::int32_t hours, std::int32_t minutes, std::int32_t seconds)
      : Page("ZelkVersionControl", {600, 245}, L"Ke1") {
    set(9, 1);
    set(13, L"Analog Clock");
    set(10, hours);
    set(11, minutes);
    set(12, seconds);
    set(7, L"31.12.2026");
    set(8, L"15:30:00");
  }
  // Whether a hand is white at the length along the position (sixtieths of
  // a turn) from the centre (125, 125), a pixel either way.
  bool whiteAt(const draw::Surface& picture, double position, double length) const {
    // The angle is measured clockwise from the top, so x takes the sine and y the cosine,
    // subtracted because rows count downwards. Position 15 at length 40 is a quarter turn and
    // gives (165, 125); position 30 at length 55 gives (125, 180).
    const double angle = 2 * 3.14159265358979 * position / 60.0;
    const int x = 125 + int(std::lround(std::sin(angle) * length));
    const int y = 125 - int(std::lround(std::cos(angle) * length));
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        const draw::Colour c = picture.pixel(x + dx, y + dy);
        // Each channel above 200 counts as white, which allows for the softened edges of a slanted
        // hand.
        if (draw::redOf(c) > 200 && draw::greenOf(c) > 200 && draw::blueOf(c) > 200) return true;
      }
    return false;
  }
};

TEST(VersionPage, Ke1sClock) {
  Clock clock(15, 30, 0);
  const draw::Surface& picture = clock.paint();
  EXPECT_EQ(clock.cellsAt(L"Analog Clock"), (std::vector<draw::Point>{{50, 50}}));
  // The model's library has no ground picture, so the page has to manage without it.
  EXPECT_TRUE(clock.library->cellsOf(L"SCREEN MENU Function Background").empty());
  // The hands: seconds up, minutes down, hours half way between 3 and 4 (17.5).
  EXPECT_TRUE(clock.whiteAt(picture, 0, 60));
  EXPECT_TRUE(clock.whiteAt(picture, 30, 55));
  // An hour is 5 of the 60 positions, and 15 o'clock is 3 on the dial: 3 * 5 = 15, and half an
  // hour adds 2.5. The next expectation finds nothing at 15, which shows that the minutes really
  // move the hour hand.
  EXPECT_TRUE(clock.whiteAt(picture, 17.5, 40));
  EXPECT_FALSE(clock.whiteAt(picture, 15, 40));
  EXPECT_FALSE(clock.whiteAt(picture, 45, 40));
  // The date line centred under the dial; the rows from the middle, no date row.
  const draw::DrawnText& line = clock.drawn(L"15:30:00  31.12.2026");
  EXPECT_EQ(line.rect.top, 217);
  // The dial reaches from 50 to 200, so its centre is 125. The tolerance takes up the rounding
  // when a text of odd width is centred.
  EXPECT_NEAR((line.rect.left + line.rect.right) / 2.0, 125, 1.5);
  EXPECT_EQ(clock.drawn(L"Uptime:").rect.left, 300);
  EXPECT_EQ(clock.drawn(L"Uptime:").rect.top, 215);
  EXPECT_FALSE(clock.has(L"Date & Time:"));
  // Hours 12 and 0 both put the hour hand on the 12; hours 3 does not.
  Clock noon(12, 0, 30), midnight(0, 0, 30), three(3, 0, 30);
  const draw::Surface& a = noon.paint();
  EXPECT_TRUE(noon.whiteAt(a, 0, 40));
  const draw::Surface& b = midnight.paint();
  // Compares how many white pixels the two dials have within their square, with minutes and
  // seconds the same in both. The hour hand is what could differ.
  EXPECT_EQ(zelktest::pixelsOf(a, {50, 50, 200, 200}, noon.colour(L"White")),
            zelktest::pixelsOf(b, {50, 50, 200, 200}, midnight.colour(L"White")));
  EXPECT_TRUE(midnight.whiteAt(b, 0, 40));
  const draw::Surface& c = three.paint();
  // The minute hand points up and the second hand down, so white at position 15 can come from the
  // hour hand alone.
  EXPECT_TRUE(three.whiteAt(c, 15, 40));
}

// --- The touch-screen thumbnail ---

// A window of the window layer: its left part red, its right part blue,
// from the split.
class TestWindow : public plat::gui::Window {
 public:
  int split = 400;
  draw::Colour left = draw::rgb(220, 30, 30), right = draw::rgb(30, 30, 220);

 protected:
  // Both areas are filled from the members' present values. A changed split therefore reaches the
  // window's picture only after invalidate and updateWindows have made it paint again.
  void onPaint(draw::DrawContext& dc, const draw::Rect&) override {
    dc.fillRect({0, 0, split, 307}, left);
    dc.fillRect({split, 0, 800, 307}, right);
  }
};

struct Thumbnail : Page {
  TestWindow window;
  // The headless backend has to be chosen before the window is created, so the test needs no
  // display. updateWindows then lets the window paint, so there is a picture to capture. The
  // handle list holds 7 first and the real window second, and id 2 picks it with index 1, counted
  // from 0.
  Thumbnail() : Page("ZelkThumbnailControl", {160, 62}) {
    plat::gui::setDefaultBackend(plat::gui::Backend::Headless);
    plat::gui::useBackend(plat::gui::Backend::Headless);
    plat::gui::WindowStyle style;
    style.frame = plat::gui::Frame::Plain;
    // Thrown because gtest's ASSERT macros return from the function and cannot be used in a
    // constructor. gtest reports the exception as a failure of the test.
    if (!window.create(style, L"Bay 1", {0, 0, 800, 307})) throw std::runtime_error("no test window");
    plat::gui::updateWindows();
    set(1, Longs{7, std::int32_t(window.hwnd())});
    set(2, 1);
    set(3, Longs{0, 0, 800, 307});
  }
};

// Allows a difference of 2 in each of the three channels, for the rounding when several window
// pixels are averaged into one.
bool near(draw::Colour a, draw::Colour b) {
  return std::abs(draw::redOf(a) - draw::redOf(b)) <= 2 && std::abs(draw::greenOf(a) - draw::greenOf(b)) <= 2 &&
         std::abs(draw::blueOf(a) - draw::blueOf(b)) <= 2;
}

TEST(Thumbnail, TheTouchScreenShrunkIntoTheField) {
  Thumbnail page;
  const draw::Surface& picture = page.paint();
  // 800 x 307 in 160 pixels: 61 rows; row 61 keeps what was there (black).
  EXPECT_TRUE(near(picture.pixel(10, 30), page.window.left));
  // Row 60 is the last one filled: the scale is 160 / 800, one fifth, and 307 / 5 gives 61 whole
  // rows, 0 to 60, in a field of 62.
  EXPECT_TRUE(near(picture.pixel(150, 60), page.window.right));
  EXPECT_EQ(picture.pixel(10, 61), kPureBlack);
  // The boundary column is the mean of the two halves it covers.
  EXPECT_TRUE(near(picture.pixel(79, 10), page.window.left));
  // The split at 400 falls between two columns: column 79 covers the window's pixels 395 to 399
  // and column 80 those from 400 to 404, so each is of one colour.
  EXPECT_TRUE(near(picture.pixel(80, 10), page.window.right));
  // The window paints anew: the thumbnail follows it.
  page.window.split = 200;
  page.window.invalidate();
  plat::gui::updateWindows();
  const draw::Surface& after = page.paint();
  EXPECT_TRUE(near(after.pixel(50, 30), page.window.right));
  EXPECT_FALSE(page.control.set(99, 1));
  EXPECT_FALSE(page.control.set(99, Longs{1}));
}

TEST(Thumbnail, ColumnsAndTheShiftedCapture) {
  Thumbnail page;
  // Column 3 of 2 with the control's own width: offset (3 - 1) mod 2 = 0.
  page.set(4, 3);
  page.set(5, 2);
  page.set(6, 0);
  const draw::Surface& same = page.paint();
  EXPECT_TRUE(near(same.pixel(10, 30), page.window.left));
  // Column 2 of 2, 400 wide: the rectangle from 400 to 1200; past the window 0x595959.
  page.set(4, 2);
  page.set(6, 400);
  const draw::Surface& shifted = page.paint();
  EXPECT_TRUE(near(shifted.pixel(10, 30), page.window.right));
  // Column 150 shows the window's pixel 400 + 150 * 5 = 1150, beyond its width of 800. Column 10
  // above shows 450, which is still inside and right of the split.
  EXPECT_EQ(shifted.pixel(150, 30), kNoWindow);
  // Column 2 with the control's width: an offset of 160 / 2 = 80.
  page.set(6, 0);
  // With the capture moved by 80, a split at 480 appears at column (480 - 80) / 5 = 80, between
  // the two samples. Without the offset it would appear at column 96 and both samples would have
  // the left colour.
  page.window.split = 480;
  page.window.invalidate();
  plat::gui::updateWindows();
  const draw::Surface& eighty = page.paint();
  EXPECT_TRUE(near(eighty.pixel(78, 30), page.window.left));
  EXPECT_TRUE(near(eighty.pixel(82, 30), page.window.right));
}

TEST(Thumbnail, WithoutAWindowTheGreyField) {
  {
    SCOPED_TRACE("no handles yet");
    Page page("ZelkThumbnailControl", {160, 62});
    const draw::Surface& picture = page.paint();
    // The count covers all 160 * 62 = 9920 pixels, so the grey has to fill the field completely,
    // including the last row that a captured picture leaves alone.
    EXPECT_EQ(zelktest::pixelsOf(picture, {0, 0, 160, 62}, kNoWindow), 160 * 62);
  }
  Thumbnail page;
  {
    SCOPED_TRACE("an index past the handles");
    // The list has two handles, so index 2 is the first one past its end; -1 tests the other side.
    // The valid index is restored afterwards, so that the next block tests its rectangle and not
    // the index.
    page.set(2, 2);
    EXPECT_EQ(zelktest::pixelsOf(page.paint(), {0, 0, 160, 62}, kNoWindow), 160 * 62);
    page.set(2, -1);
    EXPECT_EQ(zelktest::pixelsOf(page.paint(), {0, 0, 160, 62}, kNoWindow), 160 * 62);
    page.set(2, 1);
  }
  {
    SCOPED_TRACE("a rectangle of fewer than four values, or of no width");
    page.set(3, Longs{0, 0, 800});
    EXPECT_EQ(zelktest::pixelsOf(page.paint(), {0, 0, 160, 62}, kNoWindow), 160 * 62);
    // A width of 0 leaves no scale to shrink by, so it is treated like an incomplete rectangle.
    page.set(3, Longs{0, 0, 0, 307});
    EXPECT_EQ(zelktest::pixelsOf(page.paint(), {0, 0, 160, 62}, kNoWindow), 160 * 62);
    page.set(3, Longs{0, 0, 800, 307});
  }
  // With all values valid again the window's picture returns. This shows that the grey before came
  // from the bad values and that the control does not stay in that state.
  EXPECT_FALSE(near(page.paint().pixel(10, 30), kNoWindow));
  {
    SCOPED_TRACE("the window closed and destroyed");
    // The handle's number remains in the control's list, but it no longer names a window. The
    // control has to notice this when it paints, as none of its attributes is changed here.
    page.window.destroy();
    EXPECT_EQ(zelktest::pixelsOf(page.paint(), {0, 0, 160, 62}, kNoWindow), 160 * 62);
  }
}

}  // namespace overview_screens_test
