// ZelkMixMeterControlKex000: the bus meter bank of the larger models, the
// buses of zelk::BusMeterBank in the library's segment colours with their
// held peaks, at full height (id 3 non-zero, 150 pixels) or compact (100
// pixels: the meters at a pitch of two rows, no "6" on the scale); the mark
// under each bus is outlined in the selection's colour while the bay selects
// the bank.

#include <cstdint>

#include "platform/draw/context.h"
#include "zelk/BusMeterBank.h"
#include "zelk/ControlBase.h"

namespace {

namespace draw = plat::draw;
namespace text = plat::draw::text;

class ZelkMixMeterControlKex000 final : public zelk::BusMeterBank {
 public:
  explicit ZelkMixMeterControlKex000(zelk::ControlsLibrary* library)
      : BusMeterBank(library, 4),
        green_(library->GetColor(L"Meter Segment Colour Green")),
        yellow_(library->GetColor(L"Meter Segment Colour Yellow")),
        selection_(library->GetColor(L"Meter Selection")) {}

  void Initialize(int width, int height) override {
    BusMeterBank::Initialize(width, height);
    full_ = fullHeight_ != 0;
  }

 protected:
  bool SetAttribute(std::int16_t id, const zelk::ControlValue& value) override {
    if (id == 3) return value.store(fullHeight_);
    return BusMeterBank::SetAttribute(id, value);
  }

  void Draw(draw::DrawContext& target, const draw::Size& size) override {
    const int w = size.cx;
    const int h = size.cy;
    draw::MemoryDC memory(target, {0, 0, w, h});
    draw::DrawContext& dc = memory.dc();
    dc.fillRect({0, 0, w, h}, black_);
    zelk::DrawBorder(dc, {1, 1, w, h - 5}, 0x3B3B3B);
    dc.fillRect({2, 2, w - 1, h - 6}, selected() ? selection_ : black_);
    dc.setBackgroundMode(draw::BackgroundMode::Transparent);

    const bool f = full_;
    dc.setTextColour(selected() ? black_ : white_);
    selectFont(dc, zeroFont_);
    dc.textOut({134, f ? 32 : 19}, L"0");
    dc.textOut({134, f ? 68 : 40}, L"36");
    dc.textOut({134, f ? 80 : 51}, L"1");
    if (f) dc.textOut({134, 92}, L"6");
    dc.textOut({134, f ? 105 : 64}, L"20");
    selectFont(dc, ovlFont_);
    // "OVL" where the 8-bus bank has it: at x 134 it would run past the field's right edge.
    dc.textOut({130, f ? 9 : 6}, L"OVL");
    selectFont(dc, labelFont_);
    draw::Rect nameBox = f ? draw::Rect{12, 130, 130, 144} : draw::Rect{12, 81, 130, 95};
    dc.drawText(name_, nameBox, text::SingleLine | text::Center | text::VCenter);
    dc.fillRect(f ? draw::Rect{9, 36, 131, 38} : draw::Rect{9, 24, 131, 26}, fieldDark_);
    dc.fillRect(f ? draw::Rect{9, 84, 131, 86} : draw::Rect{9, 54, 131, 56}, fieldDark_);

    const int base = f ? 74 : 50;
    const int pitch = f ? 3 : 2;
    const int mark = f ? 111 : 72;
    DrawBuses(dc, Layout{.levelBase = base,
                         .levelPitch = pitch,
                         .overloadTop = base - 19 * pitch - 1,
                         .overloadBottom = base - 19 * pitch - 5,
                         .reductionTop = f ? 84 : 54,
                         .reductionPitch = pitch,
                         .markTop = mark,
                         .markBottom = mark + 8,
                         .peaks = true,
                         .green = green_,
                         .yellow = yellow_,
                         .markOutline = selected() ? selection_ : black_});
  }

 private:
  draw::Colour green_, yellow_, selection_;
  std::int32_t fullHeight_ = 0;
  bool full_ = false;
};

}  // namespace

ZELK_CONTROL_CLASS(ZelkMixMeterControlKex000)
