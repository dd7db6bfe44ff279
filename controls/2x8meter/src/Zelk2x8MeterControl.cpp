// Zelk2x8MeterControl: a bank of channel meters in two rows of eight (three
// compact rows in the expanded channel mode), each meter a column of 20
// segments (19 compact) lit from the bottom by the number of lit segments it
// is given, green up to the zero mark and yellow above, with a held peak
// segment and the red overload segment on top, a channel label under it,
// and per row the meter layer's letter and its zero mark; a row the bay
// selects is highlighted, its texts in black.
//
// The colours and fonts are fetched once, at construction, but the
// highlight's, which is asked for at each paint; a paint allocates nothing.

#include <array>
#include <cstdint>
#include <string>

#include "platform/draw/context.h"
#include "zelk/ControlBase.h"
#include "zelk/ControlImpl.h"
#include "zelk/MeterField.h"

namespace {

namespace draw = plat::draw;
namespace text = plat::draw::text;

constexpr draw::Colour kGreen = 0x01E38C;
constexpr draw::Colour kYellow = 0x00DCFA;
constexpr draw::Colour kRed = 0x0000FA;

const std::wstring kMeterSelection = L"Meter Selection";

constexpr int kRows = 3;
constexpr int kMeters = 8;

template <class T>
using Bank = std::array<std::array<T, kMeters>, kRows>;

class Zelk2x8MeterControl final : public zelk::ControlImpl, public zelk::ControlBase {
 public:
  explicit Zelk2x8MeterControl(zelk::ControlsLibrary* library)
      : ControlBase(library),
        black_(library->GetColor(L"Black")),
        fieldDark_(library->GetColor(L"Field Dark")),
        grey70_(library->GetColor(L"Grey 70")),
        white_(library->GetColor(L"White")),
        bussesFont_(library->GetFont(L"2x8MeterControlBusses")),
        labelFont_(library->GetFont(L"2x8MeterControlLabel")) {
    for (std::wstring& letter : letters_)
      letter = L"?";
  }

  void Initialize(int width, int height) override { ControlBase::Initialize(width, height, L"Field Bright"); }

 protected:
  bool SetAttribute(std::int16_t id, const zelk::ControlValue& value) override {
    if (id >= 1 && id <= 3) return value.store(selected_[id - 1]);
    if (id == 4) return value.store(threeRows_);
    if (id >= 5 && id <= 7) return value.store(letters_[id - 5]);
    if (id == 158) return value.store(whiteBackground_);
    // Five groups of three rows of eight: levels 10-37, labels 40-67,
    // peaks 70-97, link types 100-127, overloads 130-157.
    if (id < 10 || id > 157 || id % 10 >= kMeters) return false;
    const int group = (id - 10) / 30;
    const int row = (id - 10) % 30 / 10;
    const int meter = id % 10;
    switch (group) {
      case 0:
        return value.store(levels_[row][meter]);
      case 1:
        return value.store(labels_[row][meter]);
      case 2:
        return value.store(peaks_[row][meter]);
      case 3:
        return value.store(links_[row][meter]);
      default:
        return value.store(overloads_[row][meter]);
    }
  }

