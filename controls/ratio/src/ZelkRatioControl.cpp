// ZelkRatioControl: the compressor ratio's field, the ratio as the text the
// ratio table gives, left-aligned under the description, its picture at the
// top right; the parameter field sequence for the rest.

#include <cstdint>
#include <string>

#include "zelk/ParameterField.h"

namespace {

namespace draw = plat::draw;

class ZelkRatioControl final : public zelk::ParameterField {
 public:
  explicit ZelkRatioControl(zelk::ControlsLibrary* library) : ParameterField(library, {48, 5}) {}

 protected:
  void DrawFieldValue(draw::DrawContext& dc, const draw::Rect&) const override {
    DrawValueText(dc, {4, 16, 54, 32}, _ratioValue, L"", false, false);
  }

  bool SetAttribute(std::int16_t id, const zelk::ControlValue& value) override {
    return id == 7 ? value.store(_ratioValue) : StoreSharedId(id, value);
  }

 private:
  std::wstring _ratioValue;
};

}  // namespace

ZELK_CONTROL_CLASS(ZelkRatioControl)
