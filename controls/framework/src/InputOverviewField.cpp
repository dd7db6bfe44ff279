/*
 * Stores the state of one input channel by attribute id and paints it as a compact overview tile.
 * SetAttribute sends three id ranges into arrays and the remaining ids to single members; Draw
 * then reads them all from one place. Draw works from back to front: background and borders, key
 * pictures, trim and gain levels, receiver state, and last the indicator. The isolation array
 * recurs throughout, choosing other cells, picture lists or colours for isolated parameters.
 */
#include "zelk/InputOverviewField.h"

namespace zelk {

namespace draw = plat::draw;

namespace {
// The isolation states' places in _isolation.
enum Isolation { kChannel, kInputGroup, kGain, kTrim, kPhase, kPad, k48V, kHpf, kFormat, kDelay };
}  // namespace

InputOverviewField::InputOverviewField(ControlsLibrary* library, const Layout& layout)
    : OverviewField(library),
      layout_(layout),
      gain_(library->GetImageList(L"Gain Level Small")),
      gainIsolation_(library->GetImageList(L"Gain Level Small Isolation")),
      trimIsolation_(library->GetImageList(L"Trim Level Small Isolation")),
      trim_(library->GetImageList(L"TrimLevel")),
      gainLabel_(library->GetImageList(L"In G")),
      trimLabel_(library->GetImageList(L"In T")),
      format_(library->GetImageList(L"InTouchField")),
      pad_(library->GetImageList(L"In Pad")),
      delayKey_(library->GetImageList(L"In Delay")),
      phantom_(library->GetImageList(L"In 48V")),
      phaseKey_(library->GetImageList(L"In Phase")),
      fx_(library->GetImageList(L"In FX")),
      gainGrey_(library->GetImageList(L"Gain Level Small Grey")),
      battery_(library->GetImageList(L"Corvel Battery Level Small")),
      batteryGrey_(library->GetImageList(L"Corvel Battery Level Small Grey")),
      rf_(library->GetImageList(L"In Corvel RF")),
      mute_(library->GetImageList(L"In Corvel Mute")),
      clip_(library->GetImageList(L"In Corvel Clip")),
      black_(library->GetColor(L"Black")),
      grey170_(library->GetColor(L"Grey 170")),
      borderActive_(library->GetColor(L"Border Active")),
      indication_(library->GetColor(L"INP Indication")),
      isolationColour_(library->GetColor(L"Isolation")),
      oscillator_(library->GetColor(L"OSC Bright")),
      font_(library->GetFont(L"InputControl")) {}

InputOverviewField::~InputOverviewField() = default;

void InputOverviewField::Initialize(int width, int height) { ControlBase::Initialize(width, height, L"Black"); }

bool InputOverviewField::SetAttribute(std::int16_t id, const ControlValue& value) {
  // Eight consecutive ids fill the array: 26 goes to index 0 and 33 to index 7.
  if (id >= 26 && id <= 33) return value.store(_effectActive[std::size_t(id - 26)]);
  if (id >= 34 && id <= 39) return value.store(_copy[id - 34]);
  // The ids follow the order of the Isolation enum, so 46 lands at index 6, k48V. Reordering the
  // enum would tie the states to the wrong keys.
  if (id >= 40 && id <= 49) return value.store(_isolation[id - 40]);
  return StoreById(id, value,
                   {{1, &_activeGain},
                    {2, &_gainLevel},
                    {3, &_micGainLevel},
                    {4, &_localMicGainLevel},
                    {5, &_ke1MicGainLevel},
                    {6, &_lineGainLevel},
                    {7, &_trimLevel},
                    {8, &_trimLevelValid},
                    {9, &_phase},
                    {10, &_phaseValid},
                    {11, &_format},
                    {12, &_formatValid},
                    {13, &_pad},
                    {14, &_padValid},
                    {15, &_hpf},
                    {16, &_hpfValid},
                    {17, &_48V},
                    {18, &_48VValid},
                    {21, &_delay},
                    {22, &_outerBorder},
                    {23, &_innerBorder},
                    {24, &_fxOnInput1},
                    {25, &_fxOnInput2},
                    {50, &_receiverPatched},
                    {51, &_receiverAvailable},
                    {52, &_receiverGain},
                    {53, &_receiverBattery},
                    {54, &_receiverRf},
                    {55, &_receiverMute},
                    {56, &_receiverClip},
                    {57, &_receiverTxOff},
                    {58, &_oscillatorSelected}});
}

// Empty here. Draw calls it as its last step, so whatever is drawn from it lies on top of the
// tile.
void InputOverviewField::DrawAfterIndicator(draw::DrawContext&, const draw::Size&, int) {}

void InputOverviewField::Draw(draw::DrawContext& target, const draw::Size& size) {
  draw::MemoryDC memory(target, {0, 0, size.cx, size.cy});
  draw::DrawContext& dc = memory.dc();
  const int cx = size.cx;
  const int cy = size.cy;
  const int t = TopOffset();
  // A key is on for exactly 1, while any non-zero isolation state counts as isolated.
  const auto key = [](std::int32_t on, std::int32_t isolated) { return OverviewKeyCell(on == 1, isolated != 0); };

  // The state is handed over before the fill, since FillBackground itself receives just the
  // context and the rectangle.
  overview_.SetState(std::uint32_t(_copy[0]), std::uint32_t(_isolation[kChannel]));
  overview_.FillBackground(dc, {0, 0, cx, cy});
  DrawOutline(dc, {4, 0, cx - 4, cy});
  // The same colour goes to DrawSelection below, so the oscillator's colour is kept inside the
  // selection frame as well.
  const draw::Colour inner = _oscillatorSelected != 0 ? oscillator_ : black_;
  dc.fillRect({8, t + 4, cx - 8, cy - t}, inner);
  if (_innerBorder > 0)
    DrawSelection(dc, {5, t + 1, cx - 5, cy - t + 3}, inner, {7, t + 3, cx - 7, cy - t + 1}, indication_);
  // Strips along the top, left and right. The first two grow with the top offset, while the right
  // one stays 5 pixels wide; an offset of 4 makes them equal.
  if (_outerBorder > 0) {
    dc.fillRect({0, 0, cx, t + 1}, borderActive_);
    dc.fillRect({0, 0, t + 1, cy}, borderActive_);
    dc.fillRect({cx - 5, 0, cx, cy}, borderActive_);
  }
  if (font_ != nullptr) dc.selectFont(*font_);

  // Pad, 48V and the HPF box give way to a patched receiver, whose own pictures use the same part
  // of the tile. Phase and trim are drawn in both cases.
  if (_padValid == 1 && _receiverPatched == 0) DrawCell(dc, pad_, key(_pad, _isolation[kPad]), {50, t + 7});
  if (_48VValid == 1 && _receiverPatched == 0)
    DrawCell(dc, phantom_, OverviewKeyCell(_48V == 1, _isolation[k48V] > 0), {55, t + 17});
  // The first input's effect wins; the second is looked at when the first text is empty. Both
  // operands are members, so the reference stays valid.
  const std::wstring& fxText = !_fxOnInput1.empty() ? _fxOnInput1 : _fxOnInput2;
  if (!fxText.empty()) DrawCell(dc, fx_, OverviewEffectOn(fxText, _effectActive) ? 0 : 1, {55, t + 27});
  DrawCell(dc, delayKey_, key(_delay, _isolation[kDelay]), {70, t + 27});
  if (_hpfValid == 1 && _receiverPatched == 0) {
    const draw::Rect box{70, t + 7, 87, t + 14};
    draw::Pen line{grey170_, 1, false};
    // When on, the box is filled and the curve is black; when off, the box is black and the curve
    // carries the colour, so isolation remains visible either way.
    if (_hpf == 1) {
      dc.fillRect(box, _isolation[kHpf] != 0 ? isolationColour_ : indication_);
      line.colour = black_;
    } else {
      dc.fillRect(box, black_);
      if (_isolation[kHpf] != 0) line.colour = isolationColour_;
    }
    // The earlier pen is put back after the curve, so later drawing does not inherit this one.
    const draw::Pen before = dc.selectPen(line);
    dc.polyline({{72, t + 12}, {75, t + 9}, {84, t + 9}});
    dc.selectPen(before);
  }
  if (_phaseValid == 1) DrawCell(dc, phaseKey_, key(_phase, _isolation[kPhase]), {75, t + 17});
  if (_trimLevelValid == 1) {
    const bool isolated = _isolation[kTrim] != 0;
    DrawCell(dc, trimLabel_, isolated ? 1 : 0, {21, t + 5});
    // The level is itself the cell index, and isolation swaps the list but not the index, so both
    // lists need the same cell order.
    DrawCell(dc, isolated ? trimIsolation_ : trim_, _trimLevel, {21, t + 12});
  }
  bool gainShown = true;
  bool bright = true;
  // A placeholder: each branch below either sets the level or hides the gain.
  std::int32_t level = -1;
  // A patched receiver takes precedence over _activeGain. Without one, a name other than the three
  // microphone names shows no gain at all.
  if (_receiverPatched == 1) {
    level = _receiverGain;
    bright = _receiverAvailable == 1;
  } else if (_activeGain == L"Mic") {
    level = _micGainLevel;
  } else if (_activeGain == L"Local Mic") {
    level = _localMicGainLevel;
  } else if (_activeGain == L"Ke1 Mic") {
    level = _ke1MicGainLevel;
  } else {
    gainShown = false;
  }
  if (gainShown) {
    const bool isolated = _isolation[kGain] != 0;
    DrawCell(dc, gainLabel_, isolated ? 1 : 0, {10, t + 5});
    // Isolation is tested before brightness, so an isolated gain uses the isolation pictures even
    // when the receiver is unavailable.
    DrawCell(dc, isolated ? gainIsolation_ : bright ? gain_ : gainGrey_, level, {10, t + 12});
  }
  if (layout_.drawFormat && _formatValid == 1)
    DrawCell(dc, format_, _format + (_isolation[kFormat] != 0 ? 5 : 0), {35, t + 20});
  if (_receiverPatched == 1) {
    const bool available = _receiverAvailable == 1;
    // An unavailable receiver shows cell 0, whatever RF value was stored last.
    DrawCell(dc, rf_, available ? _receiverRf : 0, {layout_.receiverRf.x, t + layout_.receiverRf.y});
    // The battery level needs a receiver that is available and a transmitter that is not off;
    // otherwise the grey picture replaces the stored level.
    if (available && _receiverTxOff == 0) {
      DrawCell(dc, battery_, _receiverBattery, {56, t + 12});
    } else {
      DrawCell(dc, batteryGrey_, 1, {56, t + 12});
    }
    // Mute and clip depend on availability but not on _receiverTxOff, so they can appear beside
    // the grey battery.
    if (_receiverMute == 1 && available) DrawCell(dc, mute_, 0, {32, t + 7});
    if (_receiverClip == 1 && available) DrawCell(dc, clip_, 0, {layout_.receiverClip.x, t + layout_.receiverClip.y});
  }
  // Merges copy states 2 to 5, ids 36 to 39, into one for the indicator; state 0 has already gone
  // into the background.
  const int combined = CombineStates({_copy[2], _copy[3], _copy[4], _copy[5]});
  // Set before DrawIndicator, which is not given the isolation state. This uses the input group's
  // isolation, while the background used the channel's.
  overview_.SetIndicatorState(std::uint32_t(combined), std::uint32_t(_isolation[kInputGroup]));
  overview_.DrawIndicator(dc, 8, 3, combined);
  DrawAfterIndicator(dc, size, t);
}

}  // namespace zelk
