// ZelkInputOverviewControl: the input section of an input strip's overview
// column (zelk::InputOverviewField), with the input format and a Corvel
// receiver's RF level and clip mark at their places.

#include "zelk/InputOverviewField.h"

namespace {

class ZelkInputOverviewControl final : public zelk::InputOverviewField {
 public:
  explicit ZelkInputOverviewControl(zelk::ControlsLibrary* library)
      : InputOverviewField(library, {.drawFormat = true, .receiverRf = {75, 7}, .receiverClip = {67, 7}}) {}
};

}  // namespace

ZELK_CONTROL_CLASS(ZelkInputOverviewControl)
