// ZelkFXPanControl: the field of a delay tap's or a pitch voice's pan: its
// magnitude with "L" (left, negative) or "R", or 0 at the centre,
// right-aligned at the top right; the picture at (6, 20).

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "zelk/FxField.h"

namespace {

namespace draw = plat::draw;

class ZelkFXPanControl final : public zelk::FxNumberField {
 public:
  explicit ZelkFXPanControl(zelk::ControlsLibrary* library) : FxNumberField(library, {6, 20}, 0) {}

 protected:
  void Draw(draw::DrawContext& target, const draw::Size& size) override {
    const draw::Rect field{0, 0, size.cx + 1, size.cy};
    draw::MemoryDC memory(target, field);
    draw::DrawContext& dc = memory.dc();
    DrawFieldBackground(dc, field);
    DrawFxDescription(dc, field);
    std::wstring text;
    if (_valueType == 0) {
      const std::int64_t v = _longValue;
      text = v == 0 ? L"0" : std::to_wstring(v < 0 ? -v : v) + (v < 0 ? L"L" : L"R");
    } else if (_valueType != -1 && _doubleValue != std::numeric_limits<double>::infinity()) {
      const double v = _doubleValue;
      text = v == 0 ? L"0" : StreamText(std::fabs(v)) + (v < 0 ? L"L" : L"R");
    }
    if (!text.empty()) DrawValueText(dc, {52, 5, 97, 19}, text, L"", true, false);
    DrawFxPicture(dc, field);
  }
};

}  // namespace

ZELK_CONTROL_CLASS(ZelkFXPanControl)
