/*
 * Paints a bank of bus meters: level strips, overload marks and reduction strips, plus a coloured
 * type mark for buses with a nonzero width. DrawBuses walks the buses and hands the level strips
 * to DrawLevel, all through one DirectFill. The numbers both read are stored by SetAttribute,
 * which turns an id into an array and a bus index. Positions and the green and yellow shades come
 * from the caller's Layout.
 */
#include "zelk/BusMeterBank.h"

#include <algorithm>

#include "zelk/MeterField.h"

namespace zelk {

namespace draw = plat::draw;

namespace {
const std::wstring kMeterSelection = L"Meter Selection";
}  // namespace

// Colours and fonts are looked up once here, so the library must already hold them; a later change
// there does not reach these members, while SelectionColour asks the library on every call.
BusMeterBank::BusMeterBank(ControlsLibrary* library, std::int16_t modeId)
    : ControlBase(library),
      black_(library->GetColor(L"Black")),
      white_(library->GetColor(L"White")),
      fieldDark_(library->GetColor(L"Field Dark")),
      grey70_(library->GetColor(L"Grey 70")),
      eqIndication_(library->GetColor(L"EQ Indication")),
      typeBright_{library->GetColor(L"AUX Bright"), library->GetColor(L"GRP Bright"), library->GetColor(L"MTX Bright")},
      typeIndication_{library->GetColor(L"AUX Indication"), library->GetColor(L"GRP Indication"),
                      library->GetColor(L"MTX Indication")},
      labelFont_(library->GetFont(L"8MeterControlLabel")),
      zeroFont_(library->GetFont(L"8MeterControlZero")),
      ovlFont_(library->GetFont(L"8MeterControlOVL")),
      modeId_(modeId) {}

BusMeterBank::~BusMeterBank() = default;

void BusMeterBank::Initialize(int width, int height) { ControlBase::Initialize(width, height, L"Field Bright"); }

bool BusMeterBank::SetAttribute(std::int16_t id, const ControlValue& value) {
  if (id == 1) return value.store(selected_);
  if (id == 2) return value.store(name_);
  if (id == modeId_) return value.store(expanded_);
  // The tens of an id choose the array and the units the bus: 72 gives 72 / 10 - 1 = 6, widths_,
  // at bus 2. The order of groups is thus part of the id scheme. modeId_ is tested earlier and
  // wins if it falls in this range.
  if (id < 10 || id > 117 || id % 10 >= kBuses) return false;
  Bus* const groups[] = {&levels_,           &partnerLevels_, &peaks_,     &partnerPeaks_,     &types_,
                         &partnerTypes_,     &widths_,        &overloads_, &partnerOverloads_, &reductions_,
                         &partnerReductions_};
  return value.store((*groups[id / 10 - 1])[id % 10]);
}

draw::Colour BusMeterBank::SelectionColour() const { return library()->GetColor(kMeterSelection); }

void BusMeterBank::DrawLevel(DirectFill& fill, const Layout& layout, int x, int width, int level, int peak,
                             int overload) const {
  const MeterColumn column{x, layout.levelBase, width, layout.levelPitch, 2};
  FillSegments(fill, column, 0, 19, grey70_);
  fill.fill({x, layout.overloadTop, x + width, layout.overloadBottom}, overload == 1 ? eqIndication_ : grey70_);
  FillLevel(fill, column, level, 13, 19, layout.green, layout.yellow);
  // The peak shows as a single segment, and only above the level. Peak 13 lights segment 12 in
  // green, 14 lights segment 13 in yellow, and 25 is held to segment 18, the top one.
  if (layout.peaks && peak > 0 && level < peak) {
    const int top = std::min(peak, 19);
    FillSegments(fill, column, top - 1, top, peak < 14 ? layout.green : layout.yellow);
  }
}

void BusMeterBank::DrawBuses(draw::DrawContext& dc, const Layout& layout) const {
  DirectFill fill(dc);
  for (int b = 0; b < kBuses; ++b) {
    const int x = 13 + 15 * b;
    const bool stereo = widths_[b] == 2 && expanded_ == 1;
    // Two strips of 4 with a gap of 1 fill the same 9 pixels as one strip, so the spacing of 15
    // holds in both modes.
    const int d = stereo ? 4 : 9;
    DrawLevel(fill, layout, x, d, levels_[b], peaks_[b], overloads_[b]);
    if (stereo) DrawLevel(fill, layout, x + 5, d, partnerLevels_[b], partnerPeaks_[b], partnerOverloads_[b]);
    const MeterColumn reduction{x, layout.reductionTop, d, -layout.reductionPitch, -2};
    FillSegments(fill, reduction, 0, 9, grey70_);
    FillSegments(fill, reduction, 0, std::min(reductions_[b], 9), eqIndication_);
    if (stereo) {
      const MeterColumn partner{x + 5, layout.reductionTop, d, -layout.reductionPitch, -2};
      FillSegments(fill, partner, 0, 9, grey70_);
      FillSegments(fill, partner, 0, std::min(partnerReductions_[b], 9), eqIndication_);
    }
    if (widths_[b] == 0) continue;
    // A two-wide bus that is not expanded stretches its mark over the next column: 9 + 15 = 24
    // pixels, ending where that column's strip ends.
    const int a = widths_[b] == 2 && expanded_ != 1 ? 15 : 0;
    const draw::Rect mark{x, layout.markTop, x + 9 + a, layout.markBottom};
    fill.frame({mark.left - 1, mark.top - 1, mark.right + 1, mark.bottom + 1}, layout.markOutline);
    const std::int32_t type = types_[b];
    // The type indexes arrays of three colours; any other value leaves just the outline drawn
    // above.
    if (type < 0 || type > 2) continue;
    fill.fill(mark, typeBright_[type]);
    fill.frame(mark, typeIndication_[type]);
  }
}

}  // namespace zelk
