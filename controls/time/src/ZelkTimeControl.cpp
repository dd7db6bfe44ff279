// ZelkTimeControl: the field of a time (delays, attack, hold and release,
// crossfade and peak-hold times): the time in us, ms or sec, or a delay as
// the distance sound travels in it, in metres or in feet and inches, by the
// console's delay unit; fine resolution shows more digits. The parameter
// field sequence for the rest, the picture at the top right and the
// function group's label under the value.

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "zelk/ParameterField.h"

namespace {

namespace draw = plat::draw;

constexpr double kMetresPerMillisecond = 0.34342;
constexpr double kFeetPerMillisecond = 1.12671;

class ZelkTimeControl final : public zelk::ParameterField {
 public:
  explicit ZelkTimeControl(zelk::ControlsLibrary* library) : ParameterField(library, {48, 5}) {}

 protected:
  void Draw(draw::DrawContext& target, const draw::Size& size) override {
    const draw::Rect field{0, 0, size.cx + 1, size.cy};
    draw::MemoryDC memory(target, field);
    draw::DrawContext& dc = memory.dc();
    DrawFieldBackground(dc, field);
    DrawFieldDescriptionStep(dc, field);
    DrawFieldValue(dc, field);
    DrawFieldPicture(dc, field);
    DrawFieldSwitch(dc, field);
    if (!_functionGroup.empty())
      DrawFunctionGroup(dc, _functionGroup, _controlType + L" Indication", _active != 0, false);
  }

  void DrawFieldValue(draw::DrawContext& dc, const draw::Rect&) const override {
    if (_timeValueType == -1) return;
    if (_timeValueType != 0 && _timeValueType != 1) {
      DrawValueText(dc, kBox, _timeValueString, _timeValueStringUnit, false, false);
      return;
    }
    const bool isLong = _timeValueType == 0;
    if (isLong ? _timeValueLong == 0 : _timeValueDouble == std::numeric_limits<double>::infinity()) return;
    const bool fine = _useFineResolution == 1;
    if (_delayUnit == 1) {
      isLong ? LongDistance(dc, fine, kMetresPerMillisecond, L"m", true) : Metres(dc, fine);
    } else if (_delayUnit == 2) {
      isLong ? LongDistance(dc, fine, kFeetPerMillisecond, L"ft", false) : Feet(dc, fine);
    } else {
      isLong ? LongTime(dc, fine) : Time(dc, fine);
    }
  }

  bool SetAttribute(std::int16_t id, const zelk::ControlValue& value) override {
    return zelk::StoreById(id, value, {{1, &_stripNumber},         {2, &_zebra},
                                       {3, &_controlType},         {4, &_brightness},
                                       {5, &_separator},           {6, &_active},
                                       {7, &_timeValueType},       {8, &_timeValueLong},
                                       {9, &_timeValueDouble},     {10, &_pictureCell},
                                       {11, &_pictureList},        {12, &_pictureListGrey},
                                       {13, &_fieldDescription},   {14, &_fieldSubDescription},
                                       {15, &_switchValue},        {16, &_switchOffLabel},
                                       {17, &_switchOnLabel},      {18, &_switchActive},
                                       {19, &_parameterCopyState}, {20, &_buttonCopySate},
                                       {21, &_isolationState},     {22, &_useFineResolution},
                                       {23, &_timeValueString},    {24, &_timeValueStringUnit},
                                       {25, &_functionGroup},      {26, &_delayUnit},
                                       {27, &_switchFromImages},   {28, &_backgroundInactive},
                                       {29, &_backgroundActive},   {30, &_backgroundFromImages}});
  }

 private:
  static constexpr draw::Rect kBox{4, 16, 54, 32};
  static constexpr draw::Rect kTall{4, 16, 54, 48};  // the box down to 48: room for a unit below

  void LongTime(draw::DrawContext& dc, bool fine) const {
    const std::int32_t v = _timeValueLong;
    if (v < 1000) {
      DrawValue(dc, kBox, v, L"ms", false, 3, false, false);
    } else if (fine) {
      DrawValue(dc, kBox, double(v) / 1000, L"sec", false, 3, false);
    } else {
      DrawValue(dc, kBox, std::int32_t(v / 1000), L"sec", false, 3, false, false);
    }
  }

  void Time(draw::DrawContext& dc, bool fine) const {
    const double x = _timeValueDouble;
    if (fine) {
      DrawNumber(dc, kTall, x, L"ms", false, 6, x >= 1000 ? 1 : 2, false, true);
    } else if (x >= 1000) {
      DrawValue(dc, kBox, x / 1000, L"sec", false, 3, false);
    } else if (x > 0 && x < 0.1) {
      DrawValue(dc, kBox, x * 1000, L"us", false, 0, false);
    } else {
      DrawValue(dc, kBox, x, L"ms", false, 3, false);
    }
  }

  // A long delay as a distance: whole units to 99 (metres: taken as
  // unsigned), hundreds of them from there.
  void LongDistance(draw::DrawContext& dc, bool fine, double perMillisecond, const std::wstring& unit,
                    bool metres) const {
    const std::int32_t d = std::int32_t(double(_timeValueLong) * perMillisecond);
    const bool small = metres ? std::uint32_t(d) <= 99 : d < 100;
    if (small) {
      DrawValue(dc, kBox, d, unit, false, 3, false, metres);
    } else if (fine) {
      DrawValue(dc, metres ? kTall : kBox, double(d) / 100, L"/100" + unit, false, 3, false);
    } else {
      DrawValue(dc, kBox, std::int32_t(d / 100), L"/100" + unit, false, 3, false, metres);
    }
  }

  void Metres(draw::DrawContext& dc, bool fine) const {
    const double d = _timeValueDouble * kMetresPerMillisecond;
    const bool small = d >= 0 && d < 100;
    if (fine) {
      DrawNumber(dc, kTall, d, L"m", false, 6, small ? 2 : 1, false, true);
    } else {
      DrawNumber(dc, kTall, std::floor(d), L"m", false, 6, 0, false, true);
    }
  }

  // Feet and a foot mark; fine, the inches under them: the remainder of the
  // distance in inches by 12, with the distance's sign.
  void Feet(draw::DrawContext& dc, bool fine) const {
    const double d = _timeValueDouble * kFeetPerMillisecond;
    DrawValueText(dc, kBox, Fixed(std::floor(d), 0) + L"'", L"", false, false);
    if (!fine) return;
    DrawValueText(dc, {4, 32, 54, 48}, Fixed(std::fmod(d * 12, 12), d >= 0 && d < 1000 ? 1 : 0) + L"\"", L"", false,
                  false);
  }

  static std::wstring Fixed(double value, int precision) {
    std::wstring text = FormatNumber(value, false, precision, 12);
    return value < 0 && text.find_first_not_of(L"0.") != std::wstring::npos ? L"-" + text : text;
  }

  std::int32_t _timeValueType = -1;                                   // 0 long, 1 double, 2 text, -1 no value
  std::int32_t _timeValueLong = 0;                                    // ms
  double _timeValueDouble = std::numeric_limits<double>::infinity();  // ms
  std::int32_t _useFineResolution = 0;
  std::wstring _timeValueString;
  std::wstring _timeValueStringUnit;
  std::wstring _functionGroup;
  std::int32_t _delayUnit = 0;  // 1 metres, 2 feet, any other time
};

}  // namespace

ZELK_CONTROL_CLASS(ZelkTimeControl)
