// ZelkChannelScopeConfigScreenControlKe1: the Ke1's channel scope setup
// page, 800 x 300: the bay keys (the fader bay's two sub-pages, named by
// their layer pairs, and VCA Master), EXIT, and for the fader bay two rows
// of sixteen channel keys of the shown sub-page (single, paired side by
// side or one above the other) over its bus row, for the control bay the
// 32 VCA keys and LRC; ALL and NONE. A key's picture has two cells, the
// second lit. The channel scope model writes the values and handles the
// keys; this control only draws. Lists are read with bounds.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/draw/context.h"
#include "zelk/ChannelScopeLists.h"
#include "zelk/ControlBase.h"
#include "zelk/ControlImpl.h"
#include "zelk/ControlValue.h"

namespace {

namespace draw = plat::draw;
namespace text = plat::draw::text;
using zelk::ChannelScopeLists;

constexpr draw::Colour kWhite = draw::rgb(0xFF, 0xFF, 0xFF);
constexpr draw::Colour kBlack = draw::rgb(0, 0, 0);
constexpr draw::Colour kAux = draw::rgb(0x80, 0x40, 0x00);     // COLORREF 0x004080
constexpr draw::Colour kGroup = draw::rgb(0x26, 0x80, 0x26);   // COLORREF 0x268026
constexpr draw::Colour kMatrix = draw::rgb(0x06, 0x80, 0x6A);  // COLORREF 0x6A8006
constexpr std::uint32_t kCentred = text::Center | text::VCenter | text::SingleLine | text::NoPrefix;
constexpr int kKey = 50;

class ZelkChannelScopeConfigScreenControlKe1 final : public zelk::ControlImpl, public zelk::ControlBase {
 public:
  explicit ZelkChannelScopeConfigScreenControlKe1(zelk::ControlsLibrary* library)
      : ControlBase(library),
        single_(library->GetImageList(L"Button ChannelScope")),
        paired_(library->GetImageList(L"Button ChannelScope HPaired")),
        stacked_(library->GetImageList(L"Button ChannelScope VPaired")),
        grey_(library->GetImageList(L"Button Grey")),
        vca1_(library->GetImageList(L"Button ChannelScope VCA1")),
        vca2_(library->GetImageList(L"Button ChannelScope VCA2")) {}

  void Initialize(int width, int height) override { ControlBase::Initialize(width, height, L"Field Bright"); }

 protected:
  void Draw(draw::DrawContext& target, const draw::Size& size) override {
    draw::MemoryDC memory(target, {0, 0, size.cx, size.cy});
    draw::DrawContext& dc = memory.dc();
    dc.setBackgroundMode(draw::BackgroundMode::Transparent);
    selectFont(dc, L"Menu Bold");
    dc.fillRect({0, 0, 800, 50}, library()->GetColor(L"GREY Bright"));
    dc.fillRect({0, 50, 800, 300}, library()->GetColor(L"GREY Dark"));
    image(dc, single_, 0, {750, 0});
    dc.setTextColour(kWhite);
    Caption(dc, L"EXIT", {750, 0}, false);
    if (lists_.bayType == L"Dazedazo") {
      DrawChannels(dc);
      DrawBuses(dc);
      DrawAllNone(dc, 50);
      DrawAllNone(dc, 200);
    } else if (lists_.bayType == L"Rovudivado") {
      DrawVcas(dc);
      image(dc, single_, ChannelScopeLists::At(lists_.buses, 0) != 0 ? 1 : 0, {350, 250});
      selectFont(dc, L"Patch Name");
      dc.setTextColour(kAux);
      Caption(dc, L"LRC", {350, 250}, true);
      selectFont(dc, L"Menu Bold");
      DrawAllNone(dc, 50);
    } else if (lists_.bayType == L"BussesBay") {
      DrawBuses(dc);
      DrawAllNone(dc, 200);
    }
    DrawBayKeys(dc);
  }

  bool SetAttribute(std::int16_t id, const zelk::ControlValue& value) override {
    if (lists_.Store(id, value)) return true;
    return zelk::StoreById(id, value, {{15, &product_}, {16, &subPage_}});
  }

 private:
  static void image(draw::DrawContext& dc, zelk::ImageList* picture, int cell, const draw::Point& at) {
    if (picture != nullptr) picture->Draw(dc, cell, at, 0);
  }

  // A caption in the key, on a black strip across its middle when asked.
  static void Caption(draw::DrawContext& dc, const std::wstring& caption, const draw::Point& at, bool strip) {
    if (strip) dc.fillRect({at.x + 1, at.y + 16, at.x + 47, at.y + 34}, kBlack);
    draw::Rect key{at.x, at.y, at.x + kKey, at.y + kKey};
    dc.drawText(caption, key, kCentred);
  }
  void KeyCaption(draw::DrawContext& dc, const std::wstring& caption, const draw::Point& at) const {
    selectFont(dc, L"Patch Name");
    Caption(dc, caption, at, false);
    selectFont(dc, L"Menu Bold");
  }
  bool Selected(std::int64_t i) const { return ChannelScopeLists::At(lists_.channels, i) != 0; }

