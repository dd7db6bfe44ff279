// ZelkChannelScopeConfigScreenControl: the setup page of a bay's channel
// scope, 800 x 300 (every model but Ke1): the bay keys; for a fader bay or a
// virtual bay the channel keys by layer (single, paired side by side or one
// above the other), the layer letters and the bus row; for the control bay
// the VCA keys, the VCA scope keys and LRC; ALL and NONE. Selected keys are
// lit with black captions. The channel scope model writes the values and
// handles the keys; this control only draws. Every list is read with
// bounds: a channel, bus or layer a list has no entry for draws empty or
// unselected.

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

// Paints the page from the scope lists and a few model values, both filled by SetAttribute. Each
// Draw first derives the row and layer counts, then chooses by bay type which groups of keys to
// paint, and ends with the bay keys, which appear for every type. The drawing methods share one
// grid of 50-pixel keys, whose top comes from LayerTop and whose lower edge meets the bus row at y
// 250. They also share the context's font: "Menu Bold" is the resting state, and a method that
// selects another puts it back.
constexpr draw::Colour kBusDark = draw::rgb(0x80, 0x40, 0x00);     // COLORREF 0x004080
constexpr draw::Colour kBusLit = draw::rgb(0xEA, 0x77, 0x1B);      // COLORREF 0x1B77EA
constexpr draw::Colour kGroupText = draw::rgb(0x26, 0x80, 0x26);   // COLORREF 0x268026
constexpr draw::Colour kMatrixText = draw::rgb(0x06, 0x80, 0x6A);  // COLORREF 0x6A8006
constexpr int kKey = 50;

bool Contains(const std::wstring& text, const wchar_t* part) { return text.find(part) != std::wstring::npos; }

// Compares whole names, unlike Contains, so a longer name that merely includes a model's name does
// not match.
bool OneOf(const std::wstring& product, std::initializer_list<const wchar_t*> models) {
  return std::any_of(models.begin(), models.end(), [&product](const wchar_t* m) { return product == m; });
}

class ZelkChannelScopeConfigScreenControl final : public zelk::ControlImpl, public zelk::ControlBase {
 public:
  // The initialisers can already call list(), which needs library(), because the ControlBase base
  // is constructed before any member of this class.
  explicit ZelkChannelScopeConfigScreenControl(zelk::ControlsLibrary* library)
      : ControlBase(library),
        background_(list(L"Screen Textured Background 800_300")),
        titleBar_(list(L"SCREEN KEYB Setup Title Bar")),
        exit_(list(L"SCREEN KEYB Setup Exit Button")),
        layers_{list(L"SCREEN CHANNEL SCOPE Setup 2 Layers BG"), list(L"SCREEN CHANNEL SCOPE Setup 3 Layers BG"),
                list(L"SCREEN CHANNEL SCOPE Setup 4 Layers BG")},
        greyOn_(list(L"SCREEN CHANNEL SCOPE Setup Grey Button ON")),
        greyOff_(list(L"SCREEN CHANNEL SCOPE Setup Grey Button OFF")),
        wideOn_(list(L"SCREEN CHANNEL SCOPE Setup Wide Grey Button ON")),
        wideOff_(list(L"SCREEN CHANNEL SCOPE Setup Wide Grey Button OFF")),
        tallTopOn_(list(L"SCREEN CHANNEL SCOPE Setup Tall Grey Button ON Top")),
        tallTopOff_(list(L"SCREEN CHANNEL SCOPE Setup Tall Grey Button OFF Top")),
        tallBottomOn_(list(L"SCREEN CHANNEL SCOPE Setup Tall Grey Button ON Bottom")),
        tallBottomOff_(list(L"SCREEN CHANNEL SCOPE Setup Tall Grey Button OFF Bottom")),
        labelOn_(list(L"SCREEN CHANNEL SCOPE Setup Label Green Button ON")),
        labelOff_(list(L"SCREEN CHANNEL SCOPE Setup Label Grey Button OFF")),
        wideLabelOn_(list(L"SCREEN CHANNEL SCOPE Setup Wide Green Label Button ON")),
        wideLabelOff_(list(L"SCREEN CHANNEL SCOPE Setup Wide Grey Label Button OFF")),
        greenOn_(list(L"SCREEN CHANNEL SCOPE Setup Green Button ON")),
        blueOff_(list(L"SCREEN CHANNEL SCOPE Setup Blue Button OFF")),
        purpleOff_(list(L"SCREEN CHANNEL SCOPE Setup Purple Button OFF")),
        scopeOff_(list(L"SCREEN CHANNEL SCOPE VCA Scope DeSel")),
        black_(library->GetColor(L"Black")),
        white_(library->GetColor(L"White")) {}

