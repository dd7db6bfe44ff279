#pragma once

// The layout of a connection name (a patch point, an insert send or return,
// a tie-line end) in a key's box, shared by the routing pages: on one line,
// or on two when it names its place and its port ("IN 12|Stage A" puts the
// text before the bar above, "IN 12:Stage A" the text after the colon). On
// the return side the audio-network card's "DANTE MADI" shows only the
// card that is fitted. GUI thread only, like every control.

#include <cstdint>
#include <string>

#include "platform/api.h"
#include "platform/draw/context.h"

namespace zelk {

// The two lines of a name with a "|" or a ":" (the "|" first when both are
// in it); a name with neither has none.
struct ConnectionLines {
  bool split = false;
  std::wstring upper, lower;
};
// The upper line of a return-side name that holds "DANTE MADI" is cut at
// its first blank: the part before it with the card selector 0 (Dante), the
// part after it with 1 (MADI); every other selector (-1: no card) and every
// send-side name keep it whole.
ZELK_EXPORT ConnectionLines SplitConnectionName(const std::wstring& name, std::int32_t cardSelector, bool sendSide);

// The name in the box (x, y, w, h) in the context's font and text colour,
// centred, without prefix processing: one line over the whole box, or the
// two lines in its halves (10 pixels in from the top and the bottom); an
// upper line with a blank that is wider than the box wraps into the top two
// thirds (5 pixels in), the lower line in the bottom third; else a lower line
// with a blank that is wider than the box wraps into the bottom two thirds,
// the upper line in the top third.
ZELK_EXPORT void DrawConnectionName(plat::draw::DrawContext& dc, const std::wstring& name, int x, int y, int w, int h,
                                    std::int32_t cardSelector, bool sendSide);

// The dynamic-EQ unit a channel's inserted-effect name ("3 DynamicEQ") names:
// named when it holds "DynamicEQ"; parsed when it also holds a blank, the
// decimal before the first blank giving the unit (slot = unit - 1, -1 when
// no number stands there); a named name without a blank is slot 0, unparsed.
struct DynamicEqUnit {
  bool named = false;
  bool parsed = false;
  std::int32_t slot = -1;
  // Whether the slot is one of the 16 units.
  bool valid() const { return slot >= 0 && slot < 16; }
};
ZELK_EXPORT DynamicEqUnit ParseDynamicEqUnit(const std::wstring& insertedEffectName);

}  // namespace zelk