  void DrawChannels(draw::DrawContext& dc) const {
    std::int64_t c = 32 * std::int64_t(subPage_);
    const std::int64_t kinds = std::int64_t(lists_.channelLinks.size());
    for (int row = 0; row < 2; ++row)
      for (int slot = 0; slot < 16 && c >= 0 && c < kinds; ++slot, ++c) {
        const draw::Point at{kKey * slot, 100 + kKey * row};
        bool s = Selected(c);
        switch (lists_.channelLinks[std::size_t(c)]) {
          case 1:
            image(dc, single_, s ? 1 : 0, at);
            break;
          case 2:
            s = s || Selected(c + 1);
            image(dc, paired_, s ? 1 : 0, at);
            break;
          case 3:
            s = s || Selected(c + 16);
            image(dc, stacked_, s ? 1 : 0, at);
            break;
          default:
            break;
        }
        dc.setTextColour(s ? kBlack : kWhite);
        KeyCaption(dc, ChannelScopeLists::At(lists_.channelNames, c), at);
      }
  }

  void DrawBuses(draw::DrawContext& dc) const {
    const std::int64_t count = std::int64_t(std::min(lists_.busTypes.size(), lists_.busNames.size()));
    std::int64_t i = 16 * std::int64_t(subPage_);
    for (int slot = 0; slot < 16 && i >= 0 && i < count; ++slot, ++i) {
      const draw::Point at{kKey * slot, 250};
      const std::int32_t link = ChannelScopeLists::At(lists_.busLinks, i);
      if (link == 1)
        image(dc, single_, ChannelScopeLists::At(lists_.buses, i) != 0 ? 1 : 0, at);
      else if (link == 2)
        image(dc, paired_,
              ChannelScopeLists::At(lists_.buses, i) != 0 || ChannelScopeLists::At(lists_.buses, i + 1) != 0 ? 1 : 0,
              at);
      selectFont(dc, L"Patch Name");
      switch (lists_.busTypes[std::size_t(i)]) {
        case 0:
          dc.setTextColour(kAux);
          break;
        case 1:
          dc.setTextColour(kGroup);
          break;
        case 2:
          dc.setTextColour(kMatrix);
          break;
        default:
          break;
      }
      Caption(dc, lists_.busNames[std::size_t(i)], at, true);
      selectFont(dc, L"Menu Bold");
    }
  }

  // At most 32 VCAs; a caption only while the channel names reach its index.
  void DrawVcas(draw::DrawContext& dc) const {
    const std::size_t count = std::min<std::size_t>(lists_.vcaNames.size(), 32);
    for (std::size_t v = 0; v < count; ++v) {
      const draw::Point at{kKey * int(v % 16), 100 + kKey * int(v / 16)};
      const bool s = Selected(std::int64_t(v));
      image(dc, v < 16 ? vca1_ : vca2_, s ? 1 : 0, at);
      dc.setTextColour(s ? kBlack : kWhite);
      if (v <= lists_.channelNames.size()) KeyCaption(dc, lists_.vcaNames[v], at);
    }
  }

  void DrawAllNone(draw::DrawContext& dc, int top) const {
    dc.setTextColour(kWhite);
    for (const auto& [x, caption] : {std::pair{500, L"ALL"}, std::pair{550, L"NONE"}}) {
      image(dc, single_, 0, {x, top});
      Caption(dc, caption, {x, top}, false);
    }
  }

  // The fader bay's sub-pages named by their layer pairs (empty names until
  // the layers have come), and the control bay.
  void DrawBayKeys(draw::DrawContext& dc) const {
    dc.setTextColour(kWhite);
    selectFont(dc, L"Patch Name");
    image(dc, grey_, lists_.bay == 1 && subPage_ == 0 ? 1 : 0, {300, 50});
    Caption(dc, ChannelScopeLists::At(lists_.layerNames, 0) + L"-" + ChannelScopeLists::At(lists_.layerNames, 1),
            {300, 50}, false);
    image(dc, grey_, lists_.bay == 1 && subPage_ == 1 ? 1 : 0, {350, 50});
    Caption(dc, ChannelScopeLists::At(lists_.layerNames, 2) + L"-" + ChannelScopeLists::At(lists_.layerNames, 3),
            {350, 50}, false);
    image(dc, grey_, lists_.bay == 2 ? 1 : 0, {400, 50});
    draw::Rect master{400, 60, 450, 110};
    dc.drawText(L"VCA\nMaster", master, text::Center);
    selectFont(dc, L"Menu Bold");
  }

  zelk::ImageList *single_, *paired_, *stacked_, *grey_, *vca1_, *vca2_;
  std::int32_t subPage_ = 0;
  std::wstring product_;
  ChannelScopeLists lists_{0};
};

}  // namespace

ZELK_CONTROL_CLASS(ZelkChannelScopeConfigScreenControlKe1)
