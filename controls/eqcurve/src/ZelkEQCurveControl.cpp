// ZelkEQCurveControl: the small picture of a channel's parametric equaliser
// in the overview columns: the summed response hatched over a logarithmic
// frequency axis, the bypassed bands in grey, the selected band alone in
// white, the high-pass and low-pass positions as two bars along the top, and
// the strip's and the equaliser's selection, copy and isolation marks. The
// response is recomputed only when a band value changed (EQResponse.h).

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "eqcurve/EQResponse.h"
#include "zelk/OverviewField.h"

namespace {

namespace draw = plat::draw;

constexpr int kBands = 4;  // LF, LMF, HMF, HF: the bands the definitions feed

// Attributes arrive one at a time through SetAttribute and are stored; a band value also sets
// dirty_. Draw then brings the band list in line with the shelf switches, lets Recompute sample
// the curves if dirty_ is set, and paints from curves_. The arrays of band values share their
// index with bands_, so entry 0 belongs to the low band.
class ZelkEQCurveControl final : public zelk::OverviewField {
 public:
  explicit ZelkEQCurveControl(zelk::ControlsLibrary* library)
      : OverviewField(library),
        black_(library->GetColor(L"Black")),
        white_(library->GetColor(L"White")),
        indication_(library->GetColor(L"EQ Indication")),
        borderActive_(library->GetColor(L"Border Active")),
        cut_(library->GetColor(L"Hi Low Cut")),
        cutBright_(library->GetColor(L"Hi Low Cut Bright")),
        grey90_(library->GetColor(L"Grey 90")),
        grey85_(library->GetColor(L"Grey 85")),
        isolation_(library->GetColor(L"Isolation")) {}

  void Initialize(int width, int height) override {
    ControlBase::Initialize(width, height, L"Field Bright");
    samples_ = std::max(width, 55);
    curves_.resize(samples_);
    bands_ = eqcurve::RebuildBands(_lowShelf == 1, _highShelf == 1, _middleBands, _scaleRange, _topFrequency,
                                   std::move(bands_));
    // Remembers which shapes bands_ was made with; Draw compares them with the switches to know
    // when to rebuild.
    builtLowShelf_ = _lowShelf == 1;
    builtHighShelf_ = _highShelf == 1;
    dirty_ = true;
    Recompute();
  }

 protected:
  bool SetAttribute(std::int16_t id, const zelk::ControlValue& value) override {
    const auto band = [&](auto& parameter) {
      if (!value.store(parameter)) return false;
      dirty_ = true;
      return true;
    };
    // Each kind of band value has its own block of ids, offset by the band: id 61 is q_[1] and id
    // 73 is gain_[3].
    if (id >= 50 && id < 50 + kBands) return band(frequency_[id - 50]);
    if (id >= 60 && id < 60 + kBands) return band(q_[id - 60]);
    if (id >= 70 && id < 70 + kBands) return band(gain_[id - 70]);
    if (id >= 80 && id < 80 + kBands) return band(on_[id - 80]);
    return zelk::StoreById(id, value, {{2, &_lowShelf},      {3, &_displayMode},      {4, &_kept[0]},
                                       {5, &_kept[1]},       {6, &_middleBands},      {7, &_kept[2]},
                                       {8, &_activeColour},  {9, &_kept[3]},          {10, &_kept[4]},
                                       {11, &_scaleRange},   {12, &_bottomFrequency}, {13, &_hatching},
                                       {14, &_hatchStep},    {16, &_highShelf},       {17, &_eqOn},
                                       {18, &_topFrequency}, {19, &_keptDouble},      {20, &_kept[5]},
                                       {22, &_kept[6]},      {40, &_stripSelected},   {41, &_eqSelected},
                                       {42, &_lowCut},       {43, &_highCut},         {44, &_lowCutOn},
                                       {45, &_highCutOn},    {46, &_selectedBand},    {47, &_linkSetup},
                                       {48, &_copyChannel},  {49, &_copyEq},          {84, &_isolationChannel},
                                       {85, &_isolationEq},  {86, &_isolationFilter}, {87, &_name}});
  }

