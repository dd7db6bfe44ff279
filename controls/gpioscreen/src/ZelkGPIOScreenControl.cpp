// ZelkGPIOScreenControl: the GPIO page of the control bay's System menu,
// 800 x 245: the contacts of the local I/O or of the stage box, the inputs
// (blue rows) above the outputs (red rows), each table three rows around
// its selected port (two lines high, framed in yellow) under one header of
// column titles; a scroll bar per table and the LOCAL I/O and STAGE BOX
// category keys, the shown unit's lit. A row is a port's pin, status,
// function, parameter, polarity, time and edge. Signaling writes each
// per-port list whole and one at a time: while the lists of a table differ
// in length neither table shows rows. This control only draws.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/draw/context.h"
#include "zelk/ControlImpl.h"
#include "zelk/ControlValue.h"
#include "zelk/TableBase.h"

namespace {

namespace draw = plat::draw;
namespace text = plat::draw::text;

// SetAttribute only stores what signaling sends; all the working out happens at paint time. Draw
// first derives the usable column widths, then paints back to front into a memory DC: background,
// category keys, black frames, header, rows, scroll bars and, last, the column lines. One column
// count, taken once in Draw, is handed to the header, both tables and the lines, so they stay
// within the same titles and widths. The rows read the per-port lists without bounds checks and
// therefore depend on Draw testing Ports::consistent() for both tables first.
constexpr draw::Colour kYellow = draw::rgb(0xFF, 0xFF, 0x00);      // COLORREF 0x00FFFF
constexpr draw::Colour kInputRows = draw::rgb(0x33, 0x4E, 0x6F);   // COLORREF 0x6F4E33
constexpr draw::Colour kOutputRows = draw::rgb(0x7D, 0x2F, 0x2D);  // COLORREF 0x2D2F7D
constexpr std::uint32_t kLine = text::SingleLine | text::VCenter | text::NoPrefix;
constexpr std::size_t kCells = 7;  // pin, status, function, parameter, polarity, time, edge

// The per-port lists of one table.
struct Ports {
  // The length of onOff is the table's port count for consistent(), DrawTable and DrawBar; its
  // values do not appear in any cell.
  std::vector<std::int32_t> onOff, status, time;
  std::vector<std::wstring> function, parameter, polarity, edge, pin;
  // At -1 no row matches the selection: DrawTable starts at port 0 with three low rows, and
  // DrawBar clamps the position to 0.
  std::int32_t selection = -1;

  // Measures every other list against onOff. Empty lists are consistent too; the table then shows
  // its coloured rows without text.
  bool consistent() const {
    const std::size_t n = onOff.size();
    return status.size() == n && time.size() == n && function.size() == n && parameter.size() == n &&
           polarity.size() == n && edge.size() == n && pin.size() == n;
  }
  // Indexes without a check, so it needs consistent() to hold and port to be below onOff.size().
  // The order of the cases is the column order on screen, and the cap at kCells keeps i at 6 or
  // less, which makes the default case the edge column alone.
  std::wstring cell(std::size_t port, std::size_t i) const {
    switch (i) {
      case 0:
        return pin[port];
      case 1:
        return std::to_wstring(status[port]);
      case 2:
        return function[port];
      case 3:
        return parameter[port];
      case 4:
        return polarity[port];
      case 5:
        return std::to_wstring(time[port]);
      default:
        return edge[port];
    }
  }
};

class ZelkGPIOScreenControl final : public zelk::ControlImpl, public zelk::TableBase {
 public:
  explicit ZelkGPIOScreenControl(zelk::ControlsLibrary* library)
      : TableBase(library),
        background_(library->GetImageList(L"SCREEN MENU Function Background")),
        scrollUp_(library->GetImageList(L"SCREEN MENU GPIO Scroll Up")),
        scrollDown_(library->GetImageList(L"SCREEN MENU GPIO Scroll Down")),
        scrollBar_(library->GetImageList(L"SCREEN MENU GPIO Scroll Bar")),
        table_(library->GetImageList(L"SCREEN MENU GPIO List Table BG")),
        blueSelect_(library->GetImageList(L"SCREEN MENU GPIO Table Blue Row Select")),
        redSelect_(library->GetImageList(L"SCREEN MENU GPIO Table Red Row Select")),
        categoryOff_(library->GetImageList(L"MENU SYSTEM DESK Screen Category Button OFF")),
        categoryOn_(library->GetImageList(L"MENU SYSTEM DESK Screen Category Button ON")) {}

  void Initialize(int width, int height) override { TableBase::Initialize(width, height); }

