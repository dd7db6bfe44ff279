// ZelkPatchScreenControl: the patching page of a bay, 800 x 300: a grid of
// 66 keys of 50 x 50 (11 columns of 6, key k = 6 x column + row) with the
// sources or destinations of the current menu and submenu, their names laid
// out as connection names and their numbers; the NONE key, the menu and
// submenu keys, the L and R keys of a stereo patch and the close key. Input
// patching draws blue keys, output patching red ones. The keys are the
// page's touch fields; this control only draws.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/draw/context.h"
#include "zelk/ConnectionName.h"
#include "zelk/ControlImpl.h"
#include "zelk/ControlValue.h"

namespace {

namespace draw = plat::draw;
namespace text = plat::draw::text;

// Draws the page from lists and indices that SetAttribute stores. Draw first picks the off, on and
// menu pictures by direction, then walks the key grid, and after it draws the NONE key, the menus,
// the close key, the L and R keys and the submenus. The small static helpers do the drawing and
// skip a null image or font. Text uses whatever font is selected, so each grid key with a name has
// to put the bold menu font back for the captions that follow.
constexpr draw::Colour kGround = draw::rgb(0x3B, 0x3B, 0x3B);
constexpr draw::Colour kWhite = draw::rgb(255, 255, 255);
constexpr draw::Colour kBlack = draw::rgb(0, 0, 0);
constexpr draw::Colour kUsed = draw::rgb(0xC0, 0x96, 0x9D);  // COLORREF 0x9D96C0
constexpr std::uint32_t kCentred = text::SingleLine | text::Center | text::VCenter | text::NoPrefix;
constexpr int kColumns = 11, kRows = 6;

class ZelkPatchScreenControl final : public zelk::ControlImpl {
 public:
  explicit ZelkPatchScreenControl(zelk::ControlsLibrary* library)
      : blueOff_(library->GetImageList(L"SCREEN PATCHING Blue Button OFF")),
        inputOn_(library->GetImageList(L"SCREEN PATCHING Input Button ON")),
        redOff_(library->GetImageList(L"SCREEN PATCHING Red Button OFF")),
        outputOn_(library->GetImageList(L"SCREEN PATCHING Output Button ON")),
        menuBlueOff_(library->GetImageList(L"SCREEN PATCHING MENU Blue Button OFF")),
        menuRedOff_(library->GetImageList(L"SCREEN PATCHING MENU Red Button OFF")),
        menuOn_(library->GetImageList(L"SCREEN PATCHING MENU Button ON")),
        close_(library->GetImageList(L"TCX FX Button CLOSE")),
        menuBold_(library->GetFont(L"Menu Bold")),
        patchName_(library->GetFont(L"Patch Name")),
        patchNumber_(library->GetFont(L"Patch Number")) {}

  // Nothing to keep: Draw gets its size as an argument and the keys sit at fixed pixel positions
  // that don't scale.
  void Initialize(int, int) override {}

