// ZelkFxLibraryControl: one effects unit as an entry of the copy-and-paste
// page: "RVX" and the unit's name on its panel, the algorithm centred
// under it, and the copy marker of the unit at the top left.

#include <cstdint>
#include <string>

#include "zelk/ControlBase.h"
#include "zelk/ControlImpl.h"
#include "zelk/ControlValue.h"
#include "zelk/SwitchBase.h"

namespace {

namespace draw = plat::draw;
namespace text = plat::draw::text;

class ZelkFxLibraryControl final : public zelk::ControlImpl, public zelk::ControlBase {
 public:
  explicit ZelkFxLibraryControl(zelk::ControlsLibrary* library)
      : ControlBase(library),
        panel_(library->GetImageList(L"SCREEN CPL FX Type BG")),
        ground_(library->GetImageList(L"SCREEN MENU SHOW TCX Grey Background")) {
    overview_.Initialize(library);
  }

  void Initialize(int width, int height) override { ControlBase::Initialize(width, height, L"Field Bright"); }

 protected:
  void Draw(draw::DrawContext& target, const draw::Size& size) override {
    const int width = size.cx;
    draw::MemoryDC memory(target, {0, 0, width, size.cy});
    draw::DrawContext& dc = memory.dc();
    if (ground_ != nullptr) ground_->DrawAlpha(dc, 0, {0, 0});
    dc.setBackgroundMode(draw::BackgroundMode::Transparent);
    if (panel_ != nullptr) panel_->DrawAlpha(dc, 0, {7, 10});
    selectFont(dc, L"FX Type");
    dc.setTextColour(draw::rgb(255, 255, 255));
    draw::Rect header{11, 12, width - 9, 22};
    dc.drawText(L"RVX " + _effectName, header, text::NoPrefix);
    dc.setTextColour(draw::rgb(40, 48, 67));
    draw::Rect algorithm{9, 24, width - 9, 48};
    // A name longer than the panel ends in an ellipsis rather than losing both its ends.
    dc.drawText(_algorithmName, algorithm,
                text::SingleLine | text::Center | text::VCenter | text::NoPrefix | text::EndEllipsis);
    if (_effectCopy != 0) {
      overview_.SetState(1, 0);  // frame state 2
      overview_.SetIndicatorState(std::uint32_t(_effectCopy), 0);
    }
    overview_.DrawIndicator(dc, 7, 6, _effectCopy);
  }

  bool SetAttribute(std::int16_t id, const zelk::ControlValue& value) override {
    return zelk::StoreById(id, value, {{1, &_effectName}, {2, &_algorithmName}, {3, &_effectOnOff}, {4, &_effectCopy}});
  }

 private:
  zelk::ImageList* panel_;
  zelk::ImageList* ground_;
  zelk::OverviewState overview_;
  std::wstring _effectName;
  std::wstring _algorithmName;
  std::int32_t _effectOnOff = 0;  // stored, not drawn
  std::int32_t _effectCopy = 0;
};

}  // namespace

ZELK_CONTROL_CLASS(ZelkFxLibraryControl)
