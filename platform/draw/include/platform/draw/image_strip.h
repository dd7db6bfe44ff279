#pragma once

// An image list: one horizontal strip of equally wide pictures (cells).
// A plain strip copies its cells; a masked strip leaves the pixels of its mask
// colour out; an alpha strip blends its pre-multiplied pixels over the target.
// A cell number outside the strip draws nothing.

#include <optional>

#include "platform/api.h"
#include "platform/draw/context.h"
#include "platform/draw/surface.h"

namespace plat::draw {

class ZELK_EXPORT ImageStrip {
public:
    enum class Kind { Plain, Masked, Alpha };

    ImageStrip() = default;  // empty: no cells, draws nothing
    // cellWidth 0 divides the strip's width by count; count 0 gives as many
    // whole cells as fit.
    static ImageStrip plain(Surface strip, int cellWidth, int cellHeight, int count);
    static ImageStrip alpha(Surface strip, int cellWidth, int cellHeight, int count);
    static ImageStrip masked(Surface strip, int cellWidth, int cellHeight, int count, Colour maskColour);

    Kind kind() const { return kind_; }
    bool hasAlpha() const { return kind_ == Kind::Alpha; }
    bool empty() const { return count_ == 0; }
    int count() const { return count_; }
    int cellWidth() const { return cellWidth_; }
    int cellHeight() const { return cellHeight_; }
    const Surface* surface() const { return strip_ ? &*strip_ : nullptr; }

    // The cell at the point, at its own size, by the strip's kind.
    void draw(DrawContext& dc, int cell, Point at) const;
    // The cell blended over the target, scaled by a constant alpha (a plain
    // strip counts as opaque).
    void drawBlended(DrawContext& dc, int cell, Point at, std::uint8_t constantAlpha = 255) const;
    void drawStretched(DrawContext& dc, int cell, const Rect& target, std::uint8_t constantAlpha = 255) const;

private:
    static ImageStrip make(Surface strip, int cellWidth, int cellHeight, int count, Kind kind);
    std::optional<Rect> cellRect(int cell) const;

    std::optional<Surface> strip_;
    Kind kind_ = Kind::Plain;
    int cellWidth_ = 0;
    int cellHeight_ = 0;
    int count_ = 0;
};

}  // namespace plat::draw
