#include "zelk/FxField.h"

namespace zelk {

namespace draw = plat::draw;

FxField::FxField(ControlsLibrary* library, draw::Point picturePoint) : ParameterField(library, picturePoint) {}

FxField::~FxField() = default;

bool FxField::StoreFxId(std::int16_t id, const ControlValue& value) {
  return StoreById(
      id, value,
      {{1, &_stripNumber}, {2, &_zebra}, {3, &_controlType}, {4, &_brightness}, {5, &_separator}, {6, &_active}});
}

void FxField::DrawFxDescription(draw::DrawContext& dc, const draw::Rect& area) const {
  DrawFieldDescription(dc, area, _fieldDescription, _fieldSubDescription, IndicationColour(), _active != 0,
                       _parameterCopyState > 0, false, false);
}

bool FxField::DrawFxPicture(draw::DrawContext& dc, const draw::Rect& field) const {
  if (_pictureCell == -1) return false;
  DrawFieldPicture(dc, field);
  return true;
}

draw::Rect FxField::BelowDescriptionBox() const {
  return _fieldDescription.find(L"\\n") == std::wstring::npos ? draw::Rect{4, 16, 54, 32} : draw::Rect{4, 40, 54, 56};
}

draw::Rect FxField::TextArea(const draw::Rect& field, int right, bool pictureDrawn) {
  return pictureDrawn ? draw::Rect{0, 0, right, 2 * field.height()} : field;
}

}  // namespace zelk
