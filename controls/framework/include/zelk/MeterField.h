#pragma once

// The segment meters of the meter bank fields: a column of segments counted
// from its base upwards (a positive pitch) or downwards (a negative one),
// each segment a rectangle of the column's width and segment height, and
// the lit part of a level: green up to the green zone's top, yellow above
// it up to the last level segment. A level above the column's segments
// lights every level segment; a negative level lights none.
//
// A bank draws its hundreds of segments through a DirectFill: opaque
// rectangles written straight into the pixels of the context's picture (a
// control's MemoryDC), in the context's logical coordinates, clipped to the
// picture only (the banks set no clip); no other drawing may go to the
// context while one is held. Drawn with colours the field fetched once, so
// that a paint asks the library nothing and allocates nothing.

#include <cstdint>
#include <string>

#include "platform/api.h"
#include "platform/draw/context.h"
#include "platform/draw/surface.h"
#include "platform/draw/types.h"

namespace zelk {

struct MeterColumn {
  int x = 0;       // left edge
  int base = 0;    // segment 0's edge: its bottom (pitch > 0, exclusive) or top (pitch < 0) row
  int width = 9;   // pixels across
  int pitch = 3;   // rows from one segment to the next; negative: the column grows downwards
  int height = 2;  // rows of a segment (negative with a negative pitch)

  // Segment k: (x, base - pitch k, x + width, base - pitch k - height), normalised.
  plat::draw::Rect segment(int k) const;
};

class ZELK_EXPORT DirectFill {
 public:
  explicit DirectFill(plat::draw::DrawContext& dc);
  ~DirectFill();
  DirectFill(const DirectFill&) = delete;
  DirectFill& operator=(const DirectFill&) = delete;

  // The rectangle (normalised) in the opaque colour.
  void fill(const plat::draw::Rect& rect, plat::draw::Colour colour);
  // A one-pixel frame inside the rectangle.
  void frame(const plat::draw::Rect& rect, plat::draw::Colour colour);

 private:
  plat::draw::Surface& picture_;
  plat::draw::Point origin_;
  std::uint8_t* pixels_;
  int stride_;
};

// Segments from (inclusive) to to (exclusive) in the colour.
ZELK_EXPORT void FillSegments(DirectFill& fill, const MeterColumn& column, int from, int to, plat::draw::Colour colour);

// The lit segments of a level: k < min(level, greens) in green, greens <= k <
// min(level, segments) in yellow.
ZELK_EXPORT void FillLevel(DirectFill& fill, const MeterColumn& column, int level, int greens, int segments,
                           plat::draw::Colour green, plat::draw::Colour yellow);

// Whether a wireless receiver's active-warning text tells of a bad link
// ("LowSignal", "NoLink" or "RFPeak"), which its RF meters show in red.
ZELK_EXPORT bool WirelessLinkWarned(const std::wstring& warning);

}  // namespace zelk
