// ZelkChannelLinkScreenControl: the channel link (pairing) page: a title bar
// with the clear and exit images and a grid of channel keys, a column per
// strip of the bay (8, or 16 on Ke1) and a row per bank, each key lit while
// its channel is linked, plain while it may be linked, greyed while it is not
// available. The keys are the page's touch fields; this control only draws.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/draw/context.h"
#include "zelk/ControlImpl.h"
#include "zelk/ControlValue.h"

namespace {

namespace draw = plat::draw;
namespace text = plat::draw::text;

constexpr draw::Colour kLinkedCaption = draw::rgb(0x25, 0x29, 0x2A);
constexpr int kTitleBarWidth = 800, kTitleBarHeight = 50;
constexpr std::uint32_t kCentred = text::SingleLine | text::Center | text::VCenter;

class ZelkChannelLinkScreenControl final : public zelk::ControlImpl {
 public:
  explicit ZelkChannelLinkScreenControl(zelk::ControlsLibrary* library)
      : menuBold_(library->GetFont(L"Menu Bold")),
        titleBar_(library->GetImageList(L"SCREEN KEYB Setup Title Bar")),
        exit_(library->GetImageList(L"SCREEN KEYB Setup Exit Button")),
        clear_(library->GetImageList(L"SCREEN OSC Setup None Button")),
        deselect_(library->GetImageList(L"SCREEN PARING Setup Chan Deselect")),
        select_(library->GetImageList(L"SCREEN PARING Setup Chan Select")),
        inUse_(library->GetImageList(L"SCREEN PARING Setup Chan InUse")),
        white_(library->GetColor(L"White")),
        highlight_(library->GetColor(L"GREY Highlight")),
        background_(library->GetColor(L"Channel Link Background")),
        titleGround_(library->GetColor(L"MENU Dark")),
        titleFrame_(library->GetColor(L"Grey 85")) {}

  void Initialize(int width, int height) override {
    width_ = width;
    height_ = height;
  }

 protected:
  void Draw(draw::DrawContext& target, const draw::Size& size) override {
    draw::MemoryDC memory(target, {0, 0, size.cx, size.cy});
    draw::DrawContext& dc = memory.dc();
    dc.setBackgroundMode(draw::BackgroundMode::Transparent);
    // The title bar's picture spans an 800-pixel page; a wider page (Ke1's
    // sixteen strips) draws the bar across its width in the picture's colours.
    if (titleBar_ != nullptr && size.cx > kTitleBarWidth) {
      dc.fillRect({0, 0, size.cx, kTitleBarHeight}, titleGround_);
      dc.frameRect({0, 0, size.cx, kTitleBarHeight}, titleFrame_);
    } else {
      Blend(dc, titleBar_, 0, 0);
    }
    dc.fillRect({0, 52, width_, height_}, background_);
    if (menuBold_ != nullptr) dc.selectFont(*menuBold_);
    Blend(dc, exit_, width_ - 50, 6);
    Blend(dc, clear_, 8, 6);

    std::int64_t rows = _rows;
    if (_expanded == 0 &&
        (_product == L"Ta2" || _product == L"Ru2r" || _product == L"Di6" || _product == L"Ta6r" || _product == L"Zo4"))
      --rows;
    const std::int64_t columns = _strips;
    // Keys past the page's edges are not drawn (nor counted through).
    const std::int64_t shownColumns = std::min<std::int64_t>(columns, (size.cx + 98) / 100);
    const std::int64_t shownRows = std::min<std::int64_t>(rows, (size.cy - 75 + 57) / 58);
    for (std::int64_t i = 0; i < shownColumns; ++i) {
      for (std::int64_t j = 0; j < shownRows; ++j) {
        const int x = 1 + 100 * int(i), y = 75 + 58 * int(j);
        const std::size_t c = std::size_t(i + j * columns);
        if (c < _current.size() && c < _possible.size()) {
          if (_current[c] == 1) {
            Blend(dc, select_, x, y);
            dc.setTextColour(kLinkedCaption);
          } else if (_possible[c] == 1) {
            Blend(dc, deselect_, x, y);
            dc.setTextColour(white_);
          } else {
            Blend(dc, inUse_, x, y);
            dc.setTextColour(highlight_);
          }
        }
        if (c < _labels.size() && !_labels[c].empty()) {
          draw::Rect box{x, y, x + 96, y + 48};
          dc.drawText(_labels[c], box, kCentred);
        }
      }
    }
  }

  bool SetAttribute(std::int16_t id, const zelk::ControlValue& value) override {
    return zelk::StoreById(id, value,
                           {{1, &_labels},
                            {2, &_possible},
                            {3, &_current},
                            {4, &_linkType},
                            {5, &_direction},
                            {6, &_rows},
                            {7, &_expanded},
                            {8, &_strips},
                            {9, &_product}});
  }

 private:
  static void Blend(draw::DrawContext& dc, zelk::ImageList* image, int x, int y) {
    if (image != nullptr) image->DrawAlpha(dc, 0, {x, y});
  }

  const draw::Font* menuBold_;
  zelk::ImageList *titleBar_, *exit_, *clear_, *deselect_, *select_, *inUse_;
  draw::Colour white_, highlight_, background_, titleGround_, titleFrame_;
  int width_ = 0, height_ = 0;
  std::vector<std::wstring> _labels;
  std::vector<std::int32_t> _possible, _current, _linkType;
  std::int32_t _direction = 0, _expanded = 0, _rows = 0, _strips = 0;
  std::wstring _product;
};

}  // namespace

ZELK_CONTROL_CLASS(ZelkChannelLinkScreenControl)
