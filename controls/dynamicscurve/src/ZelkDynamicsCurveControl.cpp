// ZelkDynamicsCurveControl: a channel's dynamics as a small transfer diagram
// in the overview columns: output over input level on a square area, the
// unity line, the compressor's gain reduction and make-up hatched, the
// limiter's ceiling as a line (or, in line mode, the compressor, limiter and
// gate as lines), an optional grid, the gate's or the de-esser's lamps beside
// it, and the strip's and the section's selection, copy and isolation marks.
// The small form shows the rightmost 16 columns of the diagram only.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/draw/surface.h"
#include "zelk/OverviewField.h"

namespace {

namespace draw = plat::draw;

// Either the compressor or the limiter being on selects this colour for the diagram's lines; the
// gate alone does not.
constexpr draw::Colour kCurveOn = 0x4DFF4D;
constexpr draw::Colour kCurveOff = 0x828282;
constexpr draw::Colour kFrame = 0x787878;
// The columns of the diagram the small form shows.
constexpr int kSmallColumns = 16;

// Limiting the value before the cast matters because converting a double outside the int range is
// undefined. Fractions are dropped toward zero, so -3.7 becomes -3.
int Truncate(double value) { return int(std::trunc(std::clamp(value, -1e6, 1e6))); }

// Maps level settings to pixels in a square area and draws the result in one of two forms. Draw
// paints the field, its selection marks and the outline, computes the area and then calls
// DrawTransfer, either directly or through a scratch picture from which the small form copies a
// strip. DrawTransfer does the level arithmetic and leaves the hatching to HatchSegment. The lamps
// and the copy and isolation indicator come last, over the finished diagram.
class ZelkDynamicsCurveControl final : public zelk::OverviewField {
 public:
  explicit ZelkDynamicsCurveControl(zelk::ControlsLibrary* library)
      : OverviewField(library),
        indicator_(List(L"DynamicsIndicator")),
        deesser_(List(L"Dynamics Deesser")),
        gate_(List(L"Dynamics Gate")),
        indicatorSmall_(List(L"DynamicsIndicator Small")),
        deesserSmall_(List(L"Dynamics Deesser Small")),
        gateSmall_(List(L"Dynamics Gate Small")),
        black_(library->GetColor(L"Black")),
        borderActive_(library->GetColor(L"Border Active")),
        indication_(library->GetColor(L"DYN Indication")),
        lampFont_(library->GetFont(L"Dynamics Control")) {}

  void Initialize(int width, int height) override { ControlBase::Initialize(width, height, L"Field Bright"); }

 protected:
  bool SetAttribute(std::int16_t id, const zelk::ControlValue& value) override {
    return zelk::StoreById(id, value,
                           {{2, &_kept},
                            {3, &_displayMode},
                            {4, &_gridColour},
                            {5, &_lowest},
                            {6, &_highest},
                            {7, &_curveColour},
                            {8, &_ratio},
                            {9, &_threshold},
                            {12, &_gateDrop},
                            {13, &_gateThreshold},
                            {14, &_limiterThreshold},
                            {15, &_gridOn},
                            {16, &_makeUp},
                            {17, &_hatchMode},
                            {18, &_hatchStep},
                            {20, &_limiterOn},
                            {21, &_compressorOn},
                            {23, &_gateOn},
                            {24, &_deesserOn},
                            {25, &_gridDivisions},
                            {26, &_lampSection},
                            {27, &_gateState},
                            {28, &_deesserLevel},
                            {40, &_stripSelected},
                            {41, &_dynamicsSelected},
                            {42, &_copyChannel},
                            {43, &_copyDynamics},
                            {44, &_copyCompressor},
                            {45, &_isolationChannel},
                            {46, &_isolationDynamics},
                            {47, &_areaHeight}});
  }

