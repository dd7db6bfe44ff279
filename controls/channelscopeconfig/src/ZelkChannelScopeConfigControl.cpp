// ZelkChannelScopeConfigControl: the channel scope field of the control
// bay's Tactronix row and of the cue list page, 300 x 86 (every model but
// Ke1): the title, the configuration's sign (minus while it is active,
// cross otherwise), ALL and NONE, and the scope map: a column per bay in
// the model's order, 4 x 4 squares on a 6-pixel pitch, green for each
// channel, bus or VCA in the scope (a selection of 1), else in its kind's
// colour; the VCA scope flags as three squares where the model shows
// them. A run of squares ends where its list ends. This control only draws.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/draw/context.h"
#include "zelk/ChannelScopePalette.h"
#include "zelk/ControlBase.h"
#include "zelk/ControlImpl.h"
#include "zelk/ControlValue.h"

namespace {

namespace draw = plat::draw;
namespace text = plat::draw::text;

using zelk::channelscope::BusColour;
using zelk::channelscope::kAuxOrOff;
using zelk::channelscope::kChannel;
using zelk::channelscope::kGround;
using zelk::channelscope::kInScope;
using zelk::channelscope::Square;
using zelk::channelscope::VcaColour;

// Draws a miniature of the whole desk's scope from lists that SetAttribute files by bay. LayoutOf
// turns the model name into five column positions, and Draw walks these, passing each one in use
// to DrawFaderColumn or DrawControlColumn with the index of its bay. Both kinds of column read the
// same arrays, so the layout alone decides whether a bay's channel list is shown as channels or as
// VCAs. The number of layers sets the vertical positions first, since each column takes them as
// arguments.
constexpr int kBays = 5;

// A column of the map: a fader bay's or the control bay's, or none.
enum class Column { None, Fader, Control };
// The two arrays run in parallel: entry k of each describes position k. Bays count from 1, and 0
// goes with a column of None.
struct Layout {
  Column columns[kBays];  // at x 16, 72, 128, 184, 240: the bay is the column's number
  int bays[kBays];
  int marks;  // the VCA marks' x, 0 for none
};

// Models are compared by their full text, and the first match returns. A name in none of the
// lists, such as the empty one before id 21 arrives, gets two fader columns and no VCA marks.
Layout LayoutOf(const std::wstring& product) {
  constexpr Column F = Column::Fader, C = Column::Control, N = Column::None;
  const auto is = [&product](std::initializer_list<const wchar_t*> models) {
    return std::any_of(models.begin(), models.end(), [&product](const wchar_t* m) { return product == m; });
  };
  if (is({L"Ta2", L"Ru2r", L"Di6", L"Ta6r"})) return {{F, F, F, C, F}, {1, 2, 3, 4, 5}, 0};
  if (is({L"Ke7k"})) return {{F, F, F, C, F}, {1, 2, 3, 4, 5}, 184};
  if (is({L"Ke3k", L"Ke5k"})) return {{F, F, C, F, F}, {1, 2, 3, 4, 5}, 128};
  if (is({L"Zo4", L"Ze4v"})) return {{F, F, C, F, F}, {1, 2, 3, 4, 5}, 0};
  if (is({L"De2d"})) return {{F, C, F, F, N}, {1, 2, 3, 4, 0}, 72};
  if (is({L"Ke1k"})) return {{F, F, C, F, N}, {1, 2, 3, 4, 0}, 128};
  return {{F, F, N, N, N}, {1, 2, 0, 0, 0}, 0};
}

class ZelkChannelScopeConfigControl final : public zelk::ControlImpl, public zelk::ControlBase {
 public:
  explicit ZelkChannelScopeConfigControl(zelk::ControlsLibrary* library)
      : ControlBase(library),
        background_(library->GetImageList(L"SCREEN CUE LIST TCX CHAN SCOPE Background")),
        mapGround_(library->GetImageList(L"SCREEN CUE LIST CHAN SCOPE BG")),
        minus_(library->GetImageList(L"TCX Minus Button")),
        cross_(library->GetImageList(L"TCX Cross Button")),
        all_(library->GetImageList(L"SCREEN CUE LIST TCX Grey ALL Button Deselect")),
        none_(library->GetImageList(L"SCREEN CUE LIST TCX Grey NONE Button Deselect")) {}

  void Initialize(int width, int height) override { ControlBase::Initialize(width, height, L"Field Bright"); }

