// ZelkPanControl: the field of a channel's pan, balance or width, the value
// as the text its table gives, right-aligned at the field's top right; the
// parameter field sequence for the rest, always on the "Bright" background
// without zebra.

#include <cstdint>
#include <string>

#include "zelk/ParameterField.h"

namespace {

namespace draw = plat::draw;

// Supplies the parts in which this field differs from its ParameterField base: the value's
// drawing, the unstriped brightness and the attribute numbering. SetAttribute puts the value text
// in _value and the other attributes in inherited members; DrawFieldValue then draws _value as
// delivered.
class ZelkPanControl final : public zelk::ParameterField {
 public:
  explicit ZelkPanControl(zelk::ControlsLibrary* library) : ParameterField(library) {}

 protected:
  void DrawFieldValue(draw::DrawContext& dc, const draw::Rect&) const override {
    // The box is fixed, 45 wide and 14 high, and the rectangle passed in is ignored, so the text
    // doesn't move with the field's size.
    DrawValueText(dc, {52, 5, 97, 19}, _value, L"", true, false);
  }
  std::wstring UnstripedBrightness() const override { return L"Bright"; }

  // The ids are this control's contract with whatever delivers its values, so renumbering a case
  // would send a value to the wrong member. Only id 5 reaches a member declared here. An id
  // outside 1 to 22 returns false and leaves everything as it was.
  bool SetAttribute(std::int16_t id, const zelk::ControlValue& value) override {
    switch (id) {
      case 1:
        return value.store(_stripNumber);
      case 2:
        return value.store(_zebra);
      case 3:
        return value.store(_controlType);
      case 4:
        return value.store(_active);
      case 5:
        return value.store(_value);
      case 6:
        return value.store(_pictureCell);
      case 7:
        return value.store(_pictureList);
      case 8:
        return value.store(_pictureListGrey);
      case 9:
        return value.store(_fieldDescription);
      case 10:
        return value.store(_fieldSubDescription);
      case 11:
        return value.store(_switchValue);
      case 12:
        return value.store(_switchOffLabel);
      case 13:
        return value.store(_switchOnLabel);
      case 14:
        return value.store(_switchActive);
      case 15:
        return value.store(_separator);
      case 16:
        return value.store(_parameterCopyState);
      case 17:
        return value.store(_buttonCopySate);
      case 18:
        return value.store(_isolationState);
      case 19:
        return value.store(_switchFromImages);
      case 20:
        return value.store(_backgroundInactive);
      case 21:
        return value.store(_backgroundActive);
      case 22:
        return value.store(_backgroundFromImages);
      default:
        return false;
    }
  }

 private:
  std::wstring _value;
};

}  // namespace

ZELK_CONTROL_CLASS(ZelkPanControl)
