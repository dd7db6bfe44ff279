// ZelkSyncSetupScreenControl: the clock synchronisation page of the menu,
// 800 x 245: the sample-rate keys, the internal/external pair and the
// external sync sources, the one in use lit; on the models with an
// audio-network card (Ke1k, De2d, Ke3k) also its sync mode, slave or master,
// with a short explanation. The keys are the page's touch fields; this
// control only draws.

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

bool HasAudioNetworkSync(const std::wstring& product) {
  return product == L"Ke1k" || product == L"De2d" || product == L"Ke3k";
}

// A column or row of keys: size, first key's top left, gap between keys.
struct Keys {
  int width, height, x, y, gap;
  bool small, vertical;
};

class ZelkSyncSetupScreenControl final : public zelk::ControlImpl, public zelk::ControlBase {
 public:
  explicit ZelkSyncSetupScreenControl(zelk::ControlsLibrary* library)
      : ControlBase(library),
        controls_(library),
        background_(library->GetImageList(L"SCREEN MENU Function Background")),
        syncBackground_(library->GetImageList(L"SCREEN MENU SYNC Background")),
        smallOff_(library->GetImageList(L"SCREEN MENU SYNC Small Button OFF")),
        smallOn_(library->GetImageList(L"SCREEN MENU SYNC Small Button ON")),
        largeOff_(library->GetImageList(L"SCREEN MENU SYNC Large Button OFF")),
        largeOn_(library->GetImageList(L"SCREEN MENU SYNC Large Button ON")) {}

  void Initialize(int width, int height) override {
    ControlBase::Initialize(width, height, L"Field Bright");
    width_ = width;
    height_ = height;
    // Only the three models draw the audio-network section; a product name
    // that names one of them later draws it without its ground.
    if (HasAudioNetworkSync(_product))
      networkBackground_ = controls_->GetImageList(L"SCREEN MENU SYNC Background Dante Slave Mode");
  }

 protected:
  void Draw(draw::DrawContext& target, const draw::Size&) override {
    draw::MemoryDC memory(target, {0, 0, width_, height_});
    draw::DrawContext& dc = memory.dc();
    if (background_ != nullptr) background_->Draw(dc, 0, {0, 0}, 0);
    Blend(dc, syncBackground_, 125, 45);
    KeyRow(dc, {105, 55, 125, 42, 0, false, true}, _rates, _rate);
    KeyRow(dc, {105, 54, 375, 42, _sources.size() == 2 ? 47 : -5, false, true}, _sources, std::int64_t(_source) - 1);
    KeyRow(dc, {55, 55, 275, 42, 47, true, true}, _internalExternal, _source > 0 ? 1 : 0);
    if (!HasAudioNetworkSync(_product)) return;
    Blend(dc, networkBackground_, 506, 45);
    KeyRow(dc, {105, 54, 527, 62, 21, false, false}, _modes, _mode > 0 ? 1 : 0);
    const draw::Colour white = controls_->GetColor(L"White");
    dc.setTextColour(white);
    draw::Rect heading{540, 31, 750, 85};
    dc.drawText(L"Dante Sync Mode", heading, kCentred);
    if (const draw::Font* font = controls_->GetFont(L"Setup Page Standard")) dc.selectFont(*font);
    dc.setTextColour(white);
    draw::Rect bullets{509, 110, 619, 467};
    dc.drawText(L"\u25CF\n\n\u25CF\n\n\u25CF", bullets, text::NoPrefix);
    draw::Rect explanation{524, 110, 775, 467};
    dc.drawText(
        L"Use Slave mode (Default) if the console will act as master for the Dante network.\n"
        L"Use Master mode if the console will slave to the Dante network clock.\n"
        L"Matching setting is also required in Dante Controller software.",
        explanation, text::WordBreak | text::NoPrefix);
  }

  bool SetAttribute(std::int16_t id, const zelk::ControlValue& value) override {
    return zelk::StoreById(id, value,
                           {{1, &_rate},
                            {2, &_source},
                            {3, &_rates},
                            {4, &_sources},
                            {5, &_internalExternal},
                            {6, &_product},
                            {7, &_mode},
                            {8, &_modes}});
  }

 private:
  static void Blend(draw::DrawContext& dc, zelk::ImageList* image, int x, int y) {
    if (image != nullptr) image->DrawAlpha(dc, 0, {x, y});
  }
  // The keys of the captions, the one at the index lit.
  void KeyRow(draw::DrawContext& dc, const Keys& keys, const std::vector<std::wstring>& captions,
              std::int64_t lit) const {
    if (const draw::Font* font = controls_->GetFont(L"Brightness Setting Button")) dc.selectFont(*font);
    int x = keys.x, y = keys.y;
    for (std::size_t i = 0; i < captions.size(); ++i) {
      draw::Rect rect{x + 2, y + 2, x + keys.width, y + keys.height};
      dc.setBackgroundMode(draw::BackgroundMode::Transparent);
      const bool on = std::int64_t(i) == lit;
      Blend(dc, keys.small ? (on ? smallOn_ : smallOff_) : (on ? largeOn_ : largeOff_), rect.left, rect.top);
      dc.setTextColour(controls_->GetColor(on ? L"Black" : L"White"));
      dc.drawText(captions[i], rect, kCentred);
      if (keys.vertical) {
        y += keys.height + keys.gap;
      } else {
        x += keys.width + keys.gap;
      }
    }
  }

  zelk::ControlsLibrary* controls_;
  zelk::ImageList *background_, *syncBackground_, *smallOff_, *smallOn_, *largeOff_, *largeOn_;
  zelk::ImageList* networkBackground_ = nullptr;
  int width_ = 800, height_ = 245;
  std::int32_t _rate = 0, _source = 0, _mode = 0;
  std::vector<std::wstring> _rates, _sources, _internalExternal, _modes;
  std::wstring _product = L"?";
};

}  // namespace

ZELK_CONTROL_CLASS(ZelkSyncSetupScreenControl)
