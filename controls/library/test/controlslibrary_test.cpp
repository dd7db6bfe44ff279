// The controls library's readers on small folders of the test's own: the
// product filter of entries and children, the image lists' pictures (cell
// size, mask, alpha, inversion, a picture that does not load), the palette's
// and the fonts' numbers, a file that stops the sequence, and the names and
// paths it refuses; then the shipped library read back for every model.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "controlslibrary/Library.h"
#include "platform/draw/context.h"
#include "platform/draw/surface.h"
#include "platform/text.h"
#include "zelk_test_env.h"
#include "zelktest/scratch_folder.h"

namespace {

namespace draw = plat::draw;
namespace stdfs = std::filesystem;

const char* const kModels[] = {"Ta2", "Ru2r", "Ke1",  "Ke1k", "De2d", "Ke3k",
                               "Zo4", "Ze4v", "Ke5k", "Di6",  "Ta6r", "Ke7k"};

class ControlsLibraryFiles : public ::testing::Test {
 protected:
  // The configuration folder, one below the scratch folder, so a path may climb out of it.
  stdfs::path base() const { return scratch_.path() / "library"; }
  std::wstring folder() const { return plat::fromUtf8(base().string()); }
  void write(const std::string& name, const std::string& text) const {
    stdfs::create_directories((base() / name).parent_path());
    std::ofstream(base() / name, std::ios::binary) << text;
  }
  // The three files: the image lists and colours given, one font.
  void files(const std::string& lists, const std::string& colours,
             const std::string& fonts =
                 "<Font><Name>Value</Name><FontName>Arial</FontName><Size>-16</Size>"
                 "<Bold>0</Bold></Font>") const {
    write("ImageListLibrary.xml", "<?xml version='1.0'?><ImageLists>" + lists + "</ImageLists>");
    write("Palette.xml", "<?xml version='1.0'?><Colours>" + colours + "</Colours>");
    write("Fonts.xml", "<?xml version='1.0'?><Fonts>" + fonts + "</Fonts>");
  }
  static std::string colour(const std::string& name, int red, int green, int blue, const std::string& products = "") {
    return "<Colour" + (products.empty() ? "" : " ProductName='" + products + "'") + "><Name>" + name + "</Name><Red>" +
           std::to_string(red) + "</Red><Green>" + std::to_string(green) + "</Green><Blue>" + std::to_string(blue) +
           "</Blue></Colour>";
  }
  static std::string list(const std::string& name, const std::string& children) {
    return "<ImageList><Name>" + name + "</Name>" + children + "</ImageList>";
  }
  // A strip of cells, each filled with its colour (opaque unless alpha < 255).
  void picture(const std::string& name, int cellWidth, int height, const std::vector<draw::Colour>& cells,
               std::uint8_t alpha = 255) const {
    draw::Surface strip(cellWidth * int(cells.size()), height);
    for (std::size_t c = 0; c < cells.size(); ++c) {
      for (int y = 0; y < height; ++y) {
        std::uint32_t* row = strip.row(y);
        for (int x = 0; x < cellWidth; ++x) {
          const draw::Colour colour = cells[c];
          const auto pre = [alpha](std::uint8_t v) { return std::uint32_t(v) * alpha / 255; };
          row[int(c) * cellWidth + x] = std::uint32_t(alpha) << 24 | pre(draw::redOf(colour)) << 16 |
                                        pre(draw::greenOf(colour)) << 8 | pre(draw::blueOf(colour));
        }
      }
    }
    strip.markDirty();
    stdfs::create_directories((base() / name).parent_path());
    ASSERT_TRUE(strip.writePng(base() / name));
  }
  // A 24-bit BMP (no alpha channel) of one colour.
  void bitmap(const std::string& name, int width, int height, draw::Colour colour) const {
    const int stride = (width * 3 + 3) & ~3;
    std::string bytes(54 + std::size_t(stride) * height, '\0');
    const auto put = [&bytes](std::size_t at, std::uint32_t value, int size) {
      for (int i = 0; i < size; ++i)
        bytes[at + i] = char((value >> (8 * i)) & 0xFF);
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put(2, std::uint32_t(bytes.size()), 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, std::uint32_t(width), 4);
    put(22, std::uint32_t(height), 4);
    put(26, 1, 2);
    put(28, 24, 2);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const std::size_t at = 54 + std::size_t(y) * stride + std::size_t(x) * 3;
        bytes[at] = char(draw::blueOf(colour));
        bytes[at + 1] = char(draw::greenOf(colour));
        bytes[at + 2] = char(draw::redOf(colour));
      }
    write(name, bytes);
  }
  // What a cell draws over a grey ground.
  static draw::Surface drawn(zelk::ImageList& list, int cell, bool alpha = false, int width = 20, int height = 10) {
    draw::Surface target(width, height);
    target.fill(draw::rgb(50, 50, 50));
    draw::DrawContext dc(target);
    if (alpha) {
      list.DrawAlpha(dc, cell, {0, 0});
    } else {
      list.Draw(dc, cell, {0, 0}, 0);
    }
    return target;
  }

