// ZelkPelmar901OverviewControl: a strip's dynamic EQ at a glance: the brand
// logo (lit while a dynamic-EQ unit is inserted into the channel), one
// vertical centre-zero meter per band of that unit's gain change (dark while
// the band is off), the unit's copy and isolation marks, and the strip's and
// the dynamic EQ's selection.

#include <array>
#include <cstdint>
#include <string>

#include "zelk/ConnectionName.h"
#include "zelk/OverviewField.h"

namespace {

namespace draw = plat::draw;

constexpr int kUnits = 16, kBands = 4;
using PerUnit = std::array<std::int32_t, kUnits>;

// The cell of "Pelmar Touchfield Meter" of segment s (1 to 13, 7 the centre)
// for a band's meter value v: 1 lit above the centre, 2 lit below, 0 the
// centre, 3 dark (every segment of a band that is off).
int SegmentCell(int s, std::int32_t v, bool on) {
  if (!on) return 3;
  if (s == 7) return 0;
  if (s < 7) return s >= v && v != 0 ? 1 : 3;
  return s <= v && v != 0 ? 2 : 3;
}

class ZelkPelmar901OverviewControl final : public zelk::OverviewField {
 public:
  explicit ZelkPelmar901OverviewControl(zelk::ControlsLibrary* library)
      : OverviewField(library),
        meter_(library->GetImageList(L"Pelmar Touchfield Meter")),
        black_(library->GetColor(L"Black")),
        borderActive_(library->GetColor(L"Border Active")),
        indication_(library->GetColor(L"DYN Indication")),
        font_(library->GetFont(L"Dynamics Control")) {}

  void Initialize(int width, int height) override { ControlBase::Initialize(width, height, L"Field Bright"); }

 protected:
  void Draw(draw::DrawContext& target, const draw::Size& size) override {
    const int w = size.cx, h = size.cy;
    draw::MemoryDC memory(target, {0, 0, w, h});
    draw::DrawContext& dc = memory.dc();
    const zelk::DynamicEqUnit unit = zelk::ParseDynamicEqUnit(_insertedEffectName);
    const bool marked = unit.parsed && unit.valid();
    const std::int32_t copy = marked ? copy_[std::size_t(unit.slot)] : 0;
    const std::int32_t isolation = marked ? isolation_[std::size_t(unit.slot)] : 0;
    if (marked) {
      if (_channelCopy != 0) {
        overview_.SetState(std::uint32_t(_channelCopy), std::uint32_t(_channelIsolation));
      } else if (copy != 0) {
        overview_.SetState(1, 0);  // frame state 2
      } else {
        overview_.SetState(0, std::uint32_t(_channelIsolation));
      }
    }
    overview_.FillBackground(dc, {0, 0, w, h});
    DrawOutline(dc, {4, 0, w - 4, h});
    dc.fillRect({8, 4, w - 8, h - 4}, black_);
    if (_dynamicEqSelected != 0) DrawSelection(dc, {5, 1, w - 5, h - 1}, black_, {7, 3, w - 7, h - 3}, indication_);
    if (_stripSelected != 0) dc.fillRect({0, 0, 5, h}, borderActive_);
    const std::wstring& logo = unit.parsed ? _logoOn : _logoOff;
    if (!logo.empty()) DrawCellAlpha(dc, List(logo.c_str()), 0, {_logoX, _logoY});
    if (marked) {
      overview_.SetIndicatorState(std::uint32_t(copy), std::uint32_t(isolation));
      overview_.DrawIndicator(dc, 8, 0, copy);
    }
    if (unit.named && unit.valid()) DrawMeters(dc, h, std::size_t(unit.slot));
  }

  bool SetAttribute(std::int16_t id, const zelk::ControlValue& value) override {
    if (id >= 100 && id < 100 + kBands * kUnits) return value.store(on_[std::size_t((id - 100) % 4)][Unit(id, 100)]);
    if (id >= 164 && id < 164 + kBands * kUnits)
      return value.store(meters_[std::size_t((id - 164) % 4)][Unit(id, 164)]);
    if (id >= 300 && id < 300 + kUnits) return value.store(isolation_[std::size_t(id - 300)]);
    if (id >= 400 && id < 400 + kUnits) return value.store(copy_[std::size_t(id - 400)]);
    return zelk::StoreById(id, value,
                           {{2, &_stored[0]},
                            {3, &_insertedEffectName},
                            {4, &_stored[1]},
                            {5, &_stored[2]},
                            {6, &_stored[3]},
                            {7, &_stored[4]},
                            {28, &_logoOn},
                            {29, &_logoOff},
                            {36, &_logoX},
                            {37, &_logoY},
                            {40, &_stripSelected},
                            {41, &_dynamicEqSelected},
                            {42, &_channelCopy},
                            {43, &_channelIsolation}});
  }

 private:
  static std::size_t Unit(std::int16_t id, std::int16_t first) { return std::size_t((id - first) / 4); }

  // The four band meters of the unit, 13 segments each, from the middle of
  // the black area outwards.
  void DrawMeters(draw::DrawContext& dc, int h, std::size_t slot) const {
    if (font_ != nullptr) dc.selectFont(*font_);
    dc.setBackgroundColour(black_);
    if (meter_ == nullptr) return;
    const int height = h - 8, pitch = height / 14, top = height / 2 - 5 * pitch;
    for (int j = 0; j < kBands; ++j) {
      const bool on = on_[std::size_t(j)][slot] == 1;
      const std::int32_t v = meters_[std::size_t(j)][slot];
      for (int s = 1; s <= 13; ++s)
        meter_->Draw(dc, SegmentCell(s, v, on), {10 + 8 * j, top + (s - 1) * pitch}, 0);
    }
  }

  zelk::ImageList* meter_;
  draw::Colour black_, borderActive_, indication_;
  const draw::Font* font_;
  // Ids 2 and 4 to 7: kept, not drawn.
  std::array<std::int32_t, 5> _stored{0x6EFF6E, 0x5B5B5B, -45, 25, 0x4DFF4D};
  std::wstring _insertedEffectName;
  std::wstring _logoOn, _logoOff;
  std::int32_t _logoX = 60, _logoY = 60;
  std::int32_t _stripSelected = 0, _dynamicEqSelected = 0, _channelCopy = 0, _channelIsolation = 0;
  std::array<PerUnit, kBands> on_{}, meters_{};
  PerUnit isolation_{}, copy_{};
};

}  // namespace

ZELK_CONTROL_CLASS(ZelkPelmar901OverviewControl)
