// ZelkKnobValueOnOffControl: a settings field with one value (a number or a
// text) in a box in its middle, a description and an optional on/off key;
// the description is lit only while the field is exactly active.

#include <cstdint>
#include <limits>
#include <string>

#include "zelk/ParameterField.h"

namespace {

namespace draw = plat::draw;

class ZelkKnobValueOnOffControl final : public zelk::ParameterField {
 public:
  explicit ZelkKnobValueOnOffControl(zelk::ControlsLibrary* library) : ParameterField(library) {}

 protected:
  void Draw(draw::DrawContext& target, const draw::Size& size) override {
    const draw::Rect field{0, 0, size.cx + 1, size.cy};
    draw::MemoryDC memory(target, field);
    draw::DrawContext& dc = memory.dc();
    DrawFieldBackground(dc, field);
    DrawFieldDescription(dc, field, _fieldDescription, _fieldSubDescription, _controlType + L" Indication",
                         _active == 1, false, false, false);
    if (_ValueType != -1) {
      const std::wstring shown =
          _ValueType == 0 ? StreamText(_ValueLong)
          : _ValueType == 1
              ? (_ValueDouble == std::numeric_limits<double>::infinity() ? std::wstring() : StreamText(_ValueDouble))
              : _valueString;
      // The text with the ampersand prefix: "&" underlines the next letter.
      DrawValueBox(dc, _switchFromImages != 0, _active == 1 ? _valueBoxActive : _valueBoxInactive, _fontName,
                   library()->GetColor(_greyText != 0 ? L"GREY Dark" : L"White"), shown, 0);
    }
    DrawFieldSwitch(dc, field);
  }

  bool SetAttribute(std::int16_t id, const zelk::ControlValue& value) override {
    // Id 26 draws both the value box and the key from images.
    return zelk::StoreById(id, value,
                           {{1, &_stripNumber},
                            {2, &_zebra},
                            {3, &_controlType},
                            {4, &_brightness},
                            {5, &_separator},
                            {6, &_active},
                            {7, &_ValueType},
                            {8, &_ValueLong},
                            {9, &_ValueDouble},
                            {10, &_fieldDescription},
                            {11, &_fieldSubDescription},
                            {12, &_Units},
                            {13, &_switchValue},
                            {14, &_switchOffLabel},
                            {15, &_switchOnLabel},
                            {16, &_switchActive},
                            {17, &_valueString},
                            {18, &_greyText},
                            {19, &_fontName},
                            {20, &_valueBoxInactive},
                            {21, &_valueBoxActive},
                            {22, &_stored22},
                            {23, &_backgroundInactive},
                            {24, &_backgroundActive},
                            {25, &_backgroundFromImages},
                            {26, &_switchFromImages}});
  }

 private:
  std::int32_t _ValueType = -1;  // 0 long, 1 double, 2 text; -1 no value box
  std::int32_t _ValueLong = 0;
  double _ValueDouble = std::numeric_limits<double>::infinity();
  std::wstring _Units;  // stored, not drawn
  std::wstring _valueString;
  std::int32_t _greyText = 0;
  std::wstring _fontName = L"Textcontrol Text";
  std::wstring _valueBoxInactive, _valueBoxActive;
  std::int32_t _stored22 = 0;  // stored, not used
};

}  // namespace

ZELK_CONTROL_CLASS(ZelkKnobValueOnOffControl)
