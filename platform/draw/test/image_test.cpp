#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <fstream>
#include <new>
#include <vector>
#include <unistd.h>

#include "draw_test_util.h"
#include "platform/draw/image_strip.h"

namespace plat::draw {
namespace {

using testing::white;
constexpr Colour magenta = rgb(255, 0, 255);

std::filesystem::path tempFile(const char* name) {
    return std::filesystem::temp_directory_path() / (std::to_string(::getpid()) + "-" + name);
}

// A strip of three 4 x 3 cells: red, green, blue; cell 1 has a magenta centre.
Surface threeCells() {
    Surface s(12, 3);
    DrawContext dc(s);
    dc.fillRect({0, 0, 4, 3}, rgb(255, 0, 0));
    dc.fillRect({4, 0, 8, 3}, rgb(0, 255, 0));
    dc.fillRect({8, 0, 12, 3}, rgb(0, 0, 255));
    dc.fillRect({5, 1, 7, 2}, magenta);
    return s;
}

TEST(ImageStrip, DrawsOneCellAndNothingForACellOutsideTheStrip) {
    const auto strip = ImageStrip::plain(threeCells(), 4, 3, 3);
    Surface target(20, 10);
    target.fill(white);
    {
        DrawContext dc(target);
        strip.draw(dc, 2, {1, 1});
        strip.draw(dc, 3, {10, 1});
        strip.draw(dc, -1, {10, 1});
    }
    EXPECT_EQ(testing::inkBounds(target, white), (Rect{1, 1, 5, 4}));
    EXPECT_EQ(target.pixel(1, 1), rgb(0, 0, 255));
}

TEST(ImageStrip, MaskedCellsLeaveTheMaskColourOut) {
    const auto strip = ImageStrip::masked(threeCells(), 4, 3, 3, magenta);
    Surface target(10, 5);
    target.fill(white);
    DrawContext(target).fillRect({0, 0, 10, 5}, rgb(9, 9, 9));
    {
        DrawContext dc(target);
        strip.draw(dc, 1, {0, 0});
    }
    EXPECT_EQ(target.pixel(0, 0), rgb(0, 255, 0));
    EXPECT_EQ(target.pixel(1, 1), rgb(9, 9, 9));
    EXPECT_EQ(target.pixel(2, 1), rgb(9, 9, 9));
    EXPECT_FALSE(strip.hasAlpha());
}

TEST(ImageStrip, CellWidthDefaultsToAnEqualShare) {
    const auto strip = ImageStrip::alpha(threeCells(), 0, 0, 3);
    EXPECT_EQ(strip.cellWidth(), 4);
    EXPECT_EQ(strip.cellHeight(), 3);
    EXPECT_TRUE(strip.hasAlpha());
    EXPECT_TRUE(ImageStrip().empty());
}

TEST(Pictures, PngRoundTripKeepsColoursAndAlpha) {
    Surface s(3, 2);
    s.row(0)[0] = 0xFFFF0000u;
    s.row(0)[1] = 0x80008000u;  // green at half alpha
    s.row(1)[2] = 0x00000000u;
    s.markDirty();
    const auto file = tempFile("round.png");
    ASSERT_TRUE(s.writePng(file));
    auto back = Surface::load(file);
    std::filesystem::remove(file);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->width(), 3);
    EXPECT_EQ(back->pixel(0, 0), rgb(255, 0, 0));
    EXPECT_EQ(back->alpha(1, 0), 128);
    EXPECT_EQ(back->row(0)[1], 0x80008000u);
    EXPECT_EQ(back->alpha(2, 1), 0);
}

// A PNG of a size a screen picture never has: 16384 x 1025 grey pixels are a
// small file but 67 MB decoded.
TEST(Pictures, OversizedPicturesAndFailedAllocationsAreRefused) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = 16384;
    image.height = 1025;
    image.format = PNG_FORMAT_GRAY;
    const std::vector<std::uint8_t> grey(PNG_IMAGE_SIZE(image), 0x80);
    const auto file = tempFile("huge.png");
    ASSERT_NE(png_image_write_to_file(&image, file.c_str(), 0, grey.data(), 0, nullptr), 0);
    const auto loaded = Surface::load(file);
    std::filesystem::remove(file);
    EXPECT_FALSE(loaded.has_value());

