// ZelkPowerOffScreenControl: the power-off page, 800 x 300: the title, the
// red power-off key, in the middle the yellow software-update key (an update
// package found) or else the orange fast-restart key (where the console has
// one), the grey cancel key, and on the right the mute-on-power-off option
// with the text that says what power-off will do. The PC edition (desk
// emulation on) shows power-off and cancel only. The keys are the page's
// touch fields; this control only draws.

#include <cstdint>
#include <string>
#include <vector>

#include "zelk/ControlBase.h"
#include "zelk/ControlImpl.h"
#include "zelk/ControlValue.h"

namespace {

namespace draw = plat::draw;
namespace text = plat::draw::text;

constexpr draw::Colour kWhite = draw::rgb(255, 255, 255);
constexpr const wchar_t* kKeyFont = L"Confirmation Screen Button Label";

class ZelkPowerOffScreenControl final : public zelk::ControlImpl, public zelk::ControlBase {
 public:
  explicit ZelkPowerOffScreenControl(zelk::ControlsLibrary* library)
      : ControlBase(library),
        background_(library->GetImageList(L"Screen Textured Background 800_300")),
        red_(library->GetImageList(L"SCREEN PWR_OFF Long Red Button")),
        yellow_(library->GetImageList(L"SCREEN PWR_OFF Long Yellow Button")),
        orange_(library->GetImageList(L"SCREEN PWR_OFF Long Orange Button")),
        grey_(library->GetImageList(L"SCREEN PWR_OFF Long Grey Button")),
        muteGround_(library->GetImageList(L"SCREEN PWR_OFF Mute Button BG")),
        muteOff_(library->GetImageList(L"SCREEN PWR_OFF Mute Button OFF")),
        muteOn_(library->GetImageList(L"SCREEN PWR_OFF Mute Button ON")) {}

  void Initialize(int width, int height) override { ControlBase::Initialize(width, height, L"Field Bright"); }

 protected:
  void Draw(draw::DrawContext& target, const draw::Size& size) override {
    draw::MemoryDC memory(target, {0, 0, size.cx, size.cy});
    draw::DrawContext& dc = memory.dc();
    if (background_ != nullptr) background_->DrawAlpha(dc, 0, {0, 0});
    dc.setTextColour(kWhite);
    dc.setBackgroundMode(draw::BackgroundMode::Transparent);
    selectFont(dc, L"Confirmation Screen Title");
    draw::Rect title{50, 5, 750, 45};
    dc.drawText(title_, title, text::SingleLine | text::VCenter | text::Left | text::NoPrefix);
    dc.selectPen({kWhite, 1, false});
    dc.moveTo({50, 50});
    dc.lineTo({750, 50});

    dc.setTextColour(kWhite);
    Key(dc, 75, red_, powerOff_);
    if (!flag(emulation_)) {
      if (flag(hasUpdatePackages_))
        Key(dc, 150, yellow_, updateSoftware_);
      else if (flag(showFastRestart_))
        Key(dc, 150, orange_, fastRestart_);
    }
    Key(dc, 225, grey_, cancel_);

    if (!flag(showMute_)) return;
    const bool muting = flag(muteOnPowerOff_);
    if (muteGround_ != nullptr) muteGround_->DrawAlpha(dc, 0, {579, 75});
    if (zelk::ImageList* key = muting ? muteOn_ : muteOff_) key->DrawAlpha(dc, 0, {600, 75});
    const std::size_t which = muting ? 0 : 1;
    if (which >= muteInformation_.size()) return;
    selectFont(dc, L"Confirmation Screen Message");
    dc.setTextColour(kWhite);
    draw::Rect information{588, 130, 720, 190};
    dc.drawText(muteInformation_[which], information, text::Center | text::WordBreak | text::NoPrefix);
  }

  bool SetAttribute(std::int16_t id, const zelk::ControlValue& value) override {
    return zelk::StoreById(id, value,
                           {{1, &title_},
                            {3, &powerOff_},
                            {4, &fastRestart_},
                            {5, &cancel_},
                            {6, &muteCaption_},
                            {7, &muteInformation_},
                            {8, &muteOnPowerOff_},
                            {9, &emulation_},
                            {10, &showMute_},
                            {11, &showFastRestart_},
                            {12, &hasUpdatePackages_},
                            {13, &updateSoftware_}});
  }

 private:
  // The flags count when exactly 1.
  static bool flag(std::int32_t value) { return value == 1; }
  // A long key at (100, top), 300 x 50, its caption white and centred.
  void Key(draw::DrawContext& dc, int top, zelk::ImageList* image, const std::wstring& caption) const {
    DrawImageButton(dc, {100, top, 400, top + 50}, caption, kKeyFont, 0, 0, image, image, false, true, true);
  }

  zelk::ImageList *background_, *red_, *yellow_, *orange_, *grey_, *muteGround_, *muteOff_, *muteOn_;
  std::wstring title_, powerOff_, fastRestart_, cancel_, muteCaption_, updateSoftware_;
  std::vector<std::wstring> muteInformation_;  // while muting, while not
  std::int32_t muteOnPowerOff_ = 0, emulation_ = 0, showMute_ = 1, showFastRestart_ = 1, hasUpdatePackages_ = 0;
};

}  // namespace

ZELK_CONTROL_CLASS(ZelkPowerOffScreenControl)
