/*
 * Paints meters by writing pixels straight into the picture behind a draw context. FillLevel
 * splits a level into colour ranges, FillSegments asks MeterColumn for each rectangle, and
 * DirectFill clips and stores it. The picture is marked dirty once, when the DirectFill is
 * destroyed.
 */
#include "zelk/MeterField.h"

#include <algorithm>

namespace zelk {

namespace draw = plat::draw;

// With base 100, pitch 4 and height 3, segment 2 has the edges 92 and 89; normalised() is needed
// because the second edge is the smaller one.
draw::Rect MeterColumn::segment(int k) const {
  const int edge = base - pitch * k;
  return draw::Rect{x, edge, x + width, edge - height}.normalised();
}

DirectFill::DirectFill(draw::DrawContext& dc)
    : picture_(dc.target()),
      origin_(dc.origin()),
      pixels_(reinterpret_cast<std::uint8_t*>(picture_.row(0))),
      stride_(picture_.stride()) {}

DirectFill::~DirectFill() { picture_.markDirty(); }

void DirectFill::fill(const draw::Rect& rect, draw::Colour colour) {
  const draw::Rect r = rect.normalised();
  // The origin is added before clipping, and these bounds keep the raw writes below inside the
  // picture. The context's clip region is not consulted.
  const int left = std::max(r.left + origin_.x, 0);
  const int right = std::min(r.right + origin_.x, picture_.width());
  const int top = std::max(r.top + origin_.y, 0);
  const int bottom = std::min(r.bottom + origin_.y, picture_.height());
  if (left >= right || top >= bottom) return;
  // Opaque, so pre-multiplied is plain: 0xAARRGGBB.
  const std::uint32_t word = 0xFF000000u | (std::uint32_t(draw::redOf(colour)) << 16) |
                             (std::uint32_t(draw::greenOf(colour)) << 8) | draw::blueOf(colour);
  for (int y = top; y < bottom; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(pixels_ + std::ptrdiff_t(y) * stride_);
    std::fill(row + left, row + right, word);
  }
}

void DirectFill::frame(const draw::Rect& rect, draw::Colour colour) {
  const draw::Rect r = rect.normalised();
  // A rectangle this thin has no inside to leave open, so its frame is a solid fill.
  if (r.width() <= 2 || r.height() <= 2) return fill(r, colour);
  fill({r.left, r.top, r.right, r.top + 1}, colour);
  fill({r.left, r.bottom - 1, r.right, r.bottom}, colour);
  fill({r.left, r.top + 1, r.left + 1, r.bottom - 1}, colour);
  fill({r.right - 1, r.top + 1, r.right, r.bottom - 1}, colour);
}

void FillSegments(DirectFill& fill, const MeterColumn& column, int from, int to, draw::Colour colour) {
  for (int k = std::max(from, 0); k < to; ++k)
    fill.fill(column.segment(k), colour);
}

// With level 7, greens 5 and segments 10, segments 0 to 4 turn green and 5 and 6 yellow; segments
// from level upwards are left as they were.
void FillLevel(DirectFill& fill, const MeterColumn& column, int level, int greens, int segments, draw::Colour green,
               draw::Colour yellow) {
  FillSegments(fill, column, 0, std::min(level, greens), green);
  FillSegments(fill, column, greens, std::min(level, segments), yellow);
}

bool WirelessLinkWarned(const std::wstring& warning) {
  return warning.find(L"LowSignal") != std::wstring::npos || warning.find(L"NoLink") != std::wstring::npos ||
         warning.find(L"RFPeak") != std::wstring::npos;
}

}  // namespace zelk
