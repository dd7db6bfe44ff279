// ZelkFunctionKeySetupScreenControl: the function key setup page, 800 x 300:
// the six function keys F1 to F6 with the selected one lit, and the list of
// the functions a key can take, seven rows around the selected function
// (drawn twice as tall) with its scroll bar. The keys and the list are the
// page's touch fields; this control only draws.

#include <algorithm>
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

// Paints a fixed-layout setup page from four stored attributes. SetAttribute fills the fields, and
// Draw reads them afresh on each call, laying the backgrounds down first, then the captions, the
// key row, the list window and the scroll bar over them. All coordinates are absolute, so nothing
// scales with the control's size. Draw copes with short lists and with selections outside the keys
// or the list, because SetAttribute does no range check of its own.
constexpr int kRows = 7;
constexpr draw::Colour kTitle = draw::rgb(0x3B, 0x3B, 0x3B);
constexpr std::uint32_t kCentred = text::SingleLine | text::Center | text::VCenter | text::NoPrefix;
constexpr std::uint32_t kLeftLine = text::SingleLine | text::Left | text::VCenter | text::NoPrefix;

class ZelkFunctionKeySetupScreenControl final : public zelk::ControlImpl, public zelk::ControlBase {
 public:
  // Pictures are looked up once here and kept as plain pointers that this class does not delete; a
  // null one is skipped by Blend.
  explicit ZelkFunctionKeySetupScreenControl(zelk::ControlsLibrary* library)
      : ControlBase(library),
        titlePanel_(library->GetImageList(L"SCREEN VCA Setup Title Panel")),
        background_(library->GetImageList(L"Screen Textured Background 800_300")),
        keyPanel_(library->GetImageList(L"FUNCTION KEY SETUP Button Panel")),
        up_(library->GetImageList(L"SCREEN MENU MIDI ScrollBar Up")),
        down_(library->GetImageList(L"SCREEN MENU MIDI ScrollBar Down")),
        track_(library->GetImageList(L"FUNCTION KEY SETUP ScrollBar_BG")),
        rowSelect_(library->GetImageList(L"SCREEN MENU SHOW Table Row Select")),
        keyOff_(library->GetImageList(L"MENU SYSTEM DESK Screen Square Button OFF")),
        keyOn_(library->GetImageList(L"MENU SYSTEM DESK Screen Square Button ON")) {}

  // Keeps the size because Draw ignores its own size argument and takes the extent of its memory
  // DC from these fields.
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
    const draw::Colour white = controls->GetColor(L"White"), black = controls->GetColor(L"Black");
    const draw::Colour grey70 = controls->GetColor(L"Grey 70"), grey90 = controls->GetColor(L"Grey 90");
    Blend(dc, background_, 0, 0);
    Blend(dc, titlePanel_, 0, 0);
    Blend(dc, keyPanel_, 10, 59);
    dc.setBackgroundMode(draw::BackgroundMode::Transparent);

    // The font must be selected before textExtent, since the title box is built from the measured
    // size: centred on y 25, so a height of 20 gives top 15.
    Select(dc, L"Setup Page Title");
    dc.setTextColour(kTitle);
    const std::wstring title = L"Function Key Setup";
    draw::Size extent = dc.textExtent(title);
    draw::Rect titleBox{25, 25 - extent.cy / 2, extent.cx + 24, 25 - extent.cy / 2 + extent.cy - 1};
    dc.drawText(title, titleBox, kLeftLine);

    Select(dc, L"Main Menu");
    dc.setTextColour(white);
    const std::wstring prompt = L"Select F key";
    extent = dc.textExtent(prompt);
    // x 262 is the middle of the six key captions, which run from 52 to 472.
    draw::Rect promptBox{262 - extent.cx / 2, 125, 262 + extent.cx / 2, extent.cy + 124};
    dc.drawText(prompt, promptBox, kLeftLine);