  void Draw(draw::DrawContext& target, const draw::Size& size) override {
    const int w = size.cx;
    const int h = size.cy;
    const bool small = _displayMode.find(L"Small EQ") != std::wstring::npos;
    // The rebuild must come before Recompute: the new bands start switched off, and dirty_ makes
    // Recompute fill in their switches and values within the same paint.
    if ((_lowShelf == 1) != builtLowShelf_ || (_highShelf == 1) != builtHighShelf_) {
      bands_ = eqcurve::RebuildBands(_lowShelf == 1, _highShelf == 1, _middleBands, _scaleRange, _topFrequency,
                                     std::move(bands_));
      builtLowShelf_ = _lowShelf == 1;
      builtHighShelf_ = _highShelf == 1;
      dirty_ = true;
    }
    Recompute();

    draw::MemoryDC memory(target, {0, 0, w, h});
    draw::DrawContext& dc = memory.dc();
    overview_.SetState(std::uint32_t(_copyChannel), std::uint32_t(_isolationChannel));
    overview_.FillBackground(dc, {0, 0, w, h});
    DrawOutline(dc, {4, 0, w - 4, h});
    dc.fillRect({8, 4, w - 8, h - 4}, black_);
    if (_linkSetup == 1 || _eqSelected == 1)
      DrawSelection(dc, {5, 1, w - 5, h - 1}, black_, {7, 3, w - 7, h - 3},
                    _linkSetup == 1 ? library()->GetColor(L"White") : indication_);
    // Any value but 0 marks the strip as selected; the small display gets the left bar alone.
    if (_stripSelected != 0) {
      dc.fillRect({0, 0, 5, h}, borderActive_);
      if (!small) dc.fillRect({w - 5, 0, w, h}, borderActive_);
    }
    DrawGrid(dc, w, h);
    DrawCutBars(dc, w);
    // Mid, DbToY and Hatch measure from this rectangle, so it must be set before DrawCurves; once
    // non-empty it stays as it is.
    if (curveRect_.empty()) curveRect_ = {10, 8, w - 10, h - 8};
    DrawCurves(dc);
    overview_.SetIndicatorState(std::uint32_t(_copyEq), std::uint32_t(_isolationEq));
    overview_.DrawIndicator(dc, 8, 0, _copyEq);
  }

 private:
  // The band values into the band list and the curves sampled anew, when a
  // band value changed since the last time.
  void Recompute() {
    if (!dirty_) return;
    // Values exist for four bands. When the list is longer, the fifth and sixth keep the gain of 0
    // from RebuildBands and add nothing to the curves.
    const std::size_t count = std::min(bands_.size(), std::size_t(kBands));
    for (std::size_t i = 0; i < count; ++i) {
      eqcurve::EQFilter& band = *bands_[i];
      double gain = 0, frequency = 0, q = 0;
      band.on = on_[i] != 0;
      // setParameters takes three values at once, so each pass reads the band, replaces one value
      // and writes the other two back. The band ends up with q_[i], gain_[i] and frequency_[i].
      band.getParameters(gain, frequency, q);
      band.setParameters(gain, frequency, q_[i]);
      band.getParameters(gain, frequency, q);
      band.setParameters(gain_[i], frequency, q);
      band.getParameters(gain, frequency, q);
      band.setParameters(gain, frequency_[i], q);
    }
    eqcurve::ComputeCurves(bands_, _bottomFrequency, _topFrequency, samples_, _eqOn == 1, curves_);
    dirty_ = false;
  }

