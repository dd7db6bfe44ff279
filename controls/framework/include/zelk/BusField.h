#pragma once

// The helper base of the bus fields of the encoder rows (a channel's send to
// a bus, and a bus's own field): the parameter field's bases with the steps
// both draw: the bus's separator, the level text, the short user name and an
// image key. GUI thread only, like every control.

#include <cstdint>
#include <string>

#include "platform/api.h"
#include "platform/draw/context.h"
#include "platform/draw/types.h"
#include "zelk/ControlBase.h"
#include "zelk/ControlImpl.h"
#include "zelk/SwitchBase.h"

namespace zelk {

// A send or bus level at or below this shows as "-inf".
inline constexpr double kBusLevelMinusInfinity = -90.0;

class ZELK_EXPORT BusField : public ControlImpl, public ControlBase, public SwitchBase, public EncoderBase {
 protected:
  explicit BusField(ControlsLibrary* library);
  ~BusField() override;

  // The bus's separator across the field's top and bottom with a mark down
  // its left edge in the group's " Indication" colour (grey while off).
  void DrawSeparator(plat::draw::DrawContext& dc, const plat::draw::Rect& field, const std::wstring& group,
                     bool on) const;
  // The level in dB in the value box (4, 16, 54, 32): "-inf" at -90 dB or
  // below, nothing before a level arrived (+infinity).
  void DrawLevel(plat::draw::DrawContext& dc, const double& level) const;
  // The short user name in "User Name", white, on one line in the box;
  // nothing for an empty one.
  void DrawShortName(plat::draw::DrawContext& dc, const std::wstring& shortName, plat::draw::Rect box) const;
  // Cell 0 of the named list blended at the key's place (3, 67); nothing for
  // a list the library lacks.
  void DrawImageKey(plat::draw::DrawContext& dc, const std::wstring& list) const;
  // Cell of the named list blended at the point.
  void DrawListCell(plat::draw::DrawContext& dc, const std::wstring& list, int cell, const plat::draw::Point& at) const;
};

// Whether two texts are the same apart from case (the simple mapping).
ZELK_EXPORT bool SameIgnoringCase(const std::wstring& a, const std::wstring& b);

}  // namespace zelk
