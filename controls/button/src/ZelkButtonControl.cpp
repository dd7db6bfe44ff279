// ZelkButtonControl: a grey touch-screen key with a one- or two-line caption
// ("%n%" divides it) and a small text in its top third, white and sunken
// while its state is non-zero.

#include <cstdint>
#include <string>

#include "zelk/ControlBase.h"
#include "zelk/ControlImpl.h"

namespace {

namespace draw = plat::draw;
namespace text = plat::draw::text;

// A key's text: each line on one line, vertically centred, in the box
// shrunk by 3 on the left and the right; with the marker "%n%" the first
// piece in the upper half of the box shrunk by a quarter of its height at
// the top and the bottom, the second in the rest below, no further piece.
void drawButtonText(draw::DrawContext& dc, const std::wstring& caption, const draw::Rect& box, std::uint32_t align) {
  const std::uint32_t format = text::SingleLine | text::VCenter | text::NoPrefix | align;
  const std::size_t marker = caption.find(L"%n%");
  if (marker == std::wstring::npos) {
    draw::Rect shrunk{box.left + 3, box.top, box.right - 3, box.bottom};
    dc.drawText(caption, shrunk, format);
    return;
  }
  const int quarter = box.height() / 4;
  const draw::Rect shrunk{box.left + 3, box.top + quarter, box.right - 3, box.bottom - quarter};
  const int middle = shrunk.top + shrunk.height() / 2;
  draw::Rect upper{shrunk.left, shrunk.top, shrunk.right, middle};
  draw::Rect lower{shrunk.left, middle, shrunk.right, shrunk.bottom};
  const std::size_t second = marker + 3;
  const std::size_t end = caption.find(L"%n%", second);
  dc.drawText(caption.substr(0, marker), upper, format);
  dc.drawText(caption.substr(second, end == std::wstring::npos ? end : end - second), lower, format);
}

class ZelkButtonControl final : public zelk::ControlImpl, public zelk::ControlBase {
 public:
  explicit ZelkButtonControl(zelk::ControlsLibrary* library) : ControlBase(library) {}

  void Initialize(int width, int height) override {
    ControlBase::Initialize(width, height, L"Field Bright");
    captionFont_ = library()->GetFont(captionFontName_.empty() ? L"Touchscreen Button" : captionFontName_);
    smallFont_ = library()->GetFont(smallFontName_.empty() ? L"Touchscreen Button Small" : smallFontName_);
  }

 protected:
  void Draw(draw::DrawContext& target, const draw::Size& size) override {
    const draw::Rect field{0, 0, size.cx, size.cy};
    draw::MemoryDC memory(target, field);
    draw::DrawContext& dc = memory.dc();
    const bool pressed = state_ != 0;
    dc.fillRect(field, pressed ? draw::rgb(255, 255, 255) : draw::rgb(89, 89, 89));
    dc.setBackgroundMode(draw::BackgroundMode::Transparent);
    dc.setTextColour(pressed ? draw::rgb(0, 0, 0) : draw::rgb(255, 255, 255));
    if (smallFont_ != nullptr) dc.selectFont(*smallFont_);
    drawButtonText(dc, smallText_, {0, 0, size.cx, size.cy / 3}, text::Left);
    if (captionFont_ != nullptr) dc.selectFont(*captionFont_);
    drawButtonText(dc, caption_, field, text::Center);
    DrawFrame(dc, field, pressed);
  }

  bool SetAttribute(std::int16_t id, const zelk::ControlValue& value) override {
    switch (id) {
      case 10:
        return value.store(caption_);
      case 11:
        return value.store(smallText_);
      case 12:
        return value.store(captionFontName_);
      case 13:
        return value.store(smallFontName_);
      case 20:
        return value.store(state_);
      default:
        return false;
    }
  }

 private:
  std::wstring caption_;          // "%n%" divides it into two lines
  std::wstring smallText_;        // in the top third
  std::wstring captionFontName_;  // empty: "Touchscreen Button"
  std::wstring smallFontName_;    // empty: "Touchscreen Button Small"
  std::int32_t state_ = 0;        // non-zero: pressed
  const draw::Font* captionFont_ = nullptr;
  const draw::Font* smallFont_ = nullptr;
};

}  // namespace

ZELK_CONTROL_CLASS(ZelkButtonControl)