  void Draw(draw::DrawContext& target, const draw::Size& size) override {
    const int w = size.cx;
    const int h = size.cy;
    draw::MemoryDC memory(target, {0, 0, w, h});
    draw::DrawContext& dc = memory.dc();
    // The two copy states are merged once, because both the indicator's state and its drawing
    // below need the same result.
    const int combined = zelk::CombineStates({_copyDynamics, _copyCompressor});
    overview_.SetState(std::uint32_t(_copyChannel), std::uint32_t(_isolationChannel));
    // The mode is matched as a substring, so further words around it do not matter.
    const bool small = _displayMode.find(L"Small Dynamics") != std::wstring::npos;
    overview_.FillBackground(dc, {0, 0, w, h});
    DrawOutline(dc, {4, 0, w - 4, h});
    dc.fillRect({8, 4, w - 8, h - 4}, black_);
    if (_stripSelected != 0) {
      // In the small form only the right-hand selection bar is drawn.
      if (!small) dc.fillRect({0, 0, 5, h}, borderActive_);
      dc.fillRect({w - 5, 0, w, h}, borderActive_);
    }
    if (_dynamicsSelected != 0) DrawSelection(dc, {5, 1, w - 5, h - 1}, black_, {7, 3, w - 7, h - 3}, indication_);
    // A set area height replaces the field's height as the side of the square, and o centres it
    // vertically. With h 100 and an area height of 80, o is 10 and the area is {9, 15, 79, 85}, 70
    // pixels each way. DrawTransfer and HatchSegment rely on the area being square, since their
    // unity line falls one row per column.
    const int m = _areaHeight != 0 ? _areaHeight : h;
    const int o = _areaHeight != 0 ? (h - m) / 2 : 0;
    const draw::Rect area{9, o + 5, m - 1, o + m - 5};
    if (!small) {
      // The order puts the grid under the curve and the frame over the ends of both.
      if (_gridOn != 0) DrawGrid(dc, area);
      DrawTransfer(dc, area);
      DrawCurveFrame(dc, area);
      DrawGateDeesserIndicator(dc, o, 65, 68, deesser_, gate_, indicator_);
    } else {
      DrawSmallDiagram(dc, area);
      DrawGateDeesserIndicator(dc, o, 28, 28, deesserSmall_, gateSmall_, indicatorSmall_);
    }
    overview_.SetIndicatorState(std::uint32_t(combined), std::uint32_t(_isolationDynamics));
    overview_.DrawIndicator(dc, 8, 0, combined);
  }

 private:
  static void Line(draw::DrawContext& dc, int x0, int y0, int x1, int y1) {
    dc.moveTo({x0, y0});
    dc.lineTo({x1, y1});
  }

  void DrawGrid(draw::DrawContext& dc, const draw::Rect& a) const {
    // This keeps the division below from meeting 0, which -1 divisions would produce.
    if (_gridDivisions <= 0) return;
    const draw::Pen pen = dc.selectPen({draw::Colour(_gridColour), 1, false});
    // Whole division leaves the remainder in the last cell: 70 pixels with 3 divisions give lines
    // at 17, 34 and 51 and a last cell of 19. One spacing serves both directions because the area
    // is square.
    const int b = (a.right - a.left) / (_gridDivisions + 1);
    for (int i = 1; i <= _gridDivisions; ++i)
      Line(dc, a.left, a.top + i * b, a.right, a.top + i * b);
    for (int i = 1; i <= _gridDivisions; ++i)
      Line(dc, a.left + i * b, a.top, a.left + i * b, a.bottom);
    dc.selectPen(pen);
  }

  static void DrawCurveFrame(draw::DrawContext& dc, const draw::Rect& a) {
    const draw::Pen pen = dc.selectPen({kFrame, 1, false});
    dc.polyline(
        {{a.left, a.bottom - 1}, {a.left, a.top}, {a.right, a.top}, {a.right, a.bottom - 1}, {a.left, a.bottom - 1}});
    dc.selectPen(pen);
  }

  // The diagram into the scratch picture at the field's own coordinates, its
  // rightmost columns copied to the area's left edge.
  void DrawSmallDiagram(draw::DrawContext& dc, const draw::Rect& area) {
    // At least one pixel each way, so a tiny field does not ask for a surface of zero or negative
    // size.
    const int width = std::max(area.width(), 1);
    const int height = std::max(area.height(), 1);
    if (!scratch_ || scratch_->width() != width || scratch_->height() != height) scratch_.emplace(width, height);
    // The surface is reused between draws and still holds the previous diagram, so it is cleared
    // each time.
    scratch_->fill(black_);
    {
      draw::DrawContext scratch(*scratch_);
      // The shifted origin puts the area's corner on pixel 0, 0, so DrawTransfer can use the same
      // coordinates as in the full form and the hatching falls on the same columns.
      scratch.setOrigin({-area.left, -area.top});
      DrawTransfer(scratch, area);
    }
    const int columns = std::min(kSmallColumns, width);
    // For an area 70 wide, source columns 54 to 69 land at the area's left edge. The scratch
    // context has already ended with its block.
    dc.blit(*scratch_, {width - columns, 0, width, height}, {area.left, area.top});
  }

