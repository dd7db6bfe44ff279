// The MIDI events list, the MIDI page and the messages page, each a table of
// cases through its built module over the recording controls library of the
// control test kit: the rows a case shows and where, their colours and
// formats, the lamps, stripes, frames and scroll thumbs it names.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text.h"

#include "field_cases.h"

namespace fieldcases::midi_messages_screens_test {

namespace text = plat::draw::text;

using Texts = std::vector<std::wstring>;
using Longs = std::vector<std::int32_t>;
// Passes a literal on as exactly std::int32_t, whether the platform makes that type an int or a
// long.
constexpr std::int32_t L(std::int32_t v) { return v; }

// The blue part is one higher than red and green, so a pixel of this shade can't be a neutral grey
// of 90 from elsewhere; kGrey70 is built the same way. The messages cases expect kGrey90 on even
// messages and kGrey70 on odd ones.
constexpr draw::Colour kGrey90 = draw::rgb(90, 90, 91);
constexpr draw::Colour kGrey70 = draw::rgb(70, 70, 71);
constexpr draw::Colour kTrack = draw::rgb(20, 20, 200);
constexpr draw::Colour kThumb = draw::rgb(0x44, 0x44, 0x44);
constexpr draw::Colour kPureWhite = draw::rgb(255, 255, 255);
constexpr draw::Colour kYellow = draw::rgb(255, 255, 0);
constexpr draw::Colour kLampOn = draw::rgb(0, 255, 0);
constexpr draw::Colour kLampOff = draw::rgb(0x46, 0x46, 0x46);
// The pens are read on a lamp's edge at x 256, the lamp colours in its middle at x 260: a light
// pen goes with a dark, raised lamp, a dark pen with a lit one.
constexpr draw::Colour kLightPen = draw::rgb(171, 171, 171);
constexpr draw::Colour kDarkPen = draw::rgb(40, 40, 40);
constexpr draw::Colour kListArea = draw::rgb(0x33, 0x33, 0x33);

const std::wstring kRadioOn = L"SCREEN MENU MIDI Radio Button ON";
const std::wstring kRadioOff = L"SCREEN MENU MIDI Radio Button OFF";
const std::wstring kRowSelected = L"SCREEN MENU MIDI Table Row Selected";

// The sizes registered here and the rectangles in the cases belong together. The radio button list
// is 98 x 48, and the first caption is expected from 302, 47 to 400, 95; the selected row is 268 x
// 50, and the current row spans x 476 to 744 and is 50 high.
void addPageLists(zelktest::RecordingControlsLibrary& library) {
  library.addColour(L"Grey 90", kGrey90);
  library.addColour(L"Grey 70", kGrey70);
  for (const wchar_t* font : {L"MIDI EventsList", L"MIDI EventsList big", L"MIDI Devices List", L"System Messages",
                              L"System Messages Header"})
    library.addFont(font, draw::Font(L"Arial", -11, 400));
  library.addList(L"SCREEN MENU MIDI ScrollBar", 42, 215, 1, false, kTrack);
  library.addList(L"SCREEN MENU MIDI ScrollBar Up", 50, 46, 1);
  library.addList(L"SCREEN MENU MIDI ScrollBar Down", 50, 46, 1);
  library.addList(L"SCREEN MENU MIDI Table Frame", 281, 222, 1, false, draw::rgb(14, 14, 14));
  library.addList(kRowSelected, 268, 50, 1);
  library.addList(kRadioOn, 98, 48, 1);
  library.addList(kRadioOff, 98, 48, 1);
  library.addList(L"SCREEN MENU MSG_LOG Scroll Bar", 46, 219, 1, false, kTrack);
  library.addList(L"ScrollBar Scroll Up", 48, 47, 1);
  library.addList(L"ScrollBar Scroll Down", 48, 47, 1);
}

void run(const std::string& libraryName, draw::Size size, const std::vector<ScreenCase>& cases) {
  runScreen(libraryName, addPageLists, size, cases);
}

// Both ends count: numbered(L"Ch ", 1, 20) gives twenty names with "Ch 1" as entry 0, so index k
// stands for name k + 1. A from above to gives an empty list.
Texts numbered(const std::wstring& prefix, int from, int to) {
  Texts names;
  for (int k = from; k <= to; ++k)
    names.push_back(prefix + std::to_wstring(k));
  return names;
}

// The texts of one paint, counted.
int timesDrawn(const std::string& libraryName, const std::vector<Set>& values, const std::wstring& wanted) {
  zelktest::RecordingControlsLibrary library;
  addLibrary(library);
  addPageLists(library);
  zelktest::ControlUnderTest control(libraryName, library);
  // The values go in before initialize and paint, so the one paint sees the full set. A refused
  // value is reported with its id but doesn't stop the count, since EXPECT_TRUE isn't fatal.
  for (const Set& set : values)
    EXPECT_TRUE(feed(control, set)) << "id " << set.id;
  control.initialize(800, 245);
  control.paint();
  // Counts draw calls, not rows: a text drawn in two columns of one row counts twice. The whole
  // text has to match, so a longer text that contains the wanted one is left out.
  int count = 0;
  for (const draw::DrawnText& drawn : control.textsDrawn())
    count += drawn.text == wanted ? 1 : 0;
  return count;
}

// --- The MIDI events list ---

constexpr std::uint32_t kLine = text::SingleLine;
// NoPrefix keeps an ampersand as a plain character. The cases expect it on device names, output
// ports and the IDs of the MMC events, and plain kLine on numbers, time codes and the ID of Go To
// Cue.
constexpr std::uint32_t kPlain = text::SingleLine | text::NoPrefix;
// Row i's top.
constexpr int row(int i) { return 29 + 13 * i; }

// Eight events, one of each kind of detail fields.
std::vector<Set> events(std::vector<Set> more) {
  // The lists run side by side: entry k of each belongs to row k. Row 1, "MMC Loc", takes "ID 2"
  // from id 7 and 1, 2, 3, 4 from ids 9 to 12, drawn as 01:02:03:04. Row 6 has 100 in id 9 and is
  // expected as 100:02:03:04. Id 6, the current event, isn't in the set, so a case passes it in
  // more.
  std::vector<Set> values{
      {1, Texts{L"Name 1", L"Name 2", L"Name 3", L"Name 4", L"Name 5", L"Name 6", L"Name 7", L"Name 8"}},
      {2, Texts{L"MMC Stop", L"MMC Loc", L"Note On", L"Note Off", L"SysEx", L"Go To Cue", L"Timecode", L"Prog Chng"}},
      {3, Longs{60, 61, 62, 63, 64, 65, 66, 67}},
      {4, Longs{100, 101, 102, 103, 104, 105, 106, 107}},
      {5, Longs{1, 0, 1, 0, 1, 0, 1, 0}},
      {7, Texts{L"ID 1", L"ID 2", L"ID 3", L"ID 4", L"ID 5", L"ID 6", L"ID 7", L"ID 8"}},
      {8, std::vector<double>{0, 0, 0, 0, 0, 2.5, 0, 0}},
      {9, Longs{1, 1, 1, 1, 1, 1, 100, 1}},
      {10, Longs{2, 2, 2, 2, 2, 2, 2, 2}},
      {11, Longs{3, 3, 3, 3, 3, 3, 3, 3}},
      {12, Longs{4, 4, 4, 4, 4, 4, 4, 4}},
      {13, Texts{L"Out 1", L"Out 2", L"Out 3", L"Out 4", L"Out 5", L"Out 6", L"Out 7", L"Out 8"}}};
  values.insert(values.end(), more.begin(), more.end());
  return values;
}

// Rows are 13 pixels apart and their rectangles 12 high, so one pixel stays free between them; row
// 19 runs from 29 + 13 * 19 = 276 to 288, inside the height of 300. Id 6 counts events from 1: 20
// turns row 19 yellow, while 0 and 21 match no row.
TEST(MidiEventsList, Table) {
  // In the case with eight types the absent texts matter too: "103" is the second value of a Note
  // Off, which shows just its first, 63. With short lists, row 1 is an MMC Loc for which id 11 has
  // no entry; with one of the four parts lacking, the whole time code stays away instead of
  // showing a zero. Id 5 has no entry for that row either, and its lamp stays dark.
  run("ZelkMIDIEventsListControl", {275, 300},
      {{.name = "no events: twenty numbered rows, lamps dark and raised",
        .details = {{L"1", draw::Rect{7, row(0), 20, row(0) + 12}, kLine | text::Right, kWhite},
                    {L"20", draw::Rect{7, row(19), 20, row(19) + 12}, kLine | text::Right, kWhite}},
        .absent = {L"21", L"00:00:00:00", L"0"},
        .pixels = {{260, row(0) + 6, kLampOff}, {256, row(0) + 6, kLightPen}, {260, row(19) + 6, kLampOff}}},
       {.name = "event 20 current: the last row yellow",
        .values = {{6, L(20)}},
        .details = {{L"20", draw::Rect{7, row(19), 20, row(19) + 12}, kLine | text::Right, kYellow},
                    {L"19", std::nullopt, std::nullopt, kWhite}}},
       {.name = "event 0 current: no row yellow",
        .values = {{6, L(0)}},
        .details = {{L"1", std::nullopt, std::nullopt, kWhite}, {L"20", std::nullopt, std::nullopt, kWhite}}},
       {.name = "event 21 current: no row yellow",
        .values = {{6, L(21)}},
        .details = {{L"1", std::nullopt, std::nullopt, kWhite}, {L"20", std::nullopt, std::nullopt, kWhite}}},
       {.name = "the detail fields by message type",
        .values = events({{6, L(3)}}),
        .details =
            {// MMC Stop: the device ID only.
             {L"ID 1", draw::Rect{96, row(0), 181, row(0) + 12}, kPlain, kWhite},
             // MMC Loc: the device ID and the time code to 251.
             {L"ID 2", draw::Rect{96, row(1), 181, row(1) + 12}, kPlain},
             {L"01:02:03:04", draw::Rect{183, row(1), 251, row(1) + 12}, kLine},
             // Note On (current): device name, both values, yellow.
             {L"Name 3", draw::Rect{96, row(2), 181, row(2) + 12}, kPlain, kYellow},
             {L"62", draw::Rect{183, row(2), 213, row(2) + 12}, kLine, kYellow},
             {L"102", draw::Rect{215, row(2), 245, row(2) + 12}, kLine, kYellow},
             // Note Off: device name and the first value.
             {L"Name 4"},
             {L"63", draw::Rect{183, row(3), 213, row(3) + 12}, kLine},
             // SysEx: the output port.
             {L"Out 5", draw::Rect{96, row(4), 181, row(4) + 12}, kPlain},
             // Go To Cue: the device ID with prefixes and the cue number.
             {L"ID 6", draw::Rect{96, row(5), 181, row(5) + 12}, kLine},
             {L"2.5", draw::Rect{183, row(5), 213, row(5) + 12}, kLine},
             // Timecode: hours of three digits.
             {L"ID 7"},
             {L"100:02:03:04", draw::Rect{183, row(6), 251, row(6) + 12}, kLine},
             // Prog Chng: device name and the first value.
             {L"Name 8"},
             {L"67"}},
        .absent = {L"Name 1", L"Name 2", L"103", L"Name 5", L"64", L"Name 6", L"Name 7", L"107", L"ID 3", L"ID 8"},
        .pixels = {{260, row(0) + 6, kLampOn},
                   {256, row(0) + 6, kDarkPen},
                   {260, row(1) + 6, kLampOff},
                   {256, row(1) + 6, kLightPen}}},
       {.name = "a device name wider than field A: cut at its edge, no ellipsis",
        .values = {{1, Texts{L"A device name far wider than the field"}}, {2, Texts{L"Note On"}}},
        .details = {{L"A device name far wider than the field", draw::Rect{96, row(0), 181, row(0) + 12}, kPlain}}},
       {.name = "lists shorter than twenty: the missing fields empty",
        .values = {{1, Texts{L"Keys"}},
                   {2, Texts{L"Note On", L"MMC Loc", L"Note On"}},
                   {3, Longs{60}},
                   {9, Longs{1, 1}},
                   {10, Longs{2, 2}},
                   {11, Longs{3}},
                   {12, Longs{4, 4}},
                   {5, Longs{1}}},
        .details = {{L"Keys"}, {L"60"}, {L"MMC Loc"}, {L"20"}},
        .absent = {L"01:02:03:04", L"0"},
        .pixels = {{260, row(0) + 6, kLampOn}, {260, row(1) + 6, kLampOff}}}});
}

// --- The MIDI page ---

constexpr std::uint32_t kCell = text::SingleLine | text::VCenter | text::NoPrefix | text::EndEllipsis;
constexpr std::uint32_t kRadio = text::Center | text::VCenter | text::SingleLine | text::NoPrefix;

// Id 1 holds the column widths: the 100 puts the second column, at 581, 100 pixels right of the
// first at 481. The same zero-based index goes to ids 7, 8 and 11, so a case needn't say which of
// them its page type reads.
std::vector<Set> page(const std::wstring& type, std::int32_t current, std::vector<Set> lists) {
  std::vector<Set> values{{1, Longs{100, 170}}, {2, type}, {7, current}, {8, current}, {11, current}};
  values.insert(values.end(), lists.begin(), lists.end());
  return values;
}
// first and second are value ids, not entries: the cases pass 3 and 4 for RX, 5 and 6 for TX, 9
// and 10 for ID. Entry 10 is then "Ch 11" beside "Device 11".
std::vector<Set> twenty(std::int16_t first, std::int16_t second) {
  return {{first, numbered(L"Ch ", 1, 20)}, {second, numbered(L"Device ", 1, 20)}};
}
// A row's cells: the first column from x 481, the second from 581.
draw::Rect firstColumn(int top, int height) { return {481, top, 576, top + height}; }

// Six rows fit, the current one 50 high and the others 25, from 46 to 221. The expected window
// starts two entries above the current one, held between 0 and count - 6: entry 10 gives rows 8 to
// 13, with its own at 46 + 2 * 25 = 96; entry 19 gives 14, not 17, with its own at 46 + 5 * 25 =
// 171; index 400 also gives 14.
TEST(MidiDeviceConfig, Table) {
  // The thumb's pixels fit a run of 130 rows from 52 to 181: six of twenty entries make it 130 * 6
  // / 20 = 39 high and leave a travel of 91. Entry 10 moves it 91 * 10 / 19 = 47 whole pixels, to
  // 99 through 137; entry 19 moves it the full 91, to 143 through 181.
  run("ZelkMIDIDeviceConfigControl", {800, 245},
      {{.name = "RX: the first radio button and the receive lists",
        .values =
            page(L"RX", 0, {{3, Texts{L"Ch 1"}}, {4, Texts{L"Rx Keys"}}, {5, Texts{L"Tx 1"}}, {9, Texts{L"Id 1"}}}),
        .cells = {{kRadioOn, {{302, 47}}}, {kRadioOff, {{302, 97}, {302, 147}}}},
        .details = {{L"RX Channels", draw::Rect{302, 47, 400, 95}, kRadio, kBlack},
                    {L"TX Channels", draw::Rect{302, 97, 400, 145}, kRadio, kWhite},
                    {L"CHANNEL", draw::Rect{480, 25, 575, 40}, text::SingleLine | text::VCenter | text::EndEllipsis},
                    {L"RX DEVICE NAME", draw::Rect{580, 25, 740, 40}},
                    {L"Ch 1", firstColumn(46, 50), kCell},
                    {L"Rx Keys", draw::Rect{581, 46, 744, 96}, kCell}},
        .absent = {L"Tx 1", L"Id 1", L"DEVICE ID"}},
       {.name = "TX: the second radio button and the transmit lists",
        .values = page(L"TX", 0, {{3, Texts{L"Ch 1"}}, {5, Texts{L"Tx 1"}}, {6, Texts{L"Tx Synth"}}}),
        .cells = {{kRadioOn, {{302, 97}}}, {kRadioOff, {{302, 47}, {302, 147}}}},
        .details = {{L"TX Channels", std::nullopt, std::nullopt, kBlack}, {L"TX DEVICE NAME"}, {L"Tx Synth"}},
        .absent = {L"Ch 1", L"RX DEVICE NAME"}},
       {.name = "an empty edit page type: the device IDs, six NO MIDI! rows and no thumb",
        .values = page(L"", 0, {{3, Texts{L"Ch 1"}}}),
        .cells = {{kRadioOn, {{302, 147}}}, {kRowSelected, {{476, 46}}}},
        .details = {{L"TX Device IDs", std::nullopt, std::nullopt, kBlack},
                    {L"DEVICE ID"},
                    {L"TX DEVICE NAME"},
                    {L"NO MIDI!", firstColumn(46, 50), kCell}},
        .absent = {L"Ch 1"},
        .pixels = {{767, 60, kTrack}, {767, 120, kTrack}, {767, 180, kTrack}}},
       {.name = "twenty entries, entry 10 current: rows 8 to 13, row 10 two lines high",
        .values = page(L"RX", 10, twenty(3, 4)),
        .cells = {{kRowSelected, {{476, 96}}}},
        .details = {{L"Ch 9", firstColumn(46, 25), kCell},
                    {L"Ch 11", firstColumn(96, 50), kCell},
                    {L"Device 11", draw::Rect{581, 96, 744, 146}, kCell},
                    {L"Ch 14", firstColumn(196, 25), kCell}},
        .absent = {L"Ch 8", L"Ch 15"},
        // The stripe follows the row's index: row 8 even, row 9 odd.
        .pixels = {{740, 60, draw::rgb(0x3C, 0x3C, 0x3C)},
                   {740, 85, draw::rgb(0x30, 0x30, 0x30)},
                   // The thumb (39 pixels) 47 pixels down its travel of 91.
                   {767, 98, kTrack},
                   {767, 99, kThumb},
                   {767, 137, kThumb},
                   {767, 138, kTrack}}},
       {.name = "entry 19 current: rows 14 to 19, the thumb against the down arrow",
        .values = page(L"TX", 19, twenty(5, 6)),
        .cells = {{kRowSelected, {{476, 171}}}},
        .details = {{L"Ch 15", firstColumn(46, 25)}, {L"Ch 20", firstColumn(171, 50)}},
        .absent = {L"Ch 14"},
        .pixels = {{767, 142, kTrack}, {767, 143, kThumb}, {767, 181, kThumb}}},
       {.name = "entry 0 current: rows 0 to 5, the thumb just below the up arrow",
        .values = page(L"ID", 0, twenty(9, 10)),
        .cells = {{kRowSelected, {{476, 46}}}},
        .details = {{L"Ch 1", firstColumn(46, 50)}, {L"Ch 6", firstColumn(196, 25)}},
        .absent = {L"Ch 7"},
        .pixels = {{767, 51, kTrack}, {767, 52, kThumb}, {767, 90, kThumb}, {767, 91, kTrack}}},
       {.name = "an index past the entries: the last rows, the thumb at the end",
        .values = page(L"RX", 400, twenty(3, 4)),
        .details = {{L"Ch 15", firstColumn(46, 25)}},
        .pixels = {{767, 142, kTrack}, {767, 143, kThumb}, {767, 181, kThumb}}},
       {.name = "a device name too long for its column ends in an ellipsis; names one short",
        .values = page(
            L"RX", 0, {{3, Texts{L"Ch 1", L"Ch 2"}}, {4, Texts{L"A device name far too long for the column to hold"}}}),
        .details = {{L"A device name far too long for the column to hold", draw::Rect{581, 46, 744, 96}, kCell},
                    {L"Ch 2", firstColumn(96, 25)}}}});
}

// A page with three entries shows them over three NO MIDI! rows; an empty
// page shows six.
TEST(MidiDeviceConfig, NoMidiRows) {
  // An unused row draws NO MIDI! in both columns, so three rows without an entry make six.
  EXPECT_EQ(timesDrawn("ZelkMIDIDeviceConfigControl",
                       page(L"RX", 0, {{3, Texts{L"1", L"2", L"3"}}, {4, Texts{L"A", L"B", L"C"}}}), L"NO MIDI!"),
            6);
  // Without lists none of the six rows has an entry: 6 * 2 = 12.
  EXPECT_EQ(timesDrawn("ZelkMIDIDeviceConfigControl", page(L"RX", 0, {}), L"NO MIDI!"), 12);
}

// --- The messages page ---

std::vector<Set> columns(std::vector<Set> more) {
  // Keys, headings, widths and alignments hold one entry per column. The widths add up from x 5:
  // 120, 220 and 300 put the dividing lines at 125, 225 and 305. Text keeps 6 pixels from either
  // side, so Time spans 11 to 119 and Message 311 to 614.
  std::vector<Set> values{{1, Texts{L"tim", L"cat", L"typ", L"msg"}},
                          {2, Texts{L"Time", L"Category", L"Type", L"Message"}},
                          {3, Longs{120, 100, 80, 315}},
                          {4, Texts{L"middle", L"middle", L"middle", L"left"}},
                          {9, Texts{L"Compact", L"Expand"}},
                          {10, std::wstring(L"Clear")}};
  return with(values, more);
}
// An entry is a row of pieces split by percent signs, a column key and then its text. The seconds
// aren't padded, so message 0 carries "12:00:0", which a case looks for. A count of 0 gives an
// empty list.
Texts messages(int count) {
  Texts list;
  for (int k = 0; k < count; ++k)
    list.push_back(L"%tim%12:00:" + std::to_wstring(k) + L"%cat%System%typ%INFO%msg%Message " + std::to_wstring(k));
  return list;
}
constexpr std::uint32_t kCompact = text::NoPrefix | text::VCenter | text::SingleLine | text::WordEllipsis;
constexpr std::uint32_t kExpanded = text::NoPrefix | text::VCenter | text::WordBreak;
// Row k's message cell, compact or expanded.
draw::Rect messageCell(int k, bool expanded) {
  // k is the place on the page, not the message's number: with current 10, message 6 sits in cell
  // 0. Eight compact rows of 24 and four expanded ones of 48 both fill 45 to 237.
  const int top = 45 + k * (expanded ? 48 : 24);
  return {311, top, 614, top + (expanded ? 47 : 23)};
}

// The expected window puts the current message half a page down: current 10 shows 6 to 13, and
// current 9 in the expanded view 7 to 10. At the ends it is held to 0 to 7 and 12 to 19. Id 7 at 1
// follows the newest message, which overrides current 3 and leaves no frame; current 50 matches no
// message, so nothing is framed either.
TEST(MessagesScreen, Table) {
  // Stripes go by message number, not by place: in the expanded case message 10 sits fourth and
  // still has the even shade. In an entry, empty pieces are dropped, an unknown key is skipped
  // along with its text, and a last key without text draws nothing. The smaller count of widths
  // and headings decides the number of columns, so three of either leave Message out.
  run("ZelkMessagesScreenControl", {800, 245},
      {{.name = "an empty log: no rows, the scroll bar without thumb",
        .values = columns({}),
        .cells = {{L"SCREEN MENU MSG_LOG Scroll Bar", {{620, 18}}}, {L"ScrollBar Scroll Up", {{618, 16}}}},
        .details =
            {{L"Time", draw::Rect{11, 21, 119, 43}, text::Center | text::NoPrefix | text::SingleLine | text::VCenter},
             {L"Message", draw::Rect{311, 21, 614, 43}, text::Left | text::NoPrefix | text::SingleLine | text::VCenter},
             {L"Expand", draw::Rect{701, 21, 798, 68}, text::Center | text::VCenter | text::SingleLine, kWhite},
             {L"Auto Scroll", draw::Rect{701, 71, 798, 118}},
             {L"Clear", draw::Rect{701, 171, 798, 218}}},
        .absent = {L"Compact"},
        .pixels = {{640, 120, kTrack}, {300, 100, kListArea}}},
       {.name = "following the newest of twenty: rows 12 to 19, no frame",
        .values = columns({{5, messages(20)}, {6, L(3)}, {7, L(1)}}),
        .details = {{L"Message 12", messageCell(0, false), kCompact}, {L"Message 19", messageCell(7, false)}},
        .absent = {L"Message 11"},
        .pixels = {{6, 50, kGrey90}, {6, 45 + 7 * 24 + 5, kGrey70}}},
       {.name = "current 0 of twenty: rows 0 to 7, the first framed",
        .values = columns({{5, messages(20)}, {6, L(0)}}),
        .details = {{L"Message 0", messageCell(0, false), kCompact},
                    {L"Message 7", messageCell(7, false)},
                    {L"12:00:0", draw::Rect{11, 45, 119, 68}, text::Center | kCompact}},
        .absent = {L"Message 8"},
        .pixels = {{6, 50, kPureWhite}, {300, 45, kPureWhite}, {6, 24 + 50, kGrey70}}},
       {.name = "current 10 of twenty: rows 6 to 13, the fifth framed",
        .values = columns({{5, messages(20)}, {6, L(10)}}),
        .details = {{L"Message 6", messageCell(0, false)}, {L"Message 13", messageCell(7, false)}},
        .absent = {L"Message 5", L"Message 14"},
        .pixels = {{6, 50, kGrey90}, {6, 45 + 4 * 24 + 5, kPureWhite}, {6, 45 + 5 * 24 + 5, kGrey70}}},
       {.name = "current 50 of twenty: rows 12 to 19, none framed, the thumb at the end",
        .values = columns({{5, messages(20)}, {6, L(50)}}),
        .details = {{L"Message 12", messageCell(0, false)}, {L"Message 19", messageCell(7, false)}},
        .pixels = {{6, 50, kGrey90}, {6, 45 + 7 * 24 + 5, kGrey70}, {640, 180, kThumb}}},
       {.name = "expanded: four rows of 48, the texts wrapped, Compact",
        .values = columns({{5, messages(20)}, {6, L(9)}, {8, L(1)}}),
        .details = {{L"Message 7", messageCell(0, true), kExpanded},
                    {L"Message 10", messageCell(3, true), kExpanded},
                    {L"Compact"}},
        .absent = {L"Message 6", L"Message 11", L"Expand"},
        .pixels = {{6, 45 + 2 * 48 + 30, kPureWhite}, {6, 45 + 3 * 48 + 30, kGrey90}}},
       {.name = "only time and message, a key without text, an unknown key and empty pieces",
        .values = columns({{5, Texts{L"%tim%09:00:00%msg%Show loaded", L"%tim%09:00:01%msg%",
                                     L"%zzz%ignored%tim%09:00:02%msg%Unknown key skipped",
                                     L"%%%tim%%09:00:03%%msg%%Empty pieces dropped", L"msg"}},
                           {6, L(0)}}),
        .details = {{L"09:00:00", draw::Rect{11, 45, 119, 68}},
                    {L"Show loaded", messageCell(0, false)},
                    {L"09:00:01"},
                    {L"09:00:02"},
                    {L"Unknown key skipped", messageCell(2, false)},
                    {L"Empty pieces dropped", messageCell(3, false)}},
        .absent = {L"ignored", L"System", L"INFO", L"zzz", L"msg"}},
       {.name = "three widths under four headings: three columns, two lines",
        .values = columns({{3, Longs{120, 100, 395}}}),
        .details = {{L"Type", draw::Rect{231, 21, 614, 43}}},
        .absent = {L"Message"},
        .pixels = {{125, 150, kPureWhite}, {225, 150, kPureWhite}, {305, 150, kListArea}}},
       {.name = "four widths under three headings: three columns",
        .values = columns({{2, Texts{L"Time", L"Category", L"Type"}}}),
        .absent = {L"Message"},
        .pixels = {{225, 150, kPureWhite}, {305, 150, kListArea}}}});
}

}  // namespace fieldcases::midi_messages_screens_test
