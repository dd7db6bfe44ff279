/*
 * Cuts one wide surface into a row of equal cells and draws a cell by its index. The three
 * factories end in make, which settles the cell size and count and takes over the surface; the
 * kind then decides whether draw copies or blends. Drawing goes through cellRect, so an index out
 * of range, or a strip without a surface, draws nothing.
 */
#include "platform/draw/image_strip.h"

namespace plat::draw {

ImageStrip ImageStrip::make(Surface strip, int cellWidth, int cellHeight, int count, Kind kind) {
    ImageStrip s;
    // A missing width is derived from the count: 200 pixels and 8 cells give 25 each.
    if (cellWidth <= 0) cellWidth = count > 0 ? strip.width() / count : strip.width();
    if (cellHeight <= 0) cellHeight = strip.height();
    // The width is still 0 when there are more cells than pixels; leaving here avoids a division
    // by zero below.
    if (cellWidth <= 0) return s;
    const int fitting = strip.width() / cellWidth;
    // Cells that do not fit whole are dropped: 100 pixels at width 30 give 3 cells, even if 4 were
    // asked for.
    s.count_ = count > 0 ? std::min(count, fitting) : fitting;
    s.cellWidth_ = cellWidth;
    s.cellHeight_ = std::min(cellHeight, strip.height());
    s.kind_ = kind;
    s.strip_.emplace(std::move(strip));
    return s;
}

ImageStrip ImageStrip::plain(Surface strip, int cellWidth, int cellHeight, int count) {
    return make(std::move(strip), cellWidth, cellHeight, count, Kind::Plain);
}

ImageStrip ImageStrip::alpha(Surface strip, int cellWidth, int cellHeight, int count) {
    return make(std::move(strip), cellWidth, cellHeight, count, Kind::Alpha);
}

ImageStrip ImageStrip::masked(Surface strip, int cellWidth, int cellHeight, int count, Colour maskColour) {
    // Mask-coloured pixels become fully transparent once, so drawing is a blend.
    const std::uint32_t key = 0xFF000000u | (std::uint32_t(redOf(maskColour)) << 16) |
                              (std::uint32_t(greenOf(maskColour)) << 8) | blueOf(maskColour);
    // The whole word must match, alpha included, so only fully opaque pixels of the mask colour
    // are cleared.
    for (int y = 0; y < strip.height(); ++y) {
        auto* row = strip.row(y);
        for (int x = 0; x < strip.width(); ++x)
            if (row[x] == key) row[x] = 0;
    }
    strip.markDirty();
    return make(std::move(strip), cellWidth, cellHeight, count, Kind::Masked);
}

std::optional<Rect> ImageStrip::cellRect(int cell) const {
    if (!strip_ || cell < 0 || cell >= count_) return std::nullopt;
    return Rect{cell * cellWidth_, 0, (cell + 1) * cellWidth_, cellHeight_};
}

void ImageStrip::draw(DrawContext& dc, int cell, Point at) const {
    if (auto r = cellRect(cell)) dc.blit(*strip_, *r, at, kind_ == Kind::Plain ? BlitMode::Copy : BlitMode::Blend);
}

void ImageStrip::drawBlended(DrawContext& dc, int cell, Point at, std::uint8_t constantAlpha) const {
    if (auto r = cellRect(cell)) dc.blit(*strip_, *r, at, BlitMode::Blend, constantAlpha);
}

void ImageStrip::drawStretched(DrawContext& dc, int cell, const Rect& target, std::uint8_t constantAlpha) const {
    if (auto r = cellRect(cell)) dc.stretch(*strip_, *r, target, BlitMode::Blend, constantAlpha);
}

}  // namespace plat::draw
