// ZelkChooseBrightnessControl: the brightness panel of the main menu, 200 x
// 245: the heading "BRIGHTNESS", a key per brightness setting (HIGH, MID,
// LOW as shipped) with the current one lit, and the SETUP key below them.
// The keys are the page's touch fields; this control only draws.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/draw/context.h"
#include "zelk/ControlBase.h"
#include "zelk/ControlImpl.h"
#include "zelk/ControlValue.h"

namespace {

namespace draw = plat::draw;
namespace text = plat::draw::text;

constexpr std::uint32_t kCentred = text::SingleLine | text::Center | text::VCenter | text::NoPrefix;

class ZelkChooseBrightnessControl final : public zelk::ControlImpl, public zelk::ControlBase {
 public:
  explicit ZelkChooseBrightnessControl(zelk::ControlsLibrary* library)
      : ControlBase(library),
        background_(library->GetImageList(L"SCREEN MENU Function Background")),
        setupOn_(library->GetImageList(L"SCREEN INSERT SETUP Button ON")),
        setupOff_(library->GetImageList(L"SCREEN INSERT SETUP Button OFF")),
        patchName_(library->GetFont(L"Patch Name")) {
    // The settings' pictures by key: HIGH, MID and LOW, and the SETUP key's
    // for a fourth; a fifth or later key has none.
    const std::array<const wchar_t*, 3> levels{L"High", L"Medium", L"Low"};
    for (std::size_t i = 0; i < levels.size(); ++i) {
      deselected_[i] = library->GetImageList(std::wstring(L"SCREEN MAIN MENU Brightness ") + levels[i] + L" Deselect");
      selected_[i] = library->GetImageList(std::wstring(L"SCREEN MAIN MENU Brightness ") + levels[i] + L" Select");
    }
    deselected_[3] = setupOff_;
    selected_[3] = setupOn_;
  }

  void Initialize(int width, int height) override {
    ControlBase::Initialize(width, height, L"Field Bright");
    width_ = width;
    height_ = height;
  }

 protected:
  void Draw(draw::DrawContext& target, const draw::Size&) override {
    draw::MemoryDC memory(target, {0, 0, width_, height_});
    draw::DrawContext& dc = memory.dc();
    zelk::ControlsLibrary* controls = library();
    if (background_ != nullptr) background_->Draw(dc, 0, {0, 0}, 0);
    dc.setBackgroundMode(draw::BackgroundMode::Transparent);

    if (const draw::Font* font = controls->GetFont(L"Brightness Setting Label")) dc.selectFont(*font);
    dc.setTextColour(controls->GetColor(L"White"));
    draw::Rect heading{0, 20, 100, 70};
    dc.drawText(L"BRIGHTNESS", heading, text::SingleLine | text::Center | text::VCenter);

    if (const draw::Font* font = controls->GetFont(L"Brightness Setting Button")) dc.selectFont(*font);
    for (std::size_t i = 0; i < _labels.size(); ++i) {
      const int top = 70 + 50 * int(i);
      const bool lit = std::int64_t(i) == _current;
      zelk::ImageList* image = i < selected_.size() ? (lit ? selected_[i] : deselected_[i]) : nullptr;
      if (image != nullptr) image->DrawAlpha(dc, 0, {2, top + 2});
      dc.setTextColour(controls->GetColor(lit ? L"Black" : L"White"));
      draw::Rect caption{32, top + 7, 100, top + 50};
      dc.drawText(_labels[i], caption, kCentred);
    }

    const int bottom = 70 + 50 * int(_labels.size());
    if (patchName_ != nullptr) dc.selectFont(*patchName_);
    const bool pressed = _setup == 1;
    if (zelk::ImageList* image = pressed ? setupOn_ : setupOff_; image != nullptr)
      image->DrawAlpha(dc, 0, {125, bottom - 44});
    dc.setTextColour(controls->GetColor(pressed ? L"Black" : L"White"));
    // Centred on (153, b - 25), the pressed caption on (152, b - 22).
    const int x = _setup == 0 ? 153 : 152, y = _setup == 0 ? bottom - 25 : bottom - 22;
    draw::Rect caption{x - 40, y - 20, x + 40, y + 20};
    dc.drawText(L"SETUP", caption, kCentred);
  }

  bool SetAttribute(std::int16_t id, const zelk::ControlValue& value) override {
    return zelk::StoreById(id, value, {{1, &_current}, {2, &_labels}, {3, &_setup}});
  }

 private:
  zelk::ImageList *background_, *setupOn_, *setupOff_;
  const draw::Font* patchName_;
  std::array<zelk::ImageList*, 4> deselected_{}, selected_{};
  int width_ = 200, height_ = 245;
  // Before the settings plug-in's first values: no setting lit, SETUP up.
  std::int32_t _current = -1, _setup = 0;
  std::vector<std::wstring> _labels;
};

}  // namespace

ZELK_CONTROL_CLASS(ZelkChooseBrightnessControl)
