// ZelkGEQCurveControl: the thirty band gains of a channel's graphic
// equaliser as small marks over thirty alternating grey columns, with a
// three-label dB scale whose range follows the equaliser's algorithm (+/-12,
// +/-6 or 0 to -24 dB), and the strip's and the equaliser's selection, copy
// and isolation marks.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "zelk/OverviewField.h"

namespace {

namespace draw = plat::draw;

constexpr int kBands = 30;
constexpr draw::Colour kOddColumn = 0x282828;
constexpr draw::Colour kEvenColumn = 0x1E1E1E;
constexpr draw::Colour kZeroLine = 0x595959;
constexpr draw::Colour kMarkOn = 0x0000FF;
constexpr draw::Colour kOff = 0x555555;

// The scale of an algorithm: its labels, pixels per dB and the gain that
// stands on the centre line.
struct Scale {
  const wchar_t* top;
  const wchar_t* middle;
  const wchar_t* bottom;
  double pixelsPerDb;
  double centreGain;
  bool zeroAtTop;
};
const Scale kDefaultScale{L"+12", L"0", L"-12", 5.0 / 3.0, 0, false};
const Scale kSixScale{L"+6", L"0", L"-6", 10.0 / 3.0, 0, false};
// 0 dB at the top label, -12 at the middle and -24 at the bottom: the marks
// follow the labels (20 pixels for 12 dB, as in the default scale).
const Scale kCutScale{L"0", L"-12", L"-24", 5.0 / 3.0, -12, true};

class ZelkGEQCurveControl final : public zelk::OverviewField {
 public:
  explicit ZelkGEQCurveControl(zelk::ControlsLibrary* library)
      : OverviewField(library),
        black_(library->GetColor(L"Black")),
        grey90_(library->GetColor(L"Grey 90")),
        indication_(library->GetColor(L"EQ Indication")),
        borderActive_(library->GetColor(L"Border Active")) {}

  void Initialize(int width, int height) override { ControlBase::Initialize(width, height, L"Field Bright"); }

 protected:
  bool SetAttribute(std::int16_t id, const zelk::ControlValue& value) override {
    if (id >= 1 && id <= kBands) return value.store(gains_[std::size_t(id - 1)]);
    return zelk::StoreById(id, value,
                           {{32, &_stripSelected},
                            {33, &_geqSelected},
                            {34, &_on},
                            {35, &_algorithm},
                            {36, &_cardTypes},
                            {37, &_linkSetup},
                            {38, &_copyChannel},
                            {39, &_copyGeq},
                            {40, &_isolationChannel},
                            {41, &_isolationGeq}});
  }

  void Draw(draw::DrawContext& target, const draw::Size& size) override {
    const int w = size.cx;
    const int h = size.cy;
    draw::MemoryDC memory(target, {0, 0, w, h});
    draw::DrawContext& dc = memory.dc();
    if (_copyChannel != 0) {
      overview_.SetState(std::uint32_t(_copyChannel), std::uint32_t(_isolationChannel));
    } else {
      overview_.SetState(_copyGeq != 0 ? 1u : 0u, std::uint32_t(_isolationChannel));
    }
    overview_.FillBackground(dc, {0, 0, w, h});
    DrawOutline(dc, {4, 0, w - 4, h});
    dc.fillRect({8, 4, w - 8, h - 4}, black_);
    if (_stripSelected != 0) DrawSideBands(dc, size, borderActive_);
    if (_geqSelected == 1 || _linkSetup == 1)
      DrawSelection(dc, {5, 1, w - 5, h - 1}, black_, {7, 3, w - 7, h - 3},
                    _linkSetup == 1 ? library()->GetColor(L"White") : indication_);

    const Scale& scale = _algorithm == L"Graphic EQ +6/-6"   ? kSixScale
                         : _algorithm == L"Graphic EQ 0/-24" ? kCutScale
                                                             : kDefaultScale;
    const int c = 5 + (h - 12) / 2;
    const draw::Pen pen = dc.selectPen({grey90_, 1, false});
    const draw::Brush brush = dc.selectBrush(draw::Brush::none());
    dc.rectangle({10, c - 21, w - 10, c + 23});
    dc.selectBrush(brush);
    dc.selectPen(pen);
    for (int band = 1; band <= kBands; ++band)
      dc.fillRect({9 + 2 * band, c - 20, 11 + 2 * band, c + 22}, band % 2 != 0 ? kOddColumn : kEvenColumn);
    // The zero line beside the "0" label: the centre, or 18 pixels above it
    // (the scale's top + 2) where 0 dB is the top label.
    const int z = scale.zeroAtTop ? c - 18 : c;
    dc.fillRect({11, z, 72, z + 2}, kZeroLine);

    const bool on = _on == 1;
    selectFont(dc, L"Field Sub Description");
    dc.setTextColour(on ? library()->GetColor(L"White") : kOff);
    dc.setBackgroundMode(draw::BackgroundMode::Transparent);
    const std::uint32_t format = draw::text::SingleLine | draw::text::Center | draw::text::NoPrefix;
    draw::Rect top{70, c - 21, w - 10, c - 5}, middle{70, c - 5, w - 10, c + 11}, bottom{70, c + 12, w - 10, c + 28};
    dc.drawText(scale.top, top, format);
    dc.drawText(scale.middle, middle, format);
    dc.drawText(scale.bottom, bottom, format);
    for (int band = 1; band <= kBands; ++band) {
      const double offset = (gains_[std::size_t(band - 1)] - scale.centreGain) * scale.pixelsPerDb;
      const int y = c - int(std::trunc(std::isnan(offset) ? 0.0 : std::clamp(offset, -1e4, 1e4)));
      dc.fillRect({9 + 2 * band, y, 11 + 2 * band, y + 2}, on ? kMarkOn : kOff);
    }
    overview_.SetIndicatorState(std::uint32_t(_copyGeq), std::uint32_t(_isolationGeq));
    overview_.DrawIndicator(dc, 8, 0, _copyGeq);
  }

 private:
  std::vector<double> gains_ = std::vector<double>(kBands, 0.0);
  std::int32_t _stripSelected = 0, _geqSelected = 0, _on = 0, _linkSetup = 0;
  std::wstring _algorithm;
  std::vector<std::wstring> _cardTypes;
  std::int32_t _copyChannel = 0, _copyGeq = 0, _isolationChannel = 0, _isolationGeq = 0;
  draw::Colour black_, grey90_, indication_, borderActive_;
};

}  // namespace

ZELK_CONTROL_CLASS(ZelkGEQCurveControl)
