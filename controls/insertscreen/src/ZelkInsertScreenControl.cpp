// ZelkInsertScreenControl: the insert page of a bay, 800 x 250. Three menus
// (external inserts, effects, dynamic EQ) of pages of rows: a page column,
// the pool's setup key, and two insert columns of four positions each, a
// linked pair of inserts taking one row twice as high. External columns show
// select (in setup mode: link), send, label and return keys; effects and
// dynamic-EQ columns select and label keys. The small consoles show one
// effects column and no dynamic-EQ pages. The keys are the page's touch
// fields; this control only draws.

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

// Signaling's values arrive through SetAttribute, and Draw turns them into one page according to
// _menu: 0 external inserts, 1 effects, 2 dynamic EQ. External and Effects each compose one insert
// column from smaller column painters, and most of these walk their positions with Rows, which
// merges linked pairs. Labels, links, use marks and the selection share one absolute index;
// effects and dynamic EQ reach their part of it by adding _fxOffset or _deqOffset to the page's
// start. _setupMode swaps the select keys for link keys and changes text colours and positions
// throughout.
constexpr draw::Colour kGround = draw::rgb(0x3B, 0x3B, 0x3B);
constexpr draw::Colour kWhite = draw::rgb(255, 255, 255);
constexpr draw::Colour kBlack = draw::rgb(0, 0, 0);
constexpr draw::Colour kGrey = draw::rgb(0x80, 0x80, 0x80);
constexpr std::uint32_t kCentred = text::SingleLine | text::Center | text::VCenter | text::NoPrefix;

// Reads a list that may be shorter than the page or still empty: a negative or too high index
// gives none instead of reaching outside the vector.
template <class T>
T At(const std::vector<T>& values, std::int32_t index, T none) {
  return index >= 0 && std::size_t(index) < values.size() ? values[std::size_t(index)] : none;
}

// The four images of a select column.
struct SelectImages {
  // The linked images are the ones drawn for a row that covers a pair.
  zelk::ImageList *on, *off, *linkedOn, *linkedOff;
};

class ZelkInsertScreenControl final : public zelk::ControlImpl {
 public:
  explicit ZelkInsertScreenControl(zelk::ControlsLibrary* library)
      : library_(library),
        returnKey_(List(L"SCREEN INSERT RETURN Button OFF")),
        sendKey_(List(L"SCREEN INSERT SEND Button OFF")),
        linkOff_(List(L"SCREEN INSERT SETUP LINK Button OFF")),
        linkOn_(List(L"SCREEN INSERT SETUP LINK Button ON")),
        label_(List(L"SCREEN INSERT LABEL Button OFF")),
        labelStereo_(List(L"SCREEN INSERT LABEL STEREO Button OFF")),
        fxLabel_(List(L"SCREEN INSERT FX LABEL Button OFF")),
        fxLabelStereo_(List(L"SCREEN INSERT FX LABEL STEREO Button OFF")),
        divider_(List(L"SCREEN INSERT Divider")),
        pageOff_(List(L"SCREEN INSERT PAGE Button OFF")),
        pageOn_(List(L"SCREEN INSERT PAGE Button ON")),
        setupOff_(List(L"SCREEN INSERT SETUP Button OFF")),
        setupOn_(List(L"SCREEN INSERT SETUP Button ON")),
        select_{List(L"SCREEN INSERT SELECT Button ON"), List(L"SCREEN INSERT SELECT Button OFF"),
                List(L"SCREEN INSERT SELECT LINKED Button ON"), List(L"SCREEN INSERT SELECT LINKED Button OFF")},
        fxSelect_{List(L"SCREEN INSERT FX SELECT Button ON"), List(L"SCREEN INSERT FX SELECT Button OFF"),
                  List(L"SCREEN INSERT FX SELECT LINKED Button ON"),
                  List(L"SCREEN INSERT FX SELECT LINKED Button OFF")},
        patchName_(library->GetFont(L"Patch Name")),
        menu_(library->GetFont(L"Menu")),
        selectedExternal_(library->GetColor(L"Patch In Indication")),
        selectedEffect_(library->GetColor(L"FX Indication")) {}