    // A picture the drawing library cannot allocate is an error, not a
    // surface without pixels.
    EXPECT_THROW(Surface(40000, 2), std::bad_alloc);
}

std::string bmpBytes(int width, int height, int bits, std::uint32_t dataSize) {
    std::string b(54, '\0');
    auto put = [&b](std::size_t at, std::uint32_t v, int size) {
        for (int i = 0; i < size; ++i) b[at + std::size_t(i)] = char((v >> (8 * i)) & 0xFF);
    };
    b[0] = 'B';
    b[1] = 'M';
    put(2, 54 + dataSize, 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, std::uint32_t(width), 4);
    put(22, std::uint32_t(height), 4);
    put(26, 1, 2);
    put(28, std::uint32_t(bits), 2);
    return b;
}

TEST(Pictures, BmpRowsAreBottomUpAndPadded) {
    // 3 x 2, 24 bits: rows of 9 bytes padded to 12; the first row in the file is the bottom one.
    std::string file = bmpBytes(3, 2, 24, 24);
    const unsigned char bottom[12] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0};    // blue, green, red
    const unsigned char top[12] = {255, 255, 255, 0, 0, 0, 10, 20, 30, 0, 0, 0};     // white, black, (30,20,10)
    file.append(reinterpret_cast<const char*>(bottom), 12).append(reinterpret_cast<const char*>(top), 12);
    const auto path = tempFile("p.bmp");
    std::ofstream(path, std::ios::binary) << file;
    auto s = Surface::load(path);
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(s->pixel(0, 1), rgb(0, 0, 255));
    EXPECT_EQ(s->pixel(2, 1), rgb(255, 0, 0));
    EXPECT_EQ(s->pixel(0, 0), white);
    EXPECT_EQ(s->pixel(2, 0), rgb(30, 20, 10));
    EXPECT_EQ(s->alpha(2, 0), 255);

    // An 8-bit picture: two palette entries, then one row of indices 1, 0 and 7 (beyond the palette).
    std::string indexed = bmpBytes(3, 1, 8, 4);
    indexed[10] = char(54 + 8);  // the pixels follow the palette
    indexed[46] = 2;             // colours used
    const unsigned char palette[8] = {0, 0, 255, 0, 0, 255, 0, 0};  // red, green
    indexed.append(reinterpret_cast<const char*>(palette), 8).append("\x01\x00\x07\x00", 4);
    std::ofstream(path, std::ios::binary) << indexed;
    auto small = Surface::load(path);
    ASSERT_TRUE(small.has_value());
    EXPECT_EQ(small->pixel(0, 0), rgb(0, 255, 0));
    EXPECT_EQ(small->pixel(1, 0), rgb(255, 0, 0));
    EXPECT_EQ(small->pixel(2, 0), rgb(0, 0, 0));

    // Headers that promise more than the file holds are refused.
    std::ofstream(path, std::ios::binary) << bmpBytes(3000, 3000, 24, 24) << std::string(24, '\0');
    EXPECT_FALSE(Surface::load(path).has_value());
    std::string longHeader = bmpBytes(1, 1, 32, 4);
    longHeader[14] = char(124);  // a V5 header in a 58-byte file
    std::ofstream(path, std::ios::binary) << longHeader << std::string(4, '\0');
    EXPECT_FALSE(Surface::load(path).has_value());
    std::filesystem::remove(path);
    EXPECT_FALSE(Surface::load(path).has_value());
}

}  // namespace
}  // namespace plat::draw
