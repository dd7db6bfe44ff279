// ZelkPanOverviewControl: the pan section of a strip's overview column: the
// pan or balance bar with its label, the Mix LR and C keys (or the LCR key),
// the insert key (or the inserted effect or dynamic EQ), the direct-out key
// (or the effect it feeds), the strip's and the pan's selection, the copy and
// isolation frame and indicator, and on the models with ZAZO the channel's
// ZAZO gain meter in its group's colour.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "zelk/OverviewField.h"

namespace {

namespace draw = plat::draw;

// The isolation states' places: channel, group MISC, the PAN LCR group's
// On/Off, Mix C On/Off, Mix LR On/Off and On/Off again, DIR, INSERT.
enum Isolation { kChannel, kMisc, kPanOnOff, kMixC, kMixLR, kLcr, kDirect, kInsert };

// Indexed by _zazoGroup - 1, so the order is that of groups 1 to 4. DrawZazoMeter appends " off"
// to get the dimmed colour's name.
const wchar_t* const kZazoColours[] = {L"ZAZO Meter Green", L"ZAZO Meter Blue", L"ZAZO Meter Yellow",
                                       L"ZAZO Meter Cyan"};

// Draws one strip's pan section from values that SetAttribute has stored. Draw lays everything out
// from one top offset, t: the ground and black field first, then borders, keys, pan bar, indicator
// and, if valid, the meter. The insert key and the bar are left to pan_, the ground and the copy
// and isolation indicator to the inherited overview_, which is given its state before each of
// those two is drawn.
class ZelkPanOverviewControl final : public zelk::OverviewField {
 public:
  explicit ZelkPanOverviewControl(zelk::ControlsLibrary* library)
      : OverviewField(library),
        pan_(library),
        lr_(List(L"PAN LR")),
        c_(List(L"PAN C")),
        lcr_(List(L"PAN LCR")),
        direct_(List(L"PAN DIR")),
        black_(library->GetColor(L"Black")),
        borderActive_(library->GetColor(L"Border Active")),
        indication_(library->GetColor(L"PAN Indication")) {}

  void Initialize(int width, int height) override { ControlBase::Initialize(width, height, L"Field Bright"); }

 protected:
  bool SetAttribute(std::int16_t id, const zelk::ControlValue& value) override {
    // _panOn is optional, so it is stored through a local; a failed store leaves it as it was,
    // still empty if nothing has been delivered.
    if (id == 6) {
      std::int32_t on = 0;
      if (!value.store(on)) return false;
      _panOn = on;
      return true;
    }
    // Ids 24 to 31 map to units 0 to 7, id 26 to unit 2 for instance, so the vector needs at least
    // eight entries.
    if (id >= 24 && id <= 31) return value.store(_effectActive[std::size_t(id - 24)]);
    // Ids 38 to 45 follow the order of Isolation: 38 is kChannel, 41 is kMixC and 45 is kInsert.
    // Reordering the enum would shift the meaning of the ids.
    if (id >= 38 && id <= 45) return value.store(_isolation[id - 38]);
    return zelk::StoreById(id, value,
                           {{1, &_mode},
                            {2, &_insEnable},
                            {3, &_dirEnable},
                            {4, &_panMode},
                            {5, &_panLevel},
                            {7, &_lrOn},
                            {8, &_cOn},
                            {20, &_outerBorder},
                            {21, &_innerBorder},
                            {22, &_effectOnDirectOut},
                            {23, &_effectInInsert},
                            {32, &_copyChannel},
                            {33, &_copyPan},
                            {34, &_copyMixL},
                            {35, &_copyMixR},
                            {36, &_copyMixLR},
                            {37, &_copyMixC},
                            {46, &_copyZazo},
                            {50, &_zazoValid},
                            {51, &_zazoMeterName},
                            {52, &_zazoMeter},
                            {53, &_zazoGroup},
                            {54, &_zazoOn},
                            {55, &_zazoGroupOn[0]},
                            {56, &_zazoGroupOn[1]},
                            {57, &_zazoGroupOn[2]},
                            {58, &_zazoGroupOn[3]}});
  }

