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

class ZelkFXPanControl final : public zelk::FxField {
 public:
  explicit ZelkFXPanControl(zelk::ControlsLibrary* library) : FxField(library) {}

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
                                                    {15, &_parameterCopyState},
                                                    {16, &_backgroundInactive},
                                                    {17, &_backgroundActive},
                                                    {18, &_backgroundFromImages}});
  }

 private:
  std::int32_t _valueType = 0;  // -1 none, 0 long, other double
  std::int32_t _longValue = 0;  // negative: left
  double _doubleValue = std::numeric_limits<double>::infinity();
};

}  // namespace

ZELK_CONTROL_CLASS(ZelkFXPanControl)