  zelktest::ScratchFolder scratch_{"controlslibrary"};
  controlslibrary::Library library_;
};

// A Ke1 reads what a list naming "Ke1k" holds too (a substring test), and of
// two entries of one name the first it reads is the one held.
TEST_F(ControlsLibraryFiles, TheProductFilterIsASubstringTestAndTheFirstEntryWins) {
  files("", colour("Field", 1, 2, 3, "Ke1k,De2d,Ke3k") + colour("Field", 9, 9, 9, "Ke1") +
                colour("Only Ke5k", 5, 5, 5, "Ke5k") + colour("Everyone", 7, 7, 7));
  ASSERT_TRUE(library_.create(folder(), L"Ke1"));
  EXPECT_EQ(library_.colour(L"Field"), draw::rgb(1, 2, 3));
  EXPECT_EQ(library_.colour(L"Everyone"), draw::rgb(7, 7, 7));
  EXPECT_EQ(library_.colour(L"Only Ke5k"), draw::rgb(0, 0, 0));  // not held: black
  EXPECT_EQ(library_.colours().size(), 2u);
  ASSERT_TRUE(library_.create(folder(), L"Ke5k"));
  EXPECT_EQ(library_.colour(L"Field"), draw::rgb(0, 0, 0));
  EXPECT_EQ(library_.colour(L"Only Ke5k"), draw::rgb(5, 5, 5));
}

TEST_F(ControlsLibraryFiles, OnlyTheLowByteOfEachNumberCounts) {
  files("", colour("Wide", 300, 256, -1) + colour("Plain", 10, 20, 30));
  ASSERT_TRUE(library_.create(folder(), L"Di6"));
  EXPECT_EQ(library_.colour(L"Wide"), draw::rgb(44, 0, 255));
  EXPECT_EQ(library_.colour(L"Plain"), draw::rgb(10, 20, 30));
}

// Each entry's children pass the filter too: the first Bitmap of the model is used.
TEST_F(ControlsLibraryFiles, EachChildPassesTheProductFilter) {
  picture("pictures/large.png", 4, 3, {draw::rgb(200, 0, 0)});
  picture("pictures/small.png", 6, 5, {draw::rgb(0, 200, 0)});
  files(list("Logo",
             "<Bitmap ProductName='Ke5k,Ke7k'>pictures\\large.png</Bitmap>"
             "<Bitmap ProductName='Ke1,Ta2'>pictures\\small.png</Bitmap><ImageCount>1</ImageCount>"),
        "");
  ASSERT_TRUE(library_.create(folder(), L"Ke7k"));
  EXPECT_EQ(library_.imageList(L"Logo")->Width(), 4);
  ASSERT_TRUE(library_.create(folder(), L"Ke1"));
  EXPECT_EQ(library_.imageList(L"Logo")->Width(), 6);
  EXPECT_EQ(library_.imageList(L"Logo")->Height(), 5);
  EXPECT_EQ(library_.imageListEntries().front().bitmap, L"pictures\\small.png");
}

TEST_F(ControlsLibraryFiles, CellSizesComeFromTheEntryOrFromThePicture) {
  picture("strip.png", 5, 4, {draw::rgb(1, 1, 1), draw::rgb(2, 2, 2), draw::rgb(3, 3, 3)});
  files(list("Sized",
             "<Bitmap>strip.png</Bitmap><ImageWidth>5</ImageWidth><ImageHeight>2</ImageHeight>"
             "<ImageCount>3</ImageCount>") +
            list("Zero width",
                 "<Bitmap>strip.png</Bitmap><ImageWidth>0</ImageWidth><ImageHeight>2</ImageHeight>"
                 "<ImageCount>3</ImageCount>") +
            list("Unsized", "<Bitmap>strip.png</Bitmap><ImageCount>3</ImageCount>"),
        "");
  ASSERT_TRUE(library_.create(folder(), L"Di6"));
  const struct {
    const wchar_t* name;
    int width, height;
  } cases[] = {{L"Sized", 5, 2}, {L"Zero width", 5, 4}, {L"Unsized", 5, 4}};
  for (const auto& each : cases) {
    SCOPED_TRACE(plat::toUtf8(each.name));
    controlslibrary::ImageListImpl* found = library_.imageList(each.name);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->Width(), each.width);
    EXPECT_EQ(found->Height(), each.height);
    EXPECT_EQ(found->count(), 3);
  }
  EXPECT_EQ(library_.imageList(L"Missing"), nullptr);
}

