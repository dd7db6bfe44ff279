// ZelkTielinesScreenControl: the tie-lines page of a bay, 800 x 245: 16 page
// keys of eight tie-lines (four columns of four), the ISOLATE ALL key, and
// two blocks of four tie-lines, each row its number, input connection, label
// and output connection. The keys are the page's touch fields; this control
// only draws.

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

// Paints one page of eight tie-lines out of 128 from the values that SetAttribute stores.
// Initialize fixes the size of the drawing; Draw then lays down the background, the page keys and
// the isolate key, and calls Block twice, for the first and the second four lines. _startIndex
// ties the parts together: it is zero-based, picks the lit page key and indexes the three name
// lists. Font and text colour stay set in the drawing context from one step to the next, so the
// order of the calls matters.
constexpr draw::Colour kWhite = draw::rgb(255, 255, 255);
constexpr draw::Colour kBlack = draw::rgb(0, 0, 0);
// NoPrefix prints an ampersand in a label as it stands instead of taking it as a shortcut mark.
constexpr std::uint32_t kCentred = text::SingleLine | text::Center | text::VCenter | text::NoPrefix;

class ZelkTielinesScreenControl final : public zelk::ControlImpl {
 public:
  explicit ZelkTielinesScreenControl(zelk::ControlsLibrary* library)
      : background_(library->GetImageList(L"SCREEN MENU Function Background")),
        pageOff_(library->GetImageList(L"SCREEN INSERT PAGE Button OFF")),
        pageOn_(library->GetImageList(L"SCREEN INSERT PAGE Button ON")),
        label_(library->GetImageList(L"SCREEN INSERT LABEL Button OFF")),
        in_(library->GetImageList(L"SCREEN TIE_LINES IN Button OFF")),
        out_(library->GetImageList(L"SCREEN TIE_LINES OUT Button OFF")),
        isolateOff_(library->GetImageList(L"Tielines IsolateAll Deselect")),
        isolateOn_(library->GetImageList(L"Tielines IsolateAll Select")),
        patchName_(library->GetFont(L"Patch Name")),
        menu_(library->GetFont(L"Menu")) {}

  void Initialize(int width, int height) override {
    width_ = width;
    height_ = height;
  }

 protected:
  void Draw(draw::DrawContext& target, const draw::Size&) override {
    // The size comes from Initialize, not from the paint's own argument; until Initialize has run
    // both sides are 0.
    draw::MemoryDC memory(target, {0, 0, width_, height_});
    draw::DrawContext& dc = memory.dc();
    dc.setBackgroundMode(draw::BackgroundMode::Transparent);
    if (background_ != nullptr) background_->Draw(dc, 0, {0, 0}, 0);
    dc.setTextColour(kWhite);
    Font(dc, menu_);
    Text(dc, L"PAGE", {25, 0, 75, 45});
    Font(dc, patchName_);
    for (int p = 0; p < 16; ++p) {
      // Keys run down a column before moving to the next: p = 5 gives x = 25 + 72 = 97 and y = 45
      // + 50 = 95, with the caption 41-48.
      const int x = 25 + 72 * (p / 4), y = 45 + 50 * (p % 4);
      // True when _startIndex equals 8 * p: a start of 8 lights the second key, 9-16. A start that
      // is no multiple of 8, or lies outside 0 to 120, lights none.
      const bool selected = 8 * p + 1 == _startIndex + 1;
      Image(dc, selected ? pageOn_ : pageOff_, x, y);
      dc.setTextColour(selected ? kBlack : kWhite);
      Text(dc, std::to_wstring(8 * p + 1) + L"-" + std::to_wstring(8 * p + 8),
           {x + 3, y - (selected ? 6 : 7), x + 48, y + 48});
    }
    // The caption centred in the key's own picture.
    zelk::ImageList* isolate = _isolateAll != 0 ? isolateOn_ : isolateOff_;
    Image(dc, isolate, 201, 6);
    // With no picture to measure, the caption is centred in a box of 96 by 36 instead.
    const draw::Size key = isolate != nullptr ? draw::Size{isolate->Width(), isolate->Height()} : draw::Size{96, 36};
    // The last page key leaves the colour black when it is the selected one.
    dc.setTextColour(kWhite);
    Text(dc, L"ISOLATE ALL", {201, 6, 201 + key.cx, 6 + key.cy});
    Block(dc, 300, _startIndex);
    Block(dc, 550, _startIndex + 4);
  }

