// ZelkKeyboardControl: the touch-screen keyboard page, 800 x 300: a title bar
// with its exit image, one or two label boxes with the text being edited and
// its cursor, the row of label background colour swatches while a channel
// label is edited, and the 60 keys in five rows whose captions (one of the
// three key collections) and pressed states come from the virtual bay. The
// keys are the page's touch fields; this control only draws.
//
// The key rectangles are one table of the library; the key pictures are
// taken once for every keyboard of one controls library, again when a
// keyboard is made over another (a second start of the GUI in one process),
// and forgotten with the last keyboard.
//
// The page is kept as it was last painted: while only the pressed keys (and
// CAPS) change, a paint redraws the keys whose state changed on it and copies
// it out, so that a key press costs a key, not a page.

#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/draw/context.h"
#include "platform/draw/surface.h"
#include "zelk/ControlBase.h"
#include "zelk/ControlImpl.h"
#include "zelk/ControlValue.h"

namespace {

namespace draw = plat::draw;
namespace text = plat::draw::text;

constexpr int kKeys = 60;
constexpr int kCapsKey = 28;
constexpr int kLeftArrow = 58;
constexpr int kRightArrow = 59;
constexpr std::size_t kSwatches = 6;
constexpr draw::Colour kTagFocused = draw::rgb(0, 0, 0);
constexpr draw::Colour kKeyCaption = draw::rgb(0x2D, 0x2D, 0x2D);
constexpr std::uint32_t kCentred = text::SingleLine | text::Center | text::VCenter | text::NoPrefix;
constexpr std::uint32_t kLeftLine = text::SingleLine | text::Left | text::VCenter | text::NoPrefix;
constexpr std::uint32_t kRightLine = text::SingleLine | text::Right | text::VCenter | text::NoPrefix;

// A key: its rectangle and the picture pair it draws ("SCREEN KEYB Setup Key
// SZ <size> Deselect/Select", or an arrow's).
struct Key {
  draw::Rect rect;
  const wchar_t* size;  // null: an arrow key, image only
};

std::array<Key, kKeys> KeyTable() {
  std::array<Key, kKeys> keys{};
  for (int k = 0; k <= 12; ++k)
    keys[std::size_t(k)] = {{1 + 50 * k, 51, 49 + 50 * k, 99}, L"50_50"};
  keys[13] = {{651, 51, 799, 99}, L"150_50"};
  keys[14] = {{1, 101, 49, 149}, L"50_50"};
  for (int k = 0; k <= 11; ++k)
    keys[std::size_t(15 + k)] = {{76 + 50 * k, 101, 124 + 50 * k, 149}, L"50_50"};
  keys[27] = {{726, 101, 799, 199}, L"75_100"};
  keys[28] = {{1, 151, 49, 199}, L"50_50"};
  for (int k = 0; k <= 11; ++k)
    keys[std::size_t(29 + k)] = {{101 + 50 * k, 151, 149 + 50 * k, 199}, L"50_50"};
  keys[41] = {{1, 201, 125, 249}, L"125_50"};
  for (int k = 0; k <= 9; ++k)
    keys[std::size_t(42 + k)] = {{126 + 50 * k, 201, 174 + 50 * k, 249}, L"50_50"};
  keys[52] = {{626, 201, 799, 249}, L"175_50"};
  keys[53] = {{1, 251, 75, 299}, L"75_50"};
  keys[54] = {{76, 251, 150, 299}, L"75_50"};
  keys[55] = {{151, 251, 550, 299}, L"400_50"};
  keys[56] = {{551, 251, 625, 299}, L"75_50"};
  keys[57] = {{626, 251, 700, 299}, L"75_50"};
  keys[58] = {{701, 251, 749, 299}, nullptr};
  keys[59] = {{751, 251, 799, 299}, nullptr};
  return keys;
}
const std::array<Key, kKeys> kKeyTable = KeyTable();

// The key pictures of the library, deselected and selected, in key order.
struct KeyImages {
  zelk::ControlsLibrary* from = nullptr;
  int keyboards = 0;  // keyboards alive
  std::array<zelk::ImageList*, kKeys> deselected{}, selected{};
};
KeyImages keyImages;

void TakeKeyImages(zelk::ControlsLibrary* library) {
  for (int n = 0; n < kKeys; ++n) {
    const Key& key = kKeyTable[std::size_t(n)];
    std::wstring stem;
    if (key.size != nullptr) {
      stem = std::wstring(L"SCREEN KEYB Setup Key SZ ") + key.size;
    } else {
      stem = n == kLeftArrow ? L"SCREEN KEYB Setup Left Arrow Key" : L"SCREEN KEYB Setup Right Arrow Key";
    }
    keyImages.deselected[std::size_t(n)] = library->GetImageList(stem + L" Deselect");
    keyImages.selected[std::size_t(n)] = library->GetImageList(stem + L" Select");
  }
  keyImages.from = library;
}

// The decimal number a text begins with (after blanks, with a sign); 0 when
// it begins with none.
std::int32_t LeadingNumber(const std::wstring& value) {
  std::size_t at = value.find_first_not_of(L" \t");
  if (at == std::wstring::npos) return 0;
  bool negative = false;
  if (value[at] == L'-' || value[at] == L'+') negative = value[at++] == L'-';
  std::int64_t number = 0;
  for (; at < value.size() && value[at] >= L'0' && value[at] <= L'9'; ++at)
    number = std::min<std::int64_t>(number * 10 + (value[at] - L'0'), INT_MAX);
  return std::int32_t(negative ? -number : number);
}

class ZelkKeyboardControl final : public zelk::ControlImpl, public zelk::ControlBase {
 public:
  explicit ZelkKeyboardControl(zelk::ControlsLibrary* library)
      : ControlBase(library),
        pageColour_(library->GetColor(L"Grey 120")),
        cursorColour_(library->GetColor(L"Grey 170")),
        white_(library->GetColor(L"White")),
        black_(library->GetColor(L"Black")),
        red_(library->GetColor(L"Red")),
        keyFont_(library->GetFont(L"KeyboardControl")),
        titleBar_(library->GetImageList(L"SCREEN KEYB Setup Title Bar")),
        exit_(library->GetImageList(L"SCREEN KEYB Setup Exit Button")),
        labelDeselect_(library->GetImageList(L"SCREEN KEYB Setup Label Deselect")),
        labelSelect_(library->GetImageList(L"SCREEN KEYB Setup Label Select")),
        longLabel_(library->GetImageList(L"SCREEN KEYB Setup Long Label Deselect")) {
    for (std::size_t i = 0; i < kSwatches; ++i) {
      const std::wstring stem =
          i == 0 ? std::wstring(L"SCREEN KEYB Setup Colour DFLT") : L"SCREEN KEYB Setup Colour " + std::to_wstring(i);
      swatchDeselect_[i] = library->GetImageList(stem + L" Deselect");
      swatchSelect_[i] = library->GetImageList(stem + L" Select");
    }
    if (keyImages.keyboards == 0 || keyImages.from != library) TakeKeyImages(library);
    ++keyImages.keyboards;
  }
  ~ZelkKeyboardControl() override {
    if (--keyImages.keyboards == 0) keyImages = KeyImages{};
  }

