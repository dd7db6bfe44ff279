// ZelkTalkbackOscScreenControl: the talkback and oscillator page, 800 x 300:
// the oscillator's three signal keys (sine, white and pink noise) and its two
// routing keys (to the buses, to talkback), lit from the mixer's generator;
// optionally on the three shaded sections "OSC", "TB SEND" and "TB RETURN".
// The keys are the page's touch fields; this control only draws.

#include <cstdint>
#include <string>

#include "platform/draw/context.h"
#include "zelk/ControlImpl.h"
#include "zelk/ControlValue.h"

namespace {

namespace draw = plat::draw;
namespace text = plat::draw::text;

constexpr draw::Colour kWhite = draw::rgb(255, 255, 255);
constexpr draw::Colour kBlack = draw::rgb(0, 0, 0);
constexpr draw::Colour kDarkSection = draw::rgb(0x59, 0x59, 0x59);
constexpr draw::Colour kLightSection = draw::rgb(0x80, 0x80, 0x80);
constexpr std::uint32_t kCentred = text::SingleLine | text::Center | text::VCenter | text::NoPrefix;

class ZelkTalkbackOscScreenControl final : public zelk::ControlImpl {
 public:
  explicit ZelkTalkbackOscScreenControl(zelk::ControlsLibrary* library)
      : menuBold_(library->GetFont(L"Menu Bold")),
        description_(library->GetFont(L"Field Description")),
        background_(library->GetImageList(L"Screen Textured Background 800_300")),
        keyOff_(library->GetImageList(L"SCREEN VCA Setup Button Deselect")),
        keyOn_(library->GetImageList(L"SCREEN VCA Setup Button Select")) {}

  // The page follows the size each paint is given.
  void Initialize(int, int) override {}

 protected:
  void Draw(draw::DrawContext& target, const draw::Size& size) override {
    const int w = size.cx, h = size.cy;
    draw::MemoryDC memory(target, {0, 0, w, h});
    draw::DrawContext& dc = memory.dc();
    if (background_ != nullptr) background_->DrawAlpha(dc, 0, {0, 0});
    dc.setBackgroundMode(draw::BackgroundMode::Transparent);
    const bool sections = _sections == 1;
    if (sections) Section(dc, {0, 0, 300, h}, kDarkSection, L"OSC");
    Key(dc, 0, h - 50, L"Sine", _mode == 0);
    Key(dc, 0, h - 100, L"White noise", _mode == 1);
    Key(dc, 0, h - 150, L"Pink noise", _mode == 2);
    Key(dc, 100, h - 50, L"OSC to Bus", _toBusses == 1);
    Key(dc, 200, h - 50, L"OSC to TB", _toTalkback == 1);
    if (sections) {
      Section(dc, {300, 0, 700, h}, kLightSection, L"TB SEND");
      Section(dc, {700, 0, w, h}, kDarkSection, L"TB RETURN");
    }
  }

  bool SetAttribute(std::int16_t id, const zelk::ControlValue& value) override {
    return zelk::StoreById(id, value, {{1, &_mode}, {2, &_toBusses}, {3, &_toTalkback}, {4, &_sections}});
  }

 private:
  void Key(draw::DrawContext& dc, int x, int y, const wchar_t* caption, bool lit) const {
    if (menuBold_ != nullptr) dc.selectFont(*menuBold_);
    if (zelk::ImageList* image = lit ? keyOn_ : keyOff_; image != nullptr) image->DrawAlpha(dc, 0, {x, y});
    dc.setTextColour(lit ? kBlack : kWhite);
    draw::Rect box{x, y, x + 100, y + 50};
    dc.drawText(caption, box, kCentred);
  }
  void Section(draw::DrawContext& dc, const draw::Rect& area, draw::Colour fill, const wchar_t* heading) const {
    dc.fillRect(area, fill);
    if (description_ != nullptr) dc.selectFont(*description_);
    dc.setTextColour(kWhite);
    draw::Rect box{area.left, area.top, area.right, area.top + 35};
    dc.drawText(heading, box, kCentred);
  }

  const draw::Font *menuBold_, *description_;
  zelk::ImageList *background_, *keyOff_, *keyOn_;
  // Before the generator's first values no key is lit.
  std::int32_t _mode = -1, _toBusses = 0, _toTalkback = 0, _sections = 1;
};

}  // namespace

ZELK_CONTROL_CLASS(ZelkTalkbackOscScreenControl)