  void DrawGrid(draw::DrawContext& dc, int w, int h) const {
    const draw::Pen pen = dc.selectPen({grey90_, 1, false});
    const int hh = h - 8;
    const int quarter = hh / 4;
    const auto line = [&](int x0, int y0, int x1, int y1) {
      dc.moveTo({x0, y0});
      dc.lineTo({x1, y1});
    };
    line(9, 5 + quarter, w - 10, 5 + quarter);
    line(w - 10, 4 + hh / 2, 9, 4 + hh / 2);
    line(9, 5 + 3 * quarter, w - 10, 5 + 3 * quarter);
    dc.polyline({{9, h - 6}, {9, 5}, {w - 10, 5}, {w - 10, h - 6}, {9, h - 6}});
    dc.selectPen(pen);
  }

  // The position of a frequency on the axis, kept within the grid (a
  // frequency outside the axis, or none yet, stands at its nearer end).
  int FrequencyX(double f, int w) const {
    // Ten pixels stay free on either side. On an axis from 10 to 22000 Hz with w = 60, 1000 Hz
    // gives 2 * 40 / 3.34 = 23.9, cut to 23, so x = 33.
    const double span = std::log10(_topFrequency / _bottomFrequency);
    const double at = std::log10(f / _bottomFrequency) * (w - 20) / span;
    if (std::isnan(at)) return 9;
    // The inner clamp removes infinities before the conversion to int, which has no defined result
    // for them: a frequency of 0 gives minus infinity and ends at 9.
    return std::clamp(int(std::trunc(std::clamp(at, -1e6, 1e6))) + 10, 9, w - 10);
  }

  void DrawCutBars(draw::DrawContext& dc, int w) const {
    const bool isolated = _isolationFilter > 0;
    const int low = FrequencyX(_lowCut, w);
    const int high = FrequencyX(_highCut, w);
    dc.fillRect({9, 7, low, 9}, isolated ? isolation_ : _lowCutOn == 1 ? cut_ : grey90_);
    dc.fillRect({high, 7, w - 10, 9}, isolated ? isolation_ : _highCutOn == 1 ? cut_ : grey90_);
    const draw::Pen pen = dc.selectPen({cutBright_, 1, false});
    for (const int x : {low, high}) {
      dc.moveTo({x, 7});
      dc.lineTo({x, 8});
      dc.moveTo({x - 1, 8});
      dc.lineTo({x - 1, 9});
    }
    dc.selectPen(pen);
  }

  int Mid() const { return curveRect_.top + (curveRect_.bottom - curveRect_.top) / 2; }

  int DbToY(double value) const {
    const int top = curveRect_.top;
    const int bottom = curveRect_.bottom;
    // Half the height stands for _scaleRange dB. From top 8 to bottom 48 with a range of 15, +6 dB
    // is 40 * 6 / 30 = 8 pixels above the middle, so y = 20.
    const double offset = (bottom - top) * value / (2 * _scaleRange);
    // A range of 0 with a value of 0 gives NaN, drawn on the zero line; any other finite value
    // then gives an infinity, which the clamps below pin to an edge.
    if (std::isnan(offset)) return Mid();
    const double y = Mid() - std::trunc(std::clamp(offset, -1e6, 1e6));
    return int(std::clamp(y, double(top - 1), double(bottom)));
  }

  void DrawZeroLine(draw::DrawContext& dc) const {
    dc.moveTo({curveRect_.left, Mid()});
    dc.lineTo({curveRect_.right, Mid()});
  }

