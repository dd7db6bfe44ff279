// ZelkPelmar901LevelControl: a dynamic-EQ band's threshold field: the value
// with its unit at the top left, the scale picture, the band's BELOW key,
// the brand logo and the band's relative-level meter of the unit inserted in
// the channel (the unit its inserted-effect name gives). A disabled device
// draws the field unlit.

#include <array>
#include <cstdint>
#include <limits>
#include <string>

#include "zelk/ConnectionName.h"
#include "zelk/ParameterField.h"

namespace {

namespace draw = plat::draw;

// Both the length of meters_ and the width of its id range, so the meter ids run from 50 to 65.
constexpr int kUnits = 16;
// The meter ids start above the highest id in the attribute table, 39, so the two ranges do not
// overlap.
constexpr std::int16_t kFirstMeter = 50;

// SetAttribute only stores what arrives; Draw works out the whole picture from the stored values
// on each paint.
class ZelkPelmar901LevelControl final : public zelk::ParameterField {
 public:
  // The meter's images have a fixed name and are looked up once here. The scale and logo lists are
  // named by attributes, so Draw looks them up on each paint.
  explicit ZelkPelmar901LevelControl(zelk::ControlsLibrary* library)
      : ParameterField(library), relMeter_(library->GetImageList(L"Pelmar Rel Meter")) {}

 protected:
  void Draw(draw::DrawContext& target, const draw::Size& size) override {
    const draw::Rect field{0, 0, size.cx + 1, size.cy};
    draw::MemoryDC memory(target, field);
    draw::DrawContext& dc = memory.dc();
    // The two tests agree for 0 and 1 but not for other values: with _active at 2 and
    // _deviceDisabled at 0, the background is unlit while the text and scale are lit.
    const bool lit = _active == 1 && _deviceDisabled == 0;
    const bool textLit = _active != 0 && _deviceDisabled != 1;
    if (_backgroundFromImages != 0) {
      DrawImage(lit, dc, 0, {0, 0}, 0);
    } else {
      FillBackground(dc, field, lit);
    }
    DrawFieldDescription(dc, field, _fieldDescription, _fieldSubDescription, _controlType + L" Indication", textLit,
                         _parameterCopyState > 0, false, _isolationState > 0);
    const draw::Rect value{4, 16, 54, 32};
    const bool sign = _drawValueSign == 1;
    // Type 0 takes the integer, -1 shows nothing, and any other type takes the double. An integer
    // of 0 leaves the place empty, whereas a double of 0.0 is drawn; for the double, infinity
    // means no value.
    if (_levelValueType == 0) {
      if (_levelValueLong != 0) DrawValue(dc, value, _levelValueLong, _unit, sign, 3, false, false);
    } else if (_levelValueType != -1 && _levelValueDouble != std::numeric_limits<double>::infinity()) {
      DrawValue(dc, value, _levelValueDouble, _unit, sign, 3, false);
    }
    if (!_functionGroup.empty()) DrawFunctionGroup(dc, _functionGroup, _controlType + L" Indication", textLit, false);
    if (_pictureCell != -1) {
      // The patch has to come before the scale, which is blended over it.
      if (_drawEncoderBase == 1) FillBlackPatch(dc, library());
      if (zelk::ImageList* scale = library()->GetImageList(textLit ? _pictureList : _pictureListGrey))
        scale->DrawAlpha(dc, _pictureCell, {57, 2});
    }
    if (_switchValid == 1) DrawSwitchKey(dc, field, _buttonCopySate > 0);
    // Both band numbers start at -1 and so would compare equal; the first test keeps the eye
    // hidden until the field has a band of its own.
    if (_myEqBand != -1 && _myEqBand == _lastSelectedEqBand)
      if (zelk::ImageList* eye = library()->GetImageList(L"EQ EYE")) eye->DrawAlpha(dc, 0, {34, 48});
    if (!_brandLogoOn.empty())
      if (zelk::ImageList* logo = library()->GetImageList(_brandLogoOn))
        logo->DrawAlpha(dc, 0, {_brandLogoX, _brandLogoY});
    // The name is parsed on each paint, so a new name switches the meter to another unit's stored
    // value without that value being sent again.
    const zelk::DynamicEqUnit unit = zelk::ParseDynamicEqUnit(_insertedEffectName);
    // The slot is used as an index into meters_ only after valid() has accepted it.
    if (unit.named && unit.valid() && relMeter_ != nullptr) {
      const std::int32_t v = meters_[std::size_t(unit.slot)];
      // The value is itself the cell number: 3 draws cell 3, while -1 or 7 draws no meter at all.
      if (v >= 0 && v <= 6) relMeter_->Draw(dc, v, {87, 2}, 0);
    }
  }

