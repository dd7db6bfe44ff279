// The checking mode of the hosted controls: what a control asks of the
// controls library and draws is written to the check's file, each line once,
// and a text is told only when its lines, placed in its rectangle, leave the
// control.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "guiview/ControlCheck.h"
#include "platform/draw/context.h"
#include "platform/draw/font.h"
#include "platform/draw/surface.h"
#include "zelk/ImageList.h"

namespace {

namespace draw = plat::draw;
namespace text = plat::draw::text;

// A library holding the list "Keys" of 4 cells, the colour "Ink" and the font "Caption".
class SmallLibrary final : public zelk::ControlsLibrary {
 public:
  // Notes the cell of each draw, whichever of the three calls made it, and puts nothing on the
  // surface.
  class Keys final : public zelk::ImageList {
   public:
    void Draw(draw::DrawContext&, int cell, const draw::Point&, int) override { drawn.push_back(cell); }
    void DrawEx(draw::DrawContext&, int cell, const draw::Point&, draw::Colour, draw::Colour, int) override {
      drawn.push_back(cell);
    }
    void DrawAlpha(draw::DrawContext&, int cell, const draw::Point&) override { drawn.push_back(cell); }
    bool HasAlpha() override { return false; }
    int Width() override { return 40; }
    int Height() override { return 20; }
    std::vector<int> drawn;
  };
  // An unknown name gives null here and for a font, and 0 for a colour. The pointers lead to
  // members, so they hold only as long as the library does.
  zelk::ImageList* GetImageList(const std::wstring& name) override { return name == L"Keys" ? &keys : nullptr; }
  draw::Colour GetColor(const std::wstring& name) override { return name == L"Ink" ? draw::rgb(1, 2, 3) : 0; }
  const draw::Font* GetFont(const std::wstring& name) override { return name == L"Caption" ? &caption : nullptr; }
  Keys keys;
  draw::Font caption{L"Arial", 14};
};

class ControlCheckFile : public ::testing::Test {
 protected:
  // The process id keeps test processes that run at the same time apart. Within one process the
  // tests follow each other, and TearDown removes the file in between.
  std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("control-check-" + std::to_string(::getpid()) + ".tsv");
  void TearDown() override { std::filesystem::remove(file); }
  std::vector<std::string> lines() const {
    std::vector<std::string> all;
    // The file is read afresh on each call; if it does not exist, the result is empty.
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
      all.push_back(line);
    return all;
  }
};

TEST_F(ControlCheckFile, WritesEachNameAndCellOnceUnderTheControlsLabel) {
  SmallLibrary library;
  {
    guiview::ControlCheck check(file.string());
    ASSERT_TRUE(check.open());
    zelk::ControlsLibrary& own = check.libraryFor("Bay 1/Key (ShowKey)", library);
    // The same label gives back the same object, so a control can ask again without starting a
    // second record.
    EXPECT_EQ(&check.libraryFor("Bay 1/Key (ShowKey)", library), &own);
    EXPECT_EQ(own.GetColor(L"Ink"), draw::rgb(1, 2, 3));
    own.GetColor(L"Ink");
    EXPECT_NE(own.GetFont(L"Caption"), nullptr);
    // The library has no such list, but the request is written all the same: "Lamps" is among the
    // expected lines.
    EXPECT_EQ(own.GetImageList(L"Lamps"), nullptr);
    zelk::ImageList* keys = own.GetImageList(L"Keys");
    ASSERT_NE(keys, nullptr);
    EXPECT_EQ(keys->Width(), 40);
    draw::Surface surface(50, 50);
    draw::DrawContext dc(surface);
    keys->Draw(dc, 3, {0, 0}, 0);
    // Cell 3 is drawn twice by different calls and gives one line, while the real list still
    // receives all three draws.
    keys->DrawAlpha(dc, 3, {0, 0});
    keys->DrawEx(dc, 7, {0, 0}, 0, 0, 0);
    EXPECT_EQ(library.keys.drawn, (std::vector<int>{3, 3, 7}));
    // Repeats are judged per label: "Ink" was already written for bay 1 and gets a line of its own
    // for bay 2.
    check.libraryFor("Bay 2/Key (ShowKey)", library).GetColor(L"Ink");
    check.paintedBlank("Bay 1/Meter (Meter)");
    check.paintedBlank("Bay 1/Meter (Meter)");
  }
  // Read after the check has gone out of scope. The lines stand in the order of first use, with
  // tabs between the fields.
  EXPECT_EQ(lines(),
            (std::vector<std::string>{"Bay 1/Key (ShowKey)\tcolour\tInk", "Bay 1/Key (ShowKey)\tfont\tCaption",
                                      "Bay 1/Key (ShowKey)\tlist\tLamps", "Bay 1/Key (ShowKey)\tlist\tKeys",
                                      "Bay 1/Key (ShowKey)\tcell\tKeys\t3", "Bay 1/Key (ShowKey)\tcell\tKeys\t7",
                                      "Bay 2/Key (ShowKey)\tcolour\tInk", "Bay 1/Meter (Meter)\tblank"}));
}

// Texts of a 100 x 40 control: told only where their lines leave it.
TEST_F(ControlCheckFile, TellsATextOnlyWhereItsLinesLeaveTheControl) {
  struct Case {
    const char* what;
    std::wstring text;
    // Relative to the control, whose top left corner is 0, 0.
    draw::Rect rect;
    std::uint32_t format;
    bool told;
  };
  const std::uint32_t line = text::SingleLine | text::VCenter;
  // What counts is where the text lands, not the box. From -40 to 140 the middle is 50, so a
  // centred "GAIN" stays inside. A box from -10 to 90 without centring starts the text at -10,
  // outside. Aligned to the bottom of a box ending at 70, the text lies below the control's 40.
  const Case cases[] = {
      {"inside", L"GAIN", {0, 0, 100, 40}, line | text::Center, false},
      {"a wide box, the text centred inside", L"GAIN", {-40, -10, 140, 50}, line | text::Center, false},
      {"a box begun left of the control", L"GAIN", {-10, 0, 90, 40}, line, true},
      {"a box below the control", L"GAIN", {0, 40, 100, 80}, line, true},
      {"at the bottom of a box reaching below", L"GAIN", {0, 20, 100, 70}, text::SingleLine | text::Bottom, true},
      {"right-aligned in a box reaching right", L"GAIN", {0, 0, 130, 40}, line | text::Right, true},
      {"too wide, cut by its own box", L"A TEXT FAR TOO LONG FOR ITS FIELD", {0, 0, 100, 40}, line, false},
      {"too wide, not clipped", L"A TEXT FAR TOO LONG FOR ITS FIELD", {0, 0, 100, 40}, line | text::NoClip, true},
      {"wrapped in a tall box, short", L"One line", {0, 0, 100, 400}, text::WordBreak, false},
      {"empty", L"", {-50, -50, 0, 0}, line, false},
  };
  SmallLibrary library;
  // This check is still open when lines() reads the file below, so the test also needs each line
  // to be there as soon as it is told.
  guiview::ControlCheck check(file.string());
  for (const Case& each : cases)
    check.textDrawn(each.what, each.text, each.rect, each.format, library.caption, {100, 40});
  std::vector<std::string> told;
  // The case's name served as the label, so the part before the first tab leads back to the case.
  // The names therefore have to be unique and free of tabs.
  for (const std::string& written : lines())
    told.push_back(written.substr(0, written.find('\t')));
  // Checked both ways: a text that should be told and is missing fails, and so does one told
  // without need.
  for (const Case& each : cases)
    EXPECT_EQ(std::find(told.begin(), told.end(), each.what) != told.end(), each.told) << each.what;
}

}  // namespace
