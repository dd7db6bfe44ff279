#pragma once

// The helper bases of switch and encoder fields (empty classes a control
// derives from for their drawing steps), and the copy-and-paste and
// isolation marking of the overview fields. GUI thread only.

#include <cstdint>
#include <vector>

#include "platform/api.h"
#include "platform/draw/context.h"
#include "platform/draw/types.h"
#include "zelk/ControlsLibrary.h"
#include "zelk/ImageList.h"

namespace zelk {

// Black on a light colour (R + G + B above 384), white on a dark one.
ZELK_EXPORT plat::draw::Colour ContrastTextColour(plat::draw::Colour colour);

class ZELK_EXPORT SwitchBase {
 public:
  // The small on/off key of a switch field, 39 x 15 at (3, -4) from the
  // field's bottom-left corner: the group's " Indication" colour when on,
  // " Bright" when off, raised while off and flat while on, the caption
  // centred in "Function Key". Marked for copy and paste: yellow with black
  // text; otherwise, not active: every colour in grey.
  void DrawSwitch(plat::draw::DrawContext& dc, const plat::draw::Rect& field, ControlsLibrary* library,
                  const std::wstring& caption, const std::wstring& colourGroup, bool on, bool active,
                  bool copyPasteMarked) const;
  // The configuration-lock sign, 18 x 12 at (14, -4) from the field's
  // bottom-left corner: its top filled, or, when on, a wider block over it.
  void DrawConfigLockSymbol(plat::draw::DrawContext& dc, const plat::draw::Rect& field, plat::draw::Colour colour,
                            bool on) const;

 protected:
  ~SwitchBase() = default;
};

class ZELK_EXPORT EncoderBase {
 public:
  // The library's "Black" over the encoder fields' knob area (62, 49, 82, 79),
  // whatever the field's size.
  void FillBlackPatch(plat::draw::DrawContext& dc, ControlsLibrary* library) const;

 protected:
  ~EncoderBase() = default;
};

// 2 when every state is 2 (an empty list too), else 0 when every one is 0,
// else 1: the isolation states of a field's parameters as one.
ZELK_EXPORT int CombineStates(const std::vector<std::int32_t>& states);

// How an overview field is marked for copy and paste and for isolation: a
// frame state from its copy and isolation states, the ground it fills, and a
// cell of "Iso Trim Copy".
class ZELK_EXPORT OverviewState {
 public:
  // "Copy Paste Dirty Yellow", "Field Dark", "IsolationBorder", "Black" and
  // the list "Iso Trim Copy", fetched once.
  void Initialize(ControlsLibrary* library);
  // The frame state (0 to 5) of a copy state (0 none, 1, 2 or more) and an
  // isolation state (0 none, 1 partly, 2 or more fully).
  void SetState(std::uint32_t copy, std::uint32_t isolation);
  // 0 when both are 0; else, of the first that is not 0, 1 for 1 and 2 for
  // more.
  void SetIndicatorState(std::uint32_t first, std::uint32_t second);
  // The copy-paste colour in frame state 1, the isolation colour in 3 and 5,
  // black in every other.
  void FillBackground(plat::draw::DrawContext& dc, const plat::draw::Rect& rect) const;
  // A cell of the indicator list at the point, by the frame state and the
  // type (CombineStates of the field's isolation states).
  void DrawIndicator(plat::draw::DrawContext& dc, int x, int y, int type) const;

  int frameState() const { return frameState_; }
  plat::draw::Colour fieldDark() const { return fieldDark_; }
  int indicatorState() const { return indicatorState_; }

 private:
  plat::draw::Colour copyPaste_ = 0;
  plat::draw::Colour fieldDark_ = 0;
  plat::draw::Colour isolation_ = 0;
  plat::draw::Colour black_ = 0;
  ImageList* indicator_ = nullptr;
  int frameState_ = 0;
  int indicatorState_ = 0;
};

}  // namespace zelk