  // small_ is worked out here only, so the product name has to be set before Initialize; a later
  // change of the name alone leaves the layout as it was. Draw uses the size kept here, not the
  // one it is passed.
  void Initialize(int width, int height) override {
    width_ = width;
    height_ = height;
    small_ = _productName == L"Ke1k" || _productName == L"De2d" || _productName == L"Ke3k";
  }

 protected:
  void Draw(draw::DrawContext& target, const draw::Size&) override {
    draw::MemoryDC memory(target, {0, 0, width_, height_});
    draw::DrawContext& dc = memory.dc();
    dc.fillRect({0, 0, width_, height_}, kGround);
    Image(dc, divider_, 170, 70);
    dc.setBackgroundMode(draw::BackgroundMode::Transparent);
    // The page keys appear for external inserts, and for dynamic EQ only on the larger consoles;
    // the effects menu has none.
    if (_menu != 1 && !(_menu == 2 && small_)) PageColumns(dc);
    if (_menu != 1) {
      dc.setTextColour(kWhite);
      Text(dc, L"POOL", {725, 0, 775, 50});
      const bool setup = _setupMode != 0;
      Image(dc, setup ? setupOn_ : setupOff_, 725, 50);
      dc.setTextColour(setup ? kBlack : kWhite);
      // The lit setup key's caption sits 3 pixels lower than the unlit one's.
      const int t = setup ? 47 : 44;
      Text(dc, L"SETUP", {728, t, 776, t + 48});
    }
    // A page holds eight inserts: the left column shows s to s + 3, the right one s + 4 to s + 7.
    const std::int32_t s = _startIndex;
    if (_menu == 0) {
      External(dc, 175, s);
      External(dc, 450, s + 4);
    } else if (_menu == 1 || _menu == 2) {
      // Moves the page into the menu's own range of the shared lists. With start 8 and an offset
      // of 64 the first row reads index 72 but is numbered 9, because the number has the offset
      // taken off again.
      const std::int32_t offset = _menu == 1 ? _fxOffset : _deqOffset;
      Effects(dc, 175, s, offset);
      if (!(_menu == 1 && small_)) Effects(dc, 450, s + 4, offset);
    }
  }

  bool SetAttribute(std::int16_t id, const zelk::ControlValue& value) override {
    return zelk::StoreById(id, value,
                           {{1, &_startIndex},
                            {2, &_labels},
                            {3, &_sends},
                            {4, &_returns},
                            {5, &_selection},
                            {6, &_setupMode},
                            {7, &_links},
                            {8, &_used},
                            {9, &_cardSelector},
                            {10, &_productName},
                            {11, &_menu},
                            {12, &_fxOffset},
                            {13, &_deqOffset}});
  }

 private:
  zelk::ImageList* List(const wchar_t* name) const { return library_->GetImageList(name); }
  static void Image(draw::DrawContext& dc, zelk::ImageList* list, int x, int y) {
    // A picture the library did not supply is left out and the rest of the page is still drawn.
    if (list != nullptr) list->DrawAlpha(dc, 0, {x, y});
  }
  static void Text(draw::DrawContext& dc, const std::wstring& shown, draw::Rect box) {
    dc.drawText(shown, box, kCentred);
  }
  void Font(draw::DrawContext& dc, const draw::Font* font) const {
    // Without the font, the one selected before stays in use.
    if (font != nullptr) dc.selectFont(*font);
  }
  bool Linked(std::int32_t n) const { return At(_links, n, 0) != 0; }
  // A linked pair has one label row, at its even index, so a selection on the second insert must
  // mark that row too: with 4 and 5 linked, selection 5 makes 4 count as selected.
  bool Selected(std::int32_t n) const { return n == _selection || (Linked(n) && n % 2 == 0 && n + 1 == _selection); }
  // A selected row's text outside setup mode takes the colour of its lit
  // select key (in the ground's colour it would not show).
  draw::Colour RowColour(std::int32_t n) const {
    // The selection goes before the use mark: a selected insert that is in use is not shown grey.
    if (Selected(n)) return _setupMode != 0 ? kWhite : _menu == 0 ? selectedExternal_ : selectedEffect_;
    return At(_used, n, 0) > 0 ? kGrey : kWhite;
  }