  bool SetAttribute(std::int16_t id, const zelk::ControlValue& value) override {
    return zelk::StoreById(
        id, value,
        {{1, &_startIndex}, {2, &_labels}, {3, &_inputs}, {4, &_outputs}, {5, &_cardSelector}, {6, &_isolateAll}});
  }

 private:
  static void Image(draw::DrawContext& dc, zelk::ImageList* list, int x, int y) {
    if (list != nullptr) list->DrawAlpha(dc, 0, {x, y});
  }
  static void Text(draw::DrawContext& dc, const std::wstring& shown, draw::Rect box, std::uint32_t format = kCentred) {
    dc.drawText(shown, box, format);
  }
  // A null font leaves the one selected before in use.
  static void Font(draw::DrawContext& dc, const draw::Font* font) {
    if (font != nullptr) dc.selectFont(*font);
  }
  // A negative or too large index gives null, so a short list leaves its cells without text. The
  // pointer goes into the vector and holds only until that list is next changed.
  static const std::wstring* Entry(const std::vector<std::wstring>& names, std::int32_t i) {
    return i >= 0 && std::size_t(i) < names.size() ? &names[std::size_t(i)] : nullptr;
  }

  // Four tie-lines from s: number, input, label and output of each row.
  void Block(draw::DrawContext& dc, int x, std::int32_t s) const {
    dc.setTextColour(kWhite);
    Font(dc, menu_);
    // With s = 8, row d = 2 is numbered 11, spans y 145 to 195 and takes its names from index 10.
    for (int d = 0; d < 4; ++d)
      Text(dc, std::to_wstring(std::int64_t(s) + d + 1), {x, 45 + 50 * d, x + 50, 95 + 50 * d});
    Text(dc, L"IN", {x + 50, -5, x + 100, 45});
    Font(dc, patchName_);
    for (int d = 0; d < 4; ++d) {
      const int y = 45 + 50 * d;
      Image(dc, in_, x + 50, y);
      if (const std::wstring* name = Entry(_inputs, s + d))
        zelk::DrawConnectionName(dc, *name, x + 50, y - 4, 50, 50, _cardSelector, false);
    }
    Font(dc, menu_);
    Text(dc, L"LABEL", {x + 95, -5, x + 195, 45});
    Font(dc, patchName_);
    for (int d = 0; d < 4; ++d) {
      const int y = 45 + 50 * d;
      Image(dc, label_, x + 95, y);
      // The text box starts 6 to the right of the picture and ends at x + 195; a longer label is
      // cut with an ellipsis.
      if (const std::wstring* label = Entry(_labels, s + d))
        Text(dc, *label, {x + 101, y - 4, x + 195, y + 50}, kCentred | text::EndEllipsis);
    }
    Font(dc, menu_);
    Text(dc, L"OUT", {x + 200, -5, x + 250, 45});
    Font(dc, patchName_);
    for (int d = 0; d < 4; ++d) {
      const int y = 45 + 50 * d;
      Image(dc, out_, x + 200, y);
      if (const std::wstring* name = Entry(_outputs, s + d))
        zelk::DrawConnectionName(dc, *name, x + 200, y - 4, 50, 50, _cardSelector, true);
    }
  }

  zelk::ImageList *background_, *pageOff_, *pageOn_, *label_, *in_, *out_, *isolateOff_, *isolateOn_;
  const draw::Font *patchName_, *menu_;
  int width_ = 0, height_ = 0;
  std::int32_t _startIndex = 0;
  std::vector<std::wstring> _labels, _inputs, _outputs;
  std::int32_t _cardSelector = -1;
  std::int32_t _isolateAll = 0;
};

}  // namespace

ZELK_CONTROL_CLASS(ZelkTielinesScreenControl)
