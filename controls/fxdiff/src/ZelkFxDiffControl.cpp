// ZelkFxDiffControl: the field of the diffusion of a reverb: the amount below the description, without a unit (0 shown),
// and the picture at the top right, drawn last.

#include <cstdint>
#include <limits>
#include <string>

#include "zelk/FxField.h"

namespace {

namespace draw = plat::draw;

class ZelkFxDiffControl final : public zelk::FxField {
 public:
  explicit ZelkFxDiffControl(zelk::ControlsLibrary* library) : FxField(library, {49, 4}) {}

 protected:
  void Draw(draw::DrawContext& target, const draw::Size& size) override {
    const draw::Rect field{0, 0, size.cx + 1, size.cy};
    draw::MemoryDC memory(target, field);
    draw::DrawContext& dc = memory.dc();
    DrawFieldBackground(dc, field);
    DrawFxDescription(dc, field);
    const draw::Rect box{4, 16, 54, 32};
    if (_valueType == 0) {
      if (!(kHideLongZero && _longValue == 0)) DrawValue(dc, box, _longValue, L"", false, 3, false, false);
    } else if (_valueType != -1 && _doubleValue != std::numeric_limits<double>::infinity()) {
      DrawValue(dc, box, _doubleValue, L"", false, 3, false);
    }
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
  static constexpr bool kHideLongZero = false;

  std::int32_t _valueType = -1;  // -1 none, 0 long, other double
  std::int32_t _longValue = 0;
  double _doubleValue = std::numeric_limits<double>::infinity();
};

}  // namespace

ZELK_CONTROL_CLASS(ZelkFxDiffControl)