  // The page keys of the current menu: four pages (external inserts: a
  // second column of four more) or two.
  void PageColumns(draw::DrawContext& dc) const {
    Font(dc, menu_);
    dc.setTextColour(kWhite);
    Text(dc, L"PAGE", {25, 0, 75, 50});
    Font(dc, patchName_);
    // Eight inserts per key: the external menu's eight keys reach insert 64, the two keys of the
    // other menu reach 16.
    const int pages = _menu == 0 ? 4 : 2;
    for (int p = 0; p < pages; ++p)
      PageKey(dc, 25, 50 + 49 * p, p);
    if (_menu == 0)
      for (int p = 4; p < 8; ++p)
        PageKey(dc, 95, 50 + 49 * (p - 4), p);
  }
  void PageKey(draw::DrawContext& dc, int x, int y, int p) const {
    // Integer division finds the page: start 16 gives p = 2, whose caption is 17-24.
    const bool selected = p == _startIndex / 8;
    const std::wstring caption = std::to_wstring(8 * p + 1) + L"-" + std::to_wstring(8 * p + 8);
    Image(dc, selected ? pageOn_ : pageOff_, x, y);
    dc.setTextColour(selected ? kBlack : kWhite);
    Text(dc, caption, {x + 3, y - (selected ? 6 : 7), x + 48, y + 48});
  }

  // From x the column holds 50 pixels of select or link keys, 50 of sends, 100 of labels and 50 of
  // returns, 250 in all; the second column, 275 further right, leaves a gap of 25.
  void External(draw::DrawContext& dc, int x, std::int32_t s) const {
    if (_setupMode != 0) {
      LinkColumn(dc, x, s, 0);
    } else {
      SelectColumn(dc, x, s, 0, select_);
    }
    Connections(dc, x + 50, s, L"SEND", sendKey_, _sends, true);
    LabelColumn(dc, x + 100, s, label_, labelStereo_);
    Connections(dc, x + 200, s, L"RET", returnKey_, _returns, false);
  }
  // SelectColumn and LinkColumn take start and offset apart because they also print the number
  // within the menu; LabelColumn needs only their sum.
  void Effects(draw::DrawContext& dc, int x, std::int32_t s, std::int32_t offset) const {
    if (_setupMode != 0) {
      LinkColumn(dc, x, s, offset);
    } else {
      SelectColumn(dc, x, s, offset, fxSelect_);
    }
    LabelColumn(dc, x + 50, s + offset, fxLabel_, fxLabelStereo_);
  }

  // Walks the four insert positions of a column from the absolute index n:
  // each row's top, height and whether it is a linked pair.
  template <class Row>
  void Rows(std::int32_t n, Row&& row) const {
    // The row callback gets the absolute index of the row's first insert. With only 2 and 3
    // linked, a walk from 0 calls it at top 50 for 0, at 100 for 1 and at 150 for 2 with height
    // 100, then ends.
    int top = 50;
    for (int position = 0; position < 4;) {
      const bool linked = Linked(n);
      const int height = linked ? 100 : 50;
      row(n, top, height, linked);
      // A pair uses up two positions, and the link mark of its second insert is not looked at. The
      // walk must therefore start on the first insert of a pair, not on its second.
      const int span = linked ? 2 : 1;
      n += span;
      top += height;
      position += span;
    }
  }
  // k counts from 1 as shown on the screen: a linked row starting at 3 reads "3//4".
  static std::wstring Number(std::int32_t k, bool linked) {
    return linked ? std::to_wstring(k) + L"//" + std::to_wstring(k + 1) : std::to_wstring(k);
  }

