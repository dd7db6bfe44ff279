// ZelkInputMeterControlKex000: the channel meters of the larger models, up
// to six rows of eight (one per meter layer), full meters of 20 segments in
// the two-row layout and compact ones of 19 in the others, lit from the
// bottom in the library's segment colours with the held peak's segment, the
// channel's label under each, the layer's letter and zero mark beside each
// row, a white bracket over the pair of a linked channel (link types 3 and
// 4; type 1's frame is drawn without a brush and shows nothing) and the
// highlight of the rows the bay selects, their texts in black. The frame
// style (0 to 3) fits the field to its place: a dark rim, a white rim, or
// the white strip under the lower fields' meters.
//
// The colours and fonts are fetched once, at construction; a paint asks
// the library for nothing and allocates nothing beyond its MemoryDC (and the
// static layer's picture, when a value it shows was set).

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "platform/draw/context.h"
#include "zelk/ControlBase.h"
#include "zelk/ControlImpl.h"
#include "zelk/MeterField.h"
#include "zelk/StaticLayer.h"

namespace {

namespace draw = plat::draw;
namespace text = plat::draw::text;

constexpr int kRows = 6;
constexpr int kMeters = 8;
constexpr int kMargin = 5;  // p

template <class T>
using Bank = std::array<std::array<T, kMeters>, kRows>;

// The meter sizes: full in the two-row layout, compact in the others.
struct MeterSize {
  int segments;  // c
  int greens;    // g
  int height;    // e
  int pitch;
};
constexpr MeterSize kSizes[2] = {{20, 13, 2, 3}, {19, 12, 1, 2}};

class ZelkInputMeterControlKex000 final : public zelk::ControlImpl, public zelk::ControlBase {
 public:
  explicit ZelkInputMeterControlKex000(zelk::ControlsLibrary* library)
      : ControlBase(library),
        black_(library->GetColor(L"Black")),
        fieldDark_(library->GetColor(L"Field Dark")),
        grey70_(library->GetColor(L"Grey 70")),
        white_(library->GetColor(L"White")),
        green_(library->GetColor(L"Meter Segment Colour Green")),
        yellow_(library->GetColor(L"Meter Segment Colour Yellow")),
        selection_(library->GetColor(L"Meter Selection")),
        bussesFont_(library->GetFont(L"2x8MeterControlBusses")),
        labelFont_(library->GetFont(L"2x8MeterControlLabel")) {
    for (std::wstring& letter : letters_)
      letter = L"?";
  }

  void Initialize(int width, int height) override {
    ControlBase::Initialize(width, height, L"Field Bright");
    size_ = layoutRows_ == 2 ? 0 : 1;
    if (drawnRows_ == 0) drawnRows_ = layoutRows_;
    layer_.markStale();
  }

 protected:
  bool SetAttribute(std::int16_t id, const zelk::ControlValue& value) override {
    // Only the levels (1xx) and peaks (4xx) are drawn over the static layer.
    if (id / 100 != 1 && id / 100 != 4) layer_.markStale();
    switch (id) {
      case 1:
        return value.store(layoutRows_);
      case 2:
        return value.store(drawnRows_);
      case 3:
        return value.store(productName_);
      case 4:
        return value.store(frameStyle_);
      default:
        break;
    }
    if (id >= 10 && id < 10 + kRows) return value.store(selected_[id - 10]);
    if (id >= 20 && id < 20 + kRows) return value.store(letters_[id - 20]);
    // Four groups of six rows of eight: levels 100-157, labels 200-257,
    // link types 300-357, peaks 400-457.
    if (id < 100 || id > 457 || id % 10 >= kMeters || id % 100 >= 10 * kRows) return false;
    const int row = id % 100 / 10;
    const int meter = id % 10;
    switch (id / 100) {
      case 1:
        return value.store(levels_[row][meter]);
      case 2:
        return value.store(labels_[row][meter]);
      case 3:
        return value.store(links_[row][meter]);
      default:
        return value.store(peaks_[row][meter]);
    }
  }

