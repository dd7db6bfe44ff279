// ZelkMenuScreenControl: a row of up to ten menu tabs, 75 pixels each, the
// current one raised four pixels with a white caption, the others black on
// their plain key; optionally a close key at the right end. The main menu
// ("MenuScreen", 800 x 55) and the insert page's menu ("InsertScreenMenu",
// 800 x 50). The tabs are the screen's touch fields; this control only
// draws.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "zelk/ControlBase.h"
#include "zelk/ControlImpl.h"
#include "zelk/ControlValue.h"

namespace {

namespace draw = plat::draw;
namespace text = plat::draw::text;

constexpr int kTabs = 10, kTabPitch = 75;

class ZelkMenuScreenControl final : public zelk::ControlImpl, public zelk::ControlBase {
 public:
  explicit ZelkMenuScreenControl(zelk::ControlsLibrary* library)
      : ControlBase(library),
        background_(library->GetImageList(L"SCREEN MENU TAB Background")),
        off_(library->GetImageList(L"SCREEN MENU Main Button OFF")),
        on_(library->GetImageList(L"SCREEN MENU Main Button ON")),
        close_(library->GetImageList(L"SCREEN MENU CLOSE Button")) {}

  void Initialize(int width, int height) override {
    font_ = library()->GetFont(L"Main Menu");
    ControlBase::Initialize(width, height, L"Field Bright");
  }

 protected:
  void Draw(draw::DrawContext& target, const draw::Size& size) override {
    draw::MemoryDC memory(target, {0, 0, size.cx, size.cy});
    draw::DrawContext& dc = memory.dc();
    if (background_ != nullptr) background_->Draw(dc, 0, {0, 0}, 0);
    dc.setBackgroundMode(draw::BackgroundMode::Transparent);
    if (font_ != nullptr) dc.selectFont(*font_);
    for (int i = 0; i < kTabs && std::size_t(i) < labels_.size(); ++i) {
      const int left = 1 + kTabPitch * i;
      const std::wstring& label = labels_[std::size_t(i)];
      if (label == current_) {
        if (on_ != nullptr) on_->Draw(dc, 0, {left, 10}, 0);
        dc.setTextColour(draw::rgb(255, 255, 255));
      } else {
        if (off_ != nullptr) off_->Draw(dc, 0, {left, 14}, 0);
        dc.setTextColour(draw::rgb(0, 0, 0));
      }
      draw::Rect box{left, 14, left + kTabPitch, 52};
      dc.drawText(label, box, text::SingleLine | text::Center | text::VCenter | text::NoPrefix);
    }
    if (closeKey_ != 0) {
      dc.setTextColour(draw::rgb(255, 255, 255));
      if (close_ != nullptr) close_->DrawAlpha(dc, 0, {size.cx - 50, 1});
    }
  }

  bool SetAttribute(std::int16_t id, const zelk::ControlValue& value) override {
    return zelk::StoreById(id, value, {{1, &current_}, {2, &labels_}, {3, &closeKey_}});
  }

 private:
  zelk::ImageList *background_, *off_, *on_, *close_;
  const plat::draw::Font* font_ = nullptr;
  std::wstring current_;
  std::vector<std::wstring> labels_;
  std::int32_t closeKey_ = 0;  // both shipped definitions feed it
};

}  // namespace

ZELK_CONTROL_CLASS(ZelkMenuScreenControl)