    for (int k = 0; k < 6; ++k) {
      const bool lit = k == _selectedKey;
      // Key k = 2 has its picture at x 200 and the caption "F3" from 202 to 247.
      Blend(dc, lit ? keyOn_ : keyOff_, 50 + 75 * k, 150);
      dc.setTextColour(lit ? black : white);
      draw::Rect caption{52 + 75 * k, 152, 97 + 75 * k, 197};
      dc.drawText(L"F" + std::to_wstring(k + 1), caption, kCentred);
    }

    dc.fillRect({501, 60, 748, 92}, grey70);
    dc.setTextColour(white);
    draw::Rect header{501, 60, 748, 92};
    dc.drawText(L"Select Function", header, kCentred);

    // The list shows seven rows at least: a shorter one is filled up with
    // "Function Unavailable!" (on the page only; the names stay as given).
    std::vector<std::wstring> names = _names;
    while (names.size() < std::size_t(kRows))
      names.emplace_back(L"Function Unavailable!");
    // 64-bit, so that selected - 2 cannot overflow for the lowest 32-bit value.
    const std::int64_t n = std::int64_t(names.size()), selected = _selectedFunction;
    // Keeps the selection in the third row except near the ends. With 20 names, selection 10 shows
    // rows 8 to 14, 19 shows 13 to 19, and -1 starts at row 0.
    const std::int64_t first = std::max<std::int64_t>(std::min<std::int64_t>(selected - 2, n - kRows), 0);
    const std::int64_t last = std::min<std::int64_t>(first + kRows, n);
    Select(dc, L"System Messages");
    dc.setTextColour(white);
    int y = 93;
    for (std::int64_t i = first; i < last; ++i) {
      const int height = i == selected ? 50 : 25;
      if (i == selected) {
        Blend(dc, rowSelect_, 501, y);
      } else {
        // Shaded by list index, not by screen row, so an entry keeps its shade while the list
        // scrolls.
        dc.fillRect({501, y, 748, y + height}, i % 2 == 0 ? grey90 : grey70);
      }
      draw::Rect name{506, y, 751, y + height};
      dc.drawText(names[std::size_t(i)], name, kLeftLine | text::EndEllipsis);
      y += height;
    }

    Blend(dc, track_, 750, 56);
    Blend(dc, up_, 748, 56);
    Blend(dc, down_, 748, 247);
    if (n > kRows) {
      // Thumb length follows the visible share: 20 names give int(51.45) = 51. The floor of 5
      // keeps it visible in very long lists.
      const int length = std::max(int(double(kRows) / double(n) * 147.0), 5);
      // A selection outside the list puts the thumb at the track's end.
      const double at = double(std::clamp<std::int64_t>(selected, 0, n - 1));
      // Follows the selection, not the first visible row. With 20 names and selection 10 the top
      // is 102 + 49 = 151. At the last entry the bottom is 250 whatever the length. The divisor is
      // at least 7 here.
      const int top = 102 + int(at / double(n - 1) * double(145 - length));
      dc.fillRect({752, top, 794, top + length + 3}, grey70);
    }
  }

  bool SetAttribute(std::int16_t id, const zelk::ControlValue& value) override {
    return zelk::StoreById(id, value, {{1, &_names}, {2, &_assignments}, {3, &_selectedKey}, {4, &_selectedFunction}});
  }

 private:
  static void Blend(draw::DrawContext& dc, zelk::ImageList* image, int x, int y) {
    if (image != nullptr) image->DrawAlpha(dc, 0, {x, y});
  }
  // If the library returns no font, the one selected before stays in use.
  void Select(draw::DrawContext& dc, const wchar_t* name) const {
    if (const draw::Font* font = library()->GetFont(name)) dc.selectFont(*font);
  }

  zelk::ImageList *titlePanel_, *background_, *keyPanel_, *up_, *down_, *track_, *rowSelect_, *keyOff_, *keyOn_;
  int width_ = 800, height_ = 300;
  std::vector<std::wstring> _names, _assignments;
  // -1 matches no key and no row, so nothing is lit until a selection is stored.
  std::int32_t _selectedKey = -1, _selectedFunction = -1;
};

}  // namespace

ZELK_CONTROL_CLASS(ZelkFunctionKeySetupScreenControl)
