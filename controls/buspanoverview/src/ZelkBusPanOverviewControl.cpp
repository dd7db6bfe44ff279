// ZelkBusPanOverviewControl: the output section of a bus or master strip:
// the pan or balance bar with its label and the Mix LR and C keys (or the
// LCR key) while the channel has a pan, then the phase, insert (or inserted
// effect or dynamic EQ) and delay keys on one row, the strip's and the pan's
// selection, the copy and isolation frame and indicator.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "zelk/OverviewField.h"

namespace {

namespace draw = plat::draw;

// The isolation states' places (ids 40 to 48): channel, group MISC, the PAN
// LCR group's On/Off, Mix C On/Off, Mix LR On/Off and On/Off again, INSERT,
// DELAY On/Off, DELAY Phase.
enum Isolation { kChannel, kMisc, kPanOnOff, kMixC, kMixLR, kLcr, kInsert, kDelay, kPhase };

class ZelkBusPanOverviewControl final : public zelk::OverviewField {
 public:
  explicit ZelkBusPanOverviewControl(zelk::ControlsLibrary* library)
      : OverviewField(library),
        pan_(library),
        lr_(List(L"PAN LR")),
        cOut_(List(L"PAN C OUT")),
        lcr_(List(L"PAN LCR")),
        phaseKey_(List(L"PAN PHASE")),
        delayKey_(List(L"PAN DLY")),
        black_(library->GetColor(L"Black")),
        borderActive_(library->GetColor(L"Border Active")),
        indication_(library->GetColor(L"PAN Indication")),
        font_(library->GetFont(L"PanControl")) {}

  void Initialize(int width, int height) override { ControlBase::Initialize(width, height, L"Field Bright"); }

 protected:
  bool SetAttribute(std::int16_t id, const zelk::ControlValue& value) override {
    if (id == 3 || id == 6) {
      std::int32_t delivered = 0;
      if (!value.store(delivered)) return false;
      if (id == 3) {
        _dlyEnable = delivered == 1;
      } else {
        _panOn = delivered;
      }
      return true;
    }
    if (id >= 24 && id <= 31) return value.store(_effectActive[std::size_t(id - 24)]);
    if (id >= 40 && id <= 48) return value.store(_isolation[id - 40]);
    return zelk::StoreById(id, value,
                           {{1, &_activePan},    {2, &_insEnable},    {4, &_panMode},         {5, &_panLevel},
                            {7, &_lrOn},         {8, &_cOn},          {9, &_phaseOn},         {10, &_balanceLevel},
                            {20, &_outerBorder}, {21, &_innerBorder}, {22, &_effectOnOutput}, {23, &_effectInInsert},
                            {32, &_copyChannel}, {33, &_copyPan},     {34, &_copyMixL},       {35, &_copyMixR},
                            {36, &_copyMixLR},   {37, &_copyMixC},    {38, &_copyDelay},      {39, &_copyBusOut}});
  }

  void Draw(draw::DrawContext& target, const draw::Size& size) override {
    draw::MemoryDC memory(target, {0, 0, size.cx, size.cy});
    draw::DrawContext& dc = memory.dc();
    const int cx = size.cx;
    const int cy = size.cy;
    const auto key = [](bool on, std::int32_t isolated) { return zelk::OverviewKeyCell(on, isolated != 0); };
    const int combined =
        zelk::CombineStates({_copyPan, _copyMixL, _copyMixR, _copyMixLR, _copyMixC, _copyDelay, _copyBusOut});
    overview_.SetState(std::uint32_t(_copyChannel), std::uint32_t(_isolation[kChannel]));
    overview_.FillBackground(dc, {0, 0, cx, cy});
    DrawOutline(dc, {4, 0, cx - 4, cy});
    dc.fillRect({8, 4, cx - 8, cy - 4}, black_);
    if (_innerBorder != 0) DrawSelection(dc, {5, 1, cx - 5, cy - 1}, black_, {7, 3, cx - 7, cy - 3}, indication_);
    if (_outerBorder != 0) DrawSideBands(dc, size, borderActive_);
    if (font_ != nullptr) dc.selectFont(*font_);

    int y = cy - 35;
    if (_panMode != -1) {
      if (_panMode == 0) {
        DrawCell(dc, lr_, key(_lrOn != 0, _isolation[kMixLR]), {11, y});
        DrawCell(dc, cOut_, key(_cOn != 0, _isolation[kMixC]), {30, y});
      } else {
        DrawCell(dc, lcr_, key(_lrOn != 0, _isolation[kLcr]), {12, y});
      }
      const bool pan = _activePan == L"Pan";
      pan_.DrawBar(dc, pan ? _panLevel : _balanceLevel, _panOn.value_or(1) != 0, _isolation[kPanOnOff] != 0, !pan,
                   {30, cy - 20}, {12, cy - 19});
    } else {
      y = cy - 15;
    }
    DrawCell(dc, phaseKey_, key(_phaseOn != 0, _isolation[kPhase]), {42, y});
    pan_.DrawInsert(dc, _effectInInsert, _insEnable != 0, _isolation[kInsert] != 0, _effectActive, {54, y});
    DrawCell(dc, delayKey_, key(_dlyEnable, _isolation[kDelay]), {73, y});
    overview_.SetIndicatorState(std::uint32_t(combined), std::uint32_t(_isolation[kMisc]));
    overview_.DrawIndicator(dc, 8, 0, combined);
  }

 private:
  std::wstring _activePan = L"Pan";
  std::int32_t _insEnable = 0;
  bool _dlyEnable = false;
  std::int32_t _panMode = -1;
  std::int32_t _panLevel = 27;
  std::int32_t _balanceLevel = 27;
  // Before its first delivery the bar is drawn as on (every definition with
  // a pan binds it).
  std::optional<std::int32_t> _panOn;
  std::int32_t _lrOn = -1, _cOn = -1;
  std::int32_t _phaseOn = 0;
  std::int32_t _outerBorder = 0, _innerBorder = 0;
  std::wstring _effectOnOutput;  // kept, not drawn
  std::wstring _effectInInsert;
  std::vector<std::int32_t> _effectActive = std::vector<std::int32_t>(zelk::kOverviewEffectUnits, 0);
  std::int32_t _copyChannel = 0;
  std::int32_t _isolation[9] = {};
  std::int32_t _copyPan = 0, _copyBusOut = 0, _copyDelay = 0, _copyMixL = 0, _copyMixR = 0, _copyMixLR = 0,
               _copyMixC = 0;
  zelk::OverviewPanSection pan_;
  zelk::ImageList *lr_, *cOut_, *lcr_, *phaseKey_, *delayKey_;
  draw::Colour black_, borderActive_, indication_;
  const draw::Font* font_;
};

}  // namespace

ZELK_CONTROL_CLASS(ZelkBusPanOverviewControl)
