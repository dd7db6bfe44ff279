// ZelkBoostValueControl: the gain of one graphic-EQ band in the channel
// label's place while the band's fader is touched; untouched, only the
// label's background and a raised frame.

#include <cstdint>
#include <string>

#include "zelk/ControlBase.h"
#include "zelk/ControlImpl.h"

namespace {

namespace draw = plat::draw;
namespace text = plat::draw::text;

class ZelkBoostValueControl final : public zelk::ControlImpl, public zelk::ControlBase {
 public:
  explicit ZelkBoostValueControl(zelk::ControlsLibrary* library) : ControlBase(library) {}

  void Initialize(int width, int height) override {
    ControlBase::Initialize(width, height, L"Label " + _brightness);
    indication_ = library()->GetColor(_indicationColor.empty() ? L"Label " + _brightness : _indicationColor);
  }

  // The gain as drawn: one decimal at least, right-aligned by leading blanks
  // to the point's sixth place ("    3.0", "   12.5", "-12.5").
  static std::wstring Padded(std::wstring gain) {
    if (gain.find(L'.') == std::wstring::npos) gain += L".0";
    const std::size_t point = gain.find(L'.');
    if (point <= 2) gain.insert(0, 5 - point, L' ');
    return gain;
  }

 protected:
  void Draw(draw::DrawContext& target, const draw::Size& size) override {
    const draw::Rect field{0, 0, size.cx, size.cy};
    draw::MemoryDC memory(target, field);
    draw::DrawContext& dc = memory.dc();
    FillBackground(dc, field, true);
    dc.setBackgroundMode(draw::BackgroundMode::Transparent);
    if (_touch != 0) {
      dc.fillRect(field, indication_);
      dc.setTextColour(draw::rgb(255, 255, 255));
      selectFont(dc, L"Channel Label Font");
      draw::Rect box{field.left + 3, field.height() / 3 + 2, field.right - 3, field.bottom - 2};
      dc.drawText(Padded(_value), box,
                  text::Center | text::VCenter | text::SingleLine | text::NoClip | text::NoPrefix | text::WordEllipsis);
    }
    DrawFrame(dc, field, false);
  }

  bool SetAttribute(std::int16_t id, const zelk::ControlValue& value) override {
    return zelk::StoreById(id, value, {{1, &_brightness}, {2, &_indicationColor}, {3, &_touch}, {4, &_value}});
  }

 private:
  std::wstring _brightness;
  std::wstring _indicationColor;
  std::int32_t _touch = 0;
  std::wstring _value;
  draw::Colour indication_ = draw::rgb(255, 0, 0);  // "Red" until Initialize
};

}  // namespace

ZELK_CONTROL_CLASS(ZelkBoostValueControl)
