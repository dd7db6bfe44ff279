// The gallery: the sheet's layout on tiles of the test's own, and the
// program's controls-library sheets of a small, a large and the largest
// console, written into the build folder for a person to look at.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "controlgallery/ContactSheet.h"
#include "platform/draw/surface.h"
#include "zelk_test_env.h"

namespace {

namespace draw = plat::draw;

draw::Surface block(int width, int height, draw::Colour colour) {
  draw::Surface picture(width, height);
  picture.fill(colour);
  return picture;
}

// Tiles fill a row and go on in the next; one wider than the sheet widens it
// rather than being cut; a scaled tile is each pixel as a block.
TEST(ContactSheet, TilesFlowInRowsAndNothingIsCut) {
  controlgallery::ContactSheet sheet(300);
  sheet.heading(L"Blocks");
  sheet.tile(L"a", block(100, 20, draw::rgb(200, 0, 0)));
  sheet.tile(L"b", block(100, 20, draw::rgb(0, 200, 0)));
  sheet.tile(L"c", block(100, 20, draw::rgb(0, 0, 200)));
  sheet.tile(L"wide", block(500, 10, draw::rgb(200, 200, 0)));
  sheet.tile(L"scaled", block(3, 2, draw::rgb(0, 200, 200)), 4);
  const draw::Surface picture = sheet.render();
  EXPECT_GE(picture.width(), 500 + 2 * controlgallery::ContactSheet::kGap);
  int red = 0, blue = 0, yellow = 0, cyan = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      const draw::Colour c = picture.pixel(x, y);
      red += c == draw::rgb(200, 0, 0);
      blue += c == draw::rgb(0, 0, 200);
      yellow += c == draw::rgb(200, 200, 0);
      cyan += c == draw::rgb(0, 200, 200);
    }
  EXPECT_EQ(red, 100 * 20);
  EXPECT_EQ(blue, 100 * 20);
  EXPECT_EQ(yellow, 500 * 10);
  EXPECT_EQ(cyan, 12 * 8);
}

TEST(ControlGallery, WritesTheControlsLibrarySheetOfEachModel) {
  const std::filesystem::path output = zelktest::declared("ZELK_CONTROL_GALLERY_OUTPUT");
  for (const char* model : {"ke1", "ke5k", "ke7k"}) {
    SCOPED_TRACE(model);
    const std::filesystem::path sheet = output / (std::string("controlslibrary_") + model + ".png");
    const std::filesystem::path palette = output / (std::string("controlslibrary_") + model + "_palette.png");
    std::filesystem::remove(sheet);
    std::filesystem::remove(palette);
    const std::string command = std::string(zelktest::declared("ZELK_CONTROL_GALLERY")) + " --library " + model + " '" +
                                output.string() + "' > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    for (const std::filesystem::path& file : {sheet, palette}) {
      SCOPED_TRACE(file.string());
      const std::optional<draw::Surface> written = draw::Surface::load(file);
      ASSERT_TRUE(written);
      EXPECT_GE(written->width(), 1600);
      EXPECT_GT(written->height(), 600);
    }
  }
  const std::string wrong = std::string(zelktest::declared("ZELK_CONTROL_GALLERY")) + " --library ke9 /tmp 2>/dev/null";
  EXPECT_NE(std::system(wrong.c_str()), 0);
}

}  // namespace
