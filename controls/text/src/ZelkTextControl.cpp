// ZelkTextControl: a settings field showing one value as text in its value
// box (a number, a text, or the element of an array its index chooses),
// with a description and an optional on/off key.

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "zelk/ParameterField.h"

namespace {

namespace draw = plat::draw;
namespace text = plat::draw::text;

const std::wstring kInvalid = L"_Invalid";

class ZelkTextControl final : public zelk::ParameterField {
 public:
  explicit ZelkTextControl(zelk::ControlsLibrary* library) : ParameterField(library) {
    _stripNumber = -1;
    _zebra = 1;  // bright or dark by the strip number, always
    _switchActive = -1;
  }

 protected:
  void Draw(draw::DrawContext& target, const draw::Size& size) override {
    const draw::Rect field{0, 0, size.cx + 1, size.cy};
    draw::MemoryDC memory(target, field);
    draw::DrawContext& dc = memory.dc();
    const bool active = _active != 0;
    DrawFieldBackground(dc, field);
    DrawFieldDescription(dc, field, _fieldDescription, _fieldSubDescription, _controlType + L" Indication",
                         active && _descriptionInactive != 1, _parameterCopyState > 0, false, _isolationState > 0);
    if (_valueType != -1) {
      const auto [shown, format] = ValueText();
      DrawValueBox(dc, _valueBoxFromImages != 0, active ? _valueBoxActive : _valueBoxInactive, _fontName,
                   library()->GetColor(L"White"), shown, format);
    }
    if (_switchShown != 1 || _switchValue == -1) return;
    if (_switchFromSwitchImages != 0) {
      if (zelk::ImageList* list = library()->GetImageList(_switchValue != 0 ? _switchOnImage : _switchOffImage))
        list->DrawAlpha(dc, 0, {3, 67});
      return;
    }
    const bool on = _switchValue == 1;
    DrawSwitch(dc, field, library(), on ? _switchOnLabel : _switchOffLabel, _controlType, on, _switchActive == 1,
               false);
  }

  bool SetAttribute(std::int16_t id, const zelk::ControlValue& value) override {
    return zelk::StoreById(id, value,
                           {{1, &_stripNumber},
                            {2, &_controlType},
                            {3, &_active},
                            {4, &_valueType},
                            {5, &_valueLong},
                            {6, &_valueDouble},
                            {7, &_valueString},
                            {8, &_fieldDescription},
                            {9, &_fieldSubDescription},
                            {10, &_separator},
                            {11, &_index},
                            {12, &_stringArray},
                            {13, &_longArray},
                            {14, &_doubleArray},
                            {15, &_activeValue},
                            {16, &_fontName},
                            {17, &_switchValue},
                            {18, &_switchShown},
                            {19, &_switchOffLabel},
                            {20, &_switchOnLabel},
                            {21, &_switchActive},
                            {22, &_valueBoxInactive},
                            {23, &_valueBoxActive},
                            {24, &_valueBoxFromImages},
                            {25, &_backgroundInactive},
                            {26, &_backgroundActive},
                            {27, &_backgroundFromImages},
                            {28, &_switchOffImage},
                            {29, &_switchOnImage},
                            {30, &_switchFromSwitchImages},
                            {31, &_descriptionInactive},
                            {32, &_parameterCopyState},
                            {33, &_stored33},
                            {34, &_isolationState},
                            {35, &_stored35}});
  }

 private:
  // The value's text and the flags it is drawn with: a number with prefix
  // processing, a text without and cut with an ellipsis; nothing for a
  // double at +infinity, an index outside its array or "_Invalid".
  std::pair<std::wstring, std::uint32_t> ValueText() const {
    const auto number = [](const std::wstring& shown) { return std::pair{shown, std::uint32_t(0)}; };
    const auto words = [](const std::wstring& shown) {
      return std::pair{shown == kInvalid ? std::wstring() : shown, text::NoPrefix | text::EndEllipsis};
    };
    const auto real = [&](double v) {
      return number(v == std::numeric_limits<double>::infinity() ? std::wstring() : StreamText(v));
    };
    const bool inside = _index >= 0;
    const auto at = [&](const auto& array) { return inside && std::size_t(_index) < array.size(); };
    switch (_valueType) {
      case 0:
        return number(StreamText(_valueLong));
      case 1:
        return real(_valueDouble);
      case 2:
        return words(_valueString);
      case 3:
        return words(at(_stringArray) ? _stringArray[std::size_t(_index)] : std::wstring());
      case 4:
        return number(at(_longArray) ? StreamText(_longArray[std::size_t(_index)]) : std::wstring());
      case 5:
        return at(_doubleArray) ? real(_doubleArray[std::size_t(_index)]) : number(std::wstring());
      default:
        return number(std::wstring());
    }
  }

  std::int32_t _valueType = -1;  // 0 long, 1 double, 2 text, 3 to 5 arrays; -1 no value box
  std::int32_t _valueLong = 0;
  double _valueDouble = 0.0;
  std::wstring _valueString = kInvalid;
  std::int32_t _index = 0;
  std::vector<std::wstring> _stringArray;
  std::vector<std::int32_t> _longArray;
  std::vector<double> _doubleArray;
  std::int32_t _activeValue = 0;  // stored, not drawn
  std::wstring _fontName = L"Textcontrol Text";
  std::int32_t _switchShown = -1;
  std::wstring _valueBoxInactive;
  std::wstring _valueBoxActive;
  std::int32_t _valueBoxFromImages = 0;
  std::wstring _switchOffImage;
  std::wstring _switchOnImage;
  std::int32_t _switchFromSwitchImages = 0;
  std::int32_t _descriptionInactive = 0;
  std::int32_t _stored33 = 0, _stored35 = 0;  // stored, not drawn
};

}  // namespace

ZELK_CONTROL_CLASS(ZelkTextControl)
