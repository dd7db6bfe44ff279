// ZelkFXRatioControl: the field of a reverb's bass-boost ratio, shown as
// the text its table gives, right-aligned at the top right; the picture at
// (7, 20). The ratio's number is kept and not drawn.

#include <cstdint>
#include <string>

#include "zelk/FxField.h"

namespace {

namespace draw = plat::draw;

class ZelkFXRatioControl final : public zelk::FxField {
 public:
  explicit ZelkFXRatioControl(zelk::ControlsLibrary* library) : FxField(library, {7, 20}) {}

 protected:
  void Draw(draw::DrawContext& target, const draw::Size& size) override {
    const draw::Rect field{0, 0, size.cx + 1, size.cy};
    draw::MemoryDC memory(target, field);
    draw::DrawContext& dc = memory.dc();
    DrawFieldBackground(dc, field);
    DrawFxDescription(dc, field);
    DrawValueText(dc, {52, 5, 97, 19}, _fieldValue, L"", true, false);
    DrawFxPicture(dc, field);
  }

  bool SetAttribute(std::int16_t id, const zelk::ControlValue& value) override {
    return StoreFxId(id, value) || zelk::StoreById(id, value,
                                                   {{7, &_value},
                                                    {8, &_pictureCell},
                                                    {9, &_pictureList},
                                                    {10, &_pictureListGrey},
                                                    {11, &_fieldDescription},
                                                    {12, &_fieldValue},
                                                    {13, &_parameterCopyState},
                                                    {14, &_backgroundInactive},
                                                    {15, &_backgroundActive},
                                                    {16, &_backgroundFromImages}});
  }

 private:
  double _value = 0;  // stored, not drawn
  std::wstring _fieldValue;
};

}  // namespace

ZELK_CONTROL_CLASS(ZelkFXRatioControl)
