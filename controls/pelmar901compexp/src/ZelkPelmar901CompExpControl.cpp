// ZelkPelmar901CompExpControl: a dynamic-EQ band's compression/expansion
// field: the amount as its finished text at the top right, a 17-segment
// centre-zero meter of the band's gain change in the unit inserted in the
// channel (right of the centre for compression, left for expansion), the
// scale picture and the band's FAST key.

#include <array>
#include <cstdint>
#include <string>

#include "zelk/ConnectionName.h"
#include "zelk/ParameterField.h"

namespace {

namespace draw = plat::draw;

constexpr int kUnits = 16;
constexpr std::int16_t kFirstMeter = 24;

// The cell of "Pelmar CompExp Meter" of segment i (1 to 17) for the meter
// value v: 0 the centre, 2 a lit left segment, 1 a lit right one, 3 dark.
int SegmentCell(int i, std::int32_t v) {
  const std::int64_t c = v > 0 ? 18 - std::int64_t(v) : 9;
  if (i == 9) return 0;
  if (i < 9) return i >= c && c != 0 ? 2 : 3;
  return i <= c && c != 0 ? 1 : 3;
}

class ZelkPelmar901CompExpControl final : public zelk::ParameterField {
 public:
  explicit ZelkPelmar901CompExpControl(zelk::ControlsLibrary* library)
      : ParameterField(library), meter_(library->GetImageList(L"Pelmar CompExp Meter")) {
    _separator = 2;
  }

 protected:
  void Draw(draw::DrawContext& target, const draw::Size& size) override {
    const draw::Rect field{0, 0, size.cx + 1, size.cy};
    draw::MemoryDC memory(target, field);
    draw::DrawContext& dc = memory.dc();
    DrawFieldBackground(dc, field);
    DrawFieldDescriptionStep(dc, field);
    DrawValueText(dc, {52, 5, 97, 19}, _value, L"", true, false);
    const zelk::DynamicEqUnit unit = zelk::ParseDynamicEqUnit(_insertedEffectName);
    if (unit.named && unit.valid() && meter_ != nullptr) {
      const std::int32_t v = meters_[std::size_t(unit.slot)];
      for (int i = 1; i <= 17; ++i)
        meter_->Draw(dc, SegmentCell(i, v), {8 + 5 * (i - 1), 28}, 0);
    }
    if (_pictureCell != -1) {
      FillBlackPatch(dc, library());
      if (zelk::ImageList* scale = library()->GetImageList(_active != 0 ? _pictureList : _pictureListGrey))
        scale->DrawAlpha(dc, _pictureCell, {8, 40});
    }
    DrawFieldSwitch(dc, field);
  }

  // Without zebra the field is always bright: it has no brightness of its own.
  std::wstring UnstripedBrightness() const override { return L"Bright"; }

  bool SetAttribute(std::int16_t id, const zelk::ControlValue& value) override {
    if (id >= kFirstMeter && id < kFirstMeter + kUnits) return value.store(meters_[std::size_t(id - kFirstMeter)]);
    return zelk::StoreById(id, value,
                           {{1, &_stripNumber},
                            {2, &_zebra},
                            {3, &_controlType},
                            {4, &_active},
                            {5, &_value},
                            {6, &_pictureCell},
                            {7, &_pictureList},
                            {8, &_pictureListGrey},
                            {9, &_fieldDescription},
                            {10, &_fieldSubDescription},
                            {11, &_switchValue},
                            {12, &_switchOffLabel},
                            {13, &_switchOnLabel},
                            {14, &_switchActive},
                            {15, &_separator},
                            {16, &_parameterCopyState},
                            {17, &_buttonCopySate},
                            {18, &_isolationState},
                            {19, &_switchFromImages},
                            {20, &_backgroundInactive},
                            {21, &_backgroundActive},
                            {22, &_backgroundFromImages},
                            {23, &_bandOn},
                            {40, &_insertedEffectName}});
  }

 private:
  zelk::ImageList* meter_;
  std::wstring _value;
  std::int32_t _bandOn = 0;  // stored, not drawn
  std::wstring _insertedEffectName;
  std::array<std::int32_t, kUnits> meters_{};
};

}  // namespace

ZELK_CONTROL_CLASS(ZelkPelmar901CompExpControl)