  // The curve's columns from the zero line; values within 0.2 dB of it
  // leave their columns empty.
  void Hatch(draw::DrawContext& dc, const std::vector<double>& curve) const {
    if (_hatching != 1) return;
    const int n = int(curve.size());
    // The first and last samples are not drawn, so fewer than 3 leave nothing to do; the test also
    // keeps the divisor n - 1 above 0.
    if (n < 3) return;
    const int left = curveRect_.left;
    const int width = curveRect_.right - curveRect_.left;
    const int mid = Mid();
    // A step below one pixel would never advance.
    const int step = std::max(_hatchStep, 1);
    // The next x that is due a column. It starts to the right of sample 1, so previousY has been
    // set by the time the catch-up loop reads it.
    int next = left + width / (n - 1) + 1;
    int previousY = 0;
    const auto column = [&dc, mid](int x, int y) {
      dc.moveTo({x, y});
      dc.lineTo({x, mid});
    };
    for (int i = 1; i <= n - 2; ++i) {
      const int x = left + width * i / n;
      const int y = DbToY(curve[std::size_t(i)]);
      const bool shown = curve[std::size_t(i)] >= 0.2 || curve[std::size_t(i)] <= -0.2;
      // Several samples can share one x, and the first one shown draws the column. A sample near 0
      // dB leaves next alone, so a later sample at the same x can still draw it.
      if (x == next) {
        if (shown) {
          column(x, y);
          next += step;
        }
      } else if (x > next) {
        // x has passed columns that are still due. They take the height of the sample before, and
        // next moves up to x or beyond even when nothing is shown, so the hatching keeps its step.
        for (; next < x; next += step)
          if (shown) column(next, previousY);
      }
      previousY = y;
    }
  }

  void DrawCurves(draw::DrawContext& dc) const {
    const bool eqOn = _eqOn == 1;
    const draw::Pen pen = dc.selectPen({grey85_, 1, false});
    // Later passes paint over earlier ones: grey for the bypassed bands, then the active curve,
    // then the selected band in white. With the EQ off the grey pen stays selected for the second
    // pass.
    DrawZeroLine(dc);
    Hatch(dc, curves_.bypassed);
    if (eqOn) dc.selectPen({draw::Colour(_activeColour), 1, false});
    DrawZeroLine(dc);
    Hatch(dc, curves_.active);
    // A selected band the list does not hold draws no white pass.
    if (eqOn && _eqSelected == 1 && _selectedBand >= 0 && std::size_t(_selectedBand) < bands_.size() &&
        _selectedBand < eqcurve::kMaxBands) {
      dc.selectPen({white_, 1, false});
      // The curve of a single band is filled whether its switch is on or off, so a bypassed band
      // shows in white too.
      Hatch(dc, curves_.bands[std::size_t(_selectedBand)]);
    }
    dc.selectPen(pen);
  }

  // Longs counted as true only when 1 are flags below; the kept ids have no
  // effect.
  std::int32_t _lowShelf = 1, _highShelf = 0, _eqOn = 1, _hatching = 1, _hatchStep = 1;
  std::wstring _displayMode, _name;
  std::int32_t _kept[7] = {0x595959, 0, 0x1E1EB4, 0x1E1E69, 0, 6, 0};
  double _keptDouble = 20;
  std::int32_t _middleBands = 2;
  std::int32_t _activeColour = 0x3333FF;
  // _scaleRange serves twice: it scales the drawing in DbToY and fixes k of the shelves when the
  // bands are made.
  double _scaleRange = 15, _bottomFrequency = 10, _topFrequency = 22000;
  std::int32_t _stripSelected = 0, _eqSelected = 0, _linkSetup = 0;
  double _lowCut = 20, _highCut = 20000;
  std::int32_t _lowCutOn = 0, _highCutOn = 0, _selectedBand = 0;
  std::int32_t _copyChannel = 0, _copyEq = 0, _isolationChannel = 0, _isolationEq = 0, _isolationFilter = 0;

  double frequency_[kBands] = {}, q_[kBands] = {}, gain_[kBands] = {};
  std::int32_t on_[kBands] = {};
  eqcurve::BandList bands_;
  eqcurve::EQCurves curves_;
  bool builtLowShelf_ = false, builtHighShelf_ = false, dirty_ = true;
  int samples_ = 55;
  draw::Rect curveRect_{};
  draw::Colour black_, white_, indication_, borderActive_, cut_, cutBright_, grey90_, grey85_, isolation_;
};

}  // namespace

ZELK_CONTROL_CLASS(ZelkEQCurveControl)