  void Initialize(int width, int height) override { ControlBase::Initialize(width, height, L"Field Bright"); }

 protected:
  void Draw(draw::DrawContext& target, const draw::Size& size) override {
    draw::MemoryDC memory(target, {0, 0, size.cx, size.cy});
    draw::DrawContext& dc = memory.dc();
    // This has to come first: the row test below, LayerTop and the loops over rows all read the
    // two counts it sets.
    Counts();
    image(dc, background_, {0, 0});
    image(dc, titleBar_, {0, 0});
    image(dc, exit_, {750, 0});
    dc.setBackgroundMode(draw::BackgroundMode::Transparent);
    selectFont(dc, L"Menu Bold");
    // The text begins with a space, so something must stand before it, as in "Ke1k Virtual Bay 1".
    const bool virtualBay = Contains(lists_.bayType, L" Virtual Bay");
    if (lists_.bayType == L"Dazedazo" || virtualBay) {
      // A bay without rows, for instance one with 0 enabled banks, shows only its bus row with the
      // label and that row's ALL and NONE.
      if (rows_ != 0) {
        DrawLayerColumn(dc, true);
        DrawChannels(dc);
        DrawAllNone(dc, 200);
      }
      DrawBuses(dc);
      DrawAllNone(dc, 250);
      DrawBusLabel(dc);
    } else if (lists_.bayType == L"Rovudivado") {
      DrawControlBay(dc);
    } else if (lists_.bayType == L"BussesBay") {
      DrawBuses(dc);
      DrawAllNone(dc, 250);
      DrawBusLabel(dc);
    }
    DrawBayKeys(dc);
  }

  bool SetAttribute(std::int16_t id, const zelk::ControlValue& value) override {
    // The lists are offered each id first, and an id they accept does not reach the table below.
    if (lists_.Store(id, value)) return true;
    return zelk::StoreById(id, value,
                           {{14, &expanded_},
                            {15, &product_},
                            {16, &enabledBanks_},
                            {17, &vcaLabel_},
                            {18, &vcaFader_},
                            {19, &vcaAssign_}});
  }

 private:
  zelk::ImageList* list(const wchar_t* name) const { return library()->GetImageList(name); }
  static void image(draw::DrawContext& dc, zelk::ImageList* picture, const draw::Point& at) {
    if (picture != nullptr) picture->DrawAlpha(dc, 0, at);
  }

  // The rows of channel keys and the layers the column shows: the largest
  // enabled bank count on the models whose bays differ in banks, the row
  // count the selected bay's (the largest for the bay of the most banks);
  // the layer names elsewhere, one fewer without the expanded channels.
  void Counts() {
    const std::int64_t names = std::int64_t(lists_.layerNames.size());
    if (OneOf(product_, {L"Ze4v", L"Ke5k", L"Ke7k"})) {
      // Starting from 0 means that an empty bank list gives no layers and no rows.
      std::int32_t largest = 0;
      for (std::int32_t banks : enabledBanks_)
        largest = std::max(largest, banks);
      layerCount_ = largest;
      rows_ = 0;
      const bool ke7k = product_ == L"Ke7k";
      // This bay takes the largest count instead of its own entry: bay 4 on the Ke7k, bay 3 on the
      // other two. With banks 2, 2, 0, 4, 3 on a Ke5k, bay 3 gets 4 rows, bay 1 gets 2, and a bay
      // number outside 1 to 5 keeps 0.
      const std::int32_t widest = ke7k ? 4 : 3;
      if (lists_.bay == widest)
        rows_ = largest;
      else if (lists_.bay >= 1 && lists_.bay <= 5)
        rows_ = ChannelScopeLists::At(enabledBanks_, lists_.bay - 1);
    } else {
      layerCount_ = rows_ = names;
    }
    // Only the rows shrink, not the layer count, so the grid keeps its top edge. Five names on a
    // Ta2 give a top of 0 and four rows, with the fifth place left free.
    if (expanded_ == 0 && OneOf(product_, {L"Ta2", L"Ru2r", L"Zo4", L"Di6", L"Ta6r"})) rows_ -= 1;
  }

