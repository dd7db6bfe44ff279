// ZelkFXTypeControl: a choice of an effects unit shown as a text in a box:
// the unit's algorithm (the TYPE field, with the key that opens and closes
// the bay's page for choosing it) or a choice parameter (delay type, tap
// swap, waveform). The box is lit while the choosing page is open; a field
// without the key shows the encoder's black patch there.

#include <cstdint>
#include <string>

#include "zelk/FxField.h"

namespace {

namespace draw = plat::draw;
namespace text = plat::draw::text;

class ZelkFXTypeControl final : public zelk::FxField {
 public:
  explicit ZelkFXTypeControl(zelk::ControlsLibrary* library) : FxField(library) { _active = 0; }

 protected:
  void Draw(draw::DrawContext& target, const draw::Size& size) override {
    const draw::Rect field{0, 0, size.cx + 1, size.cy};
    draw::MemoryDC memory(target, field);
    draw::DrawContext& dc = memory.dc();
    DrawFieldBackground(dc, field);
    DrawFxDescription(dc, field);
    selectFont(dc, L"Config information");
    const draw::Colour indication = library()->GetColor(IndicationColour());
    draw::Rect box{6, 20, 94, 50};
    const bool open = _configActive == 1;
    if (_boxFromImages != 0) {
      if (zelk::ImageList* list = library()->GetImageList(open ? _boxOpen : _boxClosed))
        list->DrawAlpha(dc, 0, {6, 20});
    } else {
      dc.fillRect(box, open ? indication : library()->GetColor(L"Black"));
    }
    dc.setTextColour(open ? draw::rgb(44, 44, 44) : library()->GetColor(L"Yellow"));
    dc.setBackgroundMode(draw::BackgroundMode::Transparent);
    dc.drawText(_type, box, text::Center | text::VCenter | text::SingleLine | text::NoPrefix);
    if (_configActive == -1) {
      FillBlackPatch(dc, library());
      return;
    }
    if (_keyFromImages != 0) {
      if (zelk::ImageList* list = library()->GetImageList(open ? _keyOpen : _keyClosed))
        list->DrawAlpha(dc, 0, {3, 67});
    } else {
      DrawConfigLockSymbol(dc, field, _active == 1 ? indication : zelk::GreyOut(indication), _configActive != 0);
    }
  }

  bool SetAttribute(std::int16_t id, const zelk::ControlValue& value) override {
    return StoreFxId(id, value) || zelk::StoreById(id, value,
                                                   {{7, &_type},
                                                    {8, &_fieldDescription},
                                                    {9, &_fieldSubDescription},
                                                    {10, &_configActive},
                                                    {11, &_parameterCopyState},
                                                    {12, &_boxClosed},
                                                    {13, &_boxOpen},
                                                    {14, &_boxFromImages},
                                                    {15, &_backgroundInactive},
                                                    {16, &_backgroundActive},
                                                    {17, &_backgroundFromImages},
                                                    {18, &_keyClosed},
                                                    {19, &_keyOpen},
                                                    {20, &_keyFromImages}});
  }

 private:
  std::wstring _type;
  std::int32_t _configActive = -1;  // -1 no key, 0 closed, 1 open
  std::wstring _boxClosed;
  std::wstring _boxOpen;
  std::int32_t _boxFromImages = 0;
  std::wstring _keyClosed;
  std::wstring _keyOpen;
  std::int32_t _keyFromImages = 0;
};

}  // namespace

ZELK_CONTROL_CLASS(ZelkFXTypeControl)