// Masked: the mask colour is pixel (1, 1) of a one-cell strip, else that of
// the second cell; those pixels are left out, the others copied.
TEST_F(ControlsLibraryFiles, ATransparentStripLeavesItsMaskColourOut) {
  picture("one.png", 4, 4, {draw::rgb(255, 0, 255)});
  picture("two.png", 4, 4, {draw::rgb(10, 200, 10), draw::rgb(255, 0, 255)});
  files(list("One", "<Bitmap>one.png</Bitmap><ImageCount>1</ImageCount><Transparent/>") +
            list("Two", "<Bitmap>two.png</Bitmap><ImageCount>2</ImageCount><Transparent/>"),
        "");
  ASSERT_TRUE(library_.create(folder(), L"Di6"));
  EXPECT_EQ(drawn(*library_.imageList(L"One"), 0).pixel(2, 2), draw::rgb(50, 50, 50));
  EXPECT_EQ(drawn(*library_.imageList(L"Two"), 0).pixel(2, 2), draw::rgb(10, 200, 10));
  EXPECT_EQ(drawn(*library_.imageList(L"Two"), 1).pixel(2, 2), draw::rgb(50, 50, 50));
}

// Draw blends a strip with an alpha channel, copies one without; DrawAlpha
// blends the first and draws the second as Draw; a cell outside the strip
// draws nothing.
TEST_F(ControlsLibraryFiles, HowEachKindOfStripDraws) {
  picture("half.png", 4, 4, {draw::rgb(250, 250, 250)}, 128);
  bitmap("solid.bmp", 4, 4, draw::rgb(0, 0, 200));
  files(list("Half", "<Bitmap>half.png</Bitmap><ImageCount>1</ImageCount>") +
            list("Solid", "<Bitmap>solid.bmp</Bitmap><ImageCount>1</ImageCount>"),
        "");
  ASSERT_TRUE(library_.create(folder(), L"Di6"));
  zelk::ImageList& half = *library_.imageList(L"Half");
  zelk::ImageList& solid = *library_.imageList(L"Solid");
  EXPECT_TRUE(half.HasAlpha());
  EXPECT_FALSE(solid.HasAlpha());
  for (bool alpha : {false, true}) {
    SCOPED_TRACE(alpha ? "DrawAlpha" : "Draw");
    const draw::Colour blended = drawn(half, 0, alpha).pixel(1, 1);
    EXPECT_GT(draw::redOf(blended), 130);
    EXPECT_LT(draw::redOf(blended), 170);
    EXPECT_EQ(drawn(solid, 0, alpha).pixel(1, 1), draw::rgb(0, 0, 200));
    EXPECT_EQ(drawn(solid, 0, alpha).pixel(6, 1), draw::rgb(50, 50, 50));
    for (int outside : {-1, 1, 99})
      EXPECT_EQ(drawn(solid, outside, alpha).pixel(1, 1), draw::rgb(50, 50, 50));
  }
  draw::Surface target(8, 8);
  draw::DrawContext dc(target);
  solid.DrawEx(dc, 0, {2, 2}, draw::rgb(1, 1, 1), draw::rgb(2, 2, 2), 0);
  EXPECT_EQ(target.pixel(3, 3), draw::rgb(0, 0, 200));
}

