// ZelkFXLevelControl: the field of an effects level or threshold (shift,
// level, feedback level, early reflections, the ducker's threshold and
// level): the picture at the top right first, the description left of it
// (one line, or two at a literal "\n", the value below it then), the value
// with its sign and unit, and the small group caption of a tap.

#include <cstdint>
#include <limits>
#include <string>

#include "zelk/FxField.h"

namespace {

namespace draw = plat::draw;

class ZelkFXLevelControl final : public zelk::FxField {
 public:
  explicit ZelkFXLevelControl(zelk::ControlsLibrary* library) : FxField(library, {58, 4}) {}

 protected:
  void Draw(draw::DrawContext& target, const draw::Size& size) override {
    const draw::Rect field{0, 0, size.cx + 1, size.cy};
    draw::MemoryDC memory(target, field);
    draw::DrawContext& dc = memory.dc();
    DrawFieldBackground(dc, field);
    DrawFxDescription(dc, TextArea(field, 58, DrawFxPicture(dc, field)));
    const draw::Rect box = BelowDescriptionBox();
    if (_valueType == 0) {
      DrawValue(dc, box, _longValue, _unit, true, 3, false, false);
    } else if (_valueType != -1 && _doubleValue != std::numeric_limits<double>::infinity()) {
      DrawValue(dc, box, _doubleValue, _unit, true, 3, false);
    }
    DrawDescription(dc, {5, 55, 50, 79}, _groupName, L"", IndicationColour(), L"Group Name", _active != 0, false, false,
                    false);
  }

  bool SetAttribute(std::int16_t id, const zelk::ControlValue& value) override {
    return StoreFxId(id, value) || zelk::StoreById(id, value,
                                                   {{7, &_valueType},
                                                    {8, &_longValue},
                                                    {9, &_doubleValue},
                                                    {10, &_pictureCell},
                                                    {11, &_pictureList},
                                                    {12, &_pictureListGrey},
                                                    {13, &_fieldDescription},
                                                    {14, &_fieldSubDescription},
                                                    {15, &_unit},
                                                    {16, &_groupName},
                                                    {17, &_parameterCopyState},
                                                    {18, &_backgroundInactive},
                                                    {19, &_backgroundActive},
                                                    {20, &_backgroundFromImages}});
  }

 private:
  std::int32_t _valueType = -1;  // -1 none, 0 long, other double
  std::int32_t _longValue = 0;
  double _doubleValue = std::numeric_limits<double>::infinity();
  std::wstring _unit;
  std::wstring _groupName;
};

}  // namespace

ZELK_CONTROL_CLASS(ZelkFXLevelControl)
