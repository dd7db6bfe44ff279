// ZelkInputSelectControl: the "INPUT" field that chooses between the
// channel's input and the oscillator: the input's picture while the input
// feeds the channel, grey while the oscillator does, and the oscillator key.

#include <cstdint>
#include <string>

#include "zelk/ParameterField.h"

namespace {

namespace draw = plat::draw;

class ZelkInputSelectControl final : public zelk::ParameterField {
 public:
  explicit ZelkInputSelectControl(zelk::ControlsLibrary* library) : ParameterField(library) {
    _controlType = L"INP";
    _zebra = 1;  // bright or dark by the strip number, always
    _backgroundFromImages = 1;
    _backgroundActive = L"Input TCX Background ON";
    _backgroundInactive = L"TCX Background Blank";
  }

 protected:
  void Draw(draw::DrawContext& target, const draw::Size& size) override {
    const draw::Rect field{0, 0, size.cx, size.cy};
    draw::MemoryDC memory(target, field);
    draw::DrawContext& dc = memory.dc();
    DrawImage(_oscValue != 1, dc, 0, {0, 0}, 0);
    DrawFieldDescription(dc, field, L"INPUT", L"", L"INP Indication", true, _parameterCopyState > 0, false,
                         _isolationState > 0);
    if (_oscValue == -1) return;
    if (_pictureCell != -1) {
      FillBlackPatch(dc, library());
      if (zelk::ImageList* list = library()->GetImageList(_oscValue == 0 ? _pictureList : _pictureListGrey))
        list->DrawAlpha(dc, _pictureCell, {7, 20});
    }
    if (zelk::ImageList* key = library()->GetImageList(_oscValue == 1 ? L"Input OSC ON" : L"Input OSC OFF"))
      key->DrawAlpha(dc, 0, {3, 67});
  }

  bool SetAttribute(std::int16_t id, const zelk::ControlValue& value) override {
    return zelk::StoreById(id, value,
                           {{1, &_stripNumber},
                            {2, &_pictureCell},
                            {3, &_pictureList},
                            {4, &_pictureListGrey},
                            {5, &_oscValue},
                            {7, &_stored7},
                            {8, &_parameterCopyState},
                            {9, &_buttonCopySate},
                            {10, &_isolationState}});
  }

 private:
  std::int32_t _oscValue = -1;  // 1 the oscillator feeds the channel, 0 the input, -1 unknown
  std::int32_t _stored7 = 1;    // stored, not used
};

}  // namespace

ZELK_CONTROL_CLASS(ZelkInputSelectControl)