  // Aligns the grid to the bottom: three layers start at y 100 and end at 250, where the bus row
  // begins. The clamp keeps the result between 0 and 250 for counts outside 0 to 5.
  int LayerTop() const { return int((5 - std::clamp<std::int64_t>(layerCount_, 0, 5)) * kKey); }

  void DrawLayerColumn(draw::DrawContext& dc, bool letters) const {
    const int y0 = LayerTop();
    // Pictures exist for two, three and four layers, stored from index 0, so three layers use
    // entry 1. Other counts draw none, and the test keeps the index inside the array.
    if (layerCount_ >= 2 && layerCount_ <= 4) image(dc, layers_[layerCount_ - 2], {400, y0});
    dc.setTextColour(white_);
    if (!letters) return;
    std::vector<std::wstring> shown;
    // Ordinary bays and the Ke1k's first virtual bay take their letters from the layer names, at
    // most five. The second virtual bay has two fixed letters, and other virtual bays leave the
    // list empty, so the loop below draws nothing.
    if (!Contains(lists_.bayType, L" Virtual Bay") || Contains(lists_.bayType, L"Ke1k Virtual Bay 1")) {
      for (std::int64_t i = 0; i < std::min<std::int64_t>(rows_, 5); ++i)
        shown.push_back(ChannelScopeLists::At(lists_.layerNames, i));
    } else if (Contains(lists_.bayType, L"Ke1k Virtual Bay 2")) {
      shown = {L"E", L"E"};
    }
    for (std::size_t i = 0; i < shown.size(); ++i) {
      draw::Rect cell{400, y0 + kKey * int(i), 450, y0 + kKey * int(i) + kKey};
      dc.drawText(shown[i], cell, text::Center | text::VCenter | text::SingleLine | text::NoPrefix);
    }
  }

  // A key's caption: centred on one line, or a block of lines centred.
  void Caption(draw::DrawContext& dc, const std::wstring& caption, const draw::Point& at) const {
    // Font and text colour are those the caller has selected; this method sets neither.
    draw::Rect key{at.x, at.y, at.x + kKey, at.y + kKey};
    if (caption.find(L'\n') == std::wstring::npos) {
      dc.drawText(caption, key, text::Center | text::VCenter | text::SingleLine | text::NoPrefix);
      return;
    }
    // The text is first measured in a copy of the rectangle, since the measuring call writes the
    // size into it. A block 30 high in a key at y 100 then starts at y 110, which leaves 10 pixels
    // above and below.
    draw::Rect measured = key;
    dc.drawText(caption, measured, text::Center | text::WordBreak | text::NoPrefix | text::CalcRect);
    const int top = at.y + (kKey - (measured.bottom - measured.top)) / 2;
    key = {at.x, top, at.x + kKey, top + kKey};
    dc.drawText(caption, key, text::Center | text::VCenter | text::WordBreak | text::NoPrefix);
  }
  // A caption in "Patch Name" in the colour; "Menu Bold" again afterwards.
  void KeyCaption(draw::DrawContext& dc, const std::wstring& caption, const draw::Point& at,
                  draw::Colour colour) const {
    // The font is put back at the end, but the colour is not, so code that draws text after this
    // call has to set its own.
    selectFont(dc, L"Patch Name");
    dc.setTextColour(colour);
    Caption(dc, caption, at);
    selectFont(dc, L"Menu Bold");
  }