  void Initialize(int width, int height) override { ControlBase::Initialize(width, height, L"Field Bright"); }

 protected:
  void Draw(draw::DrawContext& target, const draw::Size& size) override {
    if (!page_ || stale_ || page_->width() != std::max(size.cx, 1) || page_->height() != std::max(size.cy, 1)) {
      page_.emplace(size.cx, size.cy);
      draw::DrawContext dc(*page_);
      DrawPage(dc, size);
      stale_ = false;
    } else {
      draw::DrawContext dc(*page_);
      dc.setBackgroundMode(draw::BackgroundMode::Transparent);
      if (keyFont_ != nullptr) dc.selectFont(*keyFont_);
      for (int n = 0; n < kKeys; ++n) {
        if (Pressed(n) == drawn_[std::size_t(n)]) continue;
        dc.fillRect(kKeyTable[std::size_t(n)].rect, pageColour_);
        DrawKey(dc, n);
      }
    }
    target.blit(*page_, {0, 0, page_->width(), page_->height()}, {0, 0});
  }

  bool SetAttribute(std::int16_t id, const zelk::ControlValue& value) override {
    // Only the pressed keys and CAPS leave the rest of the page as it is.
    if (id != 8 && id != 2) stale_ = true;
    return zelk::StoreById(id, value,
                           {{1, &_modifier},
                            {2, &_caps},
                            {3, &_tab},
                            {4, &_longLabel},
                            {5, &_shortLabel},
                            {7, &_cursor},
                            {8, &_pressed},
                            {9, &_leftTag},
                            {10, &_rightTag},
                            {11, &_leftSelected},
                            {12, &_rightSelected},
                            {13, &_colourText},
                            {14, &_colourPath},
                            {20, &collections_[0]},
                            {21, &collections_[1]},
                            {22, &collections_[2]}});
  }

