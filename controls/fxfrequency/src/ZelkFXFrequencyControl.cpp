// ZelkFXFrequencyControl: the field of an effects frequency (the reverbs'
// and delays' high and low cut): in Hz below 1000 and in kHz from there,
// right-aligned at the top right, or the text its table gives with its
// "kHz" as the unit; the picture at (6, 20) and the IN key, never marked.

#include <cstdint>
#include <limits>
#include <string>

#include "zelk/FxField.h"

namespace {

namespace draw = plat::draw;

class ZelkFXFrequencyControl final : public zelk::FxSwitchedValueField {
 public:
  explicit ZelkFXFrequencyControl(zelk::ControlsLibrary* library) : FxSwitchedValueField(library) {}

 protected:
  void Draw(draw::DrawContext& target, const draw::Size& size) override {
    const draw::Rect field{0, 0, size.cx + 1, size.cy};
    draw::MemoryDC memory(target, field);
    draw::DrawContext& dc = memory.dc();
    DrawFieldBackground(dc, field);
    DrawFxDescription(dc, field);
    DrawFxFrequency(dc);
    DrawFieldPicture(dc, field);
    DrawSwitchKey(dc, field, false);
  }

 private:
  static constexpr draw::Rect kBox{36, 2, 98, 18};

  void DrawFxFrequency(draw::DrawContext& dc) const {
    if (!_valueText.empty()) {
      const std::size_t unit = _valueText.find(L"kHz");
      if (unit == std::wstring::npos) {
        DrawValueText(dc, kBox, _valueText, L"", true, false);
      } else {
        DrawValueText(dc, kBox, std::wstring(_valueText).erase(unit, 3), L"kHz", true, false);
      }
    } else if (_valueType == 0) {
      if (_longValue == 0) return;
      if (_longValue < 1000) {
        DrawValue(dc, kBox, _longValue, L"Hz", false, 3, true, false);
      } else {
        DrawValue(dc, kBox, std::int32_t(_longValue / 1000), L"kHz", false, 3, true, false);
      }
    } else if (_valueType != -1 && _doubleValue != std::numeric_limits<double>::infinity()) {
      if (_doubleValue < 1000) {
        DrawValue(dc, kBox, _doubleValue, L"Hz", false, 3, true);
      } else {
        DrawValue(dc, kBox, _doubleValue / 1000, L"kHz", false, 3, true);
      }
    }
  }
};

}  // namespace

ZELK_CONTROL_CLASS(ZelkFXFrequencyControl)
