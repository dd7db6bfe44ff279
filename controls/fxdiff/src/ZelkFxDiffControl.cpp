// ZelkFxDiffControl: the field of the diffusion of a reverb: the amount below the description, without a unit (0 shown),
// and the picture at the top right, drawn last.

#include "zelk/FxField.h"

namespace {

class ZelkFxDiffControl final : public zelk::FxAmountField {
 public:
  explicit ZelkFxDiffControl(zelk::ControlsLibrary* library) : FxAmountField(library, L"", false) {}
};

}  // namespace

ZELK_CONTROL_CLASS(ZelkFxDiffControl)