  bool SetAttribute(std::int16_t id, const zelk::ControlValue& value) override {
    // Id 53 goes to meters_[3]. The range test keeps the index within 0 to 15, and id 66 falls
    // through to the table, which has no such entry.
    if (id >= kFirstMeter && id < kFirstMeter + kUnits) return value.store(meters_[std::size_t(id - kFirstMeter)]);
    return zelk::StoreById(id, value,
                           {{1, &_stripNumber},
                            {2, &_zebra},
                            {3, &_controlType},
                            {4, &_brightness},
                            {5, &_separator},
                            {6, &_active},
                            {7, &_levelValueType},
                            {8, &_levelValueLong},
                            {9, &_levelValueDouble},
                            {10, &_pictureCell},
                            {11, &_pictureList},
                            {12, &_pictureListGrey},
                            {13, &_fieldDescription},
                            {14, &_fieldSubDescription},
                            {15, &_unit},
                            {16, &_switchValue},
                            {17, &_switchValid},
                            {18, &_switchOffLabel},
                            {19, &_switchOnLabel},
                            {20, &_functionGroup},
                            {21, &_switchActive},
                            {22, &_myEqBand},
                            {23, &_lastSelectedEqBand},
                            {24, &_parameterCopyState},
                            {25, &_buttonCopySate},
                            {26, &_isolationState},
                            {27, &_secondIsolationState},
                            {28, &_brandLogoOn},
                            {29, &_brandLogoOff},
                            {30, &_drawEncoderBase},
                            {31, &_deviceDisabled},
                            {32, &_drawValueSign},
                            {33, &_switchFromImages},
                            {34, &_backgroundInactive},
                            {35, &_backgroundActive},
                            {36, &_backgroundFromImages},
                            {37, &_brandLogoX},
                            {38, &_brandLogoY},
                            {39, &_insertedEffectName}});
  }

 private:
  // Null when the library gives no such list, in which case Draw leaves the meter out; never
  // deleted here.
  zelk::ImageList* relMeter_;
  std::int32_t _levelValueType = -1;
  std::int32_t _levelValueLong = 0;
  double _levelValueDouble = std::numeric_limits<double>::infinity();
  std::wstring _unit;
  std::int32_t _switchValid = -1;
  std::wstring _functionGroup;
  std::int32_t _myEqBand = -1, _lastSelectedEqBand = -1;
  std::int32_t _secondIsolationState = 0;  // stored, not drawn
  std::wstring _brandLogoOn;
  std::wstring _brandLogoOff;  // stored, not drawn
  std::int32_t _drawEncoderBase = 1;
  std::int32_t _deviceDisabled = 0;
  std::int32_t _drawValueSign = 1;
  std::int32_t _brandLogoX = 5, _brandLogoY = 58;
  std::wstring _insertedEffectName;
  // Starts at zero, so a unit with no value received yet shows cell 0.
  std::array<std::int32_t, kUnits> meters_{};
};

}  // namespace

ZELK_CONTROL_CLASS(ZelkPelmar901LevelControl)