  void DrawChannels(draw::DrawContext& dc) const {
    const int y0 = LayerTop();
    // The index continues from row to row, so row 2, slot 3 is channel 19. The list of links sets
    // the end: once it runs out, no further key or caption is drawn.
    std::int64_t c = 0;
    const std::int64_t kinds = std::int64_t(lists_.channelLinks.size());
    for (std::int64_t r = 0; r < std::min<std::int64_t>(rows_, 6); ++r)
      for (int slot = 0; slot < 8 && c < kinds; ++slot, ++c) {
        const draw::Point at{kKey * slot, y0 + kKey * int(r)};
        bool s = ChannelScopeLists::At(lists_.channels, c) != 0;
        // The link value picks the shape of the key: single, wide, upper half or lower half. Any
        // other value draws no picture but still gets its caption.
        switch (lists_.channelLinks[std::size_t(c)]) {
          case 1:
            image(dc, s ? greyOn_ : greyOff_, at);
            break;
          case 2:
            // A wide key stands for this channel and the next, so it is lit when either is
            // selected. The combined result also decides the caption's colour below: selections 0
            // and 1 give a lit key with black text.
            s = s || ChannelScopeLists::At(lists_.channels, c + 1) != 0;
            image(dc, s ? wideOn_ : wideOff_, at);
            break;
          case 3:
            image(dc, s ? tallTopOn_ : tallTopOff_, at);
            break;
          case 4:
            image(dc, s ? tallBottomOn_ : tallBottomOff_, at);
            break;
          default:
            break;
        }
        KeyCaption(dc, ChannelScopeLists::At(lists_.channelNames, c), at, s ? black_ : white_);
      }
  }

  void DrawAllNone(draw::DrawContext& dc, int top) const {
    dc.setTextColour(white_);
    // The pair always sits at x 500 and 550, and the caller gives the row: 200 for channels or
    // VCAs, 250 for buses.
    for (const auto& [x, caption] : {std::pair{500, L"ALL"}, std::pair{550, L"NONE"}}) {
      image(dc, greyOff_, {x, top});
      Caption(dc, caption, {x, top});
    }
  }

  void DrawBuses(draw::DrawContext& dc) const {
    // Names and types are indexed directly in this loop, so the shorter of the two limits it,
    // along with the eight keys of the row. Selections and links go through At and do not limit
    // the count.
    const std::size_t count = std::min({lists_.busNames.size(), lists_.busTypes.size(), std::size_t(8)});
    for (std::size_t i = 0; i < count; ++i) {
      const draw::Point at{kKey * int(i), 250};
      bool s = ChannelScopeLists::At(lists_.buses, std::int64_t(i)) != 0;
      const std::int32_t link = ChannelScopeLists::At(lists_.busLinks, std::int64_t(i));
      // Links 1 and 3 share the single label picture, and 2 is a wide one for two buses, lit when
      // either is selected. With other values only the name is drawn.
      if (link == 1 || link == 3) {
        image(dc, s ? labelOn_ : labelOff_, at);
      } else if (link == 2) {
        s = s || ChannelScopeLists::At(lists_.buses, std::int64_t(i) + 1) != 0;
        image(dc, s ? wideLabelOn_ : wideLabelOff_, at);
      }
      selectFont(dc, L"Patch Name");
      // Only type 0 changes its text colour with the selection; types 1 and 2 keep theirs, and
      // their state shows in the picture alone. A type outside these keeps the colour that was
      // last set.
      switch (lists_.busTypes[i]) {
        case 0:
          dc.setTextColour(s ? kBusLit : kBusDark);
          break;
        case 1:
          dc.setTextColour(kGroupText);
          break;
        case 2:
          dc.setTextColour(kMatrixText);
          break;
        default:
          break;
      }
      Caption(dc, lists_.busNames[i], at);
      selectFont(dc, L"Menu Bold");
    }
  }

  void DrawBusLabel(draw::DrawContext& dc) const {
    dc.setTextColour(white_);
    draw::Rect label{400, 250, 500, 300};
    dc.drawText(product_ == L"Ke1k" ? L"BUSSES" : L"ALL BUSSES", label,
                text::Center | text::VCenter | text::SingleLine | text::NoPrefix);
  }

  // Gives the text for one bay key, counted from 1. On models with a virtual bay the last number
  // is that bay: a De2d with four bays shows BAY 1 to BAY 3 and then V BAY. A model in none of the
  // lists gets keys without text.
  std::wstring BayCaption(std::int32_t b) const {
    const std::wstring numbered = L"BAY " + std::to_wstring(b);
    if (OneOf(product_, {L"Ta2", L"Ru2r", L"Ke3k", L"Di6", L"Ta6r", L"Ke7k"})) return numbered;
    if (OneOf(product_, {L"De2d", L"Zo4", L"Ze4v", L"Ke5k"})) return b == lists_.bayCount ? L"V BAY" : numbered;
    // The test for the last bay comes before the one for bay 3, so the VCA text needs a bay count
    // other than 3. Its line break sends Caption down the path for several lines.
    if (product_ == L"Ke1k") return b == lists_.bayCount ? L"V BAY" : b == 3 ? L"VCA\nLRC" : numbered;
    return L"";
  }

