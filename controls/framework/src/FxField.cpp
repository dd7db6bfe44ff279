/*
 * Holds the state and drawing steps shared by effect parameter fields, and draws one kind, a
 * number with a unit. Attributes arrive by id: StoreFxId takes the common ids 1 to 6, and each
 * class adds its own table from 7 on. FxAmountField::Draw later reads the stored members, painting
 * background, description, value and picture in that order.
 */
#include "zelk/FxField.h"

#include <utility>

namespace zelk {

namespace draw = plat::draw;

FxField::FxField(ControlsLibrary* library, draw::Point picturePoint) : ParameterField(library, picturePoint) {}

FxField::~FxField() = default;

bool FxField::StoreFxId(std::int16_t id, const ControlValue& value) {
  return StoreById(
      id, value,
      {{1, &_stripNumber}, {2, &_zebra}, {3, &_controlType}, {4, &_brightness}, {5, &_separator}, {6, &_active}});
}

// Any non-zero _active counts as active, while the copy state has to be above 0 to show.
void FxField::DrawFxDescription(draw::DrawContext& dc, const draw::Rect& area) const {
  DrawFieldDescription(dc, area, _fieldDescription, _fieldSubDescription, IndicationColour(), _active != 0,
                       _parameterCopyState > 0, false, false);
}

// A cell of -1 means no picture. The result tells the caller whether one was drawn, which is what
// TextArea asks for in pictureDrawn.
bool FxField::DrawFxPicture(draw::DrawContext& dc, const draw::Rect& field) const {
  if (_pictureCell == -1) return false;
  DrawFieldPicture(dc, field);
  return true;
}

// Searches for the two characters backslash and n, not for a line feed. A description holding them
// takes a second line, so the box moves down by 24 pixels and keeps its height of 16.
draw::Rect FxField::BelowDescriptionBox() const {
  return _fieldDescription.find(L"\\n") == std::wstring::npos ? draw::Rect{4, 16, 54, 32} : draw::Rect{4, 40, 54, 56};
}

// With a picture the area starts at the origin, ends at right and is twice the field's height, so
// a field 30 high gives a bottom of 60. Without one the field comes back unchanged and right is
// ignored.
draw::Rect FxField::TextArea(const draw::Rect& field, int right, bool pictureDrawn) {
  return pictureDrawn ? draw::Rect{0, 0, right, 2 * field.height()} : field;
}

FxNumberField::FxNumberField(ControlsLibrary* library, draw::Point picturePoint, std::int32_t valueType)
    : FxField(library, picturePoint), _valueType(valueType) {}

FxNumberField::~FxNumberField() = default;

bool FxNumberField::SetAttribute(std::int16_t id, const ControlValue& value) {
  // The second table is tried when the first reports false. Its ids start at 7, after the common
  // ones, so the two cannot claim the same id.
  return StoreFxId(id, value) || StoreById(id, value,
                                           {{7, &_valueType},
                                            {8, &_longValue},
                                            {9, &_doubleValue},
                                            {10, &_pictureCell},
                                            {11, &_pictureList},
                                            {12, &_pictureListGrey},
                                            {13, &_fieldDescription},
                                            {14, &_fieldSubDescription},
                                            {15, &_parameterCopyState},
                                            {16, &_backgroundInactive},
                                            {17, &_backgroundActive},
                                            {18, &_backgroundFromImages}});
}

FxSwitchedValueField::FxSwitchedValueField(ControlsLibrary* library, draw::Point picturePoint)
    : FxField(library, picturePoint) {}

FxSwitchedValueField::~FxSwitchedValueField() = default;

bool FxSwitchedValueField::SetAttribute(std::int16_t id, const ControlValue& value) {
  // From 10 on the ids differ from those of FxNumberField: 10 is the value text here and the
  // picture cell there. An id therefore has a meaning only together with the class that receives
  // it.
  return StoreFxId(id, value) || StoreById(id, value,
                                           {{7, &_valueType},
                                            {8, &_longValue},
                                            {9, &_doubleValue},
                                            {10, &_valueText},
                                            {11, &_pictureCell},
                                            {12, &_pictureList},
                                            {13, &_pictureListGrey},
                                            {14, &_fieldDescription},
                                            {15, &_fieldSubDescription},
                                            {16, &_switchValue},
                                            {17, &_switchOffLabel},
                                            {18, &_switchOnLabel},
                                            {19, &_switchActive},
                                            {20, &_parameterCopyState},
                                            {21, &_switchFromImages},
                                            {22, &_backgroundInactive},
                                            {23, &_backgroundActive},
                                            {24, &_backgroundFromImages}});
}

FxAmountField::FxAmountField(ControlsLibrary* library, std::wstring unit, bool hideLongZero)
    : FxNumberField(library, {49, 4}, -1), _unit(std::move(unit)), _hideLongZero(hideLongZero) {}

FxAmountField::~FxAmountField() = default;

void FxAmountField::Draw(draw::DrawContext& target, const draw::Size& size) {
  const draw::Rect field{0, 0, size.cx + 1, size.cy};
  // The steps below paint into the memory context, not straight onto the target.
  draw::MemoryDC memory(target, field);
  draw::DrawContext& dc = memory.dc();
  DrawFieldBackground(dc, field);
  DrawFxDescription(dc, field);
  const draw::Rect box{4, 16, 54, 32};
  if (_valueType == 0) {
    // Hiding zero applies to the long value alone; a double of 0.0 is still drawn.
    if (!(_hideLongZero && _longValue == 0)) DrawValue(dc, box, _longValue, _unit, false, 3, false, false);
  } else if (_valueType != -1 && _doubleValue != std::numeric_limits<double>::infinity()) {
    DrawValue(dc, box, _doubleValue, _unit, false, 3, false);
  }
  // Comes last, so the picture lies over the value where the two overlap.
  DrawFxPicture(dc, field);
}

}  // namespace zelk
