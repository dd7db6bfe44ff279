/*
 * Draws fills, lines, shapes, clips and picture copies into small in-memory surfaces and reads the
 * pixels back to pin down exactly where each one begins and ends. A check looks either at single
 * pixels or at the bounding box of the pixels that are no longer opaque white, so a shape that is
 * one pixel too large or too small fails. Where a test draws in an inner block, its context has
 * ended before the pixels are read. Boxes leave out their right and bottom edges throughout.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "draw_test_util.h"
#include "platform/draw/context.h"

namespace plat::draw {
namespace {

using testing::white;
constexpr Colour red = rgb(255, 0, 0);
constexpr Colour blue = rgb(0, 0, 255);

// Starts out wholly white, so that inkBounds finds nothing until a test draws.
struct Canvas {
    Surface surface{40, 30};
    Canvas() { surface.fill(white); }
};

TEST(DrawContext, FillCoversRightAndBottomExclusiveAndNormalisesInvertedRects) {
    Canvas c;
    {
        DrawContext dc(c.surface);
        dc.fillRect({2, 3, 6, 5}, red);
        // Sorted, this is {10, 8, 20, 10}: columns 10 to 19 and rows 8 to 9, which is why 20,10
        // must stay white although it is the first corner given.
        dc.fillRect({20, 10, 10, 8}, blue);  // inverted both ways
    }
    // The scanned area stops short of 10,8, so the blue fill cannot widen the red box.
    EXPECT_EQ(testing::inkBounds(c.surface, white, {0, 0, 9, 7}), (Rect{2, 3, 6, 5}));
    EXPECT_EQ(c.surface.pixel(10, 8), blue);
    EXPECT_EQ(c.surface.pixel(19, 9), blue);
    EXPECT_EQ(c.surface.pixel(20, 10), white);
    EXPECT_EQ(c.surface.pixel(2, 3), red);
}

// One line to draw, with its first and last painted pixels in drawing order (none for a line
// without length) and the end point that must stay white.
struct LineCase {
    Point from, to;
    std::vector<Point> drawn;
    Point notDrawn;
};

TEST(DrawContext, OnePixelLinesLeaveOutTheirLastPixel) {
    const std::vector<LineCase> cases = {
        {{2, 2}, {6, 2}, {{2, 2}, {5, 2}}, {6, 2}},           {{6, 4}, {2, 4}, {{6, 4}, {3, 4}}, {2, 4}},
        {{8, 1}, {8, 5}, {{8, 1}, {8, 4}}, {8, 5}},           {{12, 9}, {12, 5}, {{12, 9}, {12, 6}}, {12, 5}},
        {{10, 10}, {14, 14}, {{10, 10}, {13, 13}}, {14, 14}}, {{20, 20}, {20, 20}, {}, {20, 20}},
    };
    for (const auto& lc : cases) {
        Canvas c;
        {
            DrawContext dc(c.surface);
            dc.selectPen({red, 1});
            dc.moveTo(lc.from);
            dc.lineTo(lc.to);
            // The position moves to the full end point even though that pixel is not painted.
            EXPECT_EQ(dc.position(), lc.to);
        }
        for (auto p : lc.drawn) EXPECT_EQ(c.surface.pixel(p.x, p.y), red) << p.x << "," << p.y;
        EXPECT_EQ(c.surface.pixel(lc.notDrawn.x, lc.notDrawn.y), white) << lc.notDrawn.x;
        // A level or upright line is exactly the pixels from its first to the one before its last.
        if (lc.drawn.size() == 2 && (lc.from.x == lc.to.x || lc.from.y == lc.to.y)) {
            const Point a = lc.drawn[0], b = lc.drawn[1];
            // Lines may run leftwards or upwards, so the ends are sorted first: 6,4 to 2,4 paints
            // from 6,4 to 3,4 and gives {3, 4, 7, 5}. The diagonal and the line without length do
            // not get here.
            EXPECT_EQ(testing::inkBounds(c.surface, white),
                      (Rect{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1, std::max(a.y, b.y) + 1}))
                << lc.from.x << "," << lc.from.y << " to " << lc.to.x << "," << lc.to.y;
        }
    }
}

TEST(DrawContext, RectangleKeepsItsPenInsideAndFillsWithTheBrush) {
    Canvas c;
    {
        DrawContext dc(c.surface);
        dc.selectPen({red, 3});
        dc.selectBrush({blue});
        dc.rectangle({5, 5, 25, 20});
        dc.selectPen(Pen::none());
        dc.rectangle({30, 2, 35, 6});  // without a pen the fill ends one pixel short
    }
    // Column 28 lies between the two rectangles, so each is measured alone. The pen of 3 takes
    // columns 5 to 7 and 22 to 24 and rows 5 to 7 and 17 to 19, leaving the brush 8,8 to 21,16.
    EXPECT_EQ(testing::inkBounds(c.surface, white, {0, 0, 28, 30}), (Rect{5, 5, 25, 20}));
    EXPECT_EQ(c.surface.pixel(7, 7), red);
    EXPECT_EQ(c.surface.pixel(8, 8), blue);
    EXPECT_EQ(c.surface.pixel(22, 17), red);
    EXPECT_EQ(c.surface.pixel(21, 16), blue);
    EXPECT_EQ(testing::inkBounds(c.surface, white, {28, 0, 40, 30}), (Rect{30, 2, 34, 5}));
}

TEST(DrawContext, WidePensAndShapesStayWithinTheirBounds) {
    Canvas c;
    {
        DrawContext dc(c.surface);
        dc.selectPen({red, 3});
        dc.moveTo({5, 3});
        dc.lineTo({15, 3});
        dc.selectPen({blue, 1});
        dc.selectBrush({red});
        dc.ellipse({2, 10, 22, 20});
        dc.selectPen(Pen::none());
        // A right-angled triangle whose slanted side runs from 36,10 to 26,20. 27,11 lies well
        // inside it and 35,18 well beyond the slant.
        dc.polygon({{26, 10}, {36, 10}, {26, 20}});
    }
    // A pen of 3 is centred on the line at y 3, so it covers one row on either side.
    for (int y : {2, 3, 4}) EXPECT_EQ(c.surface.pixel(10, y), red) << y;
    EXPECT_EQ(c.surface.pixel(10, 1), white);
    EXPECT_EQ(c.surface.pixel(10, 5), white);
    EXPECT_EQ(c.surface.pixel(12, 15), red);   // brush inside the ellipse
    EXPECT_EQ(c.surface.pixel(2, 15), blue);   // pen on its left edge
    EXPECT_EQ(c.surface.pixel(2, 10), white);  // corner of its box
    EXPECT_EQ(c.surface.pixel(22, 15), white);
    EXPECT_EQ(c.surface.pixel(27, 11), red);
    EXPECT_EQ(c.surface.pixel(35, 18), white);
    EXPECT_EQ(testing::inkBounds(c.surface, white, {24, 8, 40, 30}), (Rect{26, 10, 36, 20}));
}

TEST(DrawContext, ClipFollowsTheOriginAndSaveRestoreBringsItBack) {
    Canvas c;
    {
        DrawContext dc(c.surface);
        const int depth = dc.save();
        dc.setOrigin({10, 5});
        dc.intersectClip({0, 0, 8, 6});  // device 10,5 .. 18,11
        // Larger than the clip on every side (device 5,0 to 110,105), so the red box that results
        // is the clip itself.
        dc.fillRect({-5, -5, 100, 100}, red);
        dc.save();
        dc.setOrigin({1, 1});
        // A negative count is relative: two levels back skips the origin 10,5 of the first save
        // and returns to 0,0.
        dc.restore(-2);  // back past both saves
        EXPECT_EQ(dc.origin(), (Point{0, 0}));
        // The level that depth names has already been undone, so this must leave the state alone.
        dc.restore(depth);  // nothing left to restore
        EXPECT_FALSE(dc.clip().has_value());
        // Lies outside the old clip, so it only shows if the clip is really gone. The red box is
        // later measured above row 15 to keep this one out.
        dc.fillRect({0, 20, 3, 23}, blue);
    }
    EXPECT_EQ(testing::inkBounds(c.surface, white, {0, 0, 40, 15}), (Rect{10, 5, 18, 11}));
    EXPECT_EQ(c.surface.pixel(1, 21), blue);
}

TEST(DrawContext, EllipticClipKeepsCornersOut) {
    Canvas c;
    const Region ellipse = Region::ellipse({0, 0, 20, 10});
    {
        DrawContext dc(c.surface);
        // The region is passed by pointer, and it is declared outside the block so that it
        // outlives the context.
        dc.selectClip(&ellipse);
        dc.fillRect({0, 0, 40, 30}, red);
        // Narrows the elliptic clip instead of replacing it: blue reaches only columns 0 to 9 of
        // the ellipse, and red stays from column 10 on.
        dc.intersectClipRegion(Region::rect({0, 0, 10, 30}));  // the left half only
        dc.fillRect({0, 0, 40, 30}, blue);
    }
    EXPECT_EQ(testing::inkBounds(c.surface, white), (Rect{0, 0, 20, 10}));
    EXPECT_EQ(c.surface.pixel(9, 5), blue);
    EXPECT_EQ(c.surface.pixel(10, 5), red);
    for (Point corner : {Point{0, 0}, Point{19, 0}, Point{0, 9}, Point{19, 9}})
        EXPECT_EQ(c.surface.pixel(corner.x, corner.y), white) << corner.x << "," << corner.y;
    // All of these are at column 10 or beyond, where the second fill may not reach.
    for (Point inside : {Point{10, 0}, Point{19, 4}, Point{10, 9}})
        EXPECT_EQ(c.surface.pixel(inside.x, inside.y), red) << inside.x << "," << inside.y;
    EXPECT_EQ(c.surface.pixel(0, 5), blue);
}

TEST(Region, SetOperations) {
    const Region a = Region::rect({0, 0, 10, 10});
    const Region b = Region::rect({5, 5, 15, 15});
    const Region both = a.intersected(b);
    EXPECT_EQ(both.bounds(), (Rect{5, 5, 10, 10}));
    const Region diff = a.subtracted(b);
    // What remains is an L: 4,9 is left of the overlap, 9,4 is above it and 5,5 is the first pixel
    // taken away.
    EXPECT_TRUE(diff.contains({4, 9}));
    EXPECT_FALSE(diff.contains({5, 5}));
    EXPECT_TRUE(diff.contains({9, 4}));
    const Region all = a.united(b);
    EXPECT_TRUE(all.contains({14, 14}) && all.contains({0, 0}));
    int area = 0;
    // Pieces that overlapped would count shared pixels twice and give more than 175.
    for (const auto& r : all.rects()) area += r.width() * r.height();
    EXPECT_EQ(area, 100 + 100 - 25);  // disjoint pieces
    // Left equals right, so the rectangle has height but no pixels.
    EXPECT_TRUE(Region::rect({3, 3, 3, 9}).empty());
}

TEST(DrawContext, BlitCopiesOrBlendsWithConstantAlpha) {
    Surface source(2, 1);
    source.row(0)[0] = 0x80800000u;  // red at half alpha, pre-multiplied
    source.row(0)[1] = 0xFF0000FFu;  // opaque blue
    // The pixels were written directly through row(), not by a context, so the surface is told
    // before it serves as a source.
    source.markDirty();
    Canvas c;
    {
        DrawContext dc(c.surface);
        dc.blit(source, {0, 0, 2, 1}, {0, 0}, BlitMode::Blend);
        dc.blit(source, {0, 0, 2, 1}, {0, 1}, BlitMode::Copy);
        // Opaque blue weighed by 128 of 255 over white leaves 127 of the white, hence 127, 127,
        // 255.
        dc.blit(source, {1, 0, 2, 1}, {0, 2}, BlitMode::Blend, 128);
        // The rectangle is 6 wide, but its first four columns lie left of the source. They are
        // skipped without shifting the rest, so 10 to 13 stay white.
        dc.blit(source, {-4, 0, 2, 1}, {10, 3}, BlitMode::Copy);  // clamped to the source
    }
    // The stored red of 128 is added as it is, and the white behind keeps 127 of 255: red gives
    // 128 + 127 = 255, green and blue 127.
    EXPECT_EQ(c.surface.pixel(0, 0), rgb(255, 127, 127));
    EXPECT_EQ(c.surface.pixel(1, 0), blue);
    // Copy replaces the white pixel along with its alpha, where Blend would have mixed the two.
    EXPECT_EQ(c.surface.alpha(0, 1), 128);
    EXPECT_EQ(c.surface.pixel(0, 2), rgb(127, 127, 255));
    EXPECT_EQ(c.surface.pixel(15, 3), blue);  // source x 1 lands at 10 + 4 + 1
    EXPECT_EQ(c.surface.pixel(13, 3), white);
}

TEST(DrawContext, StretchScalesASourceRectangle) {
    Surface source(4, 2);
    DrawContext(source).fillRect({2, 0, 4, 2}, red);
    {
        DrawContext s(source);
        s.fillRect({0, 0, 2, 2}, blue);
    }
    Canvas c;
    // Four times the size, so the seam between blue and red falls at column 8. The pixels checked
    // are well away from it, where smoothing across the seam would not show.
    DrawContext(c.surface).stretch(source, {0, 0, 4, 2}, {0, 0, 16, 8});
    EXPECT_EQ(c.surface.pixel(2, 4), blue);
    EXPECT_EQ(c.surface.pixel(13, 4), red);
    EXPECT_EQ(c.surface.pixel(17, 4), white);
}

TEST(DrawContext, MemoryDcCopiesItsPictureOutWhenItEnds) {
    Canvas c;
    DrawContext dc(c.surface);
    dc.setOrigin({4, 4});
    {
        // The buffer's box is in the coordinates of dc, so with the origin at 4,4 the picture
        // lands on 4,4 to 14,9. The inner block ends the buffer while dc is still alive.
        MemoryDC buffer(dc, {0, 0, 10, 5});
        buffer.dc().fillRect({0, 0, 10, 5}, blue);
        buffer.dc().fillRect({2, 2, 3, 3}, red);
        EXPECT_EQ(c.surface.pixel(4, 4), white);  // nothing shows until the end
    }
    EXPECT_EQ(c.surface.pixel(4, 4), blue);
    EXPECT_EQ(c.surface.pixel(6, 6), red);
    EXPECT_EQ(testing::inkBounds(c.surface, white), (Rect{4, 4, 14, 9}));
}

}  // namespace
}  // namespace plat::draw