  void Draw(draw::DrawContext& target, const draw::Size& size) override {
    draw::MemoryDC memory(target, {0, 0, size.cx, size.cy});
    draw::DrawContext& dc = memory.dc();
    const int cx = size.cx;
    const int cy = size.cy;
    // Only when both borders are -1 does the black field start at 19; a 0 in either gives 4,
    // though 0 draws no border. Keys, bar and meter all hang on t, so the key row moves from 9 to
    // 24 with it.
    const int t = _outerBorder == -1 && _innerBorder == -1 ? 19 : 4;
    const auto key = [](std::int32_t on, std::int32_t isolated) {
      return zelk::OverviewKeyCell(on != 0, isolated != 0);
    };
    const int combined = zelk::CombineStates({_copyMixL, _copyMixR, _copyMixLR, _copyMixC, _copyPan, _copyZazo});
    // The ground takes the channel's own copy and isolation states; the combined state of the
    // finer copy flags is kept for the indicator below.
    overview_.SetState(std::uint32_t(_copyChannel), std::uint32_t(_isolation[kChannel]));
    overview_.FillBackground(dc, {0, 0, cx, cy});
    DrawOutline(dc, {4, 0, cx - 4, cy});
    // Has to follow the ground, which would cover it, and precede the keys, which lie on it.
    dc.fillRect({8, t, cx - 8, cy - t}, black_);
    if (_innerBorder > 0)
      DrawSelection(dc, {5, t - 3, cx - 5, cy - t + 3}, black_, {7, t - 1, cx - 7, cy - t + 1}, indication_);
    if (_outerBorder > 0) DrawSideBands(dc, size, borderActive_);

    pan_.DrawInsert(dc, _effectInInsert, _insEnable != 0, _isolation[kInsert] != 0, _effectActive, {50, t + 5});
    if (!_effectOnDirectOut.empty()) {
      // The effect key is lit only if the direct out is enabled and the effect itself counts as
      // on. Cell 0 is the lit picture and 1 the unlit one, and the direct out's isolation is not
      // shown in this case.
      const bool on = _dirEnable != 0 && zelk::OverviewEffectOn(_effectOnDirectOut, _effectActive);
      DrawCell(dc, pan_.effectKey(), on ? 0 : 1, {70, t + 5});
    } else {
      DrawCell(dc, direct_, key(_dirEnable, _isolation[kDirect]), {70, t + 5});
    }
    if (_panMode == 0) {
      DrawCell(dc, lr_, key(_lrOn, _isolation[kMixLR]), {12, t + 5});
      DrawCell(dc, c_, key(_cOn, _isolation[kMixC]), {32, t + 5});
    } else {
      // The single LCR key takes its on state from _lrOn but its isolation from a place of its
      // own; _cOn has no effect in this mode.
      DrawCell(dc, lcr_, key(_lrOn, _isolation[kLcr]), {12, t + 5});
    }
    pan_.DrawBar(dc, _panLevel, _panOn.value_or(1) != 0, _isolation[kPanOnOff] != 0, _mode == 1, {30, t + 20},
                 {12, t + 21});
    overview_.SetIndicatorState(std::uint32_t(combined), std::uint32_t(_isolation[kMisc]));
    overview_.DrawIndicator(dc, 8, 0, combined);
    if (_zazoValid == 1) DrawZazoMeter(dc, cx, t);
  }

 private:
  void DrawZazoMeter(draw::DrawContext& dc, int cx, int t) const {
    const int d = cx - 12;
    // The right end of the coloured part, which starts at 12 and is capped at d. With cx 96, d is
    // 84: meter 0 gives 12, 5 gives 29.5 cut to 29, 12 gives 54, and from 21 on the cap holds it
    // at 84.
    const int e = std::min(d, int(d * _zazoMeter / 24.0 + 12));
    // Outside groups 1 to 4 nothing is painted left of e, so the black field shows there, while
    // the grey rest is still drawn.
    if (_zazoGroup >= 1 && _zazoGroup <= 4) {
      const std::size_t group = std::size_t(_zazoGroup - 1);
      std::wstring name = kZazoColours[group];
      // Full colour needs both the channel's flag and its group's flag to be exactly 1. Group 2
      // with its flag at 0 gives "ZAZO Meter Blue off".
      if (!(_zazoOn == 1 && _zazoGroupOn[group] == 1)) name += L" off";
      dc.fillRect({12, t + 16, e, t + 19}, library()->GetColor(name));
    }
    dc.fillRect({e, t + 16, d, t + 19}, library()->GetColor(L"ZAZO Meter Grey"));
  }

  std::int32_t _mode = 0;
  std::int32_t _insEnable = 0;
  std::int32_t _dirEnable = 0;
  std::int32_t _panMode = 0;
  std::int32_t _panLevel = 27;
  // Before its first delivery the bar is drawn as on (every shipped
  // definition binds it).
  std::optional<std::int32_t> _panOn;
  std::int32_t _lrOn = 0, _cOn = 0;
  // -1 differs from 0 here: with both at -1, as at the start, Draw uses the lower layout.
  std::int32_t _outerBorder = -1, _innerBorder = -1;
  std::int32_t _zazoValid = 0, _zazoMeter = 0, _zazoGroup = 0, _zazoOn = 0;
  std::int32_t _zazoGroupOn[4] = {};
  std::wstring _effectOnDirectOut, _effectInInsert, _zazoMeterName;
  std::vector<std::int32_t> _effectActive = std::vector<std::int32_t>(zelk::kOverviewEffectUnits, 0);
  std::int32_t _copyChannel = 0, _copyPan = 0, _copyZazo = 0;
  std::int32_t _isolation[8] = {};
  std::int32_t _copyMixL = 0, _copyMixR = 0, _copyMixLR = 0, _copyMixC = 0;
  zelk::OverviewPanSection pan_;
  zelk::ImageList *lr_, *c_, *lcr_, *direct_;
  draw::Colour black_, borderActive_, indication_;
};

}  // namespace

ZELK_CONTROL_CLASS(ZelkPanOverviewControl)
