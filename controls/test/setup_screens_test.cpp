// The setup pages (keyboard, brightness, function keys, talkback and
// oscillator, channel link, sync, strip assignment source and strip
// selection, encoder assignment), each a table of cases through its built
// module over the recording controls library of the control test kit: where
// the cells of the lists a case names stand, the texts it holds in place and
// colour, and the texts it holds not drawn at all.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/text.h"

#include "field_cases.h"

namespace fieldcases::setup_screens_test {

namespace text = plat::draw::text;

// The format expected of most captions on keys. Two captions differ from it by lacking NoPrefix,
// the BRIGHTNESS heading and the channel link labels, so their cases spell the flags out instead
// of using this constant.
constexpr std::uint32_t kCentred = text::SingleLine | text::Center | text::VCenter | text::NoPrefix;
// The blue part of this grey and of the next three is one above red and green, as it is in
// kHighlight. An expectation written with a neutral grey such as 120, 120, 120 would name another
// colour, so use these constants in the cases.
constexpr draw::Colour kGrey120 = draw::rgb(120, 120, 121);
constexpr draw::Colour kGrey170 = draw::rgb(170, 170, 171);
constexpr draw::Colour kGrey70 = draw::rgb(70, 70, 71);
constexpr draw::Colour kGrey90 = draw::rgb(90, 90, 91);
constexpr draw::Colour kRed = draw::rgb(230, 50, 40);
constexpr draw::Colour kBlue = draw::rgb(80, 140, 250);
// This colour and the two after it mark kinds of sources in the label lists. The cases tie them to
// scheme numbers: 2 is kGroup, 3 is kAux, 4 is kBlue and 6 is kMatrix, while scheme 1 gives white.
constexpr draw::Colour kAux = draw::rgb(255, 153, 64);
constexpr draw::Colour kGroup = draw::rgb(80, 230, 192);
constexpr draw::Colour kMatrix = draw::rgb(128, 138, 255);
constexpr draw::Colour kHighlight = draw::rgb(230, 230, 231);
constexpr draw::Colour kLinkGround = draw::rgb(44, 48, 56);
constexpr draw::Colour kMenuDark = draw::rgb(30, 32, 36);
// The caption colour of a keyboard key that is not pressed; a pressed key's caption is expected in
// kBlack. The cases use both to tell a key's state from its text alone.
constexpr draw::Colour kKeyCaption = draw::rgb(0x2D, 0x2D, 0x2D);
constexpr draw::Colour kPureWhite = draw::rgb(255, 255, 255);
constexpr draw::Colour kPureBlack = draw::rgb(0, 0, 0);
// Hands its argument back unchanged. It marks a 32-bit number in the tables, where an attribute
// may equally hold a text, a list of texts or a list of numbers. Mind the parentheses: L(3) is the
// number three, while L"3" is a text, and the strip assignment cases use both side by side.
constexpr std::int32_t L(std::int32_t v) { return v; }
using Strings = std::vector<std::wstring>;
using Longs = std::vector<std::int32_t>;

// Every list, colour and font the pages ask for.
void addSetupLists(zelktest::RecordingControlsLibrary& library) {
  // Each name gets a colour no other name here has, so a page that takes the wrong one of them
  // draws a colour the case does not expect. The vector is a temporary, which the range-based loop
  // keeps alive until its last round.
  for (const auto& [name, colour] :
       std::vector<std::pair<const wchar_t*, draw::Colour>>{{L"Grey 120", kGrey120},
                                                            {L"Grey 170", kGrey170},
                                                            {L"Grey 70", kGrey70},
                                                            {L"Grey 90", kGrey90},
                                                            {L"Red", kRed},
                                                            {L"Blue", kBlue},
                                                            {L"AUX Indication", kAux},
                                                            {L"GRP Indication", kGroup},
                                                            {L"MTX Indication", kMatrix},
                                                            {L"GREY Highlight", kHighlight},
                                                            {L"Channel Link Background", kLinkGround},
                                                            {L"MENU Dark", kMenuDark}})
    library.addColour(name, colour);
  // All the names share one font, so the measured width of a text, and with it where a label is
  // cut, does not depend on which of these fonts a page asks for.
  for (const wchar_t* font : {L"KeyboardControl", L"Patch Name", L"Patch Number", L"Brightness Setting Label",
                              L"Brightness Setting Button", L"Setup Page Title", L"Setup Page Standard", L"Main Menu",
                              L"System Messages", L"Menu Bold", L"SourceSelectionControl", L"Emulation Button"})
    library.addFont(font, draw::Font(L"Arial", -12, 400));
  // The picture lists whose names follow no pattern are written out; the loops below append the
  // regular ones. A case refers to a list by exactly this spelling, spaces and capitals included,
  // so a new picture on a page needs its name here as well as in the case.
  std::vector<std::wstring> lists = {L"SCREEN KEYB Setup Title Bar",
                                     L"SCREEN KEYB Setup Exit Button",
                                     L"SCREEN KEYB Setup Label Deselect",
                                     L"SCREEN KEYB Setup Label Select",
                                     L"SCREEN KEYB Setup Long Label Deselect",
                                     L"SCREEN KEYB Setup Left Arrow Key Deselect",
                                     L"SCREEN KEYB Setup Left Arrow Key Select",
                                     L"SCREEN KEYB Setup Right Arrow Key Deselect",
                                     L"SCREEN KEYB Setup Right Arrow Key Select",
                                     L"SCREEN MENU Function Background",
                                     L"SCREEN INSERT SETUP Button ON",
                                     L"SCREEN INSERT SETUP Button OFF",
                                     L"Screen Textured Background 800_300",
                                     L"SCREEN VCA Setup Title Panel",
                                     L"FUNCTION KEY SETUP Button Panel",
                                     L"SCREEN MENU MIDI ScrollBar Up",
                                     L"SCREEN MENU MIDI ScrollBar Down",
                                     L"FUNCTION KEY SETUP ScrollBar_BG",
                                     L"SCREEN MENU SHOW Table Row Select",
                                     L"MENU SYSTEM DESK Screen Square Button OFF",
                                     L"MENU SYSTEM DESK Screen Square Button ON",
                                     L"SCREEN VCA Setup Button Deselect",
                                     L"SCREEN VCA Setup Button Select",
                                     L"SCREEN VCA Setup Info Panel",
                                     L"SCREEN VCA Setup Group Info Panel",
                                     L"SCREEN VCA Setup Exit Button",
                                     L"SCREEN OSC Setup None Button",
                                     L"SCREEN PARING Setup Chan Deselect",
                                     L"SCREEN PARING Setup Chan Select",
                                     L"SCREEN PARING Setup Chan InUse",
                                     L"SCREEN MENU SYNC Background",
                                     L"SCREEN MENU SYNC Background Dante Slave Mode",
                                     L"SCREEN MENU SYNC Small Button OFF",
                                     L"SCREEN MENU SYNC Small Button ON",
                                     L"SCREEN MENU SYNC Large Button OFF",
                                     L"SCREEN MENU SYNC Large Button ON",
                                     L"SCREEN Monitor Setup Background",
                                     L"SCREEN Output Selection Buttons Panel",
                                     L"SCREEN Output Selection Status Panel",
                                     L"SCREEN Output Selection Category Button Deselect",
                                     L"SCREEN Output Selection Category Button Select",
                                     L"SCREEN Output Selection Exit Button Select",
                                     L"SCREEN Output Selection Label Deselect",
                                     L"SCREEN Output Selection Label Select"};
  // Seven key sizes in two states, fourteen names such as "SCREEN KEYB Setup Key SZ 50_50
  // Deselect". The state words carry their own leading space, because neither the prefix nor the
  // size supplies one between size and state.
  for (const wchar_t* size : {L"50_50", L"150_50", L"75_100", L"125_50", L"175_50", L"75_50", L"400_50"})
    for (const wchar_t* word : {L" Deselect", L" Select"})
      lists.push_back(std::wstring(L"SCREEN KEYB Setup Key SZ ") + size + word);
  // The default swatch and five numbered ones in two states give twelve names. The keyboard cases
  // expect them in this order from left to right, 50 pixels apart.
  for (const wchar_t* swatch : {L"DFLT", L"1", L"2", L"3", L"4", L"5"})
    for (const wchar_t* word : {L" Deselect", L" Select"})
      lists.push_back(std::wstring(L"SCREEN KEYB Setup Colour ") + swatch + word);
  // These names say High, Medium and Low, while the captions in the brightness cases are HIGH, MID
  // and LOW: the caption comes from the attribute, the picture from the key's place in the list.
  for (const wchar_t* level : {L"High", L"Medium", L"Low"})
    for (const wchar_t* word : {L" Deselect", L" Select"})
      lists.push_back(std::wstring(L"SCREEN MAIN MENU Brightness ") + level + word);
  // All lists are registered with the same arguments, the 400_50 key no differently from a small
  // button. The cases therefore check which list is drawn and at which point, and take the extent
  // of a key from the rectangle of its caption.
  for (const std::wstring& list : lists)
    library.addList(list, 8, 8, 1);
}

// A case: the values (before and after Initialize), where the cells of the
// lists it names stand, the texts it holds and those it holds not drawn at
// all, the pixels it names, the texts written at a point.
void run(const std::string& libraryName, const std::vector<ScreenCase>& cases) {
  // 800 by 300 is the page size for the cases that give no size of their own; brightness, the
  // strip columns and some others set one. A test that builds its control by hand bypasses this
  // call and has to fill its library with addSetupLists itself.
  runScreen(libraryName, addSetupLists, {800, 300}, cases);
}

// The texts drawn, the empty ones left out.
std::vector<std::wstring> textsOf(const zelktest::ControlUnderTest& control) {
  std::vector<std::wstring> texts;
  // Walks the texts in the order they were drawn and copies each one, repeats included, so that
  // the caller can count how often a text occurs.
  for (const draw::DrawnText& drawn : control.textsDrawn())
    if (!drawn.text.empty()) texts.push_back(drawn.text);
  return texts;
}
// Both ends are included: numbered(L"k", 0, 59) gives 60 names, from "k0" to "k59". If from is
// greater than to, the result is empty.
Strings numbered(const std::wstring& prefix, int from, int to) {
  Strings names;
  for (int k = from; k <= to; ++k)
    names.push_back(prefix + std::to_wstring(k));
  return names;
}
// Builds a list of count zeros with a 1 at each place in set. Places count from 0, so flags(60,
// {16, 59}) marks the 17th and the last entry. Each place must be below count, because the write
// is not range checked.
Longs flags(std::size_t count, std::vector<std::size_t> set) {
  Longs values(count, 0);
  for (std::size_t k : set)
    values[k] = 1;
  return values;
}

// ---- The keyboard -----------------------------------------------------------

// Three collections of 60 captions: "k<n>", "K<n>" and "s<n>".
std::vector<Set> collections() {
  // The modifier, id 1, chooses among these ids: without it the captions come from 20, and with 1
  // they come from 21. The three prefixes differ, so one caption is enough to show which
  // collection the page used.
  return {{20, numbered(L"k", 0, 59)}, {21, numbered(L"K", 0, 59)}, {22, numbered(L"s", 0, 59)}};
}
// Puts the three caption collections in front of a case's own values. The "short collection" case
// leaves this helper out, since it needs id 20 to hold two captions and the other collections to
// be missing.
std::vector<Set> keyboard(std::vector<Set> more) {
  std::vector<Set> values = collections();
  values.insert(values.end(), more.begin(), more.end());
  return values;
}
// The cases for the colour row set this path as id 14 together with the colour as id 13. The first
// case sets neither and expects the word "Color" to be absent. Each doubled backslash is a single
// one in the text itself.
const std::wstring kColourPath = L"Mixer\\Channels\\Input 1\\Functions\\Labels\\Parameters\\Background Colour";

// In these tables an empty list of points means that no cell of that picture list may be drawn,
// and std::nullopt leaves the rectangle or the format of a text open. Id 3 names the focused box,
// 7 the cursor, 8 the pressed keys by index, and 11 whether the label is selected whole.
TEST(KeyboardScreen, Table) {
  // Worked numbers: the swatches start at x 426 with the default one, so swatch 3 stands at 426 +
  // 3 * 50 = 576. The short label "KickIn1" with the cursor at 3 is drawn in pieces, split at the
  // cursor and again after six characters: "Kic", "|", "kIn" and a red "1". With places 16 and 59
  // pressed and caps at 1, the 50_50 picture is lit at (126, 101) for key 16 and at (1, 151) for
  // key 28, while key 59 lights the arrow and shows no caption.
  run("ZelkKeyboardControl",
      {
          // One label: the long box whatever the selection, no short label.
          {.name = "one label",
           .values = keyboard({{4, L"HI"}, {5, L"SHORT"}, {11, L(1)}}),
           .cells = {{L"SCREEN KEYB Setup Long Label Deselect", {{21, 10}}},
                     {L"SCREEN KEYB Setup Label Select", {}},
                     {L"SCREEN KEYB Setup Label Deselect", {}},
                     {L"SCREEN KEYB Setup Exit Button", {{750, 3}}}},
           .details = {{L"HI", draw::Rect{24, 10, 161, 40}, text::SingleLine | text::VCenter | text::NoPrefix, kWhite}},
           .absent = {L"SHORT", L"|", L"Color"}},
          // Two labels, the left one selected whole: its selected box, no
          // cursor in either; the short label's seventh character in red.
          {.name = "two labels, the left selected",
           .values = keyboard(
               {{9, L"Long"}, {10, L"Short"}, {4, L"Vocal"}, {5, L"VoxLead"}, {11, L(1)}, {3, L(1)}, {7, L(7)}}),
           .details = {{L"VoxLea", std::nullopt, std::nullopt, kWhite},
                       {L"d", std::nullopt, std::nullopt, kRed},
                       {L"Long", std::nullopt, std::nullopt, kWhite},
                       {L"Short", std::nullopt, std::nullopt, kPureBlack}},
           .absent = {L"|"}},
          // Neither selected: the cursor in the focused box at its place.
          {.name = "the cursor in the short label",
           .values = keyboard(
               {{9, L"Long"}, {10, L"Short"}, {4, L"Kick"}, {5, L"KickIn1"}, {11, L(0)}, {3, L(1)}, {7, L(3)}}),
           .details = {{L"Kic", std::nullopt, std::nullopt, kWhite},
                       {L"|", std::nullopt, std::nullopt, kGrey170},
                       {L"kIn", std::nullopt, std::nullopt, kWhite},
                       {L"1", std::nullopt, std::nullopt, kRed},
                       {L"Kick", std::nullopt, text::SingleLine | text::VCenter | text::NoPrefix, kWhite}}},
          // The colour row: "3" the third numbered swatch, a text that is no
          // number the default one.
          {.name = "swatch 3",
           .values = keyboard({{13, L"3"}, {14, kColourPath}}),
           .cells = {{L"SCREEN KEYB Setup Colour 3 Select", {{576, 0}}},
                     {L"SCREEN KEYB Setup Colour DFLT Deselect", {{426, 0}}},
                     {L"SCREEN KEYB Setup Colour 3 Deselect", {}}},
           .details = {{L"Color", std::nullopt, std::nullopt, kWhite}}},
          {.name = "no number: the default swatch",
           .values = keyboard({{13, L"blue"}, {14, kColourPath}}),
           .cells = {{L"SCREEN KEYB Setup Colour DFLT Select", {{426, 0}}},
                     {L"SCREEN KEYB Setup Colour 5 Deselect", {{676, 0}}}}},
          {.name = "0: the default swatch",
           .values = keyboard({{13, L"0"}, {14, kColourPath}}),
           .cells = {{L"SCREEN KEYB Setup Colour DFLT Select", {{426, 0}}}}},
          // Caps draws key 28 pressed whatever the list says; the list the
          // others (key 16, and the right arrow, image only).
          {.name = "caps and the pressed list",
           .values = keyboard({{2, L(1)}, {8, flags(60, {16, 59})}}),
           .cells = {{L"SCREEN KEYB Setup Right Arrow Key Select", {{751, 251}}},
                     {L"SCREEN KEYB Setup Key SZ 150_50 Deselect", {{651, 51}}},
                     {L"SCREEN KEYB Setup Key SZ 75_100 Deselect", {{726, 101}}},
                     {L"SCREEN KEYB Setup Key SZ 50_50 Select", {{126, 101}, {1, 151}}}},
           .details = {{L"k28", draw::Rect{1, 151, 49, 199}, kCentred, kBlack},
                       {L"k16", draw::Rect{126, 101, 174, 149}, kCentred, kBlack},
                       {L"k17", draw::Rect{176, 101, 224, 149}, kCentred, kKeyCaption},
                       {L"k55", draw::Rect{151, 251, 550, 299}, kCentred, kKeyCaption}},
           .absent = {L"k58", L"k59"}},
          {.name = "caps 0 with key 28 pressed in the list",
           .values = keyboard({{2, L(0)}, {8, flags(60, {28})}}),
           .cells = {{L"SCREEN KEYB Setup Key SZ 50_50 Select", {}}}},
          // Modifier 1: the second collection's captions, the same states.
          {.name = "modifier 1",
           .values = keyboard({{1, L(1)}, {8, flags(60, {16})}}),
           .details = {{L"K16", std::nullopt, std::nullopt, kBlack}, {L"K0", std::nullopt, std::nullopt, kKeyCaption}},
           .absent = {L"k16", L"s16"}},
          // A modifier outside the three and a short pressed list: keys
          // without captions, unpressed past the list's end.
          {.name = "modifier 3 and a short pressed list",
           .values = keyboard({{1, L(3)}, {8, Longs{0, 1}}}),
           .cells = {{L"SCREEN KEYB Setup Key SZ 50_50 Select", {{51, 51}}},
                     {L"SCREEN KEYB Setup Key SZ 400_50 Deselect", {{151, 251}}}},
           .absent = {L"k0", L"K0", L"s0", L"k1"}},
          {.name = "a short collection",
           .values = {{20, Strings{L"a", L"b"}}},
           .details = {{L"b", draw::Rect{51, 51, 99, 99}}},
           .absent = {L"k2"}},
      });
}

// The label routine in its box: a label wider than its box cut at the front
// and standing against the right edge; in the focused box never cut past the
// cursor, and standing from the cursor when the cut stops there.
TEST(KeyboardScreen, LabelCutAtTheFront) {
  // One library serves all four rounds. It is declared outside the loop so that it outlives the
  // controls built over it.
  zelktest::RecordingControlsLibrary library;
  addLibrary(library);
  addSetupLists(library);
  // 38 characters, too wide for the label's box with the font registered above. The rounds that
  // expect a cut depend on this, so a shorter label or a smaller font would break them.
  const std::wstring label = L"Audience microphone left upper balcony";
  // The cursor stands at the end, inside, before and far beyond the label. The end and 1000 must
  // give the same result, so the four rounds have three outcomes. The cast gives the braced list a
  // single element type.
  for (const std::int32_t cursor : {std::int32_t(label.size()), 4, -3, 1000}) {
    SCOPED_TRACE(cursor);
    // A fresh control for each cursor, so that nothing painted in an earlier round can count for
    // this one.
    zelktest::ControlUnderTest control("ZelkKeyboardControl", library);
    control.set(4, label);
    control.set(7, cursor);
    // With the whole-text selection off the cursor is drawn, which the round with cursor 4 relies
    // on. The table's case with a wholly selected label expects no "|" at all.
    control.set(11, L(0));
    control.initialize(800, 300);
    control.paint();
    // The label's pieces in the order drawn (the cursor left out).
    std::vector<std::wstring> pieces;
    // Keeps the format of the last piece seen and uses it for the whole label, so the pieces are
    // taken to share one alignment.
    std::uint32_t format = 0;
    // A top of 10 picks out the label's box, as in the rectangle {24, 10, 161, 40} of the "one
    // label" case. The keys begin at 51, so their texts cannot get in.
    for (const draw::DrawnText& drawn : control.textsDrawn())
      if (drawn.rect.top == 10 && drawn.text != L"|") {
        pieces.push_back(drawn.text);
        format = drawn.format;
      }
    // Stops the test here if nothing was drawn. An empty text would pass the checks for a cut
    // label below, because every string ends with the empty string and 0 is less than the label's
    // length.
    ASSERT_FALSE(pieces.empty());
    // Right-aligned pieces are drawn from the end backwards.
    if ((format & text::Right) != 0) std::reverse(pieces.begin(), pieces.end());
    // Joins the pieces into the visible part of the label, now in reading order. Where the routine
    // splits the label, at the cursor for instance, does not matter to the checks that follow.
    std::wstring shown;
    for (const std::wstring& piece : pieces)
      shown += piece;
    // The box would need a deeper cut than four characters to show the label's end, but the cursor
    // must stay visible, so the cut stops at 4 and the text begins with "ence microphone".
    if (cursor == 4) {
      // Stops at the cursor: from the fifth character on, from the left
      // edge, the cursor first.
      EXPECT_EQ(shown, label.substr(4));
      // This looks at the first of all texts drawn, not just those in the box. That works because
      // no key captions are set in this test, and it proves that the cursor comes before the
      // label's text.
      EXPECT_EQ(control.textsDrawn().front().text, L"|");
      EXPECT_EQ(format & text::Right, 0u);
    } else if (cursor < 0) {
      // A cursor before the label: nothing cut, from the left edge.
      EXPECT_EQ(shown, label);
      // Without the Right flag the label starts at the left edge and runs out of the box at its
      // end, the opposite of the rounds that cut the front.
      EXPECT_EQ(format & text::Right, 0u);
    } else {
      // Cut at the front, its end visible against the right edge.
      EXPECT_TRUE(label.ends_with(shown)) << plat::toUtf8(shown);
      // The check before this one would also accept the whole label, so the length has to prove
      // that something was cut off.
      EXPECT_LT(shown.size(), label.size());
      EXPECT_EQ(format & text::Right, text::Right);
    }
  }
}

// The key pictures are asked once for the keyboards of one library, and of
// the other library when the first one's keyboards are gone (a second start
// of the GUI in the process).
TEST(KeyboardScreen, KeyPicturesPerLibrary) {
  // Counts how often a library was asked for one picture, the pressed 400_50 key. That one name
  // stands for the whole set of key pictures, as the pictures are expected to be fetched together.
  const auto keyPicturesAsked = [](const zelktest::RecordingControlsLibrary& library) {
    return std::count(library.askedLists().begin(), library.askedLists().end(),
                      std::wstring(L"SCREEN KEYB Setup Key SZ 400_50 Select"));
  };
  // Two libraries with the same contents, filled by the loop below. Only their identity differs,
  // so a keyboard that used pictures of the wrong one would look right and has to be caught
  // through the libraries' records.
  zelktest::RecordingControlsLibrary first, second;
  for (auto* library : {&first, &second}) {
    addLibrary(*library);
    addSetupLists(*library);
  }
  // This keyboard lives until the test ends. The second library's keyboard is therefore made while
  // one over the first library still exists, and must nevertheless ask its own library.
  zelktest::ControlUnderTest one("ZelkKeyboardControl", first);
  {
    // The inner block destroys this second keyboard at once, while the first one goes on holding
    // the library's pictures.
    zelktest::ControlUnderTest two("ZelkKeyboardControl", first);
    // Two keyboards exist at this point and the count is still 1, so the second one took over the
    // pictures the first had asked for.
    EXPECT_EQ(keyPicturesAsked(first), 1) << "a second keyboard of the library";
  }
  // A keyboard over another library: its pictures are taken, and drawn.
  zelktest::ControlUnderTest again("ZelkKeyboardControl", second);
  // Exactly one request: zero would mean that the pictures of the first library were reused for a
  // keyboard that belongs to the second.
  EXPECT_EQ(keyPicturesAsked(second), 1);
  again.initialize(800, 300);
  // Empties the first library's record just before the paint, so that a cell found there
  // afterwards can only come from this paint.
  first.clear();
  again.paint();
  // The unpressed 400_50 key occurs once on the page, so one cell in the second library and none
  // in the first show where the picture was taken from.
  EXPECT_EQ(second.cellsOf(L"SCREEN KEYB Setup Key SZ 400_50 Deselect").size(), 1u);
  EXPECT_TRUE(first.cellsOf(L"SCREEN KEYB Setup Key SZ 400_50 Deselect").empty());
}

// ---- Brightness -------------------------------------------------------------

TEST(BrightnessPanel, Table) {
  // The settings, as id 2. Id 1 holds the current one as an index from 0, so 1 is MID and 3 lies
  // outside this list but is the fourth key in the case with five settings.
  const Set three{2, Strings{L"HIGH", L"MID", L"LOW"}};
  // The keys stand 50 pixels apart from y 72, and SETUP follows them at 26 + 50 * n: 26 without
  // settings, 176 with three, 276 with five. A key's caption begins 30 right of and 5 below its
  // picture. Id 3 is the state of SETUP: any value but 0 moves its caption one pixel left and
  // three down in these cases, yet only 1 brings the pressed picture and the black text, which is
  // why state 2 has a case of its own.
  run("ZelkChooseBrightnessControl",
      {
          {.name = "MID current",
           .values = {three, {1, L(1)}, {3, L(0)}},
           .cells = {{L"SCREEN MAIN MENU Brightness Medium Select", {{2, 122}}},
                     {L"SCREEN MAIN MENU Brightness High Deselect", {{2, 72}}},
                     {L"SCREEN MAIN MENU Brightness Low Deselect", {{2, 172}}},
                     {L"SCREEN INSERT SETUP Button OFF", {{125, 176}}}},
           .details = {{L"MID", draw::Rect{32, 127, 100, 170}, kCentred, kBlack},
                       {L"HIGH", draw::Rect{32, 77, 100, 120}, kCentred, kWhite},
                       {L"BRIGHTNESS", draw::Rect{0, 20, 100, 70}, text::SingleLine | text::Center | text::VCenter,
                        kWhite},
                       {L"SETUP", draw::Rect{113, 175, 193, 215}, kCentred, kWhite}},
           .size = {200, 245}},
          {.name = "a setting outside the list",
           .values = {three, {1, L(3)}},
           .cells = {{L"SCREEN MAIN MENU Brightness High Select", {}},
                     {L"SCREEN MAIN MENU Brightness Medium Select", {}},
                     {L"SCREEN MAIN MENU Brightness Low Select", {}}},
           .size = {200, 245}},
          {.name = "no settings: SETUP at the top",
           .values = {{1, L(0)}, {3, L(1)}},
           .cells = {{L"SCREEN INSERT SETUP Button ON", {{125, 26}}}},
           .details = {{L"SETUP", draw::Rect{112, 28, 192, 68}, kCentred, kBlack}},
           .size = {200, 245}},
          {.name = "SETUP state 2: the released picture, the pressed caption",
           .values = {three, {3, L(2)}},
           .cells = {{L"SCREEN INSERT SETUP Button OFF", {{125, 176}}}, {L"SCREEN INSERT SETUP Button ON", {}}},
           .details = {{L"SETUP", draw::Rect{112, 178, 192, 218}, kCentred, kWhite}},
           .size = {200, 245}},
          // The fourth key takes the SETUP pictures, the fifth has none.
          {.name = "five settings",
           .values = {{2, Strings{L"HIGH", L"MID", L"LOW", L"EXTRA", L"MORE"}}, {1, L(3)}},
           .cells = {{L"SCREEN INSERT SETUP Button ON", {{2, 222}}}, {L"SCREEN INSERT SETUP Button OFF", {{125, 276}}}},
           .details = {{L"EXTRA", std::nullopt, std::nullopt, kBlack}, {L"MORE", draw::Rect{32, 277, 100, 320}}},
           .size = {200, 345}},
      });
}

// ---- Function keys ----------------------------------------------------------

TEST(FunctionKeyPage, Table) {
  // Twenty functions for a window of seven rows, enough to test its top, its middle and its end.
  // The names count from 0, so a name's number is also the value of id 4 that chooses it.
  const Set twenty{1, numbered(L"Function ", 0, 19)};
  // Builds the places expected for the six keys when those in lit are on. Key k stands at x 50 +
  // 75 * k, so F3, which is key 2, is at 200. Both lists are returned, even an empty one, so a
  // case checks the unlit keys as strictly as the lit ones.
  const auto keysAt = [](std::vector<int> lit) {
    std::vector<draw::Point> on, off;
    for (int k = 0; k < 6; ++k)
      (std::find(lit.begin(), lit.end(), k) != lit.end() ? on : off).push_back({50 + 75 * k, 150});
    return std::vector<Places>{{L"MENU SYSTEM DESK Screen Square Button ON", on},
                               {L"MENU SYSTEM DESK Screen Square Button OFF", off}};
  };
  // Joins the expected places of the keys with those of other pictures. The lists are taken by
  // value, so the caller's own stay as they are.
  const auto with = [](std::vector<Places> a, std::vector<Places> b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  // A row is 25 pixels high from y 93 and the chosen one 50. The window starts two rows above the
  // chosen function but stays within the list: function 10 gives 8 to 14, 0 starts at 0, and 19
  // starts at 13 rather than 17. For function 10 the rows stand at 93, 118, 143 to 193, and the
  // last at 193 + 3 * 25 = 268. Unchosen rows alternate between two greys, and the scroll thumb
  // moves from 102 down to 196.
  run("ZelkFunctionKeySetupScreenControl",
      {
          // Nothing chosen: no key lit, no tall row, the window from row 0,
          // and the thumb held at the track's top (not above it).
          {.name = "nothing chosen",
           .values = {twenty},
           .cells = with(keysAt({}), {{L"SCREEN MENU SHOW Table Row Select", {}}}),
           .details = {{L"Function 0", draw::Rect{506, 93, 751, 118}}, {L"Function 6", draw::Rect{506, 243, 751, 268}}},
           .absent = {L"Function 7"},
           .pixels = {{760, 102, kGrey70}, {760, 101, kPureBlack}}},
          {.name = "key 6 and above: none lit", .values = {twenty, {3, L(6)}}, .cells = keysAt({})},
          {.name = "F3, the first function",
           .values = {twenty, {3, L(2)}, {4, L(0)}},
           .cells = with(keysAt({2}), {{L"SCREEN MENU SHOW Table Row Select", {{501, 93}}}}),
           .details = {{L"F3", draw::Rect{202, 152, 247, 197}, kCentred, kBlack},
                       {L"F1", std::nullopt, std::nullopt, kWhite},
                       {L"Function 0", draw::Rect{506, 93, 751, 143}},
                       {L"Function 6", draw::Rect{506, 268, 751, 293}}},
           .pixels = {{700, 150, kGrey70}, {700, 170, kGrey90}}},
          {.name = "the last function: rows 13 to 19",
           .values = {twenty, {4, L(19)}},
           .cells = {{L"SCREEN MENU SHOW Table Row Select", {{501, 243}}}},
           .details = {{L"Function 13", draw::Rect{506, 93, 751, 118}},
                       {L"Function 19", draw::Rect{506, 243, 751, 293}}},
           .absent = {L"Function 12"},
           // length 51, top 102 + 94
           .pixels = {{760, 196, kGrey70}, {760, 195, kPureBlack}}},
          {.name = "function 10: rows 8 to 14",
           .values = {twenty, {4, L(10)}},
           .details = {{L"Function 8", draw::Rect{506, 93, 751, 118}},
                       {L"Function 10", draw::Rect{506, 143, 751, 193}},
                       {L"Function 14", draw::Rect{506, 268, 751, 293}}},
           .absent = {L"Function 7", L"Function 15"}},
          // Three names: four rows "Function Unavailable!", no thumb.
          {.name = "three functions",
           .values = {{1, Strings{L"Talkback", L"Tap Tempo", L"Next Cue"}}, {4, L(1)}},
           .details = {{L"Next Cue", draw::Rect{506, 168, 751, 193}}},
           .pixels = {{760, 150, kPureBlack}, {760, 110, kPureBlack}}},
          {.name = "a name wider than its row",
           .values = {{1, Strings{L"A function name far too long to stand whole in its row of the list"}}},
           .details = {{L"A function name far too long to stand whole in its row of the list", std::nullopt,
                        text::SingleLine | text::VCenter | text::NoPrefix | text::EndEllipsis}}},
      });
  // The fill-up rows counted.
  zelktest::RecordingControlsLibrary library;
  // The table can tell that a text is drawn but not how many times, so this part builds its own
  // control and counts.
  addLibrary(library);
  addSetupLists(library);
  zelktest::ControlUnderTest control("ZelkFunctionKeySetupScreenControl", library);
  control.set(1, Strings{L"Talkback", L"Tap Tempo", L"Next Cue"});
  control.initialize(800, 300);
  control.paint();
  const std::vector<std::wstring> texts = textsOf(control);
  // Three names leave four of the seven rows to fill. No function is chosen here, so all the rows
  // are of the normal height.
  EXPECT_EQ(std::count(texts.begin(), texts.end(), std::wstring(L"Function Unavailable!")), 4);
  control.paint();
  EXPECT_EQ(std::count(texts.begin(), texts.end(), std::wstring(L"Function Unavailable!")), 4) << "a second paint";
}

// ---- Talkback and oscillator ------------------------------------------------

TEST(TalkbackOscPage, Table) {
  // The same two picture lists serve the keys of the mute and VCA page. In the cases, naming both
  // shows that a key is drawn in one state and not also in the other.
  const std::wstring on = L"SCREEN VCA Setup Button Select", off = L"SCREEN VCA Setup Button Deselect";
  // The keys stand against the bottom edge: mode m of id 1 lights the key at x 0 and y height - 50
  // - 50 * m. In a page 300 high that gives 250 for sine and 150 for pink noise, and in one 245
  // high sine stands at 195. Ids 2 and 3 light the keys at x 100 and 200, and id 4 shows the
  // sections. Only exactly 1 counts for these three, and a mode of -1 or 3 lights nothing.
  run("ZelkTalkbackOscScreenControl",
      {
          {.name = "sine, to the buses",
           .values = {{1, L(0)}, {2, L(1)}, {3, L(0)}, {4, L(0)}},
           .cells = {{on, {{0, 250}, {100, 250}}}, {off, {{0, 200}, {0, 150}, {200, 250}}}},
           .details = {{L"Sine", draw::Rect{0, 250, 100, 300}, kCentred, kPureBlack},
                       {L"OSC to TB", draw::Rect{200, 250, 300, 300}, kCentred, kPureWhite}},
           .absent = {L"OSC", L"TB SEND", L"TB RETURN"}},
          {.name = "mode 3, routes 2: nothing lit",
           .values = {{1, L(3)}, {2, L(2)}, {3, L(2)}, {4, L(0)}},
           .cells = {{on, {}}}},
          {.name = "mode -1", .values = {{1, L(-1)}, {4, L(0)}}, .cells = {{on, {}}}},
          {.name = "pink noise to talkback",
           .values = {{1, L(2)}, {3, L(1)}, {4, L(0)}},
           .cells = {{on, {{0, 150}, {200, 250}}}}},
          // Exactly 1 shows the sections behind the keys.
          {.name = "sections shown",
           .values = {{1, L(1)}, {4, L(1)}},
           .cells = {{on, {{0, 200}}}},
           .details = {{L"OSC", draw::Rect{0, 0, 300, 35}, kCentred, kPureWhite},
                       {L"TB SEND", draw::Rect{300, 0, 700, 35}},
                       {L"TB RETURN", draw::Rect{700, 0, 800, 35}}},
           .pixels = {{350, 100, draw::rgb(0x80, 0x80, 0x80)}, {750, 100, draw::rgb(0x59, 0x59, 0x59)}}},
          {.name = "id 4 of 2 hides them", .values = {{4, L(2)}}, .absent = {L"OSC", L"TB SEND"}},
          {.name = "245 high",
           .values = {{1, L(0)}, {4, L(0)}},
           .cells = {{on, {{0, 195}}}, {off, {{0, 145}, {0, 95}, {100, 195}, {200, 195}}}},
           .size = {800, 245}},
      });
}

// ---- Channel link -----------------------------------------------------------

TEST(ChannelLinkPage, Table) {
  // Captions for 64 channels, the most any case shows. They count from 1, so the channel at index
  // 9 is "Ch 10".
  const Set labels{1, numbered(L"Ch ", 1, 64)};
  // Marks every channel as possible to link, so the cases about rows and columns see one kind of
  // picture on all keys.
  const Longs all(64, 1);
  // Values for the cases about the grid's shape: id 2 says which channels may be linked, 3 which
  // are linked now (none here), 6 gives the rows, 7 the expanded channels, 8 the columns and 9 the
  // product. The captures are references to the lists above, which live until the test ends.
  const auto grid = [&](std::wstring product, std::int32_t rows, std::int32_t expanded, std::int32_t strips) {
    return std::vector<Set>{labels, {2, all}, {3, Longs(64, 0)}, {6, rows}, {7, expanded}, {8, strips}, {9, product}};
  };
  // The keys of eight columns and the rows, column by column.
  const auto count = [](int n) {
    // For n = 16 this gives (1, 75), (1, 133), (101, 75) and so on: down each column first, then
    // to the right. n should be a multiple of 8, since the division drops any remainder.
    std::vector<draw::Point> points;
    for (int column = 0; column < 8; ++column)
      for (int row = 0; row < n / 8; ++row)
        points.push_back({1 + 100 * column, 75 + 58 * row});
    return points;
  };
  // Channels are numbered along the rows although the points are listed by column. Index i stands
  // in row i / columns and column i % columns: index 9 of eight columns is at (101, 133), while
  // with sixteen columns index 16 starts the second row at (1, 133) and index 63 ends at (1501,
  // 249). Ta2 loses its third row when id 7 is 0; Ze4v keeps all four. In the sixteen-column page
  // the title bar is checked by pixels, because its picture must not be drawn.
  run("ZelkChannelLinkScreenControl",
      {
          {.name = "Ta2 without expanded channels: two rows",
           .values = grid(L"Ta2", 3, 0, 8),
           .cells = {{L"SCREEN PARING Setup Chan Deselect", count(16)},
                     {L"SCREEN KEYB Setup Title Bar", {{0, 0}}},
                     {L"SCREEN KEYB Setup Exit Button", {{750, 6}}},
                     {L"SCREEN OSC Setup None Button", {{8, 6}}}},
           .absent = {L"Ch 17"},
           .pixels = {{400, 60, kLinkGround}}},
          // Ke1's page of sixteen columns: the title bar across its whole width.
          {.name = "Ke1: the title bar across sixteen columns",
           .values = grid(L"Ke1", 4, 0, 16),
           .cells = {{L"SCREEN KEYB Setup Title Bar", {}}, {L"SCREEN KEYB Setup Exit Button", {{1550, 6}}}},
           .pixels = {{1500, 25, kMenuDark}, {400, 25, kMenuDark}},
           .size = {1600, 300}},
          {.name = "Ta2 expanded: three rows",
           .values = grid(L"Ta2", 3, 1, 8),
           .cells = {{L"SCREEN PARING Setup Chan Deselect", count(24)}}},
          {.name = "Ze4v: the bank count, never reduced",
           .values = grid(L"Ze4v", 4, 0, 8),
           .cells = {{L"SCREEN PARING Setup Chan Deselect", count(32)}}},
          // Channel 9 in column 1, row 1; current wins over possible; not
          // possible the in-use picture in "GREY Highlight".
          {.name = "linked, free and in use",
           .values =
               {labels, {2, flags(32, {9, 10})}, {3, flags(32, {9})}, {6, L(4)}, {7, L(1)}, {8, L(8)}, {9, L"De2d"}},
           .cells = {{L"SCREEN PARING Setup Chan Select", {{101, 133}}},
                     {L"SCREEN PARING Setup Chan Deselect", {{201, 133}}}},
           .details = {{L"Ch 10", draw::Rect{101, 133, 197, 181}, text::SingleLine | text::Center | text::VCenter,
                        draw::rgb(0x25, 0x29, 0x2A)},
                       {L"Ch 11", std::nullopt, std::nullopt, kWhite},
                       {L"Ch 1", std::nullopt, std::nullopt, kHighlight}}},
          {.name = "no Current list: captions only",
           .values = {labels, {2, all}, {6, L(4)}, {7, L(1)}, {8, L(8)}, {9, L"Ke3k"}},
           .cells = {{L"SCREEN PARING Setup Chan Deselect", {}}, {L"SCREEN PARING Setup Chan InUse", {}}},
           .details = {{L"Ch 32", draw::Rect{701, 249, 797, 297}}}},
          {.name = "no columns", .values = grid(L"Ke3k", 4, 1, 0), .absent = {L"Ch 1"}},
          {.name = "no rows", .values = grid(L"Ke3k", 0, 1, 8), .absent = {L"Ch 1"}},
          {.name = "Ke1: sixteen columns",
           .values = grid(L"Ke1", 4, 0, 16),
           .details = {{L"Ch 16", draw::Rect{1501, 75, 1597, 123}},
                       {L"Ch 17", draw::Rect{1, 133, 97, 181}},
                       {L"Ch 64", draw::Rect{1501, 249, 1597, 297}}},
           .size = {1600, 300}},
      });
}

// ---- Sync -------------------------------------------------------------------

TEST(SyncPage, Table) {
  // The values each case needs, with one entry for id 3 and the captions INT and EXT for id 5.
  // Source is a number from 0, where 0 means internal and n means the nth entry of sources.
  const auto page = [](std::wstring product, std::int32_t source, Strings sources) {
    return std::vector<Set>{
        {1, L(0)}, {2, source}, {3, Strings{L"48 kHz"}}, {4, sources}, {5, Strings{L"INT", L"EXT"}}, {6, product}};
  };
  const Strings three{L"WCLK", L"AES", L"VIDEO"};
  const std::wstring largeOn = L"SCREEN MENU SYNC Large Button ON", largeOff = L"SCREEN MENU SYNC Large Button OFF";
  const std::wstring smallOn = L"SCREEN MENU SYNC Small Button ON";
  // Source 0 lights INT at y 44; any other source in these cases lights EXT at 146 and its own
  // key. Three sources stand at y 44, 93 and 142, so source 3 is the key at 142, while two sources
  // stand further apart, at 44 and 145. The large key at (127, 44) is lit throughout, as id 1
  // stays 0. The audio-network section belongs to De2d, Ke3k and the late Ke1k; its ground depends
  // on the name known at Initialize, its texts on the name at the paint.
  run("ZelkSyncSetupScreenControl",
      {
          // Internal: INT lit, no source.
          {.name = "source 0",
           .values = page(L"Di6", 0, three),
           .cells = {{smallOn, {{277, 44}}},
                     {largeOn, {{127, 44}}},
                     {largeOff, {{377, 44}, {377, 93}, {377, 142}}},
                     {L"SCREEN MENU SYNC Background", {{125, 45}}}},
           .details = {{L"INT", draw::Rect{277, 44, 330, 97}, kCentred, kBlack},
                       {L"WCLK", std::nullopt, std::nullopt, kWhite}},
           .absent = {L"Dante Sync Mode"}},
          {.name = "source 1: EXT and the first",
           .values = page(L"Di6", 1, three),
           .cells = {{smallOn, {{277, 146}}}, {largeOn, {{127, 44}, {377, 44}}}}},
          {.name = "source 3 of three",
           .values = page(L"Di6", 3, three),
           .cells = {{largeOn, {{127, 44}, {377, 142}}}},
           .details = {{L"VIDEO", draw::Rect{377, 142, 480, 194}, kCentred, kBlack}}},
          {.name = "two sources stand apart",
           .values = page(L"Zo4", 2, Strings{L"WCLK", L"DANTE"}),
           .cells = {{largeOn, {{127, 44}, {377, 145}}}, {largeOff, {{377, 44}}}}},
          {.name = "one source", .values = page(L"Ke1", 0, Strings{L"WCLK"}), .cells = {{largeOff, {{377, 44}}}}},
          // Not one of the three models: no audio-network section whatever id 8 holds.
          {.name = "mode captions on Ta2",
           .values =
               [&] {
                 // The helper has no parameters for ids 7 and 8, so a lambda called on the spot
                 // adds what the case needs.
                 auto values = page(L"Ta2", 0, three);
                 // The mode captions are set on purpose for a model without the section: they
                 // alone must not bring it up.
                 values.push_back({8, Strings{L"Slave", L"Master"}});
                 return values;
               }(),
           .cells = {{L"SCREEN MENU SYNC Background Dante Slave Mode", {}}},
           .absent = {L"Slave", L"Master", L"Dante Sync Mode"}},
          {.name = "audio-network mode 1: Master",
           .values =
               [&] {
                 auto values = page(L"De2d", 1, Strings{L"WCLK", L"DANTE"});
                 // Id 7 is an index from 0 into the captions of id 8, so 1 lights Master, the
                 // second key, at x 655.
                 values.push_back({7, L(1)});
                 values.push_back({8, Strings{L"Slave", L"Master"}});
                 return values;
               }(),
           .cells = {{L"SCREEN MENU SYNC Background Dante Slave Mode", {{506, 45}}},
                     {largeOn, {{127, 44}, {377, 44}, {655, 64}}}},
           .details = {{L"Master", draw::Rect{655, 64, 758, 116}, kCentred, kBlack},
                       {L"Slave", draw::Rect{529, 64, 632, 116}, kCentred, kWhite},
                       {L"Dante Sync Mode", draw::Rect{540, 31, 750, 85}, kCentred, kWhite},
                       {L"\u25CF\n\n\u25CF\n\n\u25CF", draw::Rect{509, 110, 619, 467}, text::NoPrefix, kWhite}}},
          {.name = "audio-network mode -1: Slave",
           .values =
               [&] {
                 auto values = page(L"Ke3k", 0, Strings{L"WCLK", L"DANTE"});
                 // There is no entry at -1, and the expected result is that the first caption,
                 // Slave, is lit instead of none.
                 values.push_back({7, L(-1)});
                 values.push_back({8, Strings{L"Slave", L"Master"}});
                 return values;
               }(),
           .details = {{L"Slave", std::nullopt, std::nullopt, kBlack}}},
          // The product name names one of the three only after Initialize:
          // the section without its ground.
          {.name = "a late product name",
           .values = page(L"?", 0, Strings{L"WCLK", L"DANTE"}),
           .cells = {{L"SCREEN MENU SYNC Background Dante Slave Mode", {}}},
           .details = {{L"Dante Sync Mode"}},
           .after = {{6, L"Ke1k"}, {8, Strings{L"Slave", L"Master"}}}},
      });
}

// ---- Strip assignment source selection --------------------------------------

TEST(SourceSelectionPage, Table) {
  // Three tabs, whose keys stand one below the other at the right, 50 pixels apart from y 51. The
  // chosen one is id 4, an index from 0: with 1, the key at 51 is VCA.
  const Set tabs{10, Strings{L"VCA", L"BUS", L"CH 1-32"}};
  Strings names = numbered(L"Source ", 1, 40);
  // Scheme 1 throughout, then 2 to 6 for the first five sources. Source 6 and those after it
  // therefore show what a scheme without a colour of its own does: white text, or black when
  // selected.
  Longs schemes(40, 1);
  schemes[0] = 2, schemes[1] = 3, schemes[2] = 4, schemes[3] = 5, schemes[4] = 6;
  const std::vector<Set> lists{tabs, {11, names}, {12, schemes}};
  // Adds a case's values to a copy of the shared lists. Cases that need a list to be missing, such
  // as the one without schemes, name their lists themselves instead.
  const auto with = [&](std::vector<Set> more) {
    std::vector<Set> values = lists;
    values.insert(values.end(), more.begin(), more.end());
    return values;
  };
  const std::wstring select = L"SCREEN Output Selection Label Select",
                     deselect = L"SCREEN Output Selection Label Deselect";
  // The strip in the title is (bay - 1) * 8 + id 1 + 1. Bay "2" with 3 gives 12, "3 Dazedazo 2"
  // with 0 gives 17, and "Main" counts as bay 0, so 2 gives -5. Source keys fill seven columns 98
  // pixels apart and five rows 50 apart, hence the limit of 35: the last caption starts at 2 + 6 *
  // 98 = 590 and 44 + 4 * 50 = 244. Id 5 is the index of the first source, 6 how many, and 7 the
  // number of the first, so 101 makes the 35th " 135".
  run("ZelkStripAssignmentSourceSelectionControl",
      {
          // Before the user arrives: "?"; NONE always selected.
          {.name = "no user yet",
           .values = {{13, L"2"}, {1, L(3)}},
           .cells = {{select, {{590, 251}}}, {deselect, {}}},
           .details = {{L"NONE", draw::Rect{591, 244, 689, 298}, kCentred, kWhite}},
           .origins = {{L"?, Strip 12", {20, 20}}}},
          {.name = "a bay name that is no number",
           .values = {{13, L"Main"}, {1, L(2)}, {2, L"User 1"}},
           .details = {{L"User 1, Strip -5"}}},
          // A virtual bay's own name: its number is the one it ends with.
          {.name = "the third strip of the second fader bay",
           .values = {{13, L"Dazedazo 2"}, {1, L(2)}, {2, L"User 1"}},
           .details = {{L"User 1, Strip 11"}}},
          {.name = "a number at the start wins",
           .values = {{13, L"3 Dazedazo 2"}, {1, L(0)}, {2, L"User 1"}},
           .details = {{L"User 1, Strip 17"}}},
          // No tabs, no sources: the title and NONE only.
          {.name = "nothing to show",
           .values = {{13, L"1"}, {2, L"User 1"}},
           .cells = {{L"SCREEN Output Selection Category Button Deselect", {}}, {select, {{590, 251}}}, {deselect, {}}},
           .details = {{L"User 1, Strip 1"}, {L"NONE"}}},
          {.name = "no schemes: no source keys",
           .values = {tabs, {11, names}, {4, L(1)}, {6, L(8)}},
           .cells = {{deselect, {}},
                     {L"SCREEN Output Selection Category Button Select", {{701, 51}}},
                     {L"SCREEN Output Selection Category Button Deselect", {{701, 101}, {701, 151}}}},
           .details = {{L"VCA", draw::Rect{701, 51, 799, 99}, kCentred, kBlack},
                       {L"BUS", std::nullopt, std::nullopt, kWhite}},
           .absent = {L"Source 1"}},
          // The selected source keeps its scheme colour; another scheme is
          // black when selected, white otherwise; numbers from id 7.
          {.name = "the first tab, source 3 selected",
           .values = with({{3, L(3)}, {5, L(0)}, {6, L(8)}, {7, L(1)}}),
           .cells = {{select, {{590, 251}, {197, 51}}}},
           .details = {{L"Source 1", draw::Rect{2, 44, 100, 99}, kCentred, kGroup},
                       {L"Source 2", std::nullopt, std::nullopt, kAux},
                       {L"Source 3", std::nullopt, std::nullopt, kBlue},
                       {L"Source 4", std::nullopt, std::nullopt, draw::rgb(255, 0, 255)},
                       {L"Source 5", std::nullopt, std::nullopt, kMatrix},
                       {L"Source 6", std::nullopt, std::nullopt, kWhite},
                       {L" 3", draw::Rect{197, 51, 295, 99},
                        text::Center | text::Bottom | text::SingleLine | text::NoPrefix, kWhite}},
           .absent = {L"Source 9", L" 9"}},
          {.name = "a selected source of scheme 1 is black",
           .values = with({{3, L(7)}, {5, L(0)}, {6, L(8)}, {7, L(1)}}),
           .details = {{L"Source 7", std::nullopt, std::nullopt, kBlack}}},
          // More than 35 on a tab: the first 35; the key of the 36th absent.
          {.name = "40 sources",
           .values = with({{3, L(0)}, {5, L(0)}, {6, L(40)}, {7, L(101)}}),
           .details = {{L"Source 35", draw::Rect{590, 244, 688, 299}}, {L" 135"}},
           .absent = {L"Source 36", L" 136"}},
          // A range past the lists' end draws keys for the sources there.
          {.name = "a range past the lists",
           .values = with({{5, L(37)}, {6, L(10)}, {7, L(38)}}),
           .cells = {{deselect, {{1, 51}, {99, 51}, {197, 51}}}},
           .details = {{L"Source 38"}, {L"Source 40"}},
           .absent = {L"Source 41", L" 41"}},
      });
}

// ---- Mute and VCA groups ---------------------------------------------------

TEST(MuteVcaPage, Table) {
  const std::wstring on = L"SCREEN VCA Setup Button Select", off = L"SCREEN VCA Setup Button Deselect";
  // The format of the plain texts, which start at the left because it has no Center. A VCA
  // master's name takes EndEllipsis in addition, a mute group's name does not.
  const std::uint32_t line = text::SingleLine | text::VCenter | text::NoPrefix;
  const draw::Colour grey = draw::rgb(0xC1, 0xC1, 0xC1);
  // The name in id 1 chooses the page: empty gives the instructions, a name with "Mute Group" in
  // it the mute page, and anything else the VCA page. Matching is case-sensitive, so "mute group
  // 3" counts as a VCA master. On the mute page 1 lights a key and -1 does not. In the VCA case
  // ids 3, 4 and 9 hold 1, 2 and 1, the other three hold 0, and three keys are lit, so 2 lights a
  // key here as well.
  run("ZelkVcaSetupScreenControl",
      {
          // No master: the instructions.
          {.name = "no master",
           .cells = {{L"SCREEN VCA Setup Info Panel", {{11, 61}}},
                     {L"Screen Textured Background 800_300", {{0, 49}}},
                     {L"SCREEN VCA Setup Exit Button", {{753, 3}}},
                     {on, {}},
                     {off, {}}},
           .details = {{L"Mute & VCA Group setup", draw::Rect{8, 0, 400, 49}, line, draw::rgb(0x3B, 0x3B, 0x3B)},
                       {L"\u25CF MUTE GROUPS:\n\n\n\n\n\n\u25CF VCA GROUPS:", draw::Rect{15, 70, 120, 400},
                        text::NoPrefix, grey}},
           .absent = {L"SELECT CHANNELS"}},
          // "Mute Group" anywhere in the name, case-sensitive: the mute page,
          // its keys lit by 1 and not by 0 or a negative value.
          {.name = "a mute group master",
           .values = {{1, L"Desk Mute Group 3"}, {6, L(1)}, {7, L(-1)}},
           .cells = {{on, {{25, 125}}}, {off, {{25, 175}}}, {L"SCREEN VCA Setup Group Info Panel", {}}},
           .details = {{L"Desk Mute Group 3", draw::Rect{22, 58, 400, 87}, line, grey},
                       {L"All", draw::Rect{26, 125, 126, 173}, kCentred, kPureBlack},
                       {L"None", std::nullopt, std::nullopt, kPureWhite},
                       {L"SELECT CHANNELS", draw::Rect{24, 95, 400, 110}}},
           .absent = {L"AUX VCA MODE", L"All ON"}},
          {.name = "\"mute group\" is a VCA master's",
           .values = {{1, L"mute group 3"}},
           .details = {{L"AUX VCA MODE"}}},
          // Any other name: the VCA page; a long name ends in an ellipsis.
          {.name = "a VCA master",
           .values = {{1, L"VCA 2"}, {2, L(0)}, {3, L(1)}, {4, L(2)}, {5, L(0)}, {9, L(1)}, {10, L(0)}},
           .cells = {{on, {{25, 175}, {235, 175}, {130, 125}}},
                     {off, {{235, 125}, {25, 125}, {130, 175}}},
                     {L"SCREEN VCA Setup Group Info Panel", {{374, 63}}}},
           .details = {{L"VCA 2", draw::Rect{153, 58, 750, 87}, line | text::EndEllipsis, kPureWhite},
                       {L"All ON", draw::Rect{131, 125, 221, 173}, kCentred, kPureBlack},
                       {L"Current VCA Master", draw::Rect{237, 95, 350, 110}, line, kPureWhite},
                       {L"AUX VCA MODE", draw::Rect{140, 95, 220, 110}}},
           .absent = {L"Desk Mute Group 3"}},
      });
}

// ---- Strip selection and encoder assignment ---------------------------------

TEST(StripSelectionColumns, Table) {
  // One label per row, each of another kind, and the schemes below belong to them by position.
  // Scheme 3 at index 1 thus colours "AUX 2", and 6 at index 4 colours "MTX 3".
  const Set labels{10, Strings{L"Input 1", L"AUX 2", L"VCA 1", L"GRP 1", L"MTX 3"}};
  const Set schemes{11, Longs{1, 3, 4, 2, 6}};
  const std::wstring key = L"SCREEN Output Selection Label Deselect";
  // The five rows of a column, 50 pixels apart. A model with three banks is expected to draw just
  // the first three of these points.
  const std::vector<draw::Point> five{{1, 51}, {1, 101}, {1, 151}, {1, 201}, {1, 251}};
  // Bank numbers appear on the outer strips: strips 1 and 8 carry them in these cases, but on Ke1
  // strip 16 does and 8 does not. Id 2 counts strips from 1. The number of row r is written at y
  // 87 + 50 * r, so "5" stands at 287. The number of rows is settled by the product name at
  // Initialize: a Ke5k that arrives later still gets three rows, not five.
  run("ZelkDazedazoStripAssignmentStripSelectionControl",
      {
          // Until "Strip in Bay" arrives no strip is first or last.
          {.name = "no strip yet",
           .values = {{1, L"Ke5k"}, labels, schemes},
           .cells = {{key, five}},
           .details = {{L"Input 1", draw::Rect{1, 51, 100, 90}, kCentred, kWhite},
                       {L"AUX 2", std::nullopt, std::nullopt, kAux},
                       {L"MTX 3", std::nullopt, std::nullopt, kMatrix}},
           .absent = {L"1", L"5"},
           .size = {100, 300}},
          {.name = "the first strip's bank numbers",
           .values = {{1, L"Ke5k"}, {2, L(1)}, labels, schemes},
           .details = {{L"5"}},
           .size = {100, 300},
           .origins = {{L"1", {49, 87}}, {L"5", {49, 287}}}},
          // Ke1's last fader-bay strip is 16: strip 8 has none.
          {.name = "Ke1 strip 8",
           .values = {{1, L"Ke1"}, {2, L(8)}, labels},
           .absent = {L"1", L"5"},
           .size = {100, 300}},
          {.name = "Ke1 strip 16",
           .values = {{1, L"Ke1"}, {2, L(16)}, labels},
           .details = {{L"5"}},
           .size = {100, 300}},
          {.name = "three banks",
           .values = {{1, L"Di6"}, {2, L(8)}, labels},
           .cells = {{key, {{1, 51}, {1, 101}, {1, 151}}}},
           .details = {{L"3"}},
           .absent = {L"4", L"GRP 1"},
           .size = {100, 300}},
          // A product name after Initialize: three rows whatever the model.
          {.name = "a product name after Initialize",
           .values = {{2, L(1)}, labels},
           .cells = {{key, {{1, 51}, {1, 101}, {1, 151}}}},
           .absent = {L"4"},
           .after = {{1, L"Ke5k"}},
           .size = {100, 300}},
          // Fewer labels and schemes than banks: the rows' keys without captions.
          {.name = "fewer labels than banks",
           .values = {{1, L"De2d"}, {10, Strings{L"Input 1"}}, {11, Longs{}}},
           .cells = {{key, five}},
           .details = {{L"Input 1", std::nullopt, std::nullopt, kWhite}},
           .size = {100, 300}},
      });
  // This column has five rows without being given a product name, and letters A to E in place of
  // bank numbers. The pixels at y 90 check the tick from both sides: for strip 1 x 0 is white and
  // x 99 black, for strip 8 the reverse. Strip 4, in the middle, has no letters.
  run("ZelkRovudivadoStripAssignmentStripSelectionControl",
      {
          {.name = "no strip yet",
           .values = {labels, schemes},
           .cells = {{key, five}},
           .absent = {L"A", L"E"},
           .size = {100, 300}},
          {.name = "strip 1",
           .values = {{2, L(1)}, labels, schemes},
           .details = {{L"E"}, {L"VCA 1", std::nullopt, std::nullopt, kBlue}},
           // The rows' lines in white, the tick at the left edge.
           .pixels = {{50, 98, kPureWhite}, {0, 90, kPureWhite}, {99, 90, kPureBlack}},
           .size = {100, 300},
           .origins = {{L"A", {49, 87}}}},
          {.name = "strip 8: the tick at the right edge",
           .values = {{2, L(8)}, labels},
           .details = {{L"C"}},
           .pixels = {{99, 90, kPureWhite}, {0, 90, kPureBlack}},
           .size = {100, 300}},
          {.name = "strip 4: neither", .values = {{2, L(4)}, labels}, .absent = {L"A"}, .size = {100, 300}},
      });
}

TEST(EncoderAssignmentPage, ColumnsAndRows) {
  std::vector<Set> values;
  // The ids come in four rows of eight, ten apart: 10 and 20 for the labels of the first and
  // second encoder, 30 and 40 for their schemes, each plus the strip from 0 to 7.
  for (std::int16_t strip = 0; strip < 8; ++strip) {
    // Two entries for the first encoder and one for the second, so the second encoder's rows start
    // at an offset that depends on the length of this list.
    values.push_back(
        {std::int16_t(10 + strip), Strings{L"E1 " + std::to_wstring(strip), L"F1 " + std::to_wstring(strip)}});
    values.push_back({std::int16_t(20 + strip), Strings{L"E2 " + std::to_wstring(strip)}});
    // Schemes follow the labels by position: the E1 entry takes 3, the AUX colour, and the F1
    // entry takes 2, the group colour.
    values.push_back({std::int16_t(30 + strip), Longs{3, 2}});
    values.push_back({std::int16_t(40 + strip), Longs{6}});
  }
  // Strip s is the column at x 1 + 100 * s. With two entries for the first encoder, the second
  // one's begin in the third row: "E2 7" stands at (701, 151), and its mark "ENC 2" at 87 + 2 * 50
  // = 187. In the second case only id 12 is set, which is strip 2 at x 201; the first column is
  // empty, so neither mark is drawn, and without a scheme the text is white.
  run("ZelkRovudivadoEncoderAssignmentStripSelectionControl",
      {
          // Per strip a column: the first encoder's entries, then the
          // second's, a row of 50 pixels each from 51; the marks in the
          // first column where each encoder's rows begin.
          {.name = "two and one entries",
           .values = values,
           .details = {{L"E1 0", draw::Rect{1, 51, 100, 90}, kCentred, kAux},
                       {L"F1 3", draw::Rect{301, 101, 400, 140}, kCentred, kGroup},
                       {L"E2 7", draw::Rect{701, 151, 800, 190}, kCentred, kMatrix}},
           .pixels = {{400, 98, kPureWhite}},
           .origins = {{L"ENC 1", {49, 87}}, {L"ENC 2", {49, 187}}}},
          {.name = "one strip",
           .values = {{12, Strings{L"AUX 1"}}},
           .details = {{L"AUX 1", draw::Rect{201, 51, 300, 90}, kCentred, kWhite}},
           .absent = {L"ENC 1", L"ENC 2"}},
      });
  // Ids outside the four rows of eight are refused.
  zelktest::RecordingControlsLibrary library;
  addSetupLists(library);
  // This control is neither initialized nor painted, because set reports by its result whether it
  // accepts an id and a value.
  zelktest::ControlUnderTest control("ZelkRovudivadoEncoderAssignmentStripSelectionControl", library);
  // 9 lies just below the first row of ids, 18 in the gap between 17 and 20, and 50 above the last
  // row. 0 and -12 make sure that an id below the first row is not turned into a strip.
  for (std::int16_t id : {9, 18, 50, -12, 0})
    EXPECT_FALSE(control.set(id, Strings{L"x"})) << id;
  // The id is valid here and only the type is wrong, which tells this refusal apart from the ones
  // before it.
  EXPECT_FALSE(control.set(10, L(3))) << "a long for a label list";
  // 47 is the highest id, the second encoder's schemes on the last strip. Accepting it shows that
  // the range check does not stop one too early.
  EXPECT_TRUE(control.set(47, Longs{1}));
}

// ---- Keyboard repaints --------------------------------------------------------

// A press repaints only the keys whose state changed on the page as last
// painted, which then reads as a whole paint of the same state does; any
// other attribute paints the page anew.
TEST(KeyboardScreen, APressRepaintsItsKeyAsAWholePaintWould) {
  // Declared before the three controls that share it, so it is destroyed after them. One library
  // for all of them also rules out that two pictures differ because of their sources.
  std::unique_ptr<zelktest::RecordingControlsLibrary> library = zelktest::RecordingControlsLibrary::ofModel(L"Di6");
  Strings captions;
  // These captions count from 1, unlike those in collections(), so the key at index 16 reads "k17"
  // and the caps key at index 28 reads "k29".
  for (int k = 1; k <= 60; ++k)
    captions.push_back(L"k" + std::to_wstring(k));
  // Sets every attribute this test varies, in one place, so that a keyboard with a history and a
  // new one can be brought to the same state and compared.
  const auto state = [&](zelktest::ControlUnderTest& control, const Longs& pressed, std::int32_t caps,
                         const wchar_t* label) {
    control.set(20, captions);
    control.set(4, label);
    control.set(8, pressed);
    control.set(2, caps);
  };
  const auto same = zelktest::samePicture;
  Longs pressed(60, 0);
  zelktest::ControlUnderTest pressing("ZelkKeyboardControl", *library);
  pressing.initialize(800, 300);
  state(pressing, pressed, 0, L"BASS");
  pressing.paint();
  // A copy is needed because later presses are painted onto the page as it stands; a reference
  // would change along with it, and the comparisons with the earlier page would compare the page
  // with itself.
  const draw::Surface before = pressing.picture().clone();

  pressed[16] = 1;
  pressing.set(8, pressed);
  // Caps is a second way to change a key: it presses index 28 although the list still holds 0
  // there. Both changes are made before a single paint, which has to collect them.
  pressing.set(2, L(1));
  // A reference to the control's own picture, so it has to be compared before this control paints
  // again.
  const draw::Surface& pressed17 = pressing.paint();
  // Only key 17 and CAPS were drawn again.
  std::vector<std::wstring> drawn;
  for (const draw::DrawnText& text : pressing.textsDrawn())
    drawn.push_back(text.text);
  // The whole list is compared, not just searched: any other caption, or the label "BASS", would
  // show that more than the two changed keys was drawn.
  EXPECT_EQ(drawn, (Strings{L"k17", L"k29"}));
  // Guards the next comparison, which would also hold for two pages that both failed to show the
  // press.
  EXPECT_FALSE(same(before, pressed17));
  // A new keyboard has no earlier page to build on, so its first paint draws everything and gives
  // the picture that the partial repaint has to equal.
  zelktest::ControlUnderTest whole("ZelkKeyboardControl", *library);
  whole.initialize(800, 300);
  state(whole, pressed, 1, L"BASS");
  EXPECT_TRUE(same(pressed17, whole.paint()));

  // Released again, with another label: the whole page, as a fresh one.
  pressed[16] = 0;
  // The key and caps are released in the same step as the label changes. The label is enough to
  // require the whole page, even though a press alone would repaint single keys.
  state(pressing, pressed, 0, L"KICK");
  const draw::Surface& relabelled = pressing.paint();
  // "k1" belongs to a key whose state did not change in this test, so its caption is drawn in this
  // paint only if the page was painted anew.
  EXPECT_NE(pressing.textDrawn(L"k1"), nullptr) << "the page was painted anew";
  zelktest::ControlUnderTest fresh("ZelkKeyboardControl", *library);
  fresh.initialize(800, 300);
  state(fresh, pressed, 0, L"KICK");
  // Equality with a fresh keyboard also proves that no trace of the pressed keys or of the old
  // label is left.
  EXPECT_TRUE(same(relabelled, fresh.paint()));
  // All keys are back in their first state, so the label is the one thing that can differ from the
  // first page: "KICK" must really have replaced "BASS".
  EXPECT_FALSE(same(before, relabelled));
}

}  // namespace fieldcases::setup_screens_test