  void Draw(draw::DrawContext& target, const draw::Size& size) override {
    const int w = size.cx;
    const int h = size.cy;
    draw::MemoryDC memory(target, {0, 0, w, h});
    draw::DrawContext& dc = memory.dc();
    const draw::Rect field{0, 0, w, h};
    dc.fillRect(field, whiteBackground_ != 0 ? white_ : fieldDark_);
    DrawFrame(dc, field, false);
    const draw::Rect well{4, 4, w - 4, h - 4};
    dc.fillRect(well, black_);
    DrawFrame(dc, well, true);
    dc.setBackgroundMode(draw::BackgroundMode::Transparent);

    const bool three = threeRows_ != 0;
    const int rows = three ? 3 : 2;
    const draw::Colour selection = library()->GetColor(kMeterSelection);
    if (three) {
      const draw::Rect highlights[kRows] = {
          {5, 4, w - 5, h / 3 + 1}, {5, h / 3 + 1, w - 5, 2 * (h / 3) - 1}, {5, 2 * (h / 3) - 2, w - 5, h - 5}};
      for (int row = 0; row < kRows; ++row)
        if (selected_[row] != 0) dc.fillRect(highlights[row], selection);
    } else {
      if (selected_[0] != 0) dc.fillRect({5, 5, w - 5, h / 2 - 1}, selection);
      if (selected_[1] != 0) dc.fillRect({5, h / 2 - 1, w - 5, h - 5}, selection);
    }

    // Per row: the letter's and the zero's points, the zero mark's first row
    // and rows, the meters' baseline.
    struct RowPlace {
      draw::Point letter, zero;
      int mark, markRows, baseline;
    };
    static constexpr RowPlace kTwo[2] = {{{184, 46}, {185, 24}, 28, 2, 66}, {{184, 117}, {185, 95}, 99, 2, 137}};
    static constexpr RowPlace kThree[3] = {
        {{184, 35}, {185, 15}, 20, 1, 43}, {{184, 83}, {185, 63}, 68, 1, 91}, {{184, 131}, {185, 111}, 116, 1, 139}};
    for (int row = 0; row < rows; ++row) {
      const RowPlace& place = three ? kThree[row] : kTwo[row];
      dc.setTextColour(selected_[row] != 0 ? black_ : white_);
      if (labelFont_ != nullptr) dc.selectFont(*labelFont_);
      dc.textOut(place.letter, letters_[row]);
      if (bussesFont_ != nullptr) dc.selectFont(*bussesFont_);
      dc.textOut(place.zero, L"0");
      dc.fillRect({5, place.mark, 180, place.mark + place.markRows}, fieldDark_);
    }
    {
      zelk::DirectFill fill(dc);
      for (int row = 0; row < rows; ++row) {
        const int y0 = three ? kThree[row].baseline : kTwo[row].baseline;
        for (int m = 0; m < kMeters; ++m) {
          const int x = 12 + 22 * m;
          if (three) {
            DrawCompactMeter(fill, x, y0, levels_[row][m], overloads_[row][m]);
          } else {
            DrawFullMeter(fill, x, y0, levels_[row][m], peaks_[row][m], overloads_[row][m]);
          }
          // The link frames of linked pairs are drawn without a brush: nothing shows.
        }
      }
    }
    for (int row = 0; row < rows; ++row) {
      const int y0 = three ? kThree[row].baseline : kTwo[row].baseline;
      dc.setTextColour(selected_[row] != 0 ? black_ : white_);
      for (int m = 0; m < kMeters; ++m) {
        draw::Rect label = three ? draw::Rect{11 + 22 * m, y0 + 1, 23 + 22 * m, y0 + 9}
                                 : draw::Rect{11 + 22 * m, y0 + 2, 23 + 22 * m, y0 + 10};
        dc.drawText(labels_[row][m], label,
                    text::SingleLine | text::Center | text::VCenter | text::NoPrefix | text::NoClip);
      }
    }
  }

 private:
  void DrawFullMeter(zelk::DirectFill& fill, int x, int y0, int level, int peak, int overload) const {
    fill.fill({x - 1, y0 - 60, x + 10, y0 + 1}, black_);
    const zelk::MeterColumn column{x, y0, 9, 3, 2};
    zelk::FillSegments(fill, column, 0, 20, grey70_);
    zelk::FillLevel(fill, column, level, 13, 19, kGreen, kYellow);
    if (peak != 0 && level < peak) {
      const int k = peak < 19 ? peak : 19;
      if (k >= 0) zelk::FillSegments(fill, column, k, k + 1, k >= 13 ? kYellow : kGreen);
    }
    if (overload == 1) zelk::FillSegments(fill, column, 19, 20, kRed);
  }

  void DrawCompactMeter(zelk::DirectFill& fill, int x, int y0, int level, int overload) const {
    const zelk::MeterColumn column{x, y0, 9, 2, 1};
    zelk::FillSegments(fill, column, 0, 19, grey70_);
    zelk::FillLevel(fill, column, level, 12, 18, kGreen, kYellow);
    if (overload == 1) zelk::FillSegments(fill, column, 18, 19, kRed);
  }

  draw::Colour black_, fieldDark_, grey70_, white_;
  const draw::Font* bussesFont_;
  const draw::Font* labelFont_;
  std::array<std::int32_t, kRows> selected_{};
  std::int32_t threeRows_ = 0;
  std::array<std::wstring, kRows> letters_;
  std::int32_t whiteBackground_ = 0;
  Bank<std::int32_t> levels_{};
  Bank<std::wstring> labels_;
  Bank<std::int32_t> peaks_{};
  Bank<std::int32_t> links_{};
  Bank<std::int32_t> overloads_{};
};

}  // namespace

ZELK_CONTROL_CLASS(Zelk2x8MeterControl)
