// ZelkFXReverixLogoControl: the effects units' brand logo at the top left
// of the field and the unit's name under it ("RVX" and its number).

#include <cstdint>
#include <string>

#include "zelk/FxField.h"

namespace {

namespace draw = plat::draw;

class ZelkFXReverixLogoControl final : public zelk::FxField {
 public:
  explicit ZelkFXReverixLogoControl(zelk::ControlsLibrary* library) : FxField(library) { _active = 0; }

 protected:
  void Draw(draw::DrawContext& target, const draw::Size& size) override {
    const draw::Rect field{0, 0, size.cx + 1, size.cy};
    draw::MemoryDC memory(target, field);
    draw::DrawContext& dc = memory.dc();
    DrawFieldBackground(dc, field);
    DrawDescription(dc, {4, 49, 54, 65}, L"RVX" + _instance, L"", IndicationColour(), L"Group Name", _active != 0,
                    false, false, false);
    const std::wstring& logo = _active != 0 ? _pictureList : _pictureListGrey;
    if (logo.empty()) return;  // no list named: none asked for
    if (zelk::ImageList* list = library()->GetImageList(logo)) list->DrawAlpha(dc, 0, {4, 4});
  }

  bool SetAttribute(std::int16_t id, const zelk::ControlValue& value) override {
    return StoreFxId(id, value) || zelk::StoreById(id, value,
                                                   {{7, &_pictureList},
                                                    {8, &_pictureListGrey},
                                                    {9, &_instance},
                                                    {10, &_backgroundInactive},
                                                    {11, &_backgroundActive},
                                                    {12, &_backgroundFromImages}});
  }

 private:
  std::wstring _instance;  // the unit's name
};

}  // namespace

ZELK_CONTROL_CLASS(ZelkFXReverixLogoControl)
