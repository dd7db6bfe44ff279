// ZelkFXTimeControl: the field of an effects time (pre-delay, reverb times,
// delay times, tempo): in us, ms or sec below the description, or as the
// text its table gives (one line, or two at a literal "\n"); the picture at
// the top right narrows the description's area, and the tempo fields carry
// the TAP key, marked for copy and paste with the parameter.

#include <cstdint>
#include <limits>
#include <string>

#include "zelk/FxField.h"

namespace {

namespace draw = plat::draw;

class ZelkFXTimeControl final : public zelk::FxSwitchedValueField {
 public:
  explicit ZelkFXTimeControl(zelk::ControlsLibrary* library) : FxSwitchedValueField(library, {49, 4}) {}

 protected:
  void Draw(draw::DrawContext& target, const draw::Size& size) override {
    const draw::Rect field{0, 0, size.cx + 1, size.cy};
    draw::MemoryDC memory(target, field);
    draw::DrawContext& dc = memory.dc();
    DrawFieldBackground(dc, field);
    DrawSwitchKey(dc, field, _parameterCopyState > 0);
    // The description's area ends with the value box at 54, not at the picture's left edge (49): "PRE" and
    // its "DLY" need the five pixels more, and the picture's own left part is clear.
    DrawFxDescription(dc, TextArea(field, 54, DrawFxPicture(dc, field)));
    DrawTime(dc, BelowDescriptionBox());
  }

 private:
  void DrawTime(draw::DrawContext& dc, const draw::Rect& box) const {
    if (_valueType == -1) return;
    if (!_valueText.empty()) {
      const std::size_t pair = _valueText.find(L"\\n");
      DrawValueText(dc, box, _valueText.substr(0, pair), L"", false, false);
      if (pair != std::wstring::npos)
        DrawValueText(dc, box.offset(0, 16), _valueText.substr(pair + 2), L"", false, false);
    } else if (_valueType == 0) {
      if (_longValue < 1000) {
        DrawValue(dc, box, _longValue, L"ms", false, 3, false, false);
      } else {
        DrawValue(dc, box, std::int32_t(_longValue / 1000), L"sec", false, 3, false, false);
      }
    } else if (_valueType == 1 && _doubleValue != std::numeric_limits<double>::infinity()) {
      const double x = _doubleValue;
      if (x >= 1000) {
        DrawValue(dc, box, x / 1000, L"sec", false, 3, false);
      } else if (x > 0 && x < 0.1) {
        DrawValue(dc, box, x * 1000, L"us", false, 0, false);
      } else {
        DrawValue(dc, box, x, L"ms", false, 3, false);
      }
    }
  }
};

}  // namespace

ZELK_CONTROL_CLASS(ZelkFXTimeControl)