  void Draw(draw::DrawContext& target, const draw::Size& size) override {
    draw::MemoryDC memory(target, {0, 0, size.cx, size.cy});
    // Everything but the lit segments is the static layer: the frame, the
    // selected rows, the row marks, the unlit segments, the labels and the
    // link brackets, drawn again only when one of them is set. The levels
    // and peaks a refresh changes are written over it at every paint.
    layer_.paint(
        memory.dc(), size, [&](draw::DrawContext& dc) { DrawStatic(dc, size.cx, size.cy); },
        [&](draw::DrawContext& dc) {
          zelk::DirectFill fill(dc);
          const MeterSize& meter = kSizes[size_];
          const int drawn = std::clamp(drawnRows_, 0, kRows);
          for (int r = 0; r < drawn; ++r) {
            const int y0 = RowBottom(size.cy, r);
            for (int m = 0; m < kMeters; ++m) {
              const zelk::MeterColumn column{12 + 22 * m, y0, 9, meter.pitch, meter.height};
              const int level = levels_[r][m];
              zelk::FillLevel(fill, column, level, meter.greens, meter.segments, green_, yellow_);
              const int peak = peaks_[r][m];
              if (peak > 0 && level < peak) {
                const int top = std::min(peak, meter.segments);
                zelk::FillSegments(fill, column, top - 1, top, top > meter.greens ? yellow_ : green_);
              }
            }
          }
        });
  }

 private:
  // The row pitch of the layout and the bottom of row r's meters.
  int RowPitch(int h) const {
    const int n = layoutRows_;
    return n == 2 ? (h - 2 * kMargin + 1) / 2 : (n == 3 || n == 4 || n == 6) ? 49 : h / 2 - 2 * kMargin;
  }
  int RowBottom(int h, int r) const { return kMargin + RowPitch(h) - 10 + r * RowPitch(h); }

  void DrawStatic(draw::DrawContext& dc, int w, int h) {
    const int p = kMargin;
    DrawFrameStyle(dc, w, h);
    dc.setBackgroundMode(draw::BackgroundMode::Transparent);

    const int n = layoutRows_;
    const int q = RowPitch(h);
    const bool lowStrip = frameStyle_ == 2 || frameStyle_ == 3;
    for (int r = 0; r < kRows; ++r) {
      if (selected_[r] == 0) continue;
      if (r < 5) {
        const bool toFrame = ((r == 1 || r == 2) && n < 3) || (r == 3 && n < 4) || (r == 4 && n < 5);
        dc.fillRect({p, p + r * q, w - p, toFrame ? h - p + 1 : p + (r + 1) * q - 1}, selection_);
      } else if (n == 6) {
        const int lower = lowStrip ? 1 : 0;
        dc.fillRect({p, p + 5 * q + lower, w - p, h - p + 1 + lower}, selection_);
      }
    }

    const MeterSize& meter = kSizes[size_];
    const int drawn = std::clamp(drawnRows_, 0, kRows);
    // A line's height in each font, whatever its text.
    if (labelFont_ != nullptr) dc.selectFont(*labelFont_);
    const int letterHeight = dc.textExtent(L"0").cy;
    if (bussesFont_ != nullptr) dc.selectFont(*bussesFont_);
    const int zeroHeight = dc.textExtent(L"0").cy;
    for (int r = 0; r < drawn; ++r) {
      const int y0 = RowBottom(h, r);
      DrawRowMarks(dc, r, y0, meter, zeroHeight, letterHeight);
      {
        zelk::DirectFill fill(dc);
        for (int m = 0; m < kMeters; ++m)
          zelk::FillSegments(fill, {12 + 22 * m, y0, 9, meter.pitch, meter.height}, 0, meter.segments, grey70_);
      }
      for (int m = 0; m < kMeters; ++m) {
        draw::Rect label{11 + 22 * m, y0, 23 + 22 * m, y0 + 8};
        dc.drawText(labels_[r][m], label,
                    text::SingleLine | text::Center | text::VCenter | text::NoPrefix | text::NoClip);
      }
    }

    dc.selectPen(draw::Pen{0xFFFFFF, 1});
    const bool ke1k = productName_ == L"Ke1k";
    for (int r = 0; r < drawn; ++r) {
      const int y0 = RowBottom(h, r);
      const int t = y0 + 1 - (size_ == 0 ? 64 : 40);
      const bool shifted = ke1k && r == 5;
      for (int m = 0; m < kMeters; ++m) {
        const int x0 = p + 22 * m + 3;
        const int x1 = x0 + 16;
        if (links_[r][m] == 3) {
          const int up = shifted ? 1 : 0;
          dc.moveTo({x0, t + q - 1 - up});
          dc.lineTo({x0, t});
          dc.lineTo({x1, t});
          dc.lineTo({x1, t + q - up});
        } else if (links_[r][m] == 4) {
          const int down = shifted ? 2 : 0;
          dc.moveTo({x0, t + down});
          dc.lineTo({x0, t + q - 2});
          dc.lineTo({x1, t + q - 2});
          dc.lineTo({x1, t - 1 + down});
        }
      }
    }
  }

