/*
 * Draws text into in-memory surfaces and checks it through the bounding box of its ink, through
 * measured sizes or through a recording of the drawing calls. Positions are mostly checked with a
 * few pixels of tolerance, since ink does not fill a text's line box to its edges; comparisons
 * between two drawings or two measurements are often exact. Font smoothing is a setting of the
 * whole process, so the test that changes it affects whatever runs after it.
 */
#include <gtest/gtest.h>

#include "draw_test_util.h"
#include "platform/draw/context.h"
#include "platform/draw/text_recording.h"
#include "platform/font_smoothing.h"

namespace plat::draw {
namespace {

using testing::inkBounds;
using testing::white;
constexpr Colour black = rgb(0, 0, 0);

// The surface is declared before the context that draws on it, so it is built first and destroyed
// last. The transparent background leaves the letters as the only ink.
struct TextCanvas {
    Surface surface{300, 80};
    DrawContext dc{surface};
    TextCanvas() {
        surface.fill(white);
        dc.selectFont(Font(L"Arial", -16));
        dc.setBackgroundMode(BackgroundMode::Transparent);
    }
    // Takes the box by value because drawText works on a rectangle it can change. The bounds cover
    // the whole surface, so ink from earlier draws on the same canvas counts too.
    Rect draw(std::wstring_view text, Rect box, std::uint32_t format) {
        dc.drawText(text, box, format);
        return inkBounds(surface, white);
    }
};

TEST(DrawText, AlignsHorizontallyAndVerticallyInItsBox) {
    const Rect box{50, 10, 250, 70};
    // The flags say which edges or centres the ink must be near for the given format.
    struct Case {
        std::uint32_t format;
        bool left, hcentre, right, top, vcentre, bottom;
    };
    const std::vector<Case> cases = {
        {text::SingleLine, true, false, false, true, false, false},
        {text::SingleLine | text::Center | text::VCenter, false, true, false, false, true, false},
        {text::SingleLine | text::Right | text::Bottom, false, false, true, false, false, true},
        // vertical placement only acts on single-line text
        {text::Center | text::VCenter, false, true, false, true, false, false},
    };
    for (const auto& c : cases) {
        // A new canvas for each case keeps the ink of the previous one out of the bounds.
        TextCanvas t;
        const Rect ink = t.draw(L"Mixer", box, c.format);
        // Without this, an empty box of zeros would pass some checks below, such as left being at
        // most 53.
        ASSERT_FALSE(ink.empty());
        const int middleX = (ink.left + ink.right) / 2, middleY = (ink.top + ink.bottom) / 2;
        SCOPED_TRACE(c.format);
        if (c.left) {
            EXPECT_LE(ink.left, box.left + 3);
        }
        if (c.right) {
            EXPECT_GE(ink.right, box.right - 3);
        }
        if (c.hcentre) {
            // 150 is the middle of the box from 50 to 250; the 40 used for the vertical centre is
            // the middle of 10 to 70.
            EXPECT_NEAR(middleX, 150, 3);
        }
        if (c.top) {
            // The allowance is wider than at the sides because a line has room above its capitals
            // and, for a word without descenders, below its letters.
            EXPECT_LE(ink.top, box.top + 6);
        }
        if (c.vcentre) {
            EXPECT_NEAR(middleY, 40, 4);
        }
        if (c.bottom) {
            EXPECT_GE(ink.bottom, box.bottom - 6);
        }
    }
}

TEST(DrawText, ClipsToItsBoxUnlessToldNotTo) {
    const std::wstring longText = L"A text far too long for its little box";
    TextCanvas clipped;
    EXPECT_LE(clipped.draw(longText, {10, 10, 60, 40}, text::SingleLine).right, 60);
    TextCanvas free;
    // Reaching past 100 also shows that the text is long enough for the clipped case to mean
    // something.
    EXPECT_GT(free.draw(longText, {10, 10, 60, 40}, text::SingleLine | text::NoClip).right, 100);
}

TEST(DrawText, EndEllipsisKeepsTheTextNarrowerThanItsBox) {
    TextCanvas t;
    // NoClip is set so that only the shortening of the text, not the clip, can keep the ink inside
    // the box.
    const Rect ink = t.draw(L"A text far too long for its little box", {10, 10, 90, 40},
                            text::SingleLine | text::NoClip | text::EndEllipsis);
    EXPECT_LE(ink.right, 90);
    EXPECT_GT(ink.right, 60);  // the box is used, not emptied
}

TEST(DrawText, PrefixesAreHiddenUnderlinedOrKept) {
    TextCanvas t;
    // CalcRect makes drawText write the measured size into r without drawing, so the width is that
    // of the text after its prefixes are handled.
    auto width = [&](std::wstring_view s, std::uint32_t format) {
        Rect r{0, 0, 300, 80};
        t.dc.drawText(s, r, format | text::CalcRect | text::SingleLine);
        return r.width();
    };
    // textExtent takes an ampersand as an ordinary character, so it serves as the measure for what
    // should remain: none, the one kept by NoPrefix, or the one left from a pair.
    EXPECT_EQ(width(L"&Save", 0), t.dc.textExtent(L"Save").cx);
    EXPECT_EQ(width(L"&Save", text::NoPrefix), t.dc.textExtent(L"&Save").cx);
    EXPECT_EQ(width(L"Salt && Pepper", 0), t.dc.textExtent(L"Salt & Pepper").cx);

    TextCanvas plain, underlined;
    // An x has no descender, so anything lower in the second picture must be the underline.
    const Rect p = plain.draw(L"x", {10, 10, 100, 60}, 0);
    const Rect u = underlined.draw(L"&x", {10, 10, 100, 60}, 0);
    EXPECT_GT(u.bottom, p.bottom);  // the underline sits below the letter
}

TEST(DrawText, WordBreakWrapsAndCalcRectMeasures) {
    TextCanvas t;
    const std::wstring words = L"one two three four five six";
    Rect oneLine{0, 0, 60, 0};
    // Without WordBreak the box's width is no limit, and the measured rectangle grows past 60.
    t.dc.drawText(words, oneLine, text::CalcRect);
    Rect wrapped{0, 0, 60, 0};
    t.dc.drawText(words, wrapped, text::CalcRect | text::WordBreak);
    EXPECT_GT(oneLine.width(), 60);
    EXPECT_LE(wrapped.width(), 60);
    // The text is wider than two lines of 60 can hold, so breaking it has to add height instead of
    // width.
    EXPECT_GE(wrapped.height(), 3 * oneLine.height());
    Rect twoLines{0, 0, 300, 0};
    // A newline starts a new line even without WordBreak.
    t.dc.drawText(L"first\nsecond", twoLines, text::CalcRect);
    EXPECT_GE(twoLines.height(), 2 * oneLine.height());
}

TEST(DrawText, OpaqueModeFillsBehindTheText) {
    TextCanvas t;
    t.dc.setBackgroundMode(BackgroundMode::Opaque);
    t.dc.setBackgroundColour(rgb(255, 205, 155));
    t.dc.textOut({5, 5}, L"Curr: 3.5ms");
    const Size extent = t.dc.textExtent(L"Curr: 3.5ms");
    EXPECT_EQ(t.surface.pixel(5, 5), rgb(255, 205, 155));
    // The last pixel inside the measured extent, so the fill must cover the full width and height,
    // not just the letters.
    EXPECT_EQ(t.surface.pixel(5 + extent.cx - 1, 5 + extent.cy - 1), rgb(255, 205, 155));
    EXPECT_EQ(t.surface.pixel(5 + extent.cx + 1, 5), white);
}

// A recording of the thread writes down every text drawn while it is held,
// as the box, flags, font and colours it was drawn with; measuring is not
// drawing; an inner recording takes the texts until it ends.
TEST(DrawText, ARecordingWritesDownWhatIsDrawn) {
    TextCanvas canvas;
    Rect before{0, 0, 100, 20};
    // Drawn before any recording exists, so it must not turn up in outer.
    canvas.dc.drawText(L"before", before, text::SingleLine);
    TextRecording outer;
    canvas.dc.setTextColour(rgb(10, 20, 30));
    Rect box{5, 6, 120, 30};
    canvas.dc.drawText(L"&Gain", box, text::SingleLine | text::Right);
    Rect measured{0, 0, 100, 20};
    canvas.dc.drawText(L"measured", measured, text::CalcRect);
    {
        TextRecording inner;
        canvas.dc.textOut({7, 8}, L"out");
        ASSERT_EQ(inner.texts().size(), 1u);
        EXPECT_EQ(inner.texts()[0].text, L"out");
        EXPECT_EQ(inner.texts()[0].rect.left, 7);
        // textOut is recorded with the flags that make drawText behave like it: ampersands kept,
        // no clipping, one line.
        EXPECT_EQ(inner.texts()[0].format, text::NoPrefix | text::NoClip | text::SingleLine);
    }
    canvas.dc.setBackgroundMode(BackgroundMode::Opaque);
    Rect second{0, 40, 50, 60};
    canvas.dc.drawText(L"second", second, text::SingleLine);
    // Only "&Gain" and "second" are left: "before" came too early, "measured" was not drawn and
    // "out" went to the inner recording.
    ASSERT_EQ(outer.texts().size(), 2u);
    const DrawnText& gain = outer.texts()[0];
    EXPECT_EQ(gain.text, L"&Gain");
    // The box is the one passed in, not the smaller area that the right-aligned text covers.
    EXPECT_EQ(gain.rect, (Rect{5, 6, 120, 30}));
    EXPECT_EQ(gain.format, text::SingleLine | text::Right);
    EXPECT_EQ(gain.font, canvas.dc.font());
    EXPECT_EQ(gain.colour, rgb(10, 20, 30));
    // Each entry keeps the mode in force when it was drawn, so the later switch to Opaque shows
    // only in the second.
    EXPECT_EQ(gain.mode, BackgroundMode::Transparent);
    EXPECT_EQ(outer.texts()[1].mode, BackgroundMode::Opaque);
    // When the inner recording ended, the outer one became current again.
    EXPECT_EQ(TextRecording::current(), &outer);
}

TEST(Font, HeightsAndFaces) {
    Surface s(10, 10);
    DrawContext dc(s);
    dc.selectFont(Font(L"Arial", 40));
    EXPECT_NEAR(dc.textExtent(L"Xg").cy, 40, 2);  // positive: cell height
    // A negative height is the size of the letters themselves, without the extra room that a cell
    // height includes.
    EXPECT_EQ(Font(L"Arial", -30).pixelSize(), 30.0);
    const int arial = dc.textExtent(L"Tallowmere").cx;
    dc.selectFont(Font(L"Liberation Sans", 40));
    // Equal widths at the same height show that Arial is laid out with the same advances as
    // Liberation Sans.
    EXPECT_EQ(dc.textExtent(L"Tallowmere").cx, arial);
    dc.selectFont(Font(L"Arial", 40, 700));
    EXPECT_GT(dc.textExtent(L"Tallowmere").cx, arial);

    // Faces this system does not have fall to DejaVu.
    auto width = [&dc](const wchar_t* face) {
        dc.selectFont(Font(face, -20));
        return dc.textExtent(L"Tallowmere 1234").cx;
    };
    EXPECT_EQ(width(L"Kartika"), width(L"DejaVu Sans"));
    EXPECT_EQ(width(L"Bitstream Vera Sans Mono"), width(L"DejaVu Sans Mono"));
    // Guards the two checks above: if every face fell to a single one, they would hold without the
    // monospaced choice being made.
    EXPECT_NE(width(L"DejaVu Sans Mono"), width(L"DejaVu Sans"));
}

// A text's layout is kept between paints: drawn again, on another surface,
// at another origin and after other texts, it comes out pixel for pixel as
// the first time.
TEST(DrawText, DrawnAgainElsewhereItComesOutTheSame) {
    const Rect box{10, 10, 290, 70};
    const std::uint32_t format = text::SingleLine | text::Center | text::VCenter;
    TextCanvas first;
    first.dc.setTextColour(black);
    first.draw(L"Reverb 2.4 s", box, format);
    Surface again(400, 160);
    again.fill(white);
    DrawContext dc(again);
    dc.selectFont(Font(L"Arial", -16));
    dc.setBackgroundMode(BackgroundMode::Transparent);
    dc.setTextColour(black);
    Rect other{0, 0, 200, 30};
    // Puts another text between the two drawings. Its box ends at row 30, above the area compared
    // later, which starts at row 50.
    dc.drawText(L"Delay", other, text::SingleLine);
    dc.setOrigin({60, 50});
    // drawText needs a rectangle it can write to, and box is constant.
    Rect moved = box;
    dc.drawText(L"Reverb 2.4 s", moved, format);
    int differing = 0;
    // The first surface of 300 x 80 maps to 60,50 up to 360,130 on the second, which lies wholly
    // inside its 400 x 160.
    for (int y = 0; y < first.surface.height(); ++y)
        for (int x = 0; x < first.surface.width(); ++x)
            differing += first.surface.pixel(x, y) != again.pixel(x + 60, y + 50);
    EXPECT_EQ(differing, 0);
    // Two blank surfaces would also be equal, so there has to be some ink.
    EXPECT_FALSE(inkBounds(first.surface, white).empty());
}

// Without smoothing every pixel of black text on white is black or white;
// grey smoothing leaves shades between them. The option is the process's, and
// a context that drew before the change follows it on its next text.
TEST(DrawText, FollowsTheProcesssFontSmoothing) {
    // All three runs share this one context, so the later ones show that it takes up a changed
    // setting after having drawn.
    TextCanvas t;
    t.dc.setTextColour(black);
    auto shades = [&t](FontSmoothing smoothing) {
        setFontSmoothing(smoothing);
        // Clears the previous run, whose grey pixels would otherwise still be counted.
        t.surface.fill(white);
        t.draw(L"Smooth", Rect{10, 10, 290, 70}, text::SingleLine);
        int between = 0;
        for (int y = 0; y < t.surface.height(); ++y) {
            for (int x = 0; x < t.surface.width(); ++x) {
                const Colour c = t.surface.pixel(x, y);
                between += c != black && c != white;
            }
        }
        return between;
    };
    EXPECT_EQ(shades(FontSmoothing::None), 0);
    EXPECT_GT(shades(FontSmoothing::Grey), 0);
    // Going back to None catches a smoothed rendering being kept from the run before, since the
    // text is the same.
    EXPECT_EQ(shades(FontSmoothing::None), 0);
    // The setting outlasts this test, so it is left at Grey for those that follow.
    setFontSmoothing(FontSmoothing::Grey);
}

}  // namespace
}  // namespace plat::draw
