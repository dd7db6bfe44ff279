// The System menu's status pages (the NETWORK pages' base, the address and
// mirroring pages, local I/O, stage box), each a table of cases through its
// built module over the recording controls library of the control test kit:
// where the cells of the lists a case names stand, the texts it holds in
// place and colour, the texts it holds not drawn, and the pixels that show a
// state box's fill or frame.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text.h"
#include "zelk/CardSlots.h"

#include "field_cases.h"

namespace fieldcases::status_pages_test {

namespace text = plat::draw::text;

// The format expected of button captions, state boxes and card labels: one line, centred both
// ways, with an ampersand drawn as it stands. The details compare it whole, so one flag more or
// less fails the case.
constexpr std::uint32_t kCentred = text::SingleLine | text::Center | text::VCenter | text::NoPrefix;
// The colours a page looks up by name, added in addStatusLists. They differ from one another so
// that a single pixel tells which of them a page used.
constexpr draw::Colour kRed = draw::rgb(230, 50, 40);
constexpr draw::Colour kGreen = draw::rgb(40, 200, 70);
// One step of blue off a neutral grey, which tells the library's colour from a plain grey: the
// address page's "ok" case expects (90, 90, 90) at (200, 35), and a fill taken from this entry
// would give 91 there.
constexpr draw::Colour kGrey90 = draw::rgb(90, 90, 91);
// The label under a card shows its direction: this colour for inputs, the next for outputs, both
// split by a diagonal for a card with both, and the card colour of the page for neither.
constexpr draw::Colour kPatchIn = draw::rgb(45, 54, 62);
constexpr draw::Colour kPatchOut = draw::rgb(62, 49, 45);
constexpr draw::Colour kLocalCard = draw::rgb(54, 66, 56);
constexpr draw::Colour kStageboxCard = draw::rgb(66, 58, 48);
// The colour of the background list. The pixel counts further down use it as the mark of a spot
// where a page drew nothing, so nothing else here may share it.
constexpr draw::Colour kGround = draw::rgb(36, 36, 38);
// Taken from the page class, so the expected frames follow it if its colours change. An "ok" card
// is framed in kAnswering while id 9 is 1 and in kSilent while it is -1.
constexpr draw::Colour kSilent = zelk::CardPage::kSilent;
constexpr draw::Colour kAnswering = zelk::CardPage::kAnswering;

// The button cells of both page columns. A button on the ON cell has its caption in black, one on
// the OFF cell in white, so the cases check cell and caption colour together.
const std::wstring kOn = L"MENU SYSTEM DESK Screen Category Button ON";
const std::wstring kOff = L"MENU SYSTEM DESK Screen Category Button OFF";

// Adds the colours, fonts and cell lists of these pages to a library. The tables hand it to
// runScreen; the tests that build a page by hand call it themselves after addLibrary.
void addStatusLists(zelktest::RecordingControlsLibrary& library) {
  library.addColour(L"Red", kRed);
  library.addColour(L"Green", kGreen);
  library.addColour(L"Grey 90", kGrey90);
  library.addColour(L"Patch In", kPatchIn);
  library.addColour(L"Patch Out", kPatchOut);
  library.addColour(L"System - LocalIO - Card", kLocalCard);
  library.addColour(L"System - Stagebox - Card", kStageboxCard);
  // One font stands behind these names, so the width of a text depends on its words alone. The
  // wrapping test and the two tests of overlong values rely on widths measured with it.
  for (const wchar_t* font :
       {L"Menu Bold", L"System Lumnet Status Text", L"System Q47 Status Text", L"System LocalIO Card Text Bold",
        L"System LocalIO Type Text", L"System LocalIO Revision Text", L"System Stagebox Card Text Bold",
        L"System Stagebox Type Text"})
    library.addFont(font, draw::Font(L"Arial", -11, 400));
  // As large as the page itself and filled with kGround, so that a pixel no button, card or text
  // has touched still reads kGround.
  library.addList(L"SCREEN MENU Function Background", 800, 245, 1, false, kGround);
  // 48 wide is one slot of a row of twelve: 600 / 12 gives a pitch of 50, less the gap of 2. 74
  // high reaches from the top of a card to its label: 21 + 74 = 95 in the upper row, 121 + 74 =
  // 195 in the lower.
  for (const wchar_t* panel : {L"MENU SYSTEM LOCAL_IO Panel", L"MENU SYSTEM DESK Screen DSP Info Panel"})
    library.addList(panel, 48, 74, 1);
  // Two slots of 48 and the gap of 2 between them make 98.
  library.addList(L"MENU SYSTEM LOCAL_IO Double Panel", 98, 74, 1);
  // Taller than the local I/O panels because the stage box's row starts at y 96: 96 + 99 = 195,
  // where the letters A, B, C begin.
  library.addList(L"MENU SYSTEM STAGEBOX Panel", 48, 99, 1);
  library.addList(L"MENU SYSTEM STAGEBOX Double Panel", 98, 99, 1);
  // The keys R01 to R06 stand on these square cells, not on the wide category buttons, so a case
  // can count lit keys apart from the lit page button.
  library.addList(L"MENU SYSTEM DESK Screen Square Button ON", 49, 49, 1);
  library.addList(L"MENU SYSTEM DESK Screen Square Button OFF", 49, 49, 1);
}

// Runs a table on pages of 800 by 245, the size the positions below are worked out for; a case
// that names its own size is painted at that one instead.
void run(const std::string& libraryName, const std::vector<ScreenCase>& cases) {
  runScreen(libraryName, addStatusLists, {800, 245}, cases);
}

using Longs = std::vector<std::int32_t>;
using Texts = std::vector<std::wstring>;
// Gives a number the exact type the pages take for whole numbers, since the type matters as much
// as the id: id 1 of the NETWORK pages takes L(2) and refuses the text "2". Before a quote, L is
// the language's wide-string prefix and not this function.
constexpr std::int32_t L(std::int32_t v) { return v; }

// Names the element type for the longer lists, so each inner pair is read as a point. A cell list
// given with {} instead expects no cell of that list at all, while a list a case leaves out is not
// checked.
std::vector<draw::Point> points(std::initializer_list<draw::Point> list) { return list; }

// --- The NETWORK pages ---

// The right column NETWORK lit; the left column lights the page of id 1.
TEST(NetworkStatusScreen, Table) {
  // The left column's buttons stand 50 apart from y 21, so index 2 lights y 21 + 2 * 50 = 121. The
  // indices -1, 4 and 5 lie outside the four pages and must light none: a page that clamped them
  // would turn "Address" or "Mirroring" black. A detail left at std::nullopt is not compared. The
  // refused ids show that the base takes id 1 alone of those tried; id 11 belongs to the pages
  // built on it.
  run("ZelkNetworkStatusScreenControl",
      {{.name = "the Quillbox page",
        .values = {{1, L(2)}},
        .cells = {{kOn, {{701, 171}, {1, 121}}},
                  {kOff, {{701, 121}, {701, 71}, {701, 21}, {1, 21}, {1, 71}, {1, 171}}}},
        .details = {{L"NETWORK", draw::Rect{701, 171, 798, 218}, kCentred, kBlack},
                    {L"STAGE BOX", draw::Rect{701, 121, 798, 168}, kCentred, kWhite},
                    {L"Quillbox", draw::Rect{1, 121, 98, 168}, kCentred, kBlack},
                    {L"Mirroring", draw::Rect{1, 171, 98, 218}, kCentred, kWhite}},
        // Between the columns the ground alone.
        .pixels = {{400, 120, kGround}, {150, 40, kGround}},
        .refused = {{0, L(1)}, {2, L(1)}, {11, L(1)}, {1, L"2"}}},
       {.name = "index -1: no page lit, the right column as it is",
        .values = {{1, L(-1)}},
        .cells = {{kOn, {{701, 171}}}},
        .details = {{L"Address", std::nullopt, std::nullopt, kWhite}}},
       {.name = "index 4: no page lit",
        .values = {{1, L(4)}},
        .cells = {{kOn, {{701, 171}}}},
        .details = {{L"Mirroring", std::nullopt, std::nullopt, kWhite}}},
       {.name = "index 5: no page lit", .values = {{1, L(5)}}, .cells = {{kOn, {{701, 171}}}}},
       {.name = "another size: the buttons stay where they are",
        .values = {{1, L(0)}},
        .cells = {{kOn, {{701, 171}, {1, 21}}}},
        .details = {{L"Address", draw::Rect{1, 21, 98, 68}, kCentred, kBlack}},
        .size = {900, 300}}});
}

// The state box follows from ids 11 (enabled), 12 (state) and 14 (address). With 11 at anything
// but 1, the state -2 reads "Acquiring IP..." and the others tried read "disabled". With 11 at 1,
// the state 1 reads "ok", while -2 reads "error" if there is an address and "disconnected" if
// there is none.
TEST(NetworkAddressStatusScreen, Table) {
  // Right and bottom lie outside the box, so its last pixel is (259, 50). The frame is probed at
  // the corners (170, 31) and (259, 50), the fill two pixels further in at (172, 33) and (258,
  // 49), clear of both the frame and the centred words.
  const draw::Rect box{170, 31, 260, 51};
  // The box and the format stay the same whatever the state, so a case gives just the words and
  // their colour.
  const auto state = [&](const wchar_t* words, draw::Colour colour) { return Text{words, box, kCentred, colour}; };
  // Each case sets id 1 as well, because the page column is drawn along with the content; the last
  // case sets it to 3 and expects the light at y 171 with the state box unchanged.
  run("ZelkNetworkAddressStatusScreenControl",
      {{.name = "before any value: disabled on red, the values blank",
        .values = {{1, L(0)}},
        .cells = {{kOn, {{701, 171}, {1, 21}}}},
        .details = {state(L"disabled", kBlack),
                    {L"State:", draw::Rect{130, 31, 160, 51}},
                    {L"MAC address:"},
                    {L"Subnet mask:"}},
        .pixels = {{172, 33, kRed}, {258, 49, kRed}}},
       {.name = "not enabled, acquiring: on yellow",
        .values = {{1, L(0)}, {12, L(-2)}},
        .details = {state(L"Acquiring IP...", kBlack)},
        .pixels = {{172, 33, kFxYellow}}},
       {.name = "enabled, acquiring, an address: error",
        .values = {{1, L(0)}, {11, L(1)}, {12, L(-2)}, {14, L"192.168.1.20"}},
        .details = {state(L"error", kBlack), {L"192.168.1.20", std::nullopt, std::nullopt, kWhite}},
        .absent = {L"Acquiring IP..."}},
       {.name = "enabled, acquiring, no address: disconnected",
        .values = {{1, L(0)}, {11, L(1)}, {12, L(-2)}},
        .details = {state(L"disconnected", kBlack)}},
       {.name = "enabled and working: ok in green, framed green on grey",
        .values = {{1, L(0)}, {11, L(1)}, {12, L(1)}, {13, L"00:1B:2C:3D:4E:5F"}, {15, L"255.255.255.0"}},
        .details = {state(L"ok", kGreen)},
        .pixels = {{170, 31, kGreen}, {259, 50, kGreen}, {200, 35, draw::rgb(90, 90, 90)}}},
       {.name = "enabled 2 counts as not enabled",
        .values = {{1, L(0)}, {11, L(2)}, {12, L(1)}},
        .details = {state(L"disabled", kBlack)}},
       {.name = "id 1 moves the page column's light",
        .values = {{1, L(3)}},
        .cells = {{kOn, {{701, 171}, {1, 171}}}},
        .details = {state(L"disabled", kBlack)}}});
  // The values as whole texts at their points (TextOut), cut at the content's
  // right edge, x 700.
  zelktest::RecordingControlsLibrary library;
  // The library is filled before the page is built on it, as the page looks its colours, fonts and
  // cells up there by name.
  addLibrary(library);
  addStatusLists(library);
  zelktest::ControlUnderTest page("ZelkNetworkAddressStatusScreenControl", library);
  // Long enough to pass the edge: from x 225 to 700 there are 475 pixels, so 120 digits need an
  // average of just under 4 pixels each to run beyond it.
  const std::wstring mac(120, L'8');
  EXPECT_TRUE(page.set(13, mac));
  page.initialize(800, 245);
  // The texts are recorded while painting, so textDrawn can find the value only after this call.
  const draw::Surface& picture = page.paint();
  const draw::DrawnText* drawn = page.textDrawn(mac);
  // textDrawn gives null for a text that was not drawn; the ASSERT ends the test here, before the
  // pointer is used.
  ASSERT_NE(drawn, nullptr);
  EXPECT_EQ(drawn->rect.left, 225);
  EXPECT_EQ(drawn->rect.top, 66);
  // The recorded rectangle is that of the whole text and may pass 700; the cut shows in the pixels
  // alone, which is why the two checks below read the picture.
  EXPECT_GT(drawn->rect.right, 700) << "the value is not written whole";
  // The strip holds 100 * 14 = 1400 pixels. Fewer than that in the ground colour means some digit
  // reached the last 100 pixels before the edge, so the value was not cut too early.
  EXPECT_LT(zelktest::pixelsOf(picture, {600, 66, 700, 80}, kGround), 100 * 14) << "the value stops short of 700";
  // Column 700 is the one between the content and the buttons, which start at 701. Each of its 245
  // pixels must still be ground; one digit pixel past the edge would lower the count.
  EXPECT_EQ(zelktest::pixelsOf(picture, {700, 0, 701, 245}, kGround), 245) << "the value runs into the column";
}

// Here id 11 is enabled, 12 connected, 13 the node and 14 the address. Id 13 takes a number,
// though the address page takes a text there, and id 15 is refused. Exactly 1 counts as connected:
// with 11 at 1, both 0 and 2 in id 12 read "disconnected". The node is written with its sign, so
// -17 stays "-17", and an unset one shows as 0.
TEST(MirroringStatusScreen, Table) {
  // The same place as the address page's state box, so the box does not jump when the user changes
  // between the two pages.
  const draw::Rect box{170, 31, 260, 51};
  run("ZelkMirroringStatusScreenControl",
      {{.name = "before any value: disabled, node 0, no address",
        .values = {{1, L(3)}},
        .cells = {{kOn, {{701, 171}, {1, 171}}}},
        .details = {{L"disabled", box, kCentred, kBlack},
                    {L"Node ID:"},
                    {L"0", std::nullopt, std::nullopt, kWhite},
                    {L"IP address:"}},
        .pixels = {{172, 33, kRed}},
        .refused = {{15, L"x"}, {13, L"4"}}},
       {.name = "enabled, connected",
        .values = {{1, L(3)}, {11, L(1)}, {12, L(1)}, {13, L(4)}, {14, L"192.168.1.20"}},
        .details = {{L"connected", box, kCentred, kGreen}, {L"4"}, {L"192.168.1.20"}},
        .pixels = {{170, 31, kGreen}}},
       {.name = "enabled, connected 0: disconnected",
        .values = {{1, L(3)}, {11, L(1)}, {12, L(0)}},
        .details = {{L"disconnected", box, kCentred, kBlack}}},
       {.name = "enabled, connected 2: disconnected",
        .values = {{1, L(3)}, {11, L(1)}, {12, L(2)}},
        .details = {{L"disconnected", box, kCentred, kBlack}}},
       {.name = "a negative node id",
        .values = {{1, L(3)}, {13, L(-17)}},
        .details = {{L"-17", std::nullopt, std::nullopt, kWhite}}}});
  // The same cut at x 700 for this page's address, judged by the pixels alone.
  zelktest::RecordingControlsLibrary library;
  addLibrary(library);
  addStatusLists(library);
  zelktest::ControlUnderTest page("ZelkMirroringStatusScreenControl", library);
  EXPECT_TRUE(page.set(14, std::wstring(120, L'8')));
  page.initialize(800, 245);
  const draw::Surface& picture = page.paint();
  // The address stands on the third line, from y 101, hence another strip than for the MAC
  // address; at least one of its 1400 pixels must carry a digit.
  EXPECT_LT(zelktest::pixelsOf(picture, {600, 101, 700, 115}, kGround), 100 * 14) << "the address stops short of 700";
  EXPECT_EQ(zelktest::pixelsOf(picture, {700, 0, 701, 245}, kGround), 245) << "the address runs into the column";
}

// --- The card slots ---

TEST(CardSlots, TheRowAndTheCardsStayInsideTheirLists) {
  // 600 / 12 is a pitch of 50, and less the gap of 2 a slot is 48 wide. Slot 0 starts after one
  // gap at 2; slot 11 starts at 2 + 11 * 50 = 552 and ends at 600, the row's full width.
  const zelk::SlotRow twelve(12, 600, 2);
  EXPECT_EQ(twelve.width, 48);
  EXPECT_EQ(twelve.left(0), 2);
  EXPECT_EQ(twelve.right(11), 600);
  // 600 / 201 is 2 in whole pixels, and the gap uses up both, so the row reports no slots. With
  // 200 the pitch is 3 and one pixel is left, the narrowest slot that still counts.
  const zelk::SlotRow tooMany(201, 600, 2);
  EXPECT_EQ(tooMany.count, 0u) << "slots narrower than a pixel";
  EXPECT_EQ(zelk::SlotRow(200, 600, 2).count, 200u);
  // A row of no cards must come out empty and not divide by its count.
  EXPECT_EQ(zelk::SlotRow(0, 600, 2).count, 0u);
  // Each expected card is its first slot and the number of slots it takes. The widths are indexed
  // by slot, not by card: in {2, 7, 1, 1} the first card covers slot 1, so the 7 there is passed
  // over and the next card reads the 1 of slot 2. A width past the end of the list counts as 1,
  // and one that reaches beyond the row is cut to the slots left.
  const struct {
    const char* name;
    std::size_t slots;
    Longs widths;
    std::vector<zelk::CardSpan> cards;
  } cases[] = {{"one short: the last slot a card of width 1", 3, {1, 1}, {{0, 1}, {1, 1}, {2, 1}}},
               {"width 0 and below count as 1", 3, {0, -5, 1}, {{0, 1}, {1, 1}, {2, 1}}},
               {"a double card takes the next slot", 4, {2, 7, 1, 1}, {{0, 2}, {2, 1}, {3, 1}}},
               {"width 3 at the last slot ends there", 4, {1, 1, 1, 3}, {{0, 1}, {1, 1}, {2, 1}, {3, 1}}},
               {"width 3 two slots before the end", 4, {1, 1, 3, 1}, {{0, 1}, {1, 1}, {2, 2}}},
               {"a huge width", 3, {2147483647}, {{0, 3}}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The layout works in slots, so the 600 pixels and the gap have no part in the result as long
    // as each slot keeps at least a pixel.
    EXPECT_EQ(zelk::LayoutCards(zelk::SlotRow(c.slots, 600, 2), c.widths), c.cards);
  }
  // The forced double slot (Ke1's "Ext") whatever its width says.
  EXPECT_EQ(zelk::LayoutCards(zelk::SlotRow(10, 600, 2), Longs(10, 1), 8).back(), (zelk::CardSpan{8, 2}));
}

// --- The local I/O page ---

const std::wstring kPanel = L"MENU SYSTEM LOCAL_IO Panel";
// Used for a card that takes two slots, such as "Dante 64" with width 2 at x 202. The slots really
// taken decide, not the listed width: a width of 3 at the last slot is cut to 1 and gets the
// single panel.
const std::wstring kDouble = L"MENU SYSTEM LOCAL_IO Double Panel";
// The core cards fill the upper row from its right end: ten of them stand at x 102 to 552, in
// places 3 to 12, and the last is still numbered 12.
const std::wstring kCore = L"MENU SYSTEM DESK Screen DSP Info Panel";

// Six cards by slot: types in id 1, states in 2, input and output flags in 3 and 4, widths in 5;
// then the two supplies in 6, the communication in 9 and the desk type in 19. Slot 3 is empty
// because the double card in slot 2 covers it, and slot 1 has a state but no type, which shows
// that a failed state is drawn even so.
std::vector<Set> rack(std::vector<Set> more) {
  // A value in `more` has to win over the one of the same id here: the cases change a single id,
  // such as 9 to -1, and count on the rest staying as it is.
  return with({{1, Texts{L"Mic In 8", L"", L"Dante 64", L"", L"Line Out 8", L"AES 4"}},
               {2, Texts{L"ok", L"error", L"ok", L"", L"fail", L"missing"}},
               {3, Longs{1, 0, 1, 0, 0, 1}},
               {4, Longs{0, 0, 1, 0, 1, 1}},
               {5, Longs{1, 1, 2, 1, 1, 1}},
               {6, Longs{1, 0}},
               {9, L(1)},
               {19, L"Di6"},
               {20, L(0)}},
              more);
}

// The upper row keeps its twelve panels until core cards arrive, and on "Ke1" becomes one "DSP"
// bar. On "Ke3k" the supplies are read in reverse: {0, 1} gives green in the first box at y 69 and
// red in the second at y 107. A supply list without two entries removes the whole column,
// "CONNECT" and "FAN" included. Lists of unequal length must not stop the page: a missing revision
// reads 0, and a card past the flag lists keeps the plain card colour.
TEST(LocalIOStatusScreen, Table) {
  // Six cards: slots 98 wide at pitch 100 from x 2.
  run("ZelkLocalIOStatusScreenControl",
      {{.name = "before any value",
        .values = {},
        .cells = {{kOn, {{701, 71}}},
                  {kOff, {{701, 21}, {701, 121}, {701, 171}}},
                  {kPanel, points({{2, 21},
                                   {52, 21},
                                   {102, 21},
                                   {152, 21},
                                   {202, 21},
                                   {252, 21},
                                   {302, 21},
                                   {352, 21},
                                   {402, 21},
                                   {452, 21},
                                   {502, 21},
                                   {552, 21}})},
                  {kDouble, {}},
                  {kCore, {}}},
        .details = {{L"LOCAL I/O", draw::Rect{701, 71, 798, 118}, kCentred, kBlack},
                    {L"1", draw::Rect{2, 95, 50, 120}, kCentred, kWhite},
                    {L"2", draw::Rect{52, 95, 100, 120}},
                    {L"3", draw::Rect{102, 95, 150, 120}},
                    {L"12", draw::Rect{552, 95, 600, 120}}},
        .absent = {L"A", L"CONNECT", L"PSU 1", L"FAN", L"RECONF"},
        .pixels = {{10, 100, kLocalCard}, {560, 100, kLocalCard}}},
       {.name = "a rack: failed states red whatever the type, ok and others only with a type",
        .values = rack({}),
        .cells = {{kPanel, points({{2, 21},
                                   {52, 21},
                                   {102, 21},
                                   {152, 21},
                                   {202, 21},
                                   {252, 21},
                                   {302, 21},
                                   {352, 21},
                                   {402, 21},
                                   {452, 21},
                                   {502, 21},
                                   {552, 21},
                                   {2, 121},
                                   {102, 121},
                                   {402, 121},
                                   {502, 121}})},
                  {kDouble, {{202, 121}}}},
        .details = {{L"error", draw::Rect{105, 175, 197, 190}, kCentred, kBlack},
                    {L"missing", draw::Rect{505, 175, 597, 190}, kCentred, kBlack},
                    {L"Dante 64", draw::Rect{202, 121, 400, 146}},
                    {L"C", draw::Rect{202, 195, 300, 220}},
                    {L"D", draw::Rect{302, 195, 400, 220}},
                    {L"CONNECT", draw::Rect{621, 21, 680, 34}, kCentred, kWhite},
                    {L"FAN", draw::Rect{621, 186, 680, 199}}},
        // A failed state filled red; the ok card framed in the answering green;
        // A has inputs only, C both (split by the triangle), E outputs only.
        .pixels = {{110, 180, kRed},
                   {410, 180, kRed},
                   {5, 175, kAnswering},
                   {10, 200, kPatchIn},
                   {210, 198, kPatchIn},
                   {297, 217, kPatchOut},
                   {410, 210, kPatchOut},
                   {310, 210, kLocalCard}}},
       {.name = "the communication not yet known: supplies ok green, cards ok grey",
        .values = rack({{9, L(-1)}}),
        .pixels = {{5, 175, kSilent}, {626, 69, kGreen}, {626, 36, kSilent}}},
       {.name = "Ke3k: PSU 1 shows the second supply",
        .values = rack({{6, Longs{0, 1}}, {19, L"Ke3k"}}),
        .pixels = {{626, 69, kGreen}, {640, 107, kRed}}},
       {.name = "a supply list of one entry hides the column",
        .values = rack({{6, Longs{1}}}),
        .absent = {L"CONNECT", L"VD", L"FAN"}},
       {.name = "ten core cards with their revisions",
        .values =
            {{16, Texts(10, L"DSP")}, {17, Texts(10, L"ok")}, {18, Longs{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}, {9, L(1)}},
        .cells = {{kCore, points({{102, 21},
                                  {152, 21},
                                  {202, 21},
                                  {252, 21},
                                  {302, 21},
                                  {352, 21},
                                  {402, 21},
                                  {452, 21},
                                  {502, 21},
                                  {552, 21}})}},
        .details = {{L"Rev.: 10", draw::Rect{552, 21, 600, 71}, kCentred, kWhite},
                    {L"12", draw::Rect{552, 95, 600, 120}}}},
       {.name = "core lists one entry short: revision 0, an empty state",
        .values = {{16, Texts{L"DSP", L"MADI"}}, {17, Texts{L"ok"}}, {18, Longs{}}},
        .details = {{L"Rev.: 0"}}},
       {.name = "Ke1: the DSP row, the Ext card of two slots, RECONF, no fan",
        .values =
            rack({{1, Texts(10, L"Mic In 8")}, {2, Texts(10, L"ok")}, {5, Longs(10, 1)}, {19, L"Ke1"}, {20, L(1)}}),
        .cells = {{kPanel, {}}, {kCore, {}}},
        .details = {{L"DSP", draw::Rect{2, 21, 400, 46}},
                    {L"RVX", draw::Rect{402, 21, 500, 46}},
                    {L"Ext", draw::Rect{482, 195, 600, 220}},
                    {L"RECONF", draw::Rect{627, 188, 675, 218}},
                    {L"H", draw::Rect{422, 195, 480, 220}}},
        .absent = {L"FAN", L"J", L"1"}},
       {.name = "lists one entry short, a last card wider than the slots left",
        .values = {{1, Texts{L"Mic In 8", L"Line Out 8", L"AES"}},
                   {2, Texts{L"ok", L"error"}},
                   {3, Longs{1}},
                   {5, Longs{1, 1, 3}},
                   {9, L(1)}},
        .cells = {{kPanel, points({{2, 21},
                                   {52, 21},
                                   {102, 21},
                                   {152, 21},
                                   {202, 21},
                                   {252, 21},
                                   {302, 21},
                                   {352, 21},
                                   {402, 21},
                                   {452, 21},
                                   {502, 21},
                                   {552, 21},
                                   {2, 121},
                                   {202, 121},
                                   {402, 121}})},
                  {kDouble, {}}},
        .details = {{L"AES", draw::Rect{402, 121, 600, 146}}, {L"C", draw::Rect{402, 195, 600, 220}}},
        .absent = {L"D"},
        // B's flags past both lists: the card colour.
        .pixels = {{210, 210, kLocalCard}, {10, 210, kPatchIn}}}});
}

// A type with blanks: one line while it fits the slot, broken at its
// blanks when not.
TEST(LocalIOStatusScreen, ATypeWithBlanksWrapsOnlyWhenItDoesNotFit) {
  // Two cards give slots of 600 / 2 - 2 = 298 pixels, wide enough for the type on one line; twelve
  // give 48, which is too narrow.
  for (const auto& [cards, wraps] : {std::pair{std::size_t(2), false}, std::pair{std::size_t(12), true}}) {
    SCOPED_TRACE(cards);
    zelktest::RecordingControlsLibrary library;
    addLibrary(library);
    addStatusLists(library);
    zelktest::ControlUnderTest page("ZelkLocalIOStatusScreenControl", library);
    // Each card has the same type and the same width, so it does not matter which of the equal
    // texts textDrawn finds.
    EXPECT_TRUE(page.set(1, Texts(cards, L"Dante Card 64")));
    page.initialize(800, 245);
    page.paint();
    const draw::DrawnText* drawn = page.textDrawn(L"Dante Card 64");
    ASSERT_NE(drawn, nullptr);
    // The wrapped form drops VCenter along with SingleLine, since vertical centring applies to
    // single-line text only.
    EXPECT_EQ(drawn->format, wraps ? text::WordBreak | text::Center | text::NoPrefix : kCentred);
  }
}

// --- The stage-box page ---

const std::wstring kBoxOn = L"MENU SYSTEM DESK Screen Square Button ON";
// The keys stand 100 apart from x 26, and a key keeps the place of its number even when others are
// left out: on "Ke1" R05 stands alone at 26 + 4 * 100 = 426.
const std::wstring kBoxOff = L"MENU SYSTEM DESK Screen Square Button OFF";
// Drawn for cards in the lists. The twelve placeholders of a page without values carry just the
// letters A to L on the card colour, so that case expects none of these panels.
const std::wstring kBoxPanel = L"MENU SYSTEM STAGEBOX Panel";

// A failing card looks different here than on the local I/O page: "fail" and "missing" get a
// yellow frame and white words, and "error" alone of the three is filled red. With id 24 at 1 and
// no answer in id 9 the card row disappears, even with a type listed, while the keys and the
// supply column stay.
TEST(StageboxStatusScreen, Table) {
  // Four cards, so slots of 600 / 4 - 2 = 148 pixels at x 2, 152, 302 and 452. The last has the
  // state "error" but no type and must still show it. The second has both flags, the third an
  // output alone; both turn to the card colour once the inputs list is emptied, although the
  // outputs list still holds their 1.
  const std::vector<Set> box = {{1, Texts{L"Mic In 8", L"Mic In 8", L"Line Out 8", L""}},
                                {2, Texts{L"ok", L"fail", L"missing", L"error"}},
                                {3, Longs{1, 1, 0, 0}},
                                {4, Longs{0, 1, 1, 0}},
                                {9, L(1)},
                                {22, L"2"},
                                {23, L"Di6"}};
  // The selected box in id 22 is a text and is compared as one: "2" lights R02, "02" lights no
  // key, and a number is refused. On "Ke1k" ids 20 and 21 give the states under R05 and R06, 0 as
  // "fail" and 1 as "ok"; a state for a key that is not shown, as in id 16, brings up nothing. In
  // the last case the widths 0 and 3 both end as one slot, so six cards fill six slots and no "G"
  // follows.
  run("ZelkStageboxStatusScreenControl",
      {{.name = "before any value: twelve placeholders, six grey boxes, six keys without state",
        .values = {},
        .cells = {{kOn, {{701, 121}}},
                  {kOff, {{701, 71}, {701, 21}, {701, 171}}},
                  {kBoxOff, points({{26, 21}, {126, 21}, {226, 21}, {326, 21}, {426, 21}, {526, 21}})},
                  {kBoxOn, {}},
                  {kBoxPanel, {}}},
        .details = {{L"A", draw::Rect{2, 195, 50, 220}, kCentred, kWhite},
                    {L"L", draw::Rect{552, 195, 600, 220}},
                    {L"R01", draw::Rect{26, 21, 74, 68}, kCentred, kWhite},
                    {L"R06", draw::Rect{526, 21, 574, 68}},
                    {L"FAN/TEMP", draw::Rect{621, 186, 680, 199}},
                    {L"PSU 2", draw::Rect{621, 87, 680, 100}}},
        .absent = {L"ok", L"fail", L"M"},
        .pixels = {{626, 21 + 15, kSilent}, {626, 186 + 15, kSilent}, {10, 210, kStageboxCard}},
        .refused = {{25, L(1)}, {22, L(2)}}},
       {.name = "offline without an answer: no slots, the column and the keys stay",
        .values = {{24, L(1)}, {1, Texts{L"Mic In 8"}}},
        .cells = {{kBoxPanel, {}},
                  {kBoxOff, points({{26, 21}, {126, 21}, {226, 21}, {326, 21}, {426, 21}, {526, 21}})}},
        .details = {{L"CONNECT"}},
        .absent = {L"A", L"Mic In 8"}},
       {.name = "box 2: fail and missing framed yellow, error red even without a type",
        .values = box,
        .cells = {{kBoxOn, {{126, 21}}}, {kBoxPanel, points({{2, 96}, {152, 96}, {302, 96}, {452, 96}})}},
        .details = {{L"R02", draw::Rect{126, 21, 174, 68}, kCentred, kBlack},
                    {L"fail", draw::Rect{155, 175, 297, 190}, kCentred, kWhite},
                    {L"error", draw::Rect{455, 175, 597, 190}, kCentred, kBlack},
                    {L"Mic In 8", draw::Rect{2, 96, 150, 121}, kCentred, kWhite}},
        .pixels = {{155, 175, kFxYellow},
                   {305, 175, kFxYellow},
                   {460, 180, kRed},
                   {10, 200, kPatchIn},
                   {460, 210, kStageboxCard}}},
       {.name = "an inputs list empty: every label the card colour",
        .values = with(box, {{3, Longs{}}}),
        .pixels = {{160, 198, kStageboxCard}, {310, 210, kStageboxCard}}},
       {.name = "a selected item with a leading zero selects none",
        .values = with(box, {{22, L"02"}}),
        .cells = {{kBoxOn, {}}}},
       {.name = "Ke1: R05 only",
        .values = {{23, L"Ke1"}, {22, L"5"}, {20, L(1)}},
        .cells = {{kBoxOn, {{426, 21}}}, {kBoxOff, {}}},
        .details = {{L"R05", draw::Rect{426, 21, 474, 68}, kCentred, kBlack}, {L"ok", draw::Rect{430, 74, 470, 89}}},
        .absent = {L"R01", L"R06"}},
       {.name = "Ke1k: R05 and R06; box states 0 fail, 1 ok, -1 none",
        .values = {{23, L"Ke1k"}, {20, L(0)}, {21, L(1)}, {16, L(1)}},
        .cells = {{kBoxOff, {{426, 21}, {526, 21}}}},
        .details = {{L"fail", draw::Rect{430, 74, 470, 89}, kCentred, kBlack},
                    {L"ok", draw::Rect{530, 74, 570, 89}, kCentred, kWhite}},
        .absent = {L"R01"},
        .pixels = {{440, 80, kRed}, {530, 74, kGreen}}},
       {.name = "lists one entry short, a last card wider than the slots left",
        .values = {{1, Texts(6, L"Mic In 8")}, {2, Texts{L"ok"}}, {5, Longs{1, 0, 1, 1, 1, 3}}, {9, L(1)}},
        .cells = {{kBoxPanel, points({{2, 96}, {102, 96}, {202, 96}, {302, 96}, {402, 96}, {502, 96}})}},
        .details = {{L"F", draw::Rect{502, 195, 600, 220}}},
        .absent = {L"G"}}});
}

}  // namespace fieldcases::status_pages_test