 private:
  void DrawPage(draw::DrawContext& dc, const draw::Size& size) {
    dc.fillRect({0, 0, size.cx, size.cy}, pageColour_);
    dc.setBackgroundMode(draw::BackgroundMode::Transparent);
    Blend(dc, titleBar_, 0, 0);
    Blend(dc, exit_, size.cx - 50, 3);

    // The tags, the labels and "Color" in the context's own font.
    const int leftTag = _leftTag.empty() ? 0 : dc.textExtent(_leftTag).cx;
    const bool twoLabels = !_rightTag.empty();
    const int box = twoLabels ? 88 : 150;
    Blend(dc, twoLabels ? (_leftSelected != 0 ? labelSelect_ : labelDeselect_) : longLabel_, leftTag + 21, 10);
    DrawLabel(dc, _longLabel, {leftTag + 21, 10, leftTag + 11 + box, 40}, _tab == 0, white_, white_);
    if (!_leftTag.empty()) {
      dc.setTextColour(_tab == 0 ? kTagFocused : white_);
      dc.textOut({13, 17}, _leftTag);
    }
    if (twoLabels) {
      const int x = leftTag + box + 23;
      const int rightTag = dc.textExtent(_rightTag).cx;
      Blend(dc, _rightSelected != 0 ? labelSelect_ : labelDeselect_, x + rightTag + 8, 10);
      DrawLabel(dc, _shortLabel, {x + rightTag + 8, 10, x + rightTag + 86, 40}, _tab == 1, white_, red_);
      dc.setTextColour(_tab == 1 ? kTagFocused : white_);
      dc.textOut({x, 17}, _rightTag);
    }
    if (!_colourPath.empty()) {
      dc.setTextColour(white_);
      dc.textOut({387, 17}, L"Color");
      const std::int32_t chosen = LeadingNumber(_colourText);
      for (std::size_t i = 0; i < kSwatches; ++i)
        Blend(dc, std::int32_t(i) == chosen ? swatchSelect_[i] : swatchDeselect_[i], 426 + 50 * int(i), 0);
    }

    if (keyFont_ != nullptr) dc.selectFont(*keyFont_);
    for (int n = 0; n < kKeys; ++n)
      DrawKey(dc, n);
  }

  bool Pressed(int n) const {
    return n == kCapsKey ? _caps == 1 : std::size_t(n) < _pressed.size() && _pressed[std::size_t(n)] == 1;
  }
  // Key n's picture and caption, in the key font; remembers how it was drawn.
  void DrawKey(draw::DrawContext& dc, int n) {
    const Key& key = kKeyTable[std::size_t(n)];
    const bool pressed = Pressed(n);
    drawn_[std::size_t(n)] = pressed;
    Blend(dc, pressed ? keyImages.selected[std::size_t(n)] : keyImages.deselected[std::size_t(n)], key.rect.left,
          key.rect.top);
    if (n == kLeftArrow || n == kRightArrow) return;
    const std::vector<std::wstring>* captions = _modifier >= 0 && _modifier < std::int32_t(collections_.size())
                                                    ? &collections_[std::size_t(_modifier)]
                                                    : nullptr;
    if (captions == nullptr || std::size_t(n) >= captions->size() || (*captions)[std::size_t(n)].empty()) return;
    dc.setTextColour(pressed ? black_ : kKeyCaption);
    draw::Rect rect = key.rect;
    dc.drawText((*captions)[std::size_t(n)], rect, kCentred);
  }

  static void Blend(draw::DrawContext& dc, zelk::ImageList* image, int x, int y) {
    if (image != nullptr) image->DrawAlpha(dc, 0, {x, y});
  }

