// What the list screens share: the storage line, the keyed entries of the
// show, clipboard and message lists, the select button lit and unlit, and
// the table pages' base with the System menu's category buttons.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/draw/context.h"
#include "platform/draw/surface.h"
#include "platform/draw/text_recording.h"
#include "platform/text.h"
#include "zelk/TableBase.h"
#include "zelktest/control_kit.h"

namespace table_base_test {

namespace draw = plat::draw;
namespace text = plat::draw::text;

constexpr draw::Colour kBlack = draw::rgb(0, 0, 0);
constexpr draw::Colour kWhite = draw::rgb(255, 255, 255);

// The limit is inclusive: 1024 is still written in megabytes, while 1024.4 is divided by 1024 and
// gives 1.00 GB. Gigabytes carry two decimals, megabytes none.
TEST(FormatItemsFreeSpace, MegabytesUpTo1024GigabytesAbove) {
  const struct {
    int items;
    double megabytes;
    // Null where the number is too long to spell out; then only the start and the end of the line
    // are compared.
    const wchar_t* line;
  } cases[] = {
      {12, 2048, L"Items: 12 Free Space: 2.00 GB"},
      {3, 1000, L"Items: 3 Free Space: 1000 MB"},
      {7, 1024, L"Items: 7 Free Space: 1024 MB"},
      {0, 1536, L"Items: 0 Free Space: 1.50 GB"},
      {1, 1024.4, L"Items: 1 Free Space: 1.00 GB"},
      {2, 999.5, L"Items: 2 Free Space: 1000 MB"},  // whole megabytes, rounded
      {5, 0, L"Items: 5 Free Space: 0 MB"},
      {1000, 1.0e300, nullptr},  // the largest space still ends in GB
  };
  for (const auto& c : cases) {
    const std::wstring line = zelk::FormatItemsFreeSpace(c.items, c.megabytes);
    if (c.line != nullptr) {
      EXPECT_EQ(line, c.line) << c.megabytes;
    } else {
      // rfind with position 0 tests for a prefix. The number between prefix and suffix has some
      // 297 digits before its point, so a buffer of fixed size would lose the unit.
      EXPECT_EQ(line.rfind(L"Items: 1000 Free Space: ", 0), 0u) << plat::toUtf8(line);
      EXPECT_EQ(line.substr(line.size() - 3), L" GB");
    }
  }
}

// The entry is split at the percent signs, empty pieces are dropped, and the rest is read two by
// two as key and text. "%cat%nam%tim%T" gives the pairs cat/nam and tim/T, so nam has no text and
// tim has T. The pairing is counted from the first piece, so a stray leading piece shifts every
// key after it.
TEST(KeyedField, PairsFromTheFirstPiece) {
  // Long enough to show that a name comes back whole and that the key after it is still found.
  const std::wstring longName(10000, L'x');
  const std::wstring longEntry = L"%nam%" + longName + L"%tim%1.1.2025 10:00:00";
  const struct {
    std::wstring entry;
    const wchar_t* name;
    const wchar_t* time;
  } cases[] = {
      {L"%nam%Main%tim%13.05.2014 20:15:00", L"Main", L"13.05.2014 20:15:00"},
      {L"%tim%13.05.2014 20:15:00%nam%Main", L"Main", L"13.05.2014 20:15:00"},
      {L"%nam% %tim% ", L" ", L" "},                     // the lists' padded blank row
      {L"Main%13.05.2014", L"", L""},                    // no key at all
      {L"%tim%20:15%nam", L"", L"20:15"},                // a key as the last piece
      {L"%nam%First%nam%Second%tim%x", L"First", L"x"},  // the first pair wins
      {L"%%%nam%%%A%%%%tim%%B%%", L"A", L"B"},           // empty pieces dropped
      {L"%", L"", L""},
      {L"%%%%", L"", L""},
      {L"", L"", L""},
      {L"%cat%nam%tim%T", L"", L"T"},  // "nam" as a text is no key
      {L"%x%nam%nam%N", L"N", L""},    // ... and the pair after it is
      {L"nam", L"", L""},
  };
  // Each entry is asked for both keys, so a missing key has to give an empty text without
  // disturbing the other one.
  for (const auto& c : cases) {
    SCOPED_TRACE(plat::toUtf8(c.entry));
    EXPECT_EQ(zelk::KeyedField(c.entry, L"nam"), c.name);
    EXPECT_EQ(zelk::KeyedField(c.entry, L"tim"), c.time);
  }
  EXPECT_EQ(zelk::KeyedField(longEntry, L"nam"), longName);
  EXPECT_EQ(zelk::KeyedField(longEntry, L"tim"), L"1.1.2025 10:00:00");
}

// Adds nothing of its own; it gives the tests a concrete type on which to call the base.
class Table final : public zelk::TableBase {
 public:
  explicit Table(zelk::ControlsLibrary* library) : TableBase(library) {}
};

// The members are built in the order they are declared: the library must come before the table
// that takes its address, and the surface before the context that draws on it.
struct Kit {
  zelktest::RecordingControlsLibrary library;
  Table table{&library};
  draw::Surface surface{800, 300};
  draw::DrawContext dc{surface};
  Kit() {
    surface.fill(draw::rgb(1, 2, 3));
    library.addFont(L"Screen Button Label", draw::Font(L"Arial", -11, 700));
    library.addColour(L"White", kWhite);
    library.addColour(L"Black", kBlack);
    library.addColour(L"Field Bright", draw::rgb(60, 60, 60));
    // One cell in each list, so a button can only draw cell 0, and the list's name alone tells lit
    // from unlit.
    library.addList(L"Lit", 44, 44, 1);
    library.addList(L"Unlit", 44, 44, 1);
  }
};

TEST(DrawSelectButton, LitBlackUnlitWhiteAndTheContextAsItWas) {
  Kit kit;
  // A colour that no button uses, so the check at the end shows whether the drawing put the
  // context's own colour back.
  kit.dc.setTextColour(draw::rgb(9, 9, 9));
  // Handed to nobody, yet it holds the texts drawn after it, so it has to exist before the first
  // button is drawn.
  draw::TextRecording texts;
  zelk::ImageList* lit = kit.library.GetImageList(L"Lit");
  zelk::ImageList* unlit = kit.library.GetImageList(L"Unlit");
  kit.table.DrawSelectButton(kit.dc, {27, 78, 70, 121}, L"LOAD", L"Screen Button Label", lit, unlit, true, true);
  // Differs from the first call in both flags and in the line break; together they drop the
  // vertical centring and the single-line format from the caption.
  kit.table.DrawSelectButton(kit.dc, {27, 128, 70, 171}, L"SAVE\nAS", L"Screen Button Label", lit, unlit, false, false);
  using Mode = zelktest::DrawnCell::Mode;
  EXPECT_EQ(kit.library.cellsOf(L"Lit"), (std::vector<zelktest::DrawnCell>{{L"Lit", 0, {27, 78}, Mode::Alpha, 0}}));
  EXPECT_EQ(kit.library.cellsOf(L"Unlit"),
            (std::vector<zelktest::DrawnCell>{{L"Unlit", 0, {27, 128}, Mode::Alpha, 0}}));
  ASSERT_EQ(texts.texts().size(), 2u);
  EXPECT_EQ(texts.texts()[0].text, L"LOAD");
  // The caption's box is the button's moved one pixel to the right, 27 to 70 becoming 28 to 71;
  // the picture stays at 27.
  EXPECT_EQ(texts.texts()[0].rect, (draw::Rect{28, 78, 71, 121}));
  EXPECT_EQ(texts.texts()[0].format, text::Center | text::VCenter | text::SingleLine | text::NoPrefix);
  EXPECT_EQ(texts.texts()[0].colour, kBlack);
  // The recorded font is traced back to the name it was registered under, which shows that the
  // label font was selected for the caption.
  EXPECT_EQ(kit.library.fontName(texts.texts()[0].font), L"Screen Button Label");
  EXPECT_EQ(texts.texts()[1].rect, (draw::Rect{28, 128, 71, 171}));
  EXPECT_EQ(texts.texts()[1].format, text::Center | text::NoPrefix);
  EXPECT_EQ(texts.texts()[1].colour, kWhite);
  EXPECT_EQ(kit.dc.textColour(), draw::rgb(9, 9, 9));
  EXPECT_EQ(texts.texts()[1].mode, draw::BackgroundMode::Transparent);
}

TEST(TableBase, FieldBrightAndTheCategoryColumn) {
  Kit kit;
  kit.table.Initialize(800, 300);
  // The background is the library's "Field Bright", read after Initialize.
  EXPECT_EQ(kit.table.backgroundColour(), draw::rgb(60, 60, 60));
  kit.dc.setTextColour(draw::rgb(9, 9, 9));
  draw::TextRecording texts;
  using zelk::SystemCategory;
  // The order matters below: the texts are compared in the order they were drawn. Only Stagebox is
  // lit.
  for (SystemCategory category :
       {SystemCategory::Desk, SystemCategory::LocalIO, SystemCategory::Stagebox, SystemCategory::Network})
    kit.table.DrawCategoryButton(kit.dc, category, L"Screen Button Label", kit.library.GetImageList(L"Lit"),
                                 kit.library.GetImageList(L"Unlit"), category == SystemCategory::Stagebox);
  using Mode = zelktest::DrawnCell::Mode;
  EXPECT_EQ(kit.library.cellsOf(L"Lit"), (std::vector<zelktest::DrawnCell>{{L"Lit", 0, {701, 121}, Mode::Alpha, 0}}));
  // The buttons stand 50 pixels apart from 21 down: 21, 71, 121, 171. The lit one at 121 is absent
  // here because it went to the other list.
  EXPECT_EQ(kit.library.cellsOf(L"Unlit"),
            (std::vector<zelktest::DrawnCell>{{L"Unlit", 0, {701, 21}, Mode::Alpha, 0},
                                              {L"Unlit", 0, {701, 71}, Mode::Alpha, 0},
                                              {L"Unlit", 0, {701, 171}, Mode::Alpha, 0}}));
  // Each caption box starts at its button's corner and measures 97 by 47, so DESK runs from 21 to
  // 68. Unlike the select button's, it is not moved to the right.
  const struct {
    const wchar_t* caption;
    draw::Rect rect;
    draw::Colour colour;
  } expected[] = {{L"DESK", {701, 21, 798, 68}, kWhite},
                  {L"LOCAL I/O", {701, 71, 798, 118}, kWhite},
                  {L"STAGE BOX", {701, 121, 798, 168}, kBlack},
                  {L"NETWORK", {701, 171, 798, 218}, kWhite}};
  // Stops the test on a wrong count, since the loop below indexes four texts.
  ASSERT_EQ(texts.texts().size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(texts.texts()[i].text, expected[i].caption);
    EXPECT_EQ(texts.texts()[i].rect, expected[i].rect);
    EXPECT_EQ(texts.texts()[i].colour, expected[i].colour);
    EXPECT_EQ(texts.texts()[i].format, text::Center | text::VCenter | text::SingleLine | text::NoPrefix);
  }
  EXPECT_EQ(kit.dc.textColour(), draw::rgb(9, 9, 9));
}

}  // namespace table_base_test
