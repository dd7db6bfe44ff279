// ZelkFXBarControl: the field of an effects parameter shown as a number or
// a text beside a bar or knob picture (mix, shape, spread, feedback, depth,
// speed, the bass boost's frequency): the value right-aligned at the top
// right in the stream's fixed notation (a frequency in Hz or kHz), the
// small group caption of a tap, the picture at (6, 20) and, on the mix
// field, the unit's IN key.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "zelk/FxField.h"

namespace {

namespace draw = plat::draw;

// The stream's field width and precision, held to what a 100-pixel field
// can show (a larger value would only make the text longer).
constexpr std::int32_t kMaxWidth = 32;
constexpr std::int32_t kMaxPrecision = 12;

class ZelkFXBarControl final : public zelk::FxField {
 public:
  explicit ZelkFXBarControl(zelk::ControlsLibrary* library) : FxField(library) {}

 protected:
  void Draw(draw::DrawContext& target, const draw::Size& size) override {
    const draw::Rect field{0, 0, size.cx + 1, size.cy};
    draw::MemoryDC memory(target, field);
    draw::DrawContext& dc = memory.dc();
    DrawFieldBackground(dc, field);
    const bool text = !_stringValue.empty() || _valueType == 2;
    if (text || _valueType == 0 || _valueType == 1) {
      DrawFxDescription(dc, field);
      if (text) {
        DrawValueText(dc, kBox, _stringValue, _unit, true, false);
      } else if (_doDrawValue == 1) {
        _valueType == 0 ? DrawLong(dc) : DrawDouble(dc);
      }
      // The caption on its black box, in the copy-paste style; none without a caption (the box alone would
      // be a stray mark on every field that has no tap).
      if (!_groupName.empty())
        DrawFieldDescription(dc, {5, 55, 50, 79}, _groupName, L"", IndicationColour(), true, true, false, false);
    }
    DrawFieldPicture(dc, field);
    DrawFieldSwitch(dc, field);
  }

  bool SetAttribute(std::int16_t id, const zelk::ControlValue& value) override {
    return StoreFxId(id, value) || zelk::StoreById(id, value,
                                                   {{7, &_valueType},
                                                    {8, &_longValue},
                                                    {9, &_doubleValue},
                                                    {10, &_stringValue},
                                                    {11, &_pictureCell},
                                                    {12, &_pictureList},
                                                    {13, &_pictureListGrey},
                                                    {14, &_unit},
                                                    {15, &_fieldDescription},
                                                    {16, &_fieldSubDescription},
                                                    {17, &_switchValue},
                                                    {18, &_switchOffLabel},
                                                    {19, &_switchOnLabel},
                                                    {20, &_switchActive},
                                                    {21, &_groupName},
                                                    {22, &_doDrawValue},
                                                    {23, &_useSign},
                                                    {24, &_lowerPrecision},
                                                    {25, &_higherPrecision},
                                                    {26, &_width},
                                                    {27, &_parameterCopyState},
                                                    {28, &_switchFromImages},
                                                    {29, &_backgroundInactive},
                                                    {30, &_backgroundActive},
                                                    {31, &_backgroundFromImages}});
  }

 private:
  static constexpr draw::Rect kBox{52, 5, 97, 19};

  void Number(draw::DrawContext& dc, double value, const std::wstring& unit, std::int32_t precision) const {
    DrawNumber(dc, kBox, value, unit, _useSign == 1, std::clamp(_width, 0, kMaxWidth),
               std::clamp(precision, 0, kMaxPrecision), true, false);
  }

  void DrawLong(draw::DrawContext& dc) const {
    if (_unit == L"Hz" && _longValue >= 1000) {
      Number(dc, double(_longValue) / 1000, L"kHz", _higherPrecision);
    } else {
      Number(dc, double(_longValue), _unit, 0);
    }
  }

  void DrawDouble(draw::DrawContext& dc) const {
    if (_doubleValue == std::numeric_limits<double>::infinity()) return;
    if (_unit != L"Hz") {
      Number(dc, _doubleValue, _unit, _higherPrecision);
    } else if (_doubleValue < 1000) {
      Number(dc, _doubleValue, L"Hz", _lowerPrecision);
    } else {
      Number(dc, _doubleValue / 1000, L"kHz", _higherPrecision);
    }
  }

  std::int32_t _valueType = 0;  // 0 long, 1 double, 2 text
  std::int32_t _longValue = 0;
  double _doubleValue = std::numeric_limits<double>::infinity();
  std::wstring _stringValue;
  std::wstring _unit;
  std::wstring _groupName;
  std::int32_t _doDrawValue = 1;
  std::int32_t _useSign = 0;
  std::int32_t _lowerPrecision = 0;
  std::int32_t _higherPrecision = 2;
  std::int32_t _width = 3;
};

}  // namespace

ZELK_CONTROL_CLASS(ZelkFXBarControl)
