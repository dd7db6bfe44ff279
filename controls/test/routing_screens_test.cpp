// The routing pages (insert, patch, tie-lines, monitoring), each a table of
// cases through its built module over the recording controls library of the
// control test kit: where the lit and unlit keys of a case stand, and the
// texts a case turns on, off or moves.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/text.h"

#include "field_cases.h"

namespace fieldcases::routing_screens_test {

namespace text = plat::draw::text;

// The cases compare a text's format with this whole set of flags, so one flag more or less counts
// as a different format. The tie-lines labels add an end ellipsis to it rather than spelling out a
// set of their own.
constexpr std::uint32_t kCentred = text::SingleLine | text::Center | text::VCenter | text::NoPrefix;
constexpr draw::Colour kPureWhite = draw::rgb(255, 255, 255);
constexpr draw::Colour kPureBlack = draw::rgb(0, 0, 0);
// Expected for a flagged row of the insert page: the first insert case sets item 15 of id 8 to 1,
// and since items count from 0 and names from 1, the grey row is L16.
constexpr draw::Colour kGrey = draw::rgb(0x80, 0x80, 0x80);
// Expected for a used key of the patch page that isn't selected. Item 1 of id 7 is 1 there, so IN
// 2 takes this colour, while IN 12 is both used and selected and turns black.
constexpr draw::Colour kUsed = draw::rgb(0xC0, 0x96, 0x9D);
// Stands on both sides of the check: addRoutingLists registers it as the library's colour and the
// insert cases expect it of the selected row's name, so changing it here keeps the two in step.
constexpr draw::Colour kSelectedRow = draw::rgb(102, 191, 255);
// Gives a case's number the exact type std::int32_t, since the fields take or refuse a value by
// its type. The name doesn't clash with wide literals: L"x" is a single token and L(1) is a call.
constexpr std::int32_t L(std::int32_t v) { return v; }

// The pages' lists at the sizes the shipped library gives them.
void addRoutingLists(zelktest::RecordingControlsLibrary& library) {
  library.addColour(L"Patch In Indication", kSelectedRow);
  // All four fonts have the same face, size and weight, so the cases tell texts apart by
  // rectangle, format and colour, not by font.
  for (const wchar_t* font : {L"Patch Name", L"Patch Number", L"Menu Bold", L"Menu Small"})
    library.addFont(font, draw::Font(L"Arial", -12, 400));
  // The names are the keys by which the cases find the drawn cells, so they must match letter for
  // letter. The sizes matter where a caption fills its picture: the isolate-all key is 96 by 36
  // and stands at (201, 6), which gives its caption the rectangle 201, 6, 297, 42.
  const struct {
    const wchar_t* name;
    int width, height;
  } lists[] = {{L"SCREEN INSERT PAGE Button OFF", 48, 48},
               {L"SCREEN INSERT PAGE Button ON", 48, 48},
               {L"SCREEN INSERT SETUP Button OFF", 48, 48},
               {L"SCREEN INSERT SETUP Button ON", 48, 48},
               {L"SCREEN INSERT SELECT Button OFF", 44, 48},
               {L"SCREEN INSERT SELECT Button ON", 44, 48},
               {L"SCREEN INSERT SELECT LINKED Button OFF", 44, 98},
               {L"SCREEN INSERT SELECT LINKED Button ON", 44, 98},
               {L"SCREEN INSERT FX SELECT Button OFF", 44, 48},
               {L"SCREEN INSERT FX SELECT Button ON", 44, 48},
               {L"SCREEN INSERT FX SELECT LINKED Button OFF", 44, 98},
               {L"SCREEN INSERT FX SELECT LINKED Button ON", 44, 98},
               {L"SCREEN INSERT SETUP LINK Button OFF", 40, 98},
               {L"SCREEN INSERT SETUP LINK Button ON", 40, 98},
               {L"SCREEN INSERT LABEL Button OFF", 98, 48},
               {L"SCREEN INSERT LABEL STEREO Button OFF", 98, 98},
               {L"SCREEN INSERT FX LABEL Button OFF", 98, 48},
               {L"SCREEN INSERT FX LABEL STEREO Button OFF", 98, 98},
               {L"SCREEN INSERT SEND Button OFF", 44, 48},
               {L"SCREEN INSERT RETURN Button OFF", 44, 48},
               {L"SCREEN INSERT Divider", 2, 170},
               {L"SCREEN TIE_LINES IN Button OFF", 44, 48},
               {L"SCREEN TIE_LINES OUT Button OFF", 48, 48},
               {L"Tielines IsolateAll Deselect", 96, 36},
               {L"Tielines IsolateAll Select", 96, 36},
               {L"SCREEN PATCHING Blue Button OFF", 48, 48},
               {L"SCREEN PATCHING Input Button ON", 48, 48},
               {L"SCREEN PATCHING Red Button OFF", 48, 48},
               {L"SCREEN PATCHING Output Button ON", 48, 48},
               {L"SCREEN PATCHING MENU Blue Button OFF", 98, 48},
               {L"SCREEN PATCHING MENU Red Button OFF", 98, 48},
               {L"SCREEN PATCHING MENU Button ON", 98, 48},
               {L"SCREEN Monitor Setup Background", 800, 300}};
  // Each list holds one cell, because a key's lit and unlit states are two lists here, not two
  // cells of one. A case therefore tells the state by the list's name.
  for (const auto& list : lists)
    library.addList(list.name, list.width, list.height, 1);
  // Five kinds with two words each make ten lists, such as "SCREEN Monitor Setup Grey Button
  // Select". The space before each word belongs to the name. The prefix has to be a std::wstring,
  // as two character pointers can't be added.
  for (const wchar_t* kind : {L"Blue Button", L"Grey Button", L"Red Button", L"Orange Button", L"Label"})
    for (const wchar_t* word : {L" Deselect", L" Select"})
      library.addList(std::wstring(L"SCREEN Monitor Setup ") + kind + word, 46, 46, 1);
}

// A case names the lists whose cells it places, the texts it holds in place
// and colour, and the texts it holds not drawn at all.
void run(const std::string& libraryName, draw::Size size, const std::vector<ScreenCase>& cases) {
  // Hands over addRoutingLists itself, so all four pages are built over the same lists and differ
  // only in module, size and cases. In a case, a list with empty points, {}, says that no cell of
  // it may be drawn, which is how a table holds that a kind of key is missing.
  runScreen(libraryName, addRoutingLists, size, cases);
}

// Both ends are included, and a from above to gives an empty list. Counting from 1 puts the name
// L1 at item 0, so a start index of 12 begins with L13: the names in the tables are one above the
// indices that pick them.
std::vector<std::wstring> numbered(const std::wstring& prefix, int from, int to) {
  std::vector<std::wstring> names;
  for (int k = from; k <= to; ++k)
    names.push_back(prefix + std::to_wstring(k));
  return names;
}
// Spells out one column of keys by its tops. The tops are given one by one because the pages don't
// share a pitch: the insert page's page keys stand 49 apart, its rows 50.
std::vector<draw::Point> column(int x, std::vector<int> tops) {
  std::vector<draw::Point> points;
  for (int top : tops)
    points.push_back({x, top});
  return points;
}
// Takes a by value and appends to that copy, so a caller can pass a vector it uses again, as the
// patch table does with its key positions.
std::vector<draw::Point> join(std::vector<draw::Point> a, const std::vector<draw::Point>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Page 9-16 of start index 12; a link at 2 selected by 3 (3//4 lit, label 2
// in the selected colour); used and selected rows; the MADI card's return
// cut and its send whole; the small console's single effects column and its
// dynamic-EQ menu without pages; setup mode's link, send, return and label
// keys; lists shorter than the rows.
TEST(InsertScreen, Table) {
  // What most insert cases start from. Id 3 fills the send column at 225 and id 4 the return
  // column at 375. An entry is split at its colon, with the part after it on the upper line:
  // "Card:DANTE MADI 3" puts "MADI 3" at top 56 and "Card" at top 71, cut because it is a return.
  const std::vector<Set> lists = {{2, numbered(L"L", 1, 56)},
                                  {3, std::vector<std::wstring>{L"Desk:DANTE MADI 3", L"Stage:OUT 2"}},
                                  {4, std::vector<std::wstring>{L"Card:DANTE MADI 3", L"Stage:IN 2"}},
                                  {10, L"Ke5k"}};
  // Copies the base values, so no case sees another's, and puts the case's own behind them. That
  // order counts: the small console cases give id 10 again and rely on the later value replacing
  // the one in the base lists.
  const auto with = [&](std::vector<Set> more) {
    std::vector<Set> values = lists;
    values.insert(values.end(), more.begin(), more.end());
    return values;
  };
  // Start 12 shows rows L13 to L20, counted from the start itself, while the lit page key is 12 /
  // 8 = 1, the second, at (25, 99). Selection 13 is the second row shown, so its key is at 50 + 50
  // = 100. The menus add their own base: base 40 with start 8 gives item 48, drawn as L49 with key
  // number 9. In the link case one tall key covers rows 3 and 4, which is why neither "4" nor "L4"
  // may appear alone.
  run("ZelkInsertScreenControl", {800, 250},
      {
          {.name = "start 12 lights page 9-16",
           .values = with({{1, L(12)},
                           {5, L(13)},
                           {8, std::vector<std::int32_t>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}}}),
           .cells = {{L"SCREEN INSERT PAGE Button ON", {{25, 99}}},
                     {L"SCREEN INSERT PAGE Button OFF",
                      join(column(25, {50, 148, 197}), column(95, {50, 99, 148, 197}))},
                     {L"SCREEN INSERT SELECT Button ON", {{175, 100}}}},
           .details = {{L"9-16", draw::Rect{28, 93, 73, 147}, kCentred, kPureBlack},
                       {L"57-64", draw::Rect{98, 190, 143, 245}, kCentred, kPureWhite},
                       {L"L14", std::nullopt, std::nullopt, kSelectedRow},
                       {L"L16", std::nullopt, std::nullopt, kGrey},
                       {L"L17", std::nullopt, std::nullopt, kPureWhite}},
           .absent = {L"LINK", L"L12", L"L21"}},
          {.name = "a link at 2 selected by 3",
           .values = with({{5, L(3)}, {7, std::vector<std::int32_t>{0, 0, 1}}}),
           .cells = {{L"SCREEN INSERT SELECT LINKED Button ON", {{175, 150}}},
                     {L"SCREEN INSERT SELECT Button OFF",
                      join(column(175, {50, 100}), column(450, {50, 100, 150, 200}))},
                     {L"SCREEN INSERT SELECT Button ON", {}}},
           .details = {{L"3//4", draw::Rect{177, 145, 225, 250}, kCentred, kPureBlack},
                       {L"L3", draw::Rect{275, 150, 375, 250}, kCentred, kSelectedRow},
                       {L"5", draw::Rect{452, 45, 500, 100}, kCentred, kPureWhite}},
           .absent = {L"4", L"L4"}},
          {.name = "the card's return cut, its send whole",
           .values = with({{9, L(1)}, {5, L(9)}}),
           .details = {{L"MADI 3", draw::Rect{375, 56, 425, 71}, kCentred},
                       {L"Card", draw::Rect{375, 71, 425, 86}, kCentred},
                       {L"DANTE MADI 3", std::nullopt, text::WordBreak | text::Center | text::NoPrefix}},
           .absent = {L"DANTE"}},
          {.name = "the small console's effects menu: one column of four",
           .values = with({{10, L"Ke1k"}, {11, L(1)}, {12, L(32)}, {5, L(33)}}),
           .cells = {{L"SCREEN INSERT FX SELECT Button OFF", column(175, {50, 150, 200})},
                     {L"SCREEN INSERT FX SELECT Button ON", {{175, 100}}},
                     {L"SCREEN INSERT PAGE Button OFF", {}}},
           .details = {{L"L33", draw::Rect{225, 50, 325, 100}},
                       {L"4", draw::Rect{177, 195, 225, 250}},
                       {L"L34", std::nullopt, std::nullopt, kIndication}},
           .absent = {L"PAGE", L"POOL", L"L37", L"SEND"}},
          {.name = "a large console's effects menu: two columns",
           .values = with({{11, L(1)}, {12, L(32)}}),
           .cells = {{L"SCREEN INSERT FX SELECT Button OFF",
                      join(column(175, {50, 100, 150, 200}), column(450, {50, 100, 150, 200}))}},
           .details = {{L"L37", draw::Rect{500, 50, 600, 100}}},
           .absent = {L"PAGE", L"POOL"}},
          {.name = "the small console's dynamic-EQ menu has no pages",
           .values = with({{10, L"Ke3k"}, {11, L(2)}, {13, L(40)}}),
           .cells = {{L"SCREEN INSERT PAGE Button OFF", {}}, {L"SCREEN INSERT SETUP Button OFF", {{725, 50}}}},
           .details = {{L"L41"}, {L"L45"}},
           .absent = {L"PAGE"}},
          {.name = "a large console's dynamic-EQ menu: two pages",
           .values = with({{11, L(2)}, {13, L(40)}, {1, L(8)}}),
           .cells = {{L"SCREEN INSERT PAGE Button ON", {{25, 99}}}, {L"SCREEN INSERT PAGE Button OFF", {{25, 50}}}},
           .details = {{L"L49"}, {L"9"}}},
          {.name = "setup mode",
           .values = with({{6, L(1)}, {5, L(2)}, {7, std::vector<std::int32_t>{0, 0, 1}}}),
           .cells = {{L"SCREEN INSERT SETUP LINK Button OFF", {{175, 50}, {450, 50}, {450, 150}}},
                     {L"SCREEN INSERT SETUP LINK Button ON", {{175, 150}}},
                     {L"SCREEN INSERT SEND Button OFF",
                      join(column(225, {50, 100, 150, 200}), column(500, {50, 100, 150, 200}))},
                     {L"SCREEN INSERT RETURN Button OFF",
                      join(column(375, {50, 100, 150, 200}), column(650, {50, 100, 150, 200}))},
                     {L"SCREEN INSERT LABEL STEREO Button OFF", {{270, 150}}},
                     {L"SCREEN INSERT SETUP Button ON", {{725, 50}}},
                     {L"SCREEN INSERT SELECT Button OFF", {}}},
           .details = {{L"LINK", draw::Rect{164, 0, 225, 50}},
                       {L"3//4", draw::Rect{162, 138, 225, 250}, kCentred, kPureWhite},
                       {L"2", draw::Rect{167, 88, 225, 150}},
                       {L"L3", draw::Rect{275, 146, 375, 246}, kCentred, kPureWhite},
                       {L"SETUP", draw::Rect{728, 47, 776, 95}, kCentred, kPureBlack}},
           .absent = {L"SELECT"}},
          {.name = "lists shorter than the rows",
           .values = {{2, std::vector<std::wstring>{L"L1"}}, {7, std::vector<std::int32_t>{}}, {1, L(4)}, {5, L(-1)}},
           .cells = {{L"SCREEN INSERT SELECT Button OFF",
                      join(column(175, {50, 100, 150, 200}), column(450, {50, 100, 150, 200}))}},
           .absent = {L"L1"},
           .refused = {{0, L(1)}, {14, L(1)}, {1, L"x"}}},
      });
}

// Output patching's red and output keys with the card's names whole, input
// patching's cut; a selected key that is used draws black; numbers only
// beside names of the same count; no L and R keys at -1; the menu and
// submenu keys.
TEST(PatchScreen, Table) {
  // Keys run down a column of six before moving right, 50 pixels apart both ways. Key 11 is in
  // column 11 / 6 = 1 and row 11 % 6 = 5, so it stands at (50, 250); the last, key 65, stands at
  // (500, 250).
  const auto keys = [](std::vector<int> which) {
    std::vector<draw::Point> at;
    for (int k : which)
      at.push_back({50 * (k / 6), 50 * (k % 6)});
    return at;
  };
  // The 66 keys fill eleven columns of six. The second list leaves out the key that the first case
  // selects, because that one is drawn from the lit list instead.
  std::vector<int> all, allBut11;
  for (int k = 0; k < 66; ++k) {
    all.push_back(k);
    if (k != 11) allBut11.push_back(k);
  }
  std::vector<draw::Point> offKeys = keys(allBut11);
  // The NONE key stands in the twelfth column, beyond the 66, but is drawn from the same unlit
  // list. Without this point the expected cells would be one short.
  offKeys.push_back({550, 250});
  // One name of each sort: with a source before the colon, without a colon, and with a card name
  // long enough to be cut. The third belongs to key 2, whose top is 100, so its cut upper line is
  // expected at 110 to 125.
  const std::vector<std::wstring> names = {L"Stage:IN 1", L"IN 2", L"Card:DANTE MADI 3"};
  // The main menu is stacked from the bottom, with INPUT at top 250 and OUTPUT at 200, while the
  // submenu runs from the top. Id 4 picks submenu item 1, Card at (600, 50). No case picks a main
  // item, and INPUT, item 0, is the one lit.
  const std::vector<Set> menus = {{1, std::vector<std::wstring>{L"INPUT", L"OUTPUT"}},
                                  {2, std::vector<std::wstring>{L"Stage A", L"Card"}},
                                  {4, L(1)}};
  // Copies the menus for each case and adds the case's own values after them. The last case goes
  // round this helper: with no values at all, no menu key may be lit, yet NONE is still drawn.
  const auto with = [&](std::vector<Set> more) {
    std::vector<Set> values = menus;
    values.insert(values.end(), more.begin(), more.end());
    return values;
  };
  // A key's number has the key's 50 by 50 rectangle moved 17 left and 17 down: key 11 at (50, 250)
  // gives 33, 267, 83, 317. Numbers need a list as long as the names, so twelve beside twelve are
  // drawn, while two beside three names leave even "1" and "2" out.
  run("ZelkPatchScreenControl", {800, 300},
      {
          {.name = "input patching, key 11 selected and used",
           .values = with({{5, numbered(L"IN ", 1, 12)},
                           {6, std::vector<std::int32_t>{11}},
                           {7, std::vector<std::int32_t>{0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
                           {10, std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}}}),
           .cells = {{L"SCREEN PATCHING Input Button ON", keys({11})},
                     {L"SCREEN PATCHING Blue Button OFF", offKeys},
                     {L"SCREEN PATCHING MENU Button ON", {{700, 250}, {600, 50}}},
                     {L"SCREEN PATCHING MENU Blue Button OFF", {{700, 200}, {600, 0}}},
                     {L"TCX FX Button CLOSE", {{751, 1}}}},
           .details = {{L"IN 12", draw::Rect{50, 250, 100, 300}, kCentred, kPureBlack},
                       {L"IN 2", std::nullopt, std::nullopt, kUsed},
                       {L"IN 3", std::nullopt, std::nullopt, kPureWhite},
                       {L"12", draw::Rect{33, 267, 83, 317}, kCentred, kPureBlack},
                       {L"NONE", draw::Rect{550, 250, 600, 300}, kCentred, kPureWhite},
                       {L"INPUT", draw::Rect{700, 250, 800, 300}, kCentred, kPureBlack},
                       {L"Card", draw::Rect{600, 50, 700, 100}, kCentred, kPureBlack}},
           .absent = {L"L", L"R", L"IN 13"}},
          {.name = "output patching keeps the card's names whole",
           .values = with({{5, names}, {8, L(1)}, {11, L(1)}, {6, std::vector<std::int32_t>{2}}}),
           .cells = {{L"SCREEN PATCHING Output Button ON", keys({2})},
                     {L"SCREEN PATCHING Blue Button OFF", {}},
                     {L"SCREEN PATCHING Input Button ON", {}},
                     {L"SCREEN PATCHING MENU Red Button OFF", {{700, 200}, {600, 0}}}},
           .details = {{L"DANTE MADI 3"}, {L"IN 1", draw::Rect{0, 10, 50, 25}}, {L"Stage", draw::Rect{0, 25, 50, 40}}},
           .absent = {L"MADI 3", L"1"}},
          {.name = "input patching cuts them",
           .values = with({{5, names}, {11, L(1)}, {10, std::vector<std::int32_t>{1, 2}}}),
           .details = {{L"MADI 3", draw::Rect{0, 110, 50, 125}}},
           .absent = {L"DANTE MADI 3", L"1", L"2"}},
          {.name = "L and R keys, R active",
           .values = with({{9, L(1)}}),
           .cells = {{L"SCREEN PATCHING Blue Button OFF", join(keys(all), {{550, 250}, {702, 50}})},
                     {L"SCREEN PATCHING Input Button ON", {{751, 50}}}},
           .details = {{L"L", draw::Rect{702, 50, 750, 98}, kCentred, kPureWhite},
                       {L"R", draw::Rect{751, 50, 799, 98}, kCentred, kPureBlack}}},
          {.name = "nothing given",
           .values = {},
           .cells = {{L"SCREEN PATCHING MENU Button ON", {}}},
           .details = {{L"NONE"}},
           .refused = {{12, L(0)}, {5, L(1)}}},
      });
}

// Start index 16 lights page 17-24 and shows tie-lines 17 to 24; one off
// the pages lights none; the isolate-all key and its caption in its own
// picture; the labels with an end ellipsis; the card's inputs cut and its
// outputs whole; lists shorter than the rows.
TEST(TielinesScreen, Table) {
  // Just the first case uses these lists. The later ones give the few values they need, so the row
  // numbers are shown to come from the start index and not from the names.
  const std::vector<Set> lists = {
      {2, numbered(L"Tie ", 1, 24)}, {3, numbered(L"Stage:IN ", 1, 24)}, {4, numbered(L"Stage:OUT ", 1, 24)}};
  // Unlit page keys of the first case: sixteen in four columns of four, 72 apart across and 50
  // down. Start 16 lights page 16 / 8 = 2, counted from 0, whose place (25, 145) is left out here
  // and expected from the lit list.
  std::vector<draw::Point> pagesBut2;
  for (int p = 0; p < 16; ++p)
    if (p != 2) pagesBut2.push_back({25 + 72 * (p / 4), 45 + 50 * (p % 4)});
  // A start that isn't a multiple of 8 lights no page here, where the insert page rounds down to
  // one: 20 still shows rows 21 to 28. Start -8 numbers its first row -7 and must find no name for
  // it, so indices below 0 are tried too. The cut of a card's input keeps the first word on this
  // page; the insert and patch pages keep the last two.
  run("ZelkTielinesScreenControl", {800, 245},
      {
          {.name = "start 16 shows 17 to 24",
           .values =
               [&] {
                 // The lambda is called on the spot, since the initializer needs a finished
                 // vector. It adds to a copy because the lists are const.
                 std::vector<Set> values = lists;
                 values.push_back({1, L(16)});
                 return values;
               }(),
           .cells = {{L"SCREEN INSERT PAGE Button ON", {{25, 145}}},
                     {L"SCREEN INSERT PAGE Button OFF", pagesBut2},
                     {L"Tielines IsolateAll Deselect", {{201, 6}}},
                     {L"SCREEN TIE_LINES IN Button OFF",
                      join(column(350, {45, 95, 145, 195}), column(600, {45, 95, 145, 195}))},
                     {L"SCREEN INSERT LABEL Button OFF",
                      join(column(395, {45, 95, 145, 195}), column(645, {45, 95, 145, 195}))}},
           .details = {{L"17-24", draw::Rect{28, 139, 73, 193}, kCentred, kPureBlack},
                       {L"1-8", draw::Rect{28, 38, 73, 93}, kCentred, kPureWhite},
                       {L"17", draw::Rect{300, 45, 350, 95}},
                       {L"24", draw::Rect{550, 195, 600, 245}},
                       {L"Tie 17", draw::Rect{401, 41, 495, 95}, kCentred | text::EndEllipsis, kPureWhite},
                       {L"IN 17", draw::Rect{350, 51, 400, 66}},
                       {L"OUT 24", draw::Rect{750, 201, 800, 216}},
                       {L"ISOLATE ALL", draw::Rect{201, 6, 297, 42}, kCentred, kPureWhite}},
           .absent = {L"Tie 16", L"Tie 25", L"25"}},
          {.name = "start 20 lights no page",
           .values = {{1, L(20)}, {6, L(1)}},
           .cells = {{L"SCREEN INSERT PAGE Button ON", {}}, {L"Tielines IsolateAll Select", {{201, 6}}}},
           .details = {{L"21", draw::Rect{300, 45, 350, 95}}, {L"28", draw::Rect{550, 195, 600, 245}}}},
          {.name = "the card's inputs cut, outputs whole",
           .values = {{3, std::vector<std::wstring>{L"Card:DANTE MADI 1"}},
                      {4, std::vector<std::wstring>{L"DANTE MADI 1:Card"}},
                      {5, L(0)}},
           .details = {{L"DANTE", draw::Rect{350, 51, 400, 66}}, {L"DANTE MADI 1"}},
           .absent = {L"MADI 1"}},
          {.name = "lists shorter than the rows",
           .values = {{2, std::vector<std::wstring>{L"only"}}, {1, L(-8)}},
           .details = {{L"-7", draw::Rect{300, 45, 350, 95}}},
           .absent = {L"only"},
           .refused = {{7, L(0)}, {2, L(1)}}},
      });
}

// Default input mode 3 lights none of its keys; monitor B's selection 5
// lights sources 0 and 2; the sections at 200, 400 and 600 on 800 pixels;
// follow keys on monitor B and the headphones only; a caption split at its
// bar; high selection bits and a short source list.
TEST(MonitoringScreen, Table) {
  // Ids 20, 21 and 22 name the sources of monitor A, monitor B and the headphones. The headphones
  // get a single name on purpose, so that keys without a name are drawn as well.
  const std::vector<Set> sources = {{20, std::vector<std::wstring>{L"A0", L"A1", L"A2", L"A3"}},
                                    {21, std::vector<std::wstring>{L"B0", L"B1", L"B2", L"B3"}},
                                    {22, std::vector<std::wstring>{L"H0"}}};
  // Each case starts from its own copy of the source names, with its settings placed after them.
  const auto with = [&](std::vector<Set> more) {
    std::vector<Set> values = sources;
    values.insert(values.end(), more.begin(), more.end());
    return values;
  };
  // Each bit of a selection lights one source, whose keys have the tops 50, 102, 198 and 250. So
  // 5, bits 0 and 2, lights 50 and 198 on B; -1 lights all four on A; and 0x7FFFFFF2 ends in
  // binary 0010, lighting just 102 for the headphones, a key with no name, while H0 stays white.
  // The bits above the fourth light nothing. A caption in two parts meets at the middle of its 48
  // pixel key: top 200 puts "Mute" at 210 to 224 and "Safe" at 224 to 238.
  run("ZelkMonitoringScreenControl", {800, 300},
      {
          {.name = "input mode 3, B on 0 and 2",
           .values = with({{1, L(3)}, {10, L(5)}, {2, L(2)}}),
           .cells = {{L"SCREEN Monitor Setup Label Select", {{400, 50}, {400, 198}}},
                     {L"SCREEN Monitor Setup Orange Button Select", {{75, 125}}},
                     {L"SCREEN Monitor Setup Orange Button Deselect", {{125, 50}, {25, 250}}},
                     {L"SCREEN Monitor Setup Grey Button Select", {}},
                     {L"SCREEN Monitor Setup Background", {{0, 0}}}},
           .details = {{L"MONITOR A", draw::Rect{200, 0, 300, 50}, kCentred, kPureWhite},
                       {L"MONITOR B", draw::Rect{400, 0, 500, 50}},
                       {L"HEADPHONES", draw::Rect{600, 0, 700, 50}},
                       {L"B2", draw::Rect{400, 198, 500, 246}, kCentred, kPureBlack},
                       {L"B1", std::nullopt, std::nullopt, kPureWhite}}},
          {.name = "follow keys, split captions",
           .values = with({{14, L(1)}, {4, L(1)}, {7, L(1)}}),
           .cells = {{L"SCREEN Monitor Setup Grey Button Select", {{75, 200}, {325, 50}, {525, 250}}},
                     {L"SCREEN Monitor Setup Grey Button Deselect",
                      {{25, 50},
                       {75, 50},
                       {25, 125},
                       {325, 102},
                       {325, 154},
                       {525, 50},
                       {525, 102},
                       {525, 154},
                       {725, 50},
                       {725, 102},
                       {725, 154},
                       {725, 250}}}},
           .details = {{L"Mute", draw::Rect{75, 210, 123, 224}, kCentred, kPureBlack},
                       {L"Safe", draw::Rect{75, 224, 123, 238}, kCentred, kPureBlack},
                       {L"SIP", draw::Rect{25, 200, 73, 248}, kCentred, kPureWhite}}},
          {.name = "high bits and a short list",
           .values = with({{15, L(0x7FFFFFF2)}, {6, L(-1)}}),
           .cells = {{L"SCREEN Monitor Setup Label Select",
                      {{200, 50}, {200, 102}, {200, 198}, {200, 250}, {600, 102}}}},
           .details = {{L"H0", std::nullopt, std::nullopt, kPureWhite}},
           .refused = {{24, L(1)}, {20, L(1)}}},
      });
}

}  // namespace fieldcases::routing_screens_test