  void SelectColumn(draw::DrawContext& dc, int x, std::int32_t s, std::int32_t offset,
                    const SelectImages& images) const {
    Font(dc, menu_);
    dc.setTextColour(kWhite);
    Text(dc, L"SELECT", {x, 0, x + 50, 50});
    Font(dc, patchName_);
    Rows(s + offset, [&](std::int32_t n, int top, int height, bool linked) {
      // Either insert of a pair lights the common key.
      const bool on = n == _selection || (linked && n + 1 == _selection);
      Image(dc, on ? (linked ? images.linkedOn : images.on) : (linked ? images.linkedOff : images.off), x, top);
      dc.setTextColour(on ? kBlack : kWhite);
      Text(dc, Number(n - offset + 1, linked), {x + 2, top - 5, x + 50, top + height});
    });
  }
  void LinkColumn(draw::DrawContext& dc, int x, std::int32_t s, std::int32_t offset) const {
    Font(dc, menu_);
    dc.setTextColour(kWhite);
    Text(dc, L"LINK", {x - 11, 0, x + 50, 50});
    Font(dc, patchName_);
    Rows(s + offset, [&](std::int32_t n, int top, int height, bool linked) {
      // Links join an even index with the odd one after it, so only the even row carries the key;
      // an unlinked odd row shows just its number.
      if (n % 2 == 0) Image(dc, linked ? linkOn_ : linkOff_, x, top);
      dc.setTextColour(kWhite);
      // The box starts 12 pixels above the row, which raises the centred number by 6; a pair's
      // longer number gets a box 5 pixels wider to the left.
      Text(dc, Number(n - offset + 1, linked), {x - (linked ? 13 : 8), top - 12, x + 50, top + height});
    });
  }
  // n is absolute, with the menu's offset already added by the caller. A linked row shows the
  // label of its first insert, centred over both positions.
  void LabelColumn(draw::DrawContext& dc, int x, std::int32_t n, zelk::ImageList* mono, zelk::ImageList* stereo) const {
    Font(dc, menu_);
    dc.setTextColour(kWhite);
    Text(dc, L"LABEL", {x, 0, x + 100, 50});
    Font(dc, patchName_);
    // Taken off both the top and the bottom of the box, so in setup mode the text rises by the
    // full 4 pixels.
    const int raise = _setupMode != 0 ? 4 : 0;
    Rows(n, [&](std::int32_t i, int top, int height, bool linked) {
      if (_setupMode != 0) Image(dc, linked ? stereo : mono, x - 5, top);
      // The key above is drawn whether or not there is a label; only the text is left out for an
      // index outside the list.
      if (i >= 0 && std::size_t(i) < _labels.size()) {
        dc.setTextColour(RowColour(i));
        Text(dc, _labels[std::size_t(i)], {x, top - raise, x + 100, top + height - raise});
      }
    });
  }
  void Connections(draw::DrawContext& dc, int x, std::int32_t n, const wchar_t* heading, zelk::ImageList* key,
                   const std::vector<std::wstring>& names, bool sendSide) const {
    Font(dc, menu_);
    dc.setTextColour(kWhite);
    Text(dc, heading, {x, 0, x + 50, 50});
    Font(dc, patchName_);
    // Does not use Rows: each insert of a linked pair keeps its own send and return, so there are
    // always four rows of single height.
    for (int k = 0; k < 4; ++k) {
      const int top = 50 + 50 * k;
      if (_setupMode != 0) Image(dc, key, x, top);
      const std::int32_t i = n + k;
      // Tested after the key is drawn, so in setup mode a position without a name still shows its
      // key.
      if (i < 0 || std::size_t(i) >= names.size()) continue;
      dc.setTextColour(RowColour(i));
      zelk::DrawConnectionName(dc, names[std::size_t(i)], x, top - 4, 50, 50, _cardSelector, sendSide);
    }
  }

  // Has to stay ahead of the image pointers: members are initialised in the order of their
  // declaration, and List() reads library_ to fetch each picture.
  zelk::ControlsLibrary* library_;
  zelk::ImageList *returnKey_, *sendKey_, *linkOff_, *linkOn_, *label_, *labelStereo_, *fxLabel_, *fxLabelStereo_,
      *divider_, *pageOff_, *pageOn_, *setupOff_, *setupOn_;
  SelectImages select_, fxSelect_;
  const draw::Font* patchName_;
  const draw::Font* menu_;
  draw::Colour selectedExternal_, selectedEffect_;
  int width_ = 0, height_ = 0;
  bool small_ = false;
  std::int32_t _startIndex = 0;
  std::vector<std::wstring> _labels, _sends, _returns;
  // An absolute index like those of _labels and _links, so in the effects and dynamic EQ menus it
  // includes the offset.
  std::int32_t _selection = 0;
  std::int32_t _setupMode = 0;
  std::vector<std::int32_t> _links, _used;
  std::int32_t _cardSelector = -1;
  std::wstring _productName;
  std::int32_t _menu = 0;
  std::int32_t _fxOffset = 0, _deqOffset = 0;
};

}  // namespace

ZELK_CONTROL_CLASS(ZelkInsertScreenControl)