  void DrawTransfer(draw::DrawContext& dc, const draw::Rect& a) {
    const double lo = _lowest;
    const double hi = _highest;
    // A range without extent has no scale: no line and no hatching.
    if (!(hi > lo)) return;
    const int L = a.left, T = a.top, R = a.right, B = a.bottom;
    // Pixels per unit of level. The default range of -45 to 25 on an area 70 wide gives 1, which
    // the examples below use with the area {9, 5, 79, 75}.
    const double c = double(R - L) / (hi - lo);
    const bool compressor = _compressorOn != 0;
    const bool limiter = _limiterOn != 0;
    // Make-up gain moves the curve upwards, hence the minus sign: 6 gives -6 rows. It counts only
    // while the compressor is on.
    const int d = compressor ? Truncate(-_makeUp * c) : 0;
    // The distance below the top of the range is measured equally from the right and top edges,
    // which places the point on the unity line. A limiter threshold of -25 gives 50, so the point
    // is (29, 55).
    const int gL = Truncate((hi - _limiterThreshold) * c);
    const int xL = R - gL;
    const int yL = T + gL;
    // A threshold of -40 gives f = 65, so without make-up the knee is at (14, 70), on the unity
    // line.
    const int f = Truncate((hi - _threshold) * c);
    const int xC = R - f;
    const int yC = T + f + d;
    // A ratio of 0 would divide by zero below, so it is treated as 2.
    const double ratio = _ratio == 0 ? 2.0 : _ratio;
    // Height of the curve at the right edge: above the knee the output rises by f / ratio instead
    // of f. With f = 65 and ratio 2 the rise is 32, so the end is at row 38.
    const int yE = T + f - Truncate(f / ratio) + d;
    const int g = Truncate((hi - _gateThreshold) * c);
    const int xG = R - g;
    // The gate's point lies below the unity line by the drop. A gate threshold of -20 and a drop
    // of 8 give (34, 58), where unity would be at row 50.
    const int yG = T + g + Truncate(_gateDrop * c) + d;
    // From there the gate's line runs down to the bottom edge at about one column per row,
    // reaching x 16 in that example. A point already at or below the bottom moves just one column.
    const int xGE = yG < B ? xG - 1 - (B - yG) : xG - 1;
    const draw::Colour colour = limiter || compressor ? kCurveOn : kCurveOff;
    _curveColour = std::int32_t(colour);

    // The pen in use before is kept here and restored at the end; the wider pen of the line mode
    // is selected in between without keeping another.
    const draw::Pen pen = dc.selectPen({colour, 1, false});
    Line(dc, R - 1, T + 1, L, B);
    if (_hatchMode != 0) {
      // With the limiter on, its ceiling is the highest row the hatching may reach.
      const int upper = limiter ? yL : T;
      // A limiter threshold at the very top of the range leaves no length to draw.
      if (limiter && xL != R) Line(dc, R, yL, xL, yL);
      if (compressor) {
        HatchSegment(dc, a, upper, xC, yC, R, yE);
        // Left of the knee the curve runs parallel to the unity line, moved by d, so this part
        // shows the make-up alone and has no height when d is 0.
        HatchSegment(dc, a, upper, L, B + d, xC, yC);
      }
    } else {
      dc.selectPen({colour, 2, false});
      if (compressor) Line(dc, xC, yC, R, yE);
      if (limiter && xL != R) Line(dc, R, yL, xL, yL);
      if (_gateOn != 0 && yG != B) Line(dc, xG, yG, xGE, B);
    }
    dc.selectPen(pen);
  }