  // The frame of the style, its border and its black area; a style outside
  // 0 to 3 is the dark rim. The styles that only frame the bottom strip
  // draw the rest of the field black, where the meters stand.
  void DrawFrameStyle(draw::DrawContext& dc, int w, int h) const {
    draw::Rect area{1, 1, w - 1, h - 1};
    switch (frameStyle_) {
      case 1:
        dc.fillRect({0, 0, w, h}, white_);
        area = {4, 4, w - 4, h - 4};
        break;
      case 2:
      case 3:
        dc.fillRect({0, 0, w, h}, black_);
        dc.fillRect({0, h - 56, w, h}, white_);
        area = frameStyle_ == 2 ? draw::Rect{2, h - 54, w, h - 2} : draw::Rect{0, h - 54, w - 2, h - 2};
        break;
      default:
        dc.fillRect({0, 0, w, h}, fieldDark_);
        break;
    }
    zelk::DrawBorder(dc, {0, 0, w, h}, 0x3B3B3B);
    dc.fillRect(area, black_);
  }

  // The row's layer letter and its zero mark at the top green segment.
  void DrawRowMarks(draw::DrawContext& dc, int r, int y0, const MeterSize& meter, int zeroHeight, int letterHeight) {
    dc.setTextColour(selected_[r] != 0 ? black_ : white_);
    const int t = y0 - (meter.greens - 1) * (meter.height + 1);
    dc.fillRect({5, t, 180, t - meter.height}, fieldDark_);
    if (bussesFont_ != nullptr) dc.selectFont(*bussesFont_);
    dc.textOut({185, t - meter.height - zeroHeight / 2}, L"0");
    if (labelFont_ != nullptr) dc.selectFont(*labelFont_);
    dc.textOut({185, y0 + 1 - letterHeight}, letters_[r]);
    if (bussesFont_ != nullptr) dc.selectFont(*bussesFont_);
  }

  draw::Colour black_, fieldDark_, grey70_, white_, green_, yellow_, selection_;
  const draw::Font* bussesFont_;
  const draw::Font* labelFont_;
  std::int32_t layoutRows_ = 0;
  std::int32_t drawnRows_ = 0;
  std::wstring productName_;
  std::int32_t frameStyle_ = 0;
  int size_ = 1;
  std::array<std::int32_t, kRows> selected_{};
  std::array<std::wstring, kRows> letters_;
  Bank<std::int32_t> levels_{};
  Bank<std::wstring> labels_;
  Bank<std::int32_t> links_{};
  Bank<std::int32_t> peaks_{};
  zelk::StaticLayer layer_;
};

}  // namespace

ZELK_CONTROL_CLASS(ZelkInputMeterControlKex000)
