// Zelk8MeterControl: one bank of eight bus meters ("Mix 1 - 8" ... "Mix 25 -
// 32"), the buses of zelk::BusMeterBank in its fixed segment colours under
// the overload texts and beside the scale (0 at the green zone's top, the
// gain reduction's 1, 6 and 20 dB), the bank's name below; the bank the bay
// selects is highlighted, its texts in black.

#include <cstdint>

#include "platform/draw/context.h"
#include "zelk/BusMeterBank.h"
#include "zelk/ControlBase.h"

namespace {

namespace draw = plat::draw;
namespace text = plat::draw::text;

class Zelk8MeterControl final : public zelk::BusMeterBank {
 public:
  explicit Zelk8MeterControl(zelk::ControlsLibrary* library) : BusMeterBank(library, 3) {}

 protected:
  void Draw(draw::DrawContext& target, const draw::Size& size) override {
    const int w = size.cx;
    const int h = size.cy;
    draw::MemoryDC memory(target, {0, 0, w, h});
    draw::DrawContext& dc = memory.dc();
    dc.fillRect({0, 0, w, h}, fieldDark_);
    zelk::DrawBorder(dc, {0, 0, w, h}, 0x3B3B3B);
    dc.fillRect({1, 1, w - 1, h - 1}, selected() ? SelectionColour() : black_);
    dc.setBackgroundMode(draw::BackgroundMode::Transparent);
    dc.fillRect({9, 36, 131, 38}, fieldDark_);
    dc.fillRect({9, 84, 131, 86}, fieldDark_);

    dc.setTextColour(selected() ? black_ : white_);
    selectFont(dc, zeroFont_);
    dc.textOut({134, 32}, L"0");
    dc.textOut({134, 68}, L"36");
    dc.textOut({134, 80}, L"1");
    dc.textOut({134, 92}, L"6");
    dc.textOut({134, 105}, L"20");
    selectFont(dc, ovlFont_);
    dc.textOut({130, 9}, L"OVL");
    selectFont(dc, labelFont_);
    draw::Rect nameBox{12, 130, 130, 144};
    dc.drawText(name_, nameBox, text::SingleLine | text::Center | text::VCenter);

    static constexpr Layout kLayout{.levelBase = 74,
                                    .levelPitch = 3,
                                    .overloadTop = 15,
                                    .overloadBottom = 11,
                                    .reductionTop = 84,
                                    .reductionPitch = 3,
                                    .markTop = 117,
                                    .markBottom = 125,
                                    .peaks = false,
                                    .green = 0x01E38C,
                                    .yellow = 0x00DCFA,
                                    .markOutline = 0};
    Layout layout = kLayout;
    layout.markOutline = black_;
    DrawBuses(dc, layout);
  }
};

}  // namespace

ZELK_CONTROL_CLASS(Zelk8MeterControl)