  // One run of a label, drawn from the rectangle's left edge (moving it
  // right) or against its right edge (moving it left).
  static void Piece(draw::DrawContext& dc, std::wstring_view piece, draw::Colour colour, draw::Rect& rect,
                    bool fromRight) {
    if (piece.empty()) return;
    const draw::Colour before = dc.setTextColour(colour);
    const int width = dc.textExtent(piece).cx;
    draw::Rect box = rect;
    dc.drawText(piece, box, fromRight ? kRightLine : kLeftLine);
    if (fromRight) {
      rect.right -= width;
    } else {
      rect.left += width;
    }
    dc.setTextColour(before);
  }
  // One part of a label in its colour, with the cursor at the position when
  // it has one (npos: none); in visual order either way.
  void Part(draw::DrawContext& dc, std::wstring_view part, draw::Colour colour, std::size_t cursor, draw::Rect& rect,
            bool fromRight) const {
    if (cursor == std::wstring_view::npos) {
      Piece(dc, part, colour, rect, fromRight);
      return;
    }
    const std::wstring_view head = part.substr(0, cursor), tail = part.substr(cursor);
    if (fromRight) {
      Piece(dc, tail, colour, rect, true);
      Piece(dc, L"|", cursorColour_, rect, true);
      Piece(dc, head, colour, rect, true);
    } else {
      Piece(dc, head, colour, rect, false);
      Piece(dc, L"|", cursorColour_, rect, false);
      Piece(dc, tail, colour, rect, false);
    }
  }

  // A label in its box: cut at the front while too wide (in the focused box
  // never past the cursor), its first six characters in the first colour and
  // the rest in the second, the cursor in the focused box while neither box
  // is selected whole. A cut label stands against the right edge, unless the
  // cut stopped at the cursor.
  void DrawLabel(draw::DrawContext& dc, const std::wstring& label, draw::Rect rect, bool focused, draw::Colour first,
                 draw::Colour second) const {
    const std::int64_t cursor = _cursor;
    const int room = rect.right - rect.left;
    // The fewest characters to leave out of the front so that the rest is
    // narrower than the box (the widths of the ends fall as the cut grows).
    std::size_t low = 0, high = label.size();
    while (low < high) {
      const std::size_t middle = low + (high - low) / 2;
      if (dc.textExtent(std::wstring_view(label).substr(middle)).cx < room) {
        high = middle;
      } else {
        low = middle + 1;
      }
    }
    std::size_t cut = low;
    if (focused) cut = std::size_t(std::clamp<std::int64_t>(cursor, 0, std::int64_t(cut)));
    const std::wstring_view shown = std::wstring_view(label).substr(cut);
    const std::int64_t length = std::int64_t(shown.size());
    const std::size_t split = std::size_t(std::clamp<std::int64_t>(6 - std::int64_t(cut), 0, length));
    const std::size_t at = std::size_t(std::clamp<std::int64_t>(cursor - std::int64_t(cut), 0, length));
    rect.left += 3;
    const bool withCursor = focused && _leftSelected == 0 && _rightSelected == 0;
    const std::size_t none = std::wstring_view::npos;
    const std::size_t inA = withCursor && at <= split ? at : none;
    const std::size_t inB = withCursor && at > split ? at - split : none;
    const std::wstring_view a = shown.substr(0, split), b = shown.substr(split);
    if (cut == 0 || (focused && cursor == std::int64_t(cut))) {
      Part(dc, a, first, inA, rect, false);
      Part(dc, b, second, inB, rect, false);
    } else {
      Part(dc, b, second, inB, rect, true);
      Part(dc, a, first, inA, rect, true);
    }
  }

  draw::Colour pageColour_, cursorColour_, white_, black_, red_;
  const draw::Font* keyFont_;
  zelk::ImageList *titleBar_, *exit_, *labelDeselect_, *labelSelect_, *longLabel_;
  std::array<zelk::ImageList*, kSwatches> swatchDeselect_{}, swatchSelect_{};
  std::array<std::vector<std::wstring>, 3> collections_{};
  std::wstring _longLabel, _shortLabel, _leftTag, _rightTag;
  std::vector<std::int32_t> _pressed;
  std::int32_t _modifier = 0, _cursor = 0, _caps = 0, _tab = 0, _leftSelected = 1, _rightSelected = 0;
  std::wstring _colourText, _colourPath;
  // The page as last painted, whether an attribute besides the pressed keys
  // changed since, and each key's pressed state on it.
  std::optional<draw::Surface> page_;
  bool stale_ = true;
  std::array<bool, kKeys> drawn_{};
};

}  // namespace

ZELK_CONTROL_CLASS(ZelkKeyboardControl)