 protected:
  void Draw(draw::DrawContext& target, const draw::Size& size) override {
    draw::MemoryDC memory(target, {0, 0, size.cx + 1, size.cy});
    draw::DrawContext& dc = memory.dc();
    dc.fillRect({0, 0, size.cx + 1, size.cy}, kGround);
    image(dc, background_, {0, 0});
    image(dc, mapGround_, {8, 20});
    int channelTop = 21, titleBottom = 52, busTop = 43;
    std::int64_t layers = std::int64_t(layerNames_.size());
    // Without expanded channels these five models show one layer fewer than they have names, so
    // five names give four layers. The Ke1k takes 4 whatever its list holds. An empty list can
    // give -1 here, which the clamp further down turns into 0.
    if (expanded_ == 0 &&
        (product_ == L"Ta2" || product_ == L"Ru2r" || product_ == L"Zo4" || product_ == L"Di6" || product_ == L"Ta6r"))
      layers -= 1;
    else if (product_ == L"Ke1k")
      layers = 4;
    // A fourth row needs 6 more pixels, won by moving the channels up 3 and the buses down 3.
    // Three rows start at y 24, 30 and 36 and end at 40, above buses at 43; four start at 21 and
    // end at 43, above buses at 46.
    if (layers == 4) {
      channelTop = 18;
      titleBottom = 55;
      busTop = 46;
    }
    dc.setBackgroundMode(draw::BackgroundMode::Transparent);
    dc.setTextColour(draw::rgb(0xFF, 0xFF, 0xFF));
    draw::Rect title{6, 0, 294, titleBottom};
    dc.drawText(L"CHANNEL SCOPE", title, text::SingleLine | text::NoPrefix);
    image(dc, active_ == 1 ? minus_ : cross_, {-1, 63});
    image(dc, all_, {100, 63});
    image(dc, none_, {200, 63});
    const Layout layout = LayoutOf(product_);
    for (int k = 0; k < kBays; ++k) {
      // A column of None has bay 0 and so index -1 here. The test of the column's kind below must
      // come before the index is used on a list.
      const int x = 16 + 56 * k, bay = layout.bays[k] - 1;
      if (layout.columns[k] == Column::Fader)
        DrawFaderColumn(dc, x, bay, std::clamp<std::int64_t>(layers, 0, 8), channelTop, busTop);
      else if (layout.columns[k] == Column::Control)
        DrawControlColumn(dc, x, bay, channelTop, busTop);
    }
    // The marks sit in the bus row at a 6-pixel pitch: a start of 184 puts label, fader and assign
    // at x 184, 190 and 196.
    if (layout.marks != 0) {
      const std::int32_t flags[] = {vcaLabel_, vcaFader_, vcaAssign_};
      for (int k = 0; k < 3; ++k)
        Square(dc, {layout.marks + 6 * k, busTop}, flags[k] == 1 ? kInScope : kAuxOrOff);
    }
  }

  bool SetAttribute(std::int16_t id, const zelk::ControlValue& value) override {
    // Each of these three id ranges covers the five bays in order: id 4 stores the channels of bay
    // 3 in entry 2. They are handled before the table, which holds the single values.
    if (id >= 2 && id <= 6) return value.store(channels_[id - 2]);
    if (id >= 7 && id <= 11) return value.store(buses_[id - 7]);
    if (id >= 14 && id <= 18) return value.store(busTypes_[id - 14]);
    return zelk::StoreById(id, value,
                           {{1, &active_},
                            {12, &layerNames_},
                            {13, &selectionLed_},
                            {19, &bayCount_},
                            {20, &expanded_},
                            {21, &product_},
                            {22, &vcaLabel_},
                            {23, &vcaFader_},
                            {24, &vcaAssign_}});
  }

 private:
  static void image(draw::DrawContext& dc, zelk::ImageList* picture, const draw::Point& at) {
    if (picture != nullptr) picture->DrawAlpha(dc, 0, at);
  }

  void DrawFaderColumn(draw::DrawContext& dc, int x, int bay, std::int64_t layers, int channelTop, int busTop) const {
    const std::vector<std::int32_t>& channels = channels_[bay];
    // One index runs on through all rows, so a list of 12 fills the first row and four squares of
    // the second, and the rows after it stay empty. Entry 10 lands in row 1, slot 2, at x + 12 and
    // channelTop + 9.
    std::size_t i = 0;
    for (std::int64_t r = 0; r < layers; ++r)
      for (int slot = 0; slot < 8 && i < channels.size(); ++slot, ++i)
        Square(dc, {x + 6 * slot, channelTop + 3 + 6 * int(r)}, channels[i] == 1 ? kInScope : kChannel);
    const std::vector<std::int32_t>& buses = buses_[bay];
    const std::vector<std::int32_t>& types = busTypes_[bay];
    // The bus list alone sets the length of the run. The types go along whole with the index, as
    // the colour depends on both lists.
    for (std::size_t b = 0; b < 8 && b < buses.size(); ++b)
      Square(dc, {x + 6 * int(b), busTop}, BusColour(buses, types, b));
  }

  void DrawControlColumn(draw::DrawContext& dc, int x, int bay, int channelTop, int busTop) const {
    const std::vector<std::int32_t>& vcas = channels_[bay];
    // The control bay's VCAs arrive in its channel list and fill two rows of eight: entry 11 is
    // drawn at x + 18, channelTop + 9.
    for (std::size_t v = 0; v < 16 && v < vcas.size(); ++v)
      Square(dc, {x + 6 * int(v % 8), channelTop + (v < 8 ? 3 : 9)}, VcaColour(vcas, v));
    const std::vector<std::int32_t>& buses = buses_[bay];
    // The square appears only when the list has three entries or more, yet its colour comes from
    // entry 0 alone. The offset of 42 is that of the eighth square in a row, so it lines up with
    // the right end of the VCAs above.
    if (buses.size() >= 3) Square(dc, {x + 42, busTop}, buses[0] == 1 ? kInScope : kAuxOrOff);
  }

  zelk::ImageList *background_, *mapGround_, *minus_, *cross_, *all_, *none_;
  std::int32_t active_ = 0, bayCount_ = 0, selectionLed_ = 0, expanded_ = 0;
  // These start at 1, so the three marks show as in scope until ids 22 to 24 say otherwise.
  std::int32_t vcaLabel_ = 1, vcaFader_ = 1, vcaAssign_ = 1;
  // The index is the bay number less one in all three arrays, whatever place the bay has on the
  // map.
  std::vector<std::int32_t> channels_[kBays], buses_[kBays], busTypes_[kBays];
  std::vector<std::wstring> layerNames_;
  std::wstring product_;
};

}  // namespace

ZELK_CONTROL_CLASS(ZelkChannelScopeConfigControl)
