// ZelkTouchscreenButtonControl: the master screen's "Link Setup" key, drawn
// from pictures, selected while its value is exactly 1.

#include <cstdint>
#include <string>

#include "zelk/ControlBase.h"
#include "zelk/ControlImpl.h"

namespace {

namespace draw = plat::draw;
namespace text = plat::draw::text;

// Paints one key in a selected or a deselected look from a number that SetAttribute stores. Draw
// compares that number once and lets the result choose both the picture and the caption colour, so
// the two agree.
class ZelkTouchscreenButtonControl final : public zelk::ControlImpl, public zelk::ControlBase {
 public:
  explicit ZelkTouchscreenButtonControl(zelk::ControlsLibrary* library)
      : ControlBase(library),
        deselected_(library->GetImageList(L"SCREEN LRC Setup Button Deselect")),
        selected_(library->GetImageList(L"SCREEN LRC Setup Button Select")),
        background_(library->GetImageList(L"SCREEN MENU Function Background")) {}

  void Initialize(int width, int height) override { ControlBase::Initialize(width, height, L"Field Bright"); }

 protected:
  void Draw(draw::DrawContext& target, const draw::Size& size) override {
    draw::MemoryDC memory(target, {0, 0, size.cx, size.cy});
    draw::DrawContext& dc = memory.dc();
    const bool selected = value_ == 1;
    if (background_ != nullptr) background_->Draw(dc, 0, {0, 0}, 0);
    dc.setBackgroundMode(draw::BackgroundMode::Transparent);
    // A null picture is skipped and the caption is still drawn.
    if (zelk::ImageList* key = selected ? selected_ : deselected_) key->DrawAlpha(dc, 0, {0, 0});
    // The context's own font: the key names none.
    dc.setTextColour(library()->GetColor(selected ? L"Grey 45" : L"White"));
    // The box is off centre: at 100 by 50 it is {0, 4, 94, 40}, so the caption centres on (47,
    // 22), left of and above the middle.
    draw::Rect box{0, 4, size.cx - 6, size.cy - 10};
    dc.drawText(L"Link Setup", box, text::Center | text::VCenter | text::SingleLine | text::NoPrefix);
  }

  bool SetAttribute(std::int16_t id, const zelk::ControlValue& value) override {
    // Any other id stops at the first test and returns false with value_ unchanged.
    return id == 1 && value.store(value_);
  }

 private:
  std::int32_t value_ = 0;  // exactly 1: selected
  zelk::ImageList* deselected_;
  zelk::ImageList* selected_;
  zelk::ImageList* background_;
};

}  // namespace

ZELK_CONTROL_CLASS(ZelkTouchscreenButtonControl)