// (A picture without a transparent pixel is written without an alpha
// channel, and Invert leaves such a picture as it is.)
TEST_F(ControlsLibraryFiles, InvertTurnsAPictureWithAlphaUpsideDown) {
  draw::Surface strip(2, 4);
  for (int y = 0; y < 4; ++y) {
    std::uint32_t* row = strip.row(y);
    row[0] = row[1] = y == 0 ? 0xFFFF0000u : 0x80000080u;  // opaque red on top, half-clear blue below
  }
  strip.markDirty();
  stdfs::create_directories(base());
  ASSERT_TRUE(strip.writePng(base() / "rows.png"));
  files(list("Upright", "<Bitmap>rows.png</Bitmap><ImageCount>1</ImageCount>") +
            list("Inverted", "<Bitmap>rows.png</Bitmap><ImageCount>1</ImageCount><Invert/>"),
        "");
  ASSERT_TRUE(library_.create(folder(), L"Di6"));
  const draw::Surface& upright = *library_.imageList(L"Upright")->strip().surface();
  const draw::Surface& inverted = *library_.imageList(L"Inverted")->strip().surface();
  EXPECT_EQ(upright.pixel(0, 0), draw::rgb(255, 0, 0));
  EXPECT_EQ(upright.alpha(0, 3), 128);
  EXPECT_EQ(inverted.alpha(0, 0), 128);
  EXPECT_EQ(draw::redOf(inverted.pixel(0, 0)), 0);
  EXPECT_EQ(inverted.pixel(0, 3), draw::rgb(255, 0, 0));
}

// A picture that does not load, a path that leaves the folder and a count
// below 1: an empty list under the name (0 x 0, no alpha, draws nothing).
TEST_F(ControlsLibraryFiles, APictureThatCannotBeHadGivesAnEmptyList) {
  picture("inside.png", 4, 4, {draw::rgb(9, 9, 9)});
  picture("../outside.png", 4, 4, {draw::rgb(9, 9, 9)});
  write("broken.png", "\x89PNG not really");
  const std::string absolute = (base() / "inside.png").string();
  files(list("Missing", "<Bitmap>nowhere.png</Bitmap><ImageCount>1</ImageCount>") +
            list("Broken", "<Bitmap>broken.png</Bitmap><ImageCount>1</ImageCount>") +
            list("Climbing", "<Bitmap>pictures\\..\\..\\outside.png</Bitmap><ImageCount>1</ImageCount>") +
            list("Absolute", "<Bitmap>" + absolute + "</Bitmap><ImageCount>1</ImageCount>") +
            list("Drive", "<Bitmap>C:\\inside.png</Bitmap><ImageCount>1</ImageCount>") +
            list("No cells", "<Bitmap>inside.png</Bitmap><ImageCount>0</ImageCount>") +
            list("Fine", "<Bitmap>inside.png</Bitmap><ImageCount>1</ImageCount>"),
        "");
  ASSERT_TRUE(library_.create(folder(), L"Di6"));
  for (const wchar_t* name : {L"Missing", L"Broken", L"Climbing", L"Absolute", L"Drive", L"No cells"}) {
    SCOPED_TRACE(plat::toUtf8(name));
    controlslibrary::ImageListImpl* empty = library_.imageList(name);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->Width(), 0);
    EXPECT_EQ(empty->Height(), 0);
    EXPECT_FALSE(empty->HasAlpha());
    EXPECT_EQ(drawn(*empty, 0).pixel(1, 1), draw::rgb(50, 50, 50));
  }
  EXPECT_EQ(library_.imageList(L"Fine")->Width(), 4);
}

TEST_F(ControlsLibraryFiles, FontsTakeTheirFaceSizeWeightAndSlant) {
  files("", "",
        "<Font><Name>Plain</Name><FontName>Arial</FontName><Size>-12</Size><Bold>0</Bold></Font>"
        "<Font><Name>Strong</Name><FontName>DejaVu Sans</FontName><Size>-14</Size><Bold>2</Bold><Italic/></Font>");
  ASSERT_TRUE(library_.create(folder(), L"Di6"));
  const draw::Font* plain = library_.font(L"Plain");
  const draw::Font* strong = library_.font(L"Strong");
  ASSERT_NE(plain, nullptr);
  ASSERT_NE(strong, nullptr);
  EXPECT_EQ(plain->face(), L"Arial");
  EXPECT_EQ(plain->height(), -12);
  EXPECT_EQ(plain->weight(), 400);
  EXPECT_FALSE(plain->italic());
  EXPECT_EQ(strong->weight(), 700);
  EXPECT_TRUE(strong->italic());
  EXPECT_EQ(library_.font(L"Missing"), nullptr);
}

