#pragma once

// The segment meters of the meter bank fields: a column of segments counted
// from its base upwards (a positive pitch) or downwards (a negative one),
// each segment a rectangle of the column's width and segment height, and
// the lit part of a level: green up to the green zone's top, yellow above
// it up to the last level segment. A level above the column's segments
// lights every level segment; a negative level lights none. Drawn with
// colours the field fetched once, so that a paint asks the library nothing.

#include <string>

#include "platform/api.h"
#include "platform/draw/context.h"
#include "platform/draw/types.h"

namespace zelk {

struct MeterColumn {
  int x = 0;       // left edge
  int base = 0;    // segment 0's edge: its bottom (pitch > 0) or top (pitch < 0) row, exclusive for a bottom
  int width = 9;   // pixels across
  int pitch = 3;   // rows from one segment to the next; negative: the column grows downwards
  int height = 2;  // rows of a segment

  // Segment k: (x, base - pitch k, x + width, base - pitch k - height), normalised.
  plat::draw::Rect segment(int k) const;
};

// Segments from (inclusive) to to (exclusive) in the colour.
ZELK_EXPORT void FillSegments(plat::draw::DrawContext& dc, const MeterColumn& column, int from, int to,
                              plat::draw::Colour colour);

// The lit segments of a level: k < min(level, greens) in green, greens <= k <
// min(level, segments) in yellow.
ZELK_EXPORT void FillLevel(plat::draw::DrawContext& dc, const MeterColumn& column, int level, int greens, int segments,
                           plat::draw::Colour green, plat::draw::Colour yellow);

// Whether a wireless receiver's active-warning text tells of a bad link
// ("LowSignal", "NoLink" or "RFPeak"), which its RF meters show in red.
ZELK_EXPORT bool WirelessLinkWarned(const std::wstring& warning);

}  // namespace zelk