 protected:
  void Draw(draw::DrawContext& target, const draw::Size& size) override {
    // Derived anew at each paint from the widths as sent, before anything below uses widths_; the
    // column count and all x positions depend on it.
    widths_ = zelk::ClampedWidths(widthsGiven_);
    draw::MemoryDC memory(target, {0, 0, size.cx, size.cy});
    draw::DrawContext& dc = memory.dc();
    if (background_ != nullptr) background_->Draw(dc, 0, {0, 0}, 0);
    // Any type other than "Local", the empty one before the first update included, lights the
    // stage box key.
    const bool local = type_ == L"Local";
    DrawCategoryButton(dc, zelk::SystemCategory::LocalIO, L"FX Type Button", categoryOn_, categoryOff_, local);
    DrawCategoryButton(dc, zelk::SystemCategory::Stagebox, L"FX Type Button", categoryOn_, categoryOff_, !local);
    if (table_ != nullptr) table_->DrawAlpha(dc, 0, {2, 12});
    const draw::Colour black = library()->GetColor(L"Black");
    // The black fill is also the ground that shows through where rows leave gaps or fall short of
    // the frame, so it has to come before the tables.
    for (const draw::Rect& frame : {draw::Rect{5, 36, 625, 135}, draw::Rect{5, 139, 625, 240}}) {
      dc.fillRect(frame, black);
      DrawBlackOutline(dc, frame);
    }
    // As many columns as both the titles and the widths have, at most the
    // seven cells of a row.
    const std::size_t columns = std::min({titles_.size(), widths_.size(), kCells});
    DrawHeader(dc, columns);
    if (inputs_.consistent() && outputs_.consistent()) {
      DrawTable(dc, inputs_, {5, 36, 625, 135}, kInputRows, blueSelect_, columns);
      DrawTable(dc, outputs_, {4, 140, 624, 241}, kOutputRows, redSelect_, columns);
    }
    // The bars are drawn even while the lists differ in length, since they need only the length of
    // onOff and the selection.
    DrawBar(dc, inputs_, {626, 36, 674, 134});
    DrawBar(dc, outputs_, {626, 139, 674, 239});
    // columns is at most widths_.size(), so the end iterator stays inside the vector.
    const std::vector<std::int32_t> shown(widths_.begin(), widths_.begin() + std::ptrdiff_t(columns));
    // The lines start at the right edge of the first column: with widths 60 and 80 that is x = 65,
    // where DrawHeader puts its first separator. With no columns it stays 5.
    const int x = 5 + (shown.empty() ? 0 : shown[0]);
    // Drawn after the rows, whose fills would otherwise cover the lines.
    DrawColumnLines(dc, unsigned(shown.size()), x, 37, 134, shown);
    DrawColumnLines(dc, unsigned(shown.size()), x, 140, 239, shown);
  }

  // The outputs repeat the inputs' ids 8 higher, in the same order: parameter is 8 for the inputs
  // and 16 for the outputs. The two selections follow at the end.
  bool SetAttribute(std::int16_t id, const zelk::ControlValue& value) override {
    return zelk::StoreById(id, value,
                           {{1, &type_},
                            {2, &titles_},
                            {3, &widthsGiven_},
                            {4, &alignments_},
                            {5, &inputs_.onOff},
                            {6, &inputs_.status},
                            {7, &inputs_.function},
                            {8, &inputs_.parameter},
                            {9, &inputs_.polarity},
                            {10, &inputs_.time},
                            {11, &inputs_.edge},
                            {12, &inputs_.pin},
                            {13, &outputs_.onOff},
                            {14, &outputs_.status},
                            {15, &outputs_.function},
                            {16, &outputs_.parameter},
                            {17, &outputs_.polarity},
                            {18, &outputs_.time},
                            {19, &outputs_.edge},
                            {20, &outputs_.pin},
                            {21, &inputs_.selection},
                            {22, &outputs_.selection}});
  }

 private:
  // The outline (left, bottom - 1) -> (left, top) -> (right - 1, top) ->
  // (right - 1, bottom - 1) -> (left, bottom - 1) in the black pen.
  static void DrawBlackOutline(draw::DrawContext& dc, const draw::Rect& r) {
    // The rectangle's right and bottom are exclusive, hence the - 1: {5, 36, 625, 135} is outlined
    // from (5, 36) to (624, 134). The previous pen is put back at the end.
    const draw::Pen before = dc.selectPen({kBlackPen, 1, false});
    dc.moveTo({r.left, r.bottom - 1});
    dc.lineTo({r.left, r.top});
    dc.lineTo({r.right - 1, r.top});
    dc.lineTo({r.right - 1, r.bottom - 1});
    dc.lineTo({r.left, r.bottom - 1});
    dc.selectPen(before);
  }