// A required child missing, or a number that does not read: that file stops
// the sequence; what was read before stays held, the files after are not read.
TEST_F(ControlsLibraryFiles, AFaultyEntryStopsTheSequenceAndKeepsWhatWasRead) {
  const std::string fonts = "<Font><Name>Value</Name><FontName>Arial</FontName><Size>-16</Size><Bold>0</Bold></Font>";
  const struct {
    const char* what;
    std::string lists, colours, fonts;
    std::size_t keptColours;
  } cases[] = {
      {"a colour without Blue", "",
       colour("First", 1, 1, 1) +
           "<Colour><Name>Bad</Name><Red>1</Red><Green>1</Green>"
           "</Colour>" +
           colour("Third", 3, 3, 3),
       fonts, 1},
      {"a colour whose Red is no number", "",
       colour("First", 1, 1, 1) + "<Colour><Name>Bad</Name><Red>lots</Red><Green>1</Green><Blue>1</Blue></Colour>",
       fonts, 1},
      {"an image list without ImageCount", list("Bad", "<Bitmap>x.png</Bitmap>"), colour("First", 1, 1, 1), fonts, 0},
      {"an image list without Bitmap", list("Bad", "<ImageCount>1</ImageCount>"), colour("First", 1, 1, 1), fonts, 0},
      {"a font without Bold", "", colour("First", 1, 1, 1),
       "<Font><Name>Bad</Name><FontName>Arial</FontName><Size>-9</Size></Font>", 1},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.what);
    files(each.lists, each.colours, each.fonts);
    EXPECT_FALSE(library_.create(folder(), L"Di6"));
    EXPECT_EQ(library_.colours().size(), each.keptColours);
    EXPECT_EQ(library_.fonts().size(), 0u);
  }
  files("", colour("First", 1, 1, 1), fonts);
  std::filesystem::remove(base() / "Fonts.xml");
  EXPECT_FALSE(library_.create(folder(), L"Di6"));
  EXPECT_EQ(library_.colour(L"First"), draw::rgb(1, 1, 1));
  write("Palette.xml", "<Colours><Colour>");
  EXPECT_FALSE(library_.create(folder(), L"Di6"));
}

// The product name stands inside the filter: only letters and digits are taken.
TEST_F(ControlsLibraryFiles, AProductNameOfOtherCharactersIsRefused) {
  files("", colour("Field", 1, 2, 3));
  for (const wchar_t* product : {L"", L"Ke1\"", L"Ke1\") or (\"", L"Ke 1", L"../Ke1"}) {
    SCOPED_TRACE(plat::toUtf8(product));
    EXPECT_FALSE(library_.create(folder(), product));
    EXPECT_TRUE(library_.colours().empty());
  }
  EXPECT_TRUE(library_.create(folder(), L"Ke1"));
}

// The shipped files of every model: read whole, every list with the cells
// its entry gives, the names the Parts give.
TEST(ShippedControlsLibrary, EveryModelReadsItWhole) {
  const std::wstring folder =
      plat::fromUtf8(zelktest::declared("ZELK_OUT_DIR")) + L"\\system\\controls\\ControlsLibrary";
  for (const char* model : kModels) {
    SCOPED_TRACE(model);
    controlslibrary::Library library;
    ASSERT_TRUE(library.create(folder, plat::fromUtf8(model)));
    EXPECT_EQ(library.colours().size(), 149u);
    EXPECT_EQ(library.fonts().size(), 103u);
    EXPECT_FALSE(library.imageListEntries().empty());
    for (const controlslibrary::ImageListEntry& entry : library.imageListEntries()) {
      SCOPED_TRACE(plat::toUtf8(entry.name));
      controlslibrary::ImageListImpl* list = library.imageList(entry.name);
      ASSERT_NE(list, nullptr);
      EXPECT_EQ(list->count(), entry.count);
      EXPECT_EQ(list->Width(), entry.width);
      EXPECT_EQ(list->Height(), entry.height);
    }
  }
}

}  // namespace
