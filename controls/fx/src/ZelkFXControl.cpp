// ZelkFXControl: the field of a channel or bus strip that shows the effects
// unit the strip feeds or returns: "RVX" and the unit's number over a box
// with the abbreviation of its algorithm, lit while the unit is on and the
// strip's connection to it is active; the strip-selected side bars, the
// FX-selected frame, and the copy and isolation marking of the strip and the
// unit. A unit number that is not a whole number from 1 to 8 shows "FX".

#include <array>
#include <cstdint>
#include <sstream>
#include <string>

#include "zelk/ControlBase.h"
#include "zelk/ControlImpl.h"
#include "zelk/ControlValue.h"
#include "zelk/SwitchBase.h"

namespace {

namespace draw = plat::draw;
namespace text = plat::draw::text;

constexpr int kUnits = 8;

// The unit's place (0 to 7) of the text, kNoUnit for one that shows no unit
// and marks nothing (empty, 0, a dynamic EQ, not a whole number), kOutside
// for a whole number outside 1 to 8, which marks as a unit without copy and
// isolation states.
constexpr int kNoUnit = -1;
constexpr int kOutside = kUnits;

int UnitPlace(const std::wstring& text) {
  if (text.find(L"DynamicEQ") != std::wstring::npos) return kNoUnit;
  std::wistringstream in(text);
  in.imbue(std::locale::classic());
  long long n = 0;
  if (!(in >> n)) return kNoUnit;
  in >> std::ws;
  if (!in.eof()) return kNoUnit;
  if (n == 0) return kNoUnit;
  return n >= 1 && n <= kUnits ? int(n - 1) : kOutside;
}

class ZelkFXControl final : public zelk::ControlImpl, public zelk::ControlBase {
 public:
  explicit ZelkFXControl(zelk::ControlsLibrary* library)
      : ControlBase(library),
        black_(library->GetColor(L"Black")),
        bus_(library->GetColor(L"FX Dazedazo Bus")),
        borderActive_(library->GetColor(L"Border Active")),
        grey90_(library->GetColor(L"Grey 90")) {
    overview_.Initialize(library);
  }

  void Initialize(int width, int height) override { ControlBase::Initialize(width, height, L"Field Bright"); }

 protected:
  void Draw(draw::DrawContext& target, const draw::Size& size) override {
    const int W = size.cx, H = size.cy;
    const bool small = _drawSmall != 0;
    const int f = small ? 1 : 8;
    draw::MemoryDC memory(target, {0, 0, W, H});
    draw::DrawContext& dc = memory.dc();
    const int i = UnitPlace(_effectToDisplay);
    const bool unit = i >= 0 && i < kUnits;
    const std::int32_t c = unit ? copy_[std::size_t(i)] : -1;
    const std::int32_t d = unit ? isolation_[std::size_t(i)] : -1;
    if (i >= 0) {
      if (_stripCopy != 0) {
        overview_.SetState(std::uint32_t(_stripCopy), std::uint32_t(_stripIsolation));
      } else if (c != 0) {
        overview_.SetState(1, std::uint32_t(_stripIsolation));  // frame state 2, or 5 when fully isolated
      } else {
        overview_.SetState(0, std::uint32_t(_stripIsolation));
      }
    }
    overview_.FillBackground(dc, {0, 0, W, H});
    DrawOutline(dc, small ? draw::Rect{0, 0, W - 4, H} : draw::Rect{4, 0, W - 4, H});
    dc.fillRect({f, 4, W - 8, H - 4}, black_);
    if (_stripSelected != 0) {
      if (!small) dc.fillRect({0, 0, 5, H}, borderActive_);
      dc.fillRect({W - 5, 0, W, H}, borderActive_);
    }
    if (_fxSelected != 0) {
      const draw::Rect frame{f - 3, 1, W - 5, H - 1};
      dc.fillRect(frame, black_);
      DrawFrame(dc, frame, true);
      const draw::Pen before = dc.selectPen({bus_, 3, false});
      const draw::Brush brush = dc.selectBrush(draw::Brush::none());
      dc.rectangle({f - 1, 3, W - 7, H - 3});
      dc.selectBrush(brush);
      dc.selectPen(before);
    }
    draw::Rect title{f + 3, 6, W - 11, 19};
    dc.setBackgroundMode(draw::BackgroundMode::Transparent);
    selectFont(dc, L"FX Type Small");
    if (!unit) {
      dc.setTextColour(zelk::GreyOut(bus_));
      dc.drawText(L"FX", title, text::SingleLine | text::VCenter | text::NoPrefix);
    } else {
      const bool lit = on_[std::size_t(i)] != 0 && _effectConnectionActive != 0;
      const draw::Colour k = lit ? bus_ : zelk::GreyOut(bus_);
      dc.setTextColour(k);
      dc.drawText(L"RVX " + std::to_wstring(i + 1), title, text::SingleLine | text::VCenter | text::NoPrefix);
      draw::Rect box{f + 3, 20, W - 11, H - 7};
      dc.fillRect(box, k);
      if (small) {
        box = box.inflated(-1, -3);
        selectFont(dc, L"Field Sub Description");
      } else {
        box = box.inflated(-4, -8);
      }
      dc.setTextColour(black_);
      dc.drawText(abbreviation_[std::size_t(i)], box, text::Center | text::WordBreak | text::NoPrefix);
    }
    if (i >= 0) {
      overview_.SetIndicatorState(std::uint32_t(c), std::uint32_t(d));
      overview_.DrawIndicator(dc, small ? 0 : 8, 0, c);
    }
  }

  bool SetAttribute(std::int16_t id, const zelk::ControlValue& value) override {
    if (id >= 11 && id <= 18) return value.store(on_[std::size_t(id - 11)]);
    if (id >= 21 && id <= 28) return value.store(abbreviation_[std::size_t(id - 21)]);
    if (id >= 30 && id <= 37) return value.store(copy_[std::size_t(id - 30)]);
    if (id >= 41 && id <= 48) return value.store(isolation_[std::size_t(id - 41)]);
    return zelk::StoreById(id, value,
                           {{1, &_stripSelected},
                            {2, &_fxSelected},
                            {3, &_drawSmall},
                            {7, &_effectToDisplay},
                            {8, &_effectConnectionActive},
                            {29, &_stripCopy},
                            {40, &_stripIsolation}});
  }

 private:
  draw::Colour black_;
  draw::Colour bus_;
  draw::Colour borderActive_;
  draw::Colour grey90_;  // fetched, not drawn
  zelk::OverviewState overview_;
  std::int32_t _stripSelected = 0;
  std::int32_t _fxSelected = 0;
  std::int32_t _drawSmall = 0;
  std::wstring _effectToDisplay;
  std::int32_t _effectConnectionActive = 0;
  std::int32_t _stripCopy = 0;
  std::int32_t _stripIsolation = 0;
  std::array<std::int32_t, kUnits> on_{};
  std::array<std::wstring, kUnits> abbreviation_{};
  std::array<std::int32_t, kUnits> copy_{};
  std::array<std::int32_t, kUnits> isolation_{};
};

}  // namespace

ZELK_CONTROL_CLASS(ZelkFXControl)