 protected:
  void Draw(draw::DrawContext& target, const draw::Size& size) override {
    draw::MemoryDC memory(target, {0, 0, size.cx, size.cy});
    draw::DrawContext& dc = memory.dc();
    dc.fillRect({0, 0, size.cx, size.cy}, kGround);
    dc.setBackgroundMode(draw::BackgroundMode::Transparent);
    Font(dc, menuBold_);
    const bool output = _direction != 0;
    zelk::ImageList* off = output ? redOff_ : blueOff_;
    zelk::ImageList* on = output ? outputOn_ : inputOn_;
    zelk::ImageList* menuOff = output ? menuRedOff_ : menuBlueOff_;
    // Numbers are shown only if there is exactly one per name; otherwise all are left out, which
    // also keeps the index into _numbers within range.
    const bool numbered = _numbers.size() == _names.size();
    for (int k = 0; k < kColumns * kRows; ++k) {
      // The grid fills down each column: key 13 is column 2, row 1, at (100, 50), and the last,
      // 65, is at (500, 250).
      const int x = 50 * (k / kRows), y = 50 * (k % kRows);
      const bool used = std::size_t(k) < _used.size() && _used[std::size_t(k)] != 0;
      // _selected lists key indices, while _used holds one flag per key and may be shorter than
      // the grid; keys past its end count as unused.
      const bool selected = std::find(_selected.begin(), _selected.end(), k) != _selected.end();
      // Selection wins over use. A used key that isn't selected keeps the off picture and differs
      // only in its text colour.
      dc.setTextColour(selected ? kBlack : used ? kUsed : kWhite);
      Image(dc, selected ? on : off, x, y);
      // Keys without a name keep their picture. Leaving here is fine for the font, as this pass
      // hasn't changed it yet.
      if (std::size_t(k) >= _names.size()) continue;
      Font(dc, patchName_);
      zelk::DrawConnectionName(dc, _names[std::size_t(k)], x, y, 50, 50, _cardSelector, output);
      if (numbered) {
        Font(dc, patchNumber_);
        // A key-sized box moved 17 left and 17 down, so the centred number lands around (x + 8, y
        // + 42), in the key's lower left.
        Text(dc, std::to_wstring(_numbers[std::size_t(k)]), {x - 17, y + 17, x + 33, y + 67});
      }
      Font(dc, menuBold_);
    }
    Image(dc, off, 550, 250);
    dc.setTextColour(kWhite);
    Text(dc, L"NONE", {550, 250, 600, 300});
    for (std::size_t i = 0; i < _menus.size(); ++i) {
      // Menus stack upwards from the bottom: entry 0 at 250, entry 3 at 100. A fifth would be at
      // 50, where the L and R keys are drawn over it.
      const int y = 250 - 50 * int(i);
      const bool current = std::int32_t(i) == _menu;
      Image(dc, current ? menuOn_ : menuOff, 700, y);
      dc.setTextColour(current ? kBlack : kWhite);
      Text(dc, _menus[i], {700, y, 800, y + 50});
    }
    Image(dc, close_, 751, 1);
    // -1 hides both keys, 0 lights L and 1 lights R; any other value shows both unlit.
    if (_activeLR != -1) {
      Key(dc, _activeLR == 0 ? on : off, _activeLR == 0, L"L", {702, 50, 750, 98});
      Key(dc, _activeLR == 1 ? on : off, _activeLR == 1, L"R", {751, 50, 799, 98});
    }
    for (std::size_t i = 0; i < _submenus.size(); ++i) {
      // Submenus run downwards from the top instead, entry 0 at 0 and entry 5 at 250, the last row
      // of a page 300 high.
      const int y = 50 * int(i);
      const bool current = std::int32_t(i) == _submenu;
      Image(dc, current ? menuOn_ : menuOff, 600, y);
      dc.setTextColour(current ? kBlack : kWhite);
      Text(dc, _submenus[i], {600, y, 700, y + 50});
    }
  }

  bool SetAttribute(std::int16_t id, const zelk::ControlValue& value) override {
    return zelk::StoreById(id, value,
                           {{1, &_menus},
                            {2, &_submenus},
                            {3, &_menu},
                            {4, &_submenu},
                            {5, &_names},
                            {6, &_selected},
                            {7, &_used},
                            {8, &_direction},
                            {9, &_activeLR},
                            {10, &_numbers},
                            {11, &_cardSelector}});
  }

 private:
  static void Image(draw::DrawContext& dc, zelk::ImageList* list, int x, int y) {
    if (list != nullptr) list->DrawAlpha(dc, 0, {x, y});
  }
  static void Text(draw::DrawContext& dc, const std::wstring& shown, draw::Rect box) {
    dc.drawText(shown, box, kCentred);
  }
  static void Font(draw::DrawContext& dc, const draw::Font* font) {
    if (font != nullptr) dc.selectFont(*font);
  }
  // An L or R key: a patch key's image, its letter black when on.
  static void Key(draw::DrawContext& dc, zelk::ImageList* image, bool on, const wchar_t* letter, draw::Rect box) {
    // The picture goes to the box's corner at its own size; the box only centres the letter. The
    // caller must choose image and on by the same test, or the letter's colour won't fit the
    // picture.
    Image(dc, image, box.left, box.top);
    dc.setTextColour(on ? kBlack : kWhite);
    Text(dc, letter, box);
  }

  zelk::ImageList *blueOff_, *inputOn_, *redOff_, *outputOn_, *menuBlueOff_, *menuRedOff_, *menuOn_, *close_;
  const draw::Font *menuBold_, *patchName_, *patchNumber_;
  std::vector<std::wstring> _menus, _submenus;
  // Indices into _menus and _submenus; one that matches no entry leaves that column with no key
  // lit.
  std::int32_t _menu = 0, _submenu = 0;
  std::vector<std::wstring> _names;
  std::vector<std::int32_t> _selected, _used;
  std::int32_t _direction = 0;
  // Starts at -1, so no L or R key appears until a value is delivered.
  std::int32_t _activeLR = -1;
  std::vector<std::int32_t> _numbers;
  std::int32_t _cardSelector = -1;
};

}  // namespace

ZELK_CONTROL_CLASS(ZelkPatchScreenControl)
