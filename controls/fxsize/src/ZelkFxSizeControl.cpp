// ZelkFxSizeControl: the field of the room size of a reverb: the size in metres below the description (a long 0 hidden),
// and the picture at the top right, drawn last.

#include "zelk/FxField.h"

namespace {

class ZelkFxSizeControl final : public zelk::FxAmountField {
 public:
  explicit ZelkFxSizeControl(zelk::ControlsLibrary* library) : FxAmountField(library, L"m", true) {}
};

}  // namespace

ZELK_CONTROL_CLASS(ZelkFxSizeControl)