  void DrawBayKeys(draw::DrawContext& dc) const {
    selectFont(dc, L"Patch Name");
    // At most the keys that fit the page's width.
    for (std::int32_t b = 1; b <= std::min(lists_.bayCount, 5); ++b) {
      // Bay 1 starts at x 550 and bay 5 at 750, which ends at the page's edge of 800.
      const draw::Point at{550 + kKey * (b - 1), 100};
      const bool selected = b == lists_.bay;
      image(dc, selected ? greyOn_ : greyOff_, at);
      dc.setTextColour(selected ? black_ : white_);
      Caption(dc, BayCaption(b), at);
    }
    selectFont(dc, L"Menu Bold");
  }

  void DrawControlBay(draw::DrawContext& dc) const {
    // False asks for the layer picture alone, because the rows here hold VCAs and have no layer
    // letters.
    DrawLayerColumn(dc, false);
    const int y0 = LayerTop();
    // Sixteen names fill two rows of eight: VCA index 10 is the third key of the second row, at x
    // 100. Names beyond that are left out.
    const std::size_t vcas = std::min<std::size_t>(lists_.vcaNames.size(), 16);
    for (std::size_t v = 0; v < vcas; ++v) {
      const draw::Point at{kKey * int(v % 8), y0 + kKey * int(v / 8)};
      // For this bay type the channel list carries the VCA selections, by VCA index.
      const bool s = ChannelScopeLists::At(lists_.channels, std::int64_t(v)) != 0;
      // Selection is tested first, so a selected key is green in both rows; only unselected ones
      // differ, blue in the first row and purple in the second.
      image(dc, s ? greenOn_ : v < 8 ? blueOff_ : purpleOff_, at);
      KeyCaption(dc, lists_.vcaNames[v], at, s ? black_ : white_);
    }
    // The table is built anew at each painting, so it holds the current flags. A new scope key
    // needs a line here and an x that stays clear of the LRC key at 350.
    const struct {
      int x;
      const wchar_t* caption;
      std::int32_t flag;
    } scopes[] = {{0, L"LABEL", vcaLabel_}, {50, L"FDR\nMUTE", vcaFader_}, {100, L"AUX\nVCA", vcaAssign_}};
    for (const auto& scope : scopes) {
      image(dc, scope.flag != 0 ? greenOn_ : scopeOff_, {scope.x, 250});
      dc.setTextColour(scope.flag != 0 ? black_ : white_);
      Caption(dc, scope.caption, {scope.x, 250});
    }
    // Entry 0 of the bus list holds the LRC selection for this bay type, so no separate attribute
    // is needed.
    const bool lrc = ChannelScopeLists::At(lists_.buses, 0) != 0;
    image(dc, lrc ? labelOn_ : labelOff_, {350, 250});
    KeyCaption(dc, L"LRC", {350, 250}, lrc ? kBusLit : kBusDark);
    DrawAllNone(dc, 200);
  }

  std::int32_t expanded_ = 0;
  std::wstring product_;
  // Entry b - 1 belongs to bay b. Counts reads this list only for the models whose bays differ in
  // banks.
  std::vector<std::int32_t> enabledBanks_;
  std::int32_t vcaLabel_ = 0, vcaFader_ = 0, vcaAssign_ = 0;
  zelk::ImageList *background_, *titleBar_, *exit_;
  zelk::ImageList* layers_[3];
  zelk::ImageList *greyOn_, *greyOff_, *wideOn_, *wideOff_, *tallTopOn_, *tallTopOff_, *tallBottomOn_, *tallBottomOff_,
      *labelOn_, *labelOff_, *wideLabelOn_, *wideLabelOff_, *greenOn_, *blueOff_, *purpleOff_, *scopeOff_;
  draw::Colour black_, white_;
  // Both are derived values that Counts overwrites at each Draw, so setting them elsewhere has no
  // lasting effect.
  std::int64_t rows_ = 0, layerCount_ = 0;
  ChannelScopeLists lists_{-1};
};

}  // namespace

ZELK_CONTROL_CLASS(ZelkChannelScopeConfigScreenControl)