  // Columns between the unity line and the segment, clamped to the upper
  // clamp and the bottom; chosen by their x in the field, so that the
  // hatching of neighbouring segments lines up.
  void HatchSegment(draw::DrawContext& dc, const draw::Rect& a, int upper, int x0, int y0, int x1, int y1) const {
    // An empty or reversed segment, such as the part right of a knee that lies at or beyond the
    // right edge, is skipped, which also keeps the slope from dividing by zero.
    if (x1 <= x0) return;
    // A step below 1 would make the remainder test divide by zero or use a negative step.
    const int step = std::max(_hatchStep, 1);
    // Rows gained per column, positive when the segment rises to the right, since rows count
    // downwards.
    const float slope = float(y0 - y1) / float(x1 - x0);
    for (int x = x0; x < x1; ++x) {
      if (x % step != 0 || x <= a.left) continue;
      // The unity row at x. In the example above, column 40 has unity at row 44 and the compressed
      // curve at row 58, so the line joins the two; a limiter ceiling at row 55 would start it at
      // 55. The inner max keeps the upper bound from falling below the lower one, which std::clamp
      // requires.
      const int yU = std::clamp(a.bottom + a.left - x, upper, std::max(upper, a.bottom));
      const int yS = std::clamp(y0 - int(std::trunc(float(x - x0) * slope)), upper, std::max(upper, a.bottom));
      Line(dc, x, yU, x, yS);
    }
  }

  void DrawGateDeesserIndicator(draw::DrawContext& dc, int o, int imageX, int lampX, zelk::ImageList* deesser,
                                zelk::ImageList* gate, zelk::ImageList* lamps) const {
    // A negative section, the default, shows neither the gate nor the de-esser.
    if (_lampSection < 0) return;
    // With no lamp font the current font is remembered instead, so selecting it again at the end
    // changes nothing.
    const draw::Font font = lampFont_ != nullptr ? dc.selectFont(*lampFont_) : dc.font();
    if (_lampSection != 0) {
      DrawCell(dc, deesser, _deesserOn != 0 ? 0 : 1, {imageX, o + 8});
      // The lamps fill from the top, six pixels apart: level 3 gives cell 2 to the first three and
      // cell 3 to the other two.
      for (int i = 1; i <= 5; ++i)
        DrawCell(dc, lamps, _deesserLevel >= i ? 2 : 3, {lampX, o + 12 + 6 * i});
    } else {
      DrawCell(dc, gate, _gateOn != 0 ? 0 : 1, {imageX, o + 8});
      // The three lamps need the value 1 exactly, and the state lights one of them: 2 the top, 1
      // the middle, 0 the bottom. Any other state leaves all three on cell 3.
      const bool on = _gateOn == 1;
      DrawCell(dc, lamps, on && _gateState == 2 ? 0 : 3, {lampX, o + 20});
      DrawCell(dc, lamps, on && _gateState == 1 ? 1 : 3, {lampX, o + 31});
      DrawCell(dc, lamps, on && _gateState == 0 ? 2 : 3, {lampX, o + 42});
    }
    dc.selectFont(font);
  }

  std::int32_t _kept = 0x6EFF6E;
  std::wstring _displayMode;
  std::int32_t _gridColour = 0x5B5B5B, _lowest = -45, _highest = 25, _curveColour = 0x4DFF4D;
  double _ratio = 2, _threshold = -40, _gateDrop = 8, _gateThreshold = 85, _limiterThreshold = -25, _makeUp = 0;
  std::int32_t _gridOn = 1, _hatchMode = 1, _hatchStep = 1, _limiterOn = 0, _compressorOn = 1, _gateOn = 0,
               _deesserOn = 0, _gridDivisions = 1, _lampSection = -1, _gateState = 2, _deesserLevel = 0;
  std::int32_t _stripSelected = 0, _dynamicsSelected = 0, _copyChannel = 0, _copyDynamics = 0, _copyCompressor = 0,
               _isolationChannel = 0, _isolationDynamics = 0, _areaHeight = 0;

  zelk::ImageList *indicator_, *deesser_, *gate_, *indicatorSmall_, *deesserSmall_, *gateSmall_;
  draw::Colour black_, borderActive_, indication_;
  const draw::Font* lampFont_;
  // The small form's scratch picture, kept while the area's size holds.
  std::optional<draw::Surface> scratch_;
};

}  // namespace

ZELK_CONTROL_CLASS(ZelkDynamicsCurveControl)
