#pragma once

// A drawing context over a Surface, with the rules the console's drawing code
// was written for: integer pixel coordinates, right and bottom exclusive;
// a 1-pixel line leaves out its last pixel; a rectangle drawn with a pen has
// its frame inside the rectangle; a viewport origin; a clip region in device
// coordinates that save and restore bring back; text with alignment, single
// line, word break, end ellipsis, clipping and "&" prefixes. A fresh context
// has a black 1-pixel pen, a white brush, black text on a white opaque
// background and the default font. Used on one thread at a time.

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/api.h"
#include "platform/draw/font.h"
#include "platform/draw/region.h"
#include "platform/draw/surface.h"
#include "platform/draw/types.h"

using cairo_t = struct _cairo;

namespace plat::draw {

// Text layout flags; the values are those the drawing code was written with.
namespace text {
constexpr std::uint32_t Top = 0x0;
constexpr std::uint32_t Left = 0x0;
constexpr std::uint32_t Center = 0x1;
constexpr std::uint32_t Right = 0x2;
constexpr std::uint32_t VCenter = 0x4;  // single line only
constexpr std::uint32_t Bottom = 0x8;   // single line only
constexpr std::uint32_t WordBreak = 0x10;
constexpr std::uint32_t SingleLine = 0x20;
constexpr std::uint32_t NoClip = 0x100;
constexpr std::uint32_t CalcRect = 0x400;
constexpr std::uint32_t NoPrefix = 0x800;
constexpr std::uint32_t EndEllipsis = 0x8000;
constexpr std::uint32_t WordEllipsis = 0x40000;
}  // namespace text

struct Pen {
    Colour colour = 0;
    int width = 1;  // 1 to 6 pixels in use
    bool null = false;
    static Pen none() { return {0, 1, true}; }
};

struct Brush {
    Colour colour = 0xFFFFFF;
    bool null = false;
    static Brush none() { return {0, true}; }
};

enum class BackgroundMode { Transparent, Opaque };
enum class TextAlign { Left, Centre, Right };  // where textOut's x lies on the text
enum class BlitMode { Copy, Blend };           // replace the pixels, or source over

class ZELK_EXPORT DrawContext {
public:
    explicit DrawContext(Surface& target);
    ~DrawContext();
    DrawContext(const DrawContext&) = delete;
    DrawContext& operator=(const DrawContext&) = delete;

    Surface& target() { return *target_; }

    // Saves the whole state (objects, colours, origin, clip, position) and
    // returns the new depth; restore() brings the last saved state back,
    // restore(n) the state saved at depth n, restore(-n) the n-th last.
    // Restoring more than was saved changes nothing.
    int save();
    void restore(int depth = -1);

    // Device position of logical (0, 0).
    Point origin() const;
    void setOrigin(Point devicePoint);

    Pen selectPen(const Pen& pen);  // each select gives back the previous one
    Brush selectBrush(const Brush& brush);
    Font selectFont(const Font& font);
    Colour setTextColour(Colour colour);
    Colour setBackgroundColour(Colour colour);
    BackgroundMode setBackgroundMode(BackgroundMode mode);
    TextAlign setTextAlign(TextAlign align);
    const Pen& pen() const;
    const Brush& brush() const;
    const Font& font() const;
    Colour textColour() const;
    Colour backgroundColour() const;

    // Clip in device coordinates; null removes the clip. An empty region
    // clips everything away.
    void selectClip(const Region* deviceRegion);
    // Narrows the clip to a rectangle given in logical coordinates.
    void intersectClip(const Rect& logical);
    // Narrows the clip to a region given in device coordinates.
    void intersectClipRegion(const Region& deviceRegion);
    // The clip in device coordinates, if any.
    std::optional<Region> clip() const;

    void fillRect(const Rect& r, Colour colour);   // inverted rects are normalised
    void frameRect(const Rect& r, Colour colour, int thickness = 1);
    void fillRegion(const Region& logical, Colour colour);

    void moveTo(Point p);
    void lineTo(Point p);  // with the pen; leaves out the end pixel
    Point position() const;
    void polyline(const std::vector<Point>& points);
    void rectangle(const Rect& r);  // brush inside, pen frame inside the rectangle
    void ellipse(const Rect& r);
    void polygon(const std::vector<Point>& points);  // even-odd fill with the brush, pen outline
    void roundRect(const Rect& r, int cornerWidth, int cornerHeight);

    // Lays the text out in the rectangle by the flags above and draws it in
    // the text colour (with the background colour behind it when the mode is
    // opaque). With CalcRect nothing is drawn and the rectangle's right and
    // bottom become the text's extent. Returns the text's height.
    int drawText(std::wstring_view textToDraw, Rect& rect, std::uint32_t format);
    // One line at the point (top edge; x placed by the text align), no clip,
    // no prefix processing.
    void textOut(Point p, std::wstring_view textToDraw);
    // Width and height of one line in the selected font, no prefix processing.
    Size textExtent(std::wstring_view textToDraw);

    // Copies source pixels (srcRect of src) to dst. Blend composes the
    // pre-multiplied source over the target; alpha scales the source.
    void blit(const Surface& src, const Rect& srcRect, Point dst, BlitMode mode = BlitMode::Copy,
              std::uint8_t alpha = 255);
    void stretch(const Surface& src, const Rect& srcRect, const Rect& dstRect, BlitMode mode = BlitMode::Copy,
                 std::uint8_t alpha = 255);

    cairo_t* native() { return cr_; }

private:
    struct State;
    struct TextLayout;
    void applyClip();
    void setColour(Colour c);
    void plotLine(Point from, Point to);
    void strokeWide(const std::vector<Point>& points, bool closed);
    void frameInside(const Rect& r, const Pen& pen);
    void paintSource(const Rect& area, BlitMode mode, std::uint8_t alpha);
    void drawLayout(const TextLayout& layout, const Rect& box, std::uint32_t format);

    Surface* target_;
    cairo_t* cr_ = nullptr;
    std::unique_ptr<State> state_;
    std::vector<State> saved_;
};

// Double buffer over one rectangle of a target context: draw into dc() in
// the target's logical coordinates; the picture is copied to the target in
// one piece when the buffer ends.
class ZELK_EXPORT MemoryDC {
public:
    MemoryDC(DrawContext& target, const Rect& logicalRect);
    ~MemoryDC();
    MemoryDC(const MemoryDC&) = delete;
    MemoryDC& operator=(const MemoryDC&) = delete;
    DrawContext& dc() { return *dc_; }

private:
    DrawContext& target_;
    Rect rect_;
    Surface buffer_;
    std::unique_ptr<DrawContext> dc_;
};

}  // namespace plat::draw
