#include "zelk/MeterField.h"

#include <algorithm>

namespace zelk {

namespace draw = plat::draw;

draw::Rect MeterColumn::segment(int k) const {
  const int edge = base - pitch * k;
  return draw::Rect{x, edge, x + width, edge - height}.normalised();
}

void FillSegments(draw::DrawContext& dc, const MeterColumn& column, int from, int to, draw::Colour colour) {
  for (int k = std::max(from, 0); k < to; ++k)
    dc.fillRect(column.segment(k), colour);
}

void FillLevel(draw::DrawContext& dc, const MeterColumn& column, int level, int greens, int segments,
               draw::Colour green, draw::Colour yellow) {
  FillSegments(dc, column, 0, std::min(level, greens), green);
  FillSegments(dc, column, greens, std::min(level, segments), yellow);
}

bool WirelessLinkWarned(const std::wstring& warning) {
  return warning.find(L"LowSignal") != std::wstring::npos || warning.find(L"NoLink") != std::wstring::npos ||
         warning.find(L"RFPeak") != std::wstring::npos;
}

}  // namespace zelk