  void DrawHeader(draw::DrawContext& dc, std::size_t columns) const {
    dc.setBackgroundMode(draw::BackgroundMode::Transparent);
    dc.setTextColour(library()->GetColor(L"White"));
    selectFont(dc, L"System Messages Header");
    const draw::Pen before = dc.selectPen({library()->GetColor(L"Black"), 1, false});
    int x = 5;
    for (std::size_t i = 0; i < columns; ++i) {
      draw::Rect cell{x + 2, 11, x + widths_[i] - 2, 33};
      dc.drawText(titles_[i], cell, kLine | text::Center);
      x += widths_[i];
      // A separator goes between two columns only; the last column gets none at its right edge.
      if (i + 1 < columns) {
        dc.moveTo({x, 11});
        dc.lineTo({x, 33});
      }
    }
    dc.selectPen(before);
  }

  void DrawTable(draw::DrawContext& dc, const Ports& ports, const draw::Rect& area, draw::Colour fill,
                 zelk::ImageList* rowSelect, std::size_t columns) const {
    dc.setBackgroundMode(draw::BackgroundMode::Transparent);
    dc.setTextColour(library()->GetColor(L"White"));
    selectFont(dc, L"System Messages");
    // Signed 64-bit values let n - 3 go negative for short lists instead of wrapping round as an
    // unsigned size would.
    const std::int64_t n = std::int64_t(ports.onOff.size()), s = ports.selection;
    // Keeps the selected port in the middle row where it can. With 8 ports, selection 4 gives rows
    // 3 to 5, selection 7 stops at rows 5 to 7, and selections 0 and -1 both start at 0.
    const std::int64_t first = std::max<std::int64_t>(0, std::min(s - 1, n - 3));
    int y = area.top;
    for (std::int64_t index = first; index < first + 3; ++index) {
      const bool selected = index == s;
      // The selected row's cells span both lines, so the vertical centring puts its text in the
      // middle of the taller row.
      const int bottom = selected ? y + 49 : y + 24;
      if (selected) {
        // Without the image the row keeps the black ground and still gets its text and yellow
        // frame.
        if (rowSelect != nullptr) rowSelect->DrawAlpha(dc, 0, {area.left + 2, y});
      } else {
        dc.fillRect({area.left + 2, y, area.right, y + 24}, fill);
      }
      // With fewer than three ports the remaining rows are filled but get no text.
      if (index < n) {
        int x = area.left + 2;
        for (std::size_t i = 0; i < columns; ++i) {
          draw::Rect cell{x + 2, y, x + widths_[i], bottom};
          dc.drawText(ports.cell(std::size_t(index), i), cell, kLine | text::EndEllipsis);
          x += widths_[i];
        }
      }
      if (selected) zelk::DrawBorder(dc, {area.left + 2, y, area.right, y + 49}, kYellow);
      // One pixel stays free below each row. One tall and two low rows take 50 + 25 + 24 = 99
      // pixels, exactly the inputs' area from 36 to 135.
      y += selected ? 50 : 25;
    }
  }

  void DrawBar(draw::DrawContext& dc, const Ports& ports, const draw::Rect& bar) const {
    const int total = int(std::min<std::size_t>(ports.onOff.size(), 0x7fffffff));
    // The inner max keeps the upper bound at 0 for an empty table, because std::clamp requires
    // that it is not below the lower one. The bar is given the selected port, not the first
    // visible row.
    const unsigned first = unsigned(std::clamp(ports.selection, 0, std::max(total - 1, 0)));
    zelk::DrawScrollBar(dc, bar, total, 3, first, 0, 0, 1, 3, scrollBar_, scrollUp_, scrollDown_);
  }

  zelk::ImageList *background_, *scrollUp_, *scrollDown_, *scrollBar_, *table_, *blueSelect_, *redSelect_,
      *categoryOff_, *categoryOn_;
  std::wstring type_;
  std::vector<std::wstring> titles_, alignments_;
  // widthsGiven_ holds the widths as received; widths_ is Draw's clamped copy and is valid only
  // once Draw has set it.
  std::vector<std::int32_t> widthsGiven_, widths_;
  Ports inputs_, outputs_;
};

}  // namespace

ZELK_CONTROL_CLASS(ZelkGPIOScreenControl)
