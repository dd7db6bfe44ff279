// The dialogs (question, question with cancel, progress), the power-off page
// and the menu tabs, each a table of cases through its built module over the
// recording controls library of the control test kit: the cells each case
// draws and where, the texts in order with their boxes and colours, and the
// pixels that show a fill, a rule or a clip.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "field_cases.h"

namespace fieldcases::dialog_screens_test {

namespace text = plat::draw::text;

// Shared by the dialog keys, the power-off keys and the menu tabs: one line, centred both ways in
// its box.
constexpr std::uint32_t kKeyFormat = text::Center | text::VCenter | text::NoPrefix | text::SingleLine;
// Without Center, so a title starts at its box's left edge, x = 50, in line with the start of the
// white rule below it.
constexpr std::uint32_t kTitleFormat = text::SingleLine | text::VCenter | text::NoPrefix;
constexpr std::uint32_t kMessageFormat = text::WordBreak | text::NoPrefix;
constexpr draw::Colour kPureWhite = draw::rgb(255, 255, 255);
constexpr draw::Colour kPureBlack = draw::rgb(0, 0, 0);
// Counted by exact colour over the whole picture, so nothing else drawn on the progress page may
// come out in this grey.
constexpr draw::Colour kBarFill = draw::rgb(190, 190, 190);
// The three channels differ on purpose of the counts below. A pixel blended evenly between this
// colour and white has equal red and green only at full white (20 + 235a = 30 + 225a gives a = 1),
// so the soft edge of a white letter cannot be taken for kBarFill.
constexpr draw::Colour kGround = draw::rgb(20, 30, 40);

const std::wstring kGroundList = L"Screen Textured Background 800_300";
// Not among the lists addScreenLists adds; the two question dialogs expect one cell of it for each
// key that has a label.
const std::wstring kKeyList = L"MENU SYSTEM DESK Screen Category Button OFF";

// The pages' lists at the sizes the shipped library gives them; the ground
// opaque in a colour of its own, so that a text's pixels stand out.
void addScreenLists(zelktest::RecordingControlsLibrary& library) {
  // All three fonts get the same face, size and weight, so the expected texts do not depend on
  // which of them a control picks.
  for (const wchar_t* font :
       {L"Confirmation Screen Title", L"Confirmation Screen Message", L"Confirmation Screen Button Label"})
    library.addFont(font, draw::Font(L"Arial", -14, 700));
  library.addList(kGroundList, 800, 300, 1, false, kGround);
  // Drawn at (100, 200), this 600 by 12 image covers x 100 to 700 and y 200 to 212. The fill
  // checked below stays one pixel inside it on each side: 101 to 699 and 201 to 211.
  library.addList(L"SCREEN File Operation In Progress BG", 600, 12, 1, false, draw::rgb(10, 10, 10));
  // The names are put together here but written out in full in the power-off test, so a change to
  // a colour or to the wording has to be made in both places.
  for (const wchar_t* colour : {L"Red", L"Yellow", L"Orange", L"Grey"})
    library.addList(std::wstring(L"SCREEN PWR_OFF Long ") + colour + L" Button", 300, 50, 1);
  library.addList(L"SCREEN PWR_OFF Mute Button BG", 150, 120, 1);
  library.addList(L"SCREEN PWR_OFF Mute Button OFF", 108, 50, 1);
  library.addList(L"SCREEN PWR_OFF Mute Button ON", 108, 50, 1);
  library.addList(L"SCREEN MENU TAB Background", 800, 55, 1, false, kGround);
  library.addList(L"SCREEN MENU Main Button OFF", 74, 36, 1, false);
  // Four pixels taller than the OFF image. The current tab is drawn at y = 10 and the others at y
  // = 14, so both end at the same bottom edge: 10 + 40 = 14 + 36 = 50.
  library.addList(L"SCREEN MENU Main Button ON", 74, 40, 1, false);
  library.addList(L"SCREEN MENU CLOSE Button", 48, 48, 1);
}

// Every cell expected on the dialogs and the power-off page is built with this; on the menu only
// the close key is, while its ground and tabs use plain.
DrawnCell alpha(const std::wstring& list, int x, int y) { return {list, 0, {x, y}, Mode::Alpha, 0}; }
DrawnCell plain(const std::wstring& list, int x, int y) { return {list, 0, {x, y}, Mode::Plain, 0}; }

// --- The question dialogs ---

std::vector<Set> question(std::vector<Set> keys) {
  // Ids 1 and 2 are the title and the message in both question dialogs. The key labels are left to
  // the case, since a key with no label is expected to leave neither a cell nor a text.
  return with({{1, L"Confirm Patch Override"}, {2, L"Input 12 is patched to channel 3. Override?"}}, keys);
}

// The two keys have fixed places, x = 200 and x = 500, and a label's box starts one pixel right of
// its key and two above it. Id 5, the cancel label of the three-key dialog, is refused here, as
// are id 0 and a number where the title takes a string.
TEST(ConfirmationScreen, Table) {
  // The box ends at y = 45, clear of the white rule at y = 50, so title pixels and rule pixels can
  // be checked apart.
  const Text title{L"Confirm Patch Override", draw::Rect{50, 5, 750, 45}, kTitleFormat, kPureWhite};
  const Text message{L"Input 12 is patched to channel 3. Override?", draw::Rect{100, 70, 750, 180}, kMessageFormat,
                     kPureWhite};
  run("ZelkConfirmationScreenControl",
      {{.name = "YES and NO",
        .values = question({{3, L"YES"}, {4, L"NO"}}),
        .texts = {L"Confirm Patch Override", L"Input 12 is patched to channel 3. Override?", L"YES", L"NO"},
        .cells = {alpha(kGroundList, 0, 0), alpha(kKeyList, 200, 200), alpha(kKeyList, 500, 200)},
        // The rule from (50, 50) up to 750, the end left out.
        .pixels = {{50, 50, kPureWhite}, {749, 50, kPureWhite}, {750, 50, kGround}, {49, 50, kGround}},
        .details = {title,
                    message,
                    {L"YES", draw::Rect{201, 198, 301, 250}, kKeyFormat, kPureWhite},
                    {L"NO", draw::Rect{501, 198, 601, 250}, kKeyFormat, kPureWhite}},
        .refused = {{0, L"x"}, {5, L"CANCEL"}, {1, std::int32_t{1}}},
        .size = {800, 300}},
       {.name = "only a positive key",
        .values = question({{3, L"OK"}}),
        .texts = {L"Confirm Patch Override", L"Input 12 is patched to channel 3. Override?", L"OK"},
        .cells = {alpha(kGroundList, 0, 0), alpha(kKeyList, 200, 200)},
        .size = {800, 300}},
       {.name = "no keys at all",
        .values = question({}),
        .texts = {L"Confirm Patch Override", L"Input 12 is patched to channel 3. Override?"},
        .cells = {alpha(kGroundList, 0, 0)},
        .size = {800, 300}}},
      addScreenLists);
}

// Three keys stand 250 pixels apart, at x = 100, 350 and 600. With the negative label left out the
// cancel key stays at 600 and the middle place stays empty: the keys do not close up.
TEST(ConfirmationCancelScreen, Table) {
  run("ZelkConfirmationCancelScreenControl",
      {{.name = "three keys",
        .values = question({{3, L"YES"}, {4, L"NO"}, {5, L"CANCEL"}}),
        .texts = {L"Confirm Patch Override", L"Input 12 is patched to channel 3. Override?", L"YES", L"NO", L"CANCEL"},
        .cells = {alpha(kGroundList, 0, 0), alpha(kKeyList, 100, 200), alpha(kKeyList, 350, 200),
                  alpha(kKeyList, 600, 200)},
        .details = {{L"CANCEL", draw::Rect{601, 198, 701, 250}, kKeyFormat, kPureWhite}},
        .refused = {{6, L"x"}},
        .size = {800, 300}},
       {.name = "no negative key",
        .values = question({{3, L"OVERWRITE"}, {5, L"CANCEL"}}),
        .texts = {L"Confirm Patch Override", L"Input 12 is patched to channel 3. Override?", L"OVERWRITE", L"CANCEL"},
        .cells = {alpha(kGroundList, 0, 0), alpha(kKeyList, 100, 200), alpha(kKeyList, 600, 200)},
        .size = {800, 300}}},
      addScreenLists);
}

// A message too long for its box breaks into lines inside it; a title too
// long for its line is cut at its right edge: no text pixel outside either.
TEST(ConfirmationScreen, ALongMessageWrapsAndALongTitleIsCut) {
  // Both dialogs go through the same checks because they share the boxes for title and message.
  for (const char* library : {"ZelkConfirmationScreenControl", "ZelkConfirmationCancelScreenControl"}) {
    SCOPED_TRACE(library);
    zelktest::RecordingControlsLibrary recording;
    addLibrary(recording);
    addScreenLists(recording);
    zelktest::ControlUnderTest dialog(library, recording);
    // A single word with no space to break at. The box is 700 pixels wide, so 60 letters overrun
    // it once each is wider than about 11.7 pixels; with a shorter title the check at x = 750
    // would prove nothing.
    const std::wstring title(60, L'W');
    std::wstring message;
    // 40 times 28 characters makes 1120, with a space after each word for the breaks. The text has
    // to be too long for the box's 110 pixels of height as well, or the check below y = 180 would
    // have nothing to catch.
    for (int k = 0; k < 40; ++k)
      message += L"overriding moves the source ";
    EXPECT_TRUE(dialog.set(1, title));
    EXPECT_TRUE(dialog.set(2, message));
    dialog.initialize(800, 300);
    const draw::Surface& picture = dialog.paint();
    // Guards the zero counts that follow: on a picture without any title they would pass too.
    EXPECT_GT(zelktest::pixelsOf(picture, {50, 5, 750, 45}, kPureWhite), 0);
    // Stops at y = 49 to keep the white rule's row, y = 50, out of the count.
    EXPECT_EQ(zelktest::pixelsOf(picture, {750, 0, 800, 49}, kPureWhite), 0) << "the title runs past 750";
    // The message box starts at y = 70, so white at 150 or lower can only come from later lines of
    // the text.
    EXPECT_GT(zelktest::pixelsOf(picture, {100, 150, 750, 180}, kPureWhite), 0) << "the message did not wrap down";
    // This works only because the dialog was given no key labels: they are white too, and their
    // boxes lie between y = 198 and 250.
    EXPECT_EQ(zelktest::pixelsOf(picture, {100, 180, 800, 300}, kPureWhite), 0) << "the message runs below 180";
    EXPECT_EQ(zelktest::pixelsOf(picture, {750, 51, 800, 300}, kPureWhite), 0) << "the message runs past 750";
  }
}

// --- The progress dialog ---

TEST(ProgressBarScreen, TheFillFollowsTheFractionAndNeverLeavesTheBar) {
  // The fill starts at x = 101 and has 598 pixels to cover, so 0.5 gives 101 + 299 = 400 and 1.0
  // gives 699. Fractions outside 0 to 1 are held to the nearer end, infinity included. Not a
  // number compares false with any bound, so it needs a case of its own; it is expected to draw no
  // fill.
  const struct {
    const char* name;
    double progress;
    int right;  // the fill's right edge; 101 for none
  } cases[] = {{"half", 0.5, 400},
               {"start", 0.0, 101},
               {"done", 1.0, 699},
               {"below 0", -1.0, 101},
               {"above 1", 2.0, 699},
               {"not a number", std::numeric_limits<double>::quiet_NaN(), 101},
               {"infinite", std::numeric_limits<double>::infinity(), 699}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Library and control are made anew for each case, so neither a fraction nor a recorded cell
    // carries over to the next.
    zelktest::RecordingControlsLibrary library;
    addLibrary(library);
    addScreenLists(library);
    zelktest::ControlUnderTest progress("ZelkProgressBarScreenControl", library);
    EXPECT_TRUE(progress.set(1, L"File Operation Progress"));
    EXPECT_TRUE(progress.set(2, L"Copying the show"));
    EXPECT_TRUE(progress.set(3, c.progress));
    // Both refused calls come after the good one, so the picture also shows that they changed
    // nothing: had the whole number 1 been taken, the "half" case would fill up to 699 instead of
    // 400.
    EXPECT_FALSE(progress.set(3, std::int32_t{1}));
    EXPECT_FALSE(progress.set(4, 0.5));
    progress.initialize(800, 300);
    // Drops what was recorded up to this point, so that the cells compared below come from the one
    // paint.
    library.clear();
    const draw::Surface& picture = progress.paint();
    EXPECT_EQ(library.cells(), (std::vector<DrawnCell>{alpha(kGroundList, 0, 0),
                                                       alpha(L"SCREEN File Operation In Progress BG", 100, 200)}));
    // The fill is 10 rows high, so half gives 299 * 10 = 2990 pixels and a full bar 5980. Counting
    // over the whole picture, together with the filled rectangle below, shows that no pixel of the
    // fill lies outside the bar.
    const int filled = (c.right - 101) * 10;
    EXPECT_EQ(zelktest::pixelsOf(picture, {0, 0, 800, 300}, kBarFill), filled);
    // At 101 the rectangle would be empty; the count of 0 above already covers that case.
    if (c.right > 101) zelktest::expectFilled(picture, {101, 201, c.right, 211}, kBarFill);
    std::vector<std::wstring> texts;
    for (const draw::DrawnText& drawn : progress.textsDrawn())
      texts.push_back(drawn.text);
    EXPECT_EQ(texts, (std::vector<std::wstring>{L"File Operation Progress", L"Copying the show"}));
  }
}

// --- The power-off page ---

std::vector<Set> powerOff(std::vector<Set> more) {
  // Ids 8 to 12, the flags, are left unset so that the first case shows their defaults: not
  // muting, mute option and fast restart shown, no update key. A case's own value must win over
  // the one given here, as the case with a single mute text replaces id 7. The label of id 6 is
  // set, yet no case expects it among the texts.
  return with({{1, L"Power Off"},
               {3, L"Power off the console"},
               {4, L"Fast restart the console"},
               {5, L"Cancel power off"},
               {6, L"Mute"},
               {7, std::vector<std::wstring>{L"Audio will mute on power off", L"Audio will NOT mute on power off"}},
               {13, L"Update console software"}},
              more);
}

TEST(PowerOffScreen, Table) {
  const std::wstring red = L"SCREEN PWR_OFF Long Red Button", orange = L"SCREEN PWR_OFF Long Orange Button",
                     yellow = L"SCREEN PWR_OFF Long Yellow Button", grey = L"SCREEN PWR_OFF Long Grey Button";
  // The background comes first because the switch image lies on top of it, 21 pixels in from
  // either side: 600 - 579 on the left, 729 - 708 on the right.
  const std::vector<DrawnCell> mute = {alpha(L"SCREEN PWR_OFF Mute Button BG", 579, 75),
                                       alpha(L"SCREEN PWR_OFF Mute Button OFF", 600, 75)};
  // Puts a case's cells in drawing order: the ground, the keys from top to bottom, then the mute
  // images. The vectors are taken by value, so adding to keys leaves the shared mute list as it
  // was.
  const auto cells = [&](std::vector<DrawnCell> keys, std::vector<DrawnCell> rest) {
    keys.insert(keys.begin(), alpha(kGroundList, 0, 0));
    keys.insert(keys.end(), rest.begin(), rest.end());
    return keys;
  };
  // The keys have fixed rows at y = 75, 150 and 225. The middle one holds fast restart or the
  // update key, or stays empty, and cancel never moves up. Only a flag of exactly 1 switches
  // muting or the PC edition on. Of the two texts in id 7 the first is for muting and the second
  // for not muting, so a list of one leaves the second state without a text while its images are
  // still drawn.
  run("ZelkPowerOffScreenControl",
      {{.name = "shipped, not muting",
        .values = powerOff({}),
        .texts = {L"Power Off", L"Power off the console", L"Fast restart the console", L"Cancel power off",
                  L"Audio will NOT mute on power off"},
        .cells = cells({alpha(red, 100, 75), alpha(orange, 100, 150), alpha(grey, 100, 225)}, mute),
        .pixels = {{50, 50, kPureWhite}, {749, 50, kPureWhite}},
        .details = {{L"Power Off", draw::Rect{50, 5, 750, 45}, kTitleFormat, kPureWhite},
                    {L"Power off the console", draw::Rect{101, 75, 401, 125}, kKeyFormat, kPureWhite},
                    {L"Cancel power off", draw::Rect{101, 225, 401, 275}, kKeyFormat, kPureWhite},
                    {L"Audio will NOT mute on power off", draw::Rect{588, 130, 720, 190},
                     text::Center | text::WordBreak | text::NoPrefix, kPureWhite}},
        .refused = {{2, L"x"}, {14, std::int32_t{1}}},
        .size = {800, 300}},
       {.name = "muting",
        .values = powerOff({{8, std::int32_t{1}}}),
        .texts = {L"Power Off", L"Power off the console", L"Fast restart the console", L"Cancel power off",
                  L"Audio will mute on power off"},
        .cells =
            cells({alpha(red, 100, 75), alpha(orange, 100, 150), alpha(grey, 100, 225)},
                  {alpha(L"SCREEN PWR_OFF Mute Button BG", 579, 75), alpha(L"SCREEN PWR_OFF Mute Button ON", 600, 75)}),
        .size = {800, 300}},
       {.name = "a flag of 2 counts as not set",
        .values = powerOff({{8, std::int32_t{2}}, {9, std::int32_t{2}}}),
        .texts = {L"Power Off", L"Power off the console", L"Fast restart the console", L"Cancel power off",
                  L"Audio will NOT mute on power off"},
        .cells = cells({alpha(red, 100, 75), alpha(orange, 100, 150), alpha(grey, 100, 225)}, mute),
        .size = {800, 300}},
       {.name = "the PC edition: power off and cancel only, whatever the update",
        .values = powerOff({{9, std::int32_t{1}}, {12, std::int32_t{1}}}),
        .texts = {L"Power Off", L"Power off the console", L"Cancel power off", L"Audio will NOT mute on power off"},
        .cells = cells({alpha(red, 100, 75), alpha(grey, 100, 225)}, mute),
        .size = {800, 300}},
       {.name = "an update package found, fast restart hidden: the yellow key in the middle",
        .values = powerOff({{11, std::int32_t{0}}, {12, std::int32_t{1}}}),
        .texts = {L"Power Off", L"Power off the console", L"Update console software", L"Cancel power off",
                  L"Audio will NOT mute on power off"},
        .cells = cells({alpha(red, 100, 75), alpha(yellow, 100, 150), alpha(grey, 100, 225)}, mute),
        .details = {{L"Update console software", draw::Rect{101, 150, 401, 200}, kKeyFormat, kPureWhite}},
        .size = {800, 300}},
       {.name = "the mute option hidden: no mute images, no text",
        .values = powerOff({{10, std::int32_t{0}}, {8, std::int32_t{1}}}),
        .texts = {L"Power Off", L"Power off the console", L"Fast restart the console", L"Cancel power off"},
        .cells = cells({alpha(red, 100, 75), alpha(orange, 100, 150), alpha(grey, 100, 225)}, {}),
        .size = {800, 300}},
       {.name = "Ke1: neither fast restart nor the mute option",
        .values = powerOff({{10, std::int32_t{0}}, {11, std::int32_t{0}}}),
        .texts = {L"Power Off", L"Power off the console", L"Cancel power off"},
        .cells = cells({alpha(red, 100, 75), alpha(grey, 100, 225)}, {}),
        .size = {800, 300}},
       {.name = "one mute text: the missing one is not drawn",
        .values = powerOff({{7, std::vector<std::wstring>{L"Audio will mute on power off"}}}),
        .texts = {L"Power Off", L"Power off the console", L"Fast restart the console", L"Cancel power off"},
        .cells = cells({alpha(red, 100, 75), alpha(orange, 100, 150), alpha(grey, 100, 225)}, mute),
        .size = {800, 300}}},
      addScreenLists);
}

// --- The menu tabs ---

std::vector<std::wstring> labels(int count) {
  std::vector<std::wstring> made;
  // Counts from 1, so labels(12) runs from T1 to T12 and labels(10) is exactly its first ten; a
  // count of 0 gives an empty list.
  for (int n = 1; n <= count; ++n)
    made.push_back(L"T" + std::to_wstring(n));
  return made;
}

// A tab's x is 1 + 75 times its index, which leaves one pixel between images 74 wide. The current
// tab has the ON image and a white label, the others the OFF image and a black one. A label's box
// starts at y = 14 in either state, so the raised image does not lift its text.
TEST(MenuScreen, Table) {
  const std::wstring off = L"SCREEN MENU Main Button OFF", on = L"SCREEN MENU Main Button ON";
  const std::vector<std::wstring> main = {L"MAIN", L"SHOW", L"FX", L"SYSTEM", L"GPIO", L"SYNC", L"MIDI", L"ZAZO"};
  // Ten tabs are the most that fit: the last starts at 1 + 75 * 9 = 676 and ends at 750, just
  // where the close key begins.
  std::vector<DrawnCell> twelve = {plain(L"SCREEN MENU TAB Background", 0, 0)};
  for (int i = 0; i < 10; ++i)
    twelve.push_back(plain(off, 1 + 75 * i, 14));
  std::vector<DrawnCell> system = {plain(L"SCREEN MENU TAB Background", 0, 0)};
  // SYSTEM is the fourth label, index 3, so its raised tab stands at x = 226.
  for (int i = 0; i < 8; ++i)
    system.push_back(plain(i == 3 ? on : off, 1 + 75 * i, i == 3 ? 10 : 14));
  std::vector<DrawnCell> none(system);
  // Entry 0 is the ground, so tab 3 is entry 4; putting its OFF image back gives the row with no
  // current tab.
  none[4] = plain(off, 226, 14);
  // Id 1 names the current tab, id 2 lists the labels and id 3 set to 1 adds the close key. The
  // name must match a label exactly, capitals included: "System" does not raise SYSTEM. T11 raises
  // nothing either, since only the first ten labels get a tab. With no labels and no current name
  // the ground alone is drawn.
  run("ZelkMenuScreenControl",
      {{.name = "the main menu, SYSTEM current",
        .values = {{1, L"SYSTEM"}, {2, main}, {3, std::int32_t{0}}},
        .texts = main,
        .cells = system,
        .details = {{L"SYSTEM", draw::Rect{226, 14, 301, 52}, kKeyFormat, kPureWhite},
                    {L"MAIN", draw::Rect{1, 14, 76, 52}, kKeyFormat, kPureBlack},
                    {L"ZAZO", draw::Rect{526, 14, 601, 52}, kKeyFormat, kPureBlack}},
        .refused = {{4, std::int32_t{1}}, {1, std::int32_t{1}}},
        .size = {800, 55}},
       {.name = "twelve labels: the first ten, the current among the last two raises none",
        .values = {{1, L"T11"}, {2, labels(12)}, {3, std::int32_t{0}}},
        .texts = labels(10),
        .cells = twelve,
        .size = {800, 55}},
       {.name = "a current name no tab has: every tab off, black",
        .values = {{1, L"System"}, {2, main}, {3, std::int32_t{0}}},
        .texts = main,
        .cells = none,
        .details = {{L"SYSTEM", std::nullopt, std::nullopt, kPureBlack}},
        .size = {800, 55}},
       {.name = "the insert menu with its close key at (750, 1)",
        .values = {{1, L"Reverix"},
                   {2, std::vector<std::wstring>{L"External", L"Reverix", L"Pelmar 901"}},
                   {3, std::int32_t{1}}},
        .texts = {L"External", L"Reverix", L"Pelmar 901"},
        .cells = {plain(L"SCREEN MENU TAB Background", 0, 0), plain(off, 1, 14), plain(on, 76, 10), plain(off, 151, 14),
                  alpha(L"SCREEN MENU CLOSE Button", 750, 1)},
        .size = {800, 50}},
       {.name = "no labels",
        .values = {{3, std::int32_t{0}}},
        .texts = {},
        .cells = {plain(L"SCREEN MENU TAB Background", 0, 0)},
        .size = {800, 55}}},
      addScreenLists);
}

}  // namespace fieldcases::dialog_screens_test
