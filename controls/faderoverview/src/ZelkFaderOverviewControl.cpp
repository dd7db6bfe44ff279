// ZelkFaderOverviewControl: a miniature of one fader strip of the surface
// for the PC edition's fader preview: the ON and SOLO keys in their lamps'
// colours, the eight VCA assignment lamps, the fader halo and the motor
// fader's knob, on the strip's shade (lit while the bay is the one the
// on-screen faders emulate). Its coordinates are those of the 20 x 86 field.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "zelk/ControlBase.h"
#include "zelk/ControlImpl.h"

namespace {

namespace draw = plat::draw;
namespace text = plat::draw::text;

constexpr std::int32_t kTopPosition = 519;
constexpr draw::Colour kWhite = draw::rgb(255, 255, 255);
constexpr draw::Colour kBlack = draw::rgb(0, 0, 0);

// SetAttribute stores the values and Draw paints the strip afresh from back to front: ground,
// keys, VCA lamps, halo, knob, frame. The positions are fixed pixels, so a field of another size
// is filled and framed to its edges but its contents do not scale.
class ZelkFaderOverviewControl final : public zelk::ControlImpl, public zelk::ControlBase {
 public:
  explicit ZelkFaderOverviewControl(zelk::ControlsLibrary* library)
      : ControlBase(library), font_(library->GetFont(L"Faders Overview Button")) {}

  void Initialize(int width, int height) override { ControlBase::Initialize(width, height, L"Field Bright"); }

 protected:
  bool SetAttribute(std::int16_t id, const zelk::ControlValue& value) override {
    // Eight ids per colour, indexed from 0: id 12 is _vcaBlue[2] and id 20 is _vcaRed[2].
    if (id >= 10 && id <= 17) return value.store(_vcaBlue[std::size_t(id - 10)]);
    if (id >= 18 && id <= 25) return value.store(_vcaRed[std::size_t(id - 18)]);
    if (id == 27) {
      // Read into a local first, so that a failed store leaves _position alone and a value outside
      // 0 to 519 is clamped before Draw turns it into pixels.
      std::int32_t position = 0;
      if (!value.store(position)) return false;
      _position = std::clamp(position, 0, kTopPosition);
      return true;
    }
    return zelk::StoreById(id, value,
                           {{1, &_fLed},
                            {2, &_isoLed},
                            {3, &_channelLabel},
                            {4, &_preLed},
                            {5, &_onGreen},
                            {6, &_onRed},
                            {7, &_muteSafe},
                            {8, &_soloBlue},
                            {9, &_soloYellow},
                            {26, &_halo},
                            {28, &_usbId},
                            {29, &_emulationVisible},
                            {30, &_emulationBay},
                            {31, &_stripIndex}});
  }

  void Draw(draw::DrawContext& target, const draw::Size& size) override {
    draw::MemoryDC memory(target, {0, 0, size.cx, size.cy});
    draw::DrawContext& dc = memory.dc();
    zelk::ControlsLibrary* colours = library();
    const bool even = _stripIndex % 2 == 0;
    // USB IDs run one ahead of the bays: ID 3 matches bay 2. The initial ID 0 would need bay -1,
    // so the initial bay 0 does not light the strip.
    const bool emulated = _emulationVisible != 0 && _emulationBay == _usbId - 1;
    const wchar_t* ground =
        emulated ? (even ? L"Emulation Window Indication Dark" : L"Emulation Window Indication")
                 : (even ? L"Emulation Fader Window Background Even" : L"Emulation Fader Window Background Odd");
    dc.fillRect({0, 0, size.cx, size.cy}, colours->GetColor(ground));

    // Red wins when both ON lamps are 1.
    const draw::Colour on = _onRed == 1     ? colours->GetColor(L"Emulation Button Mute Red")
                            : _onGreen == 1 ? colours->GetColor(L"Emulation Button Mute Green")
                                            : kWhite;
    DrawKey(dc, {2, 3, 18, 13}, L"ON", on);
    // Yellow wins over blue and lights for any value above 0, while blue needs exactly 1.
    const draw::Colour solo = _soloYellow > 0  ? colours->GetColor(L"Emulation Button Solo Yellow")
                              : _soloBlue == 1 ? colours->GetColor(L"Emulation Button Solo Blue")
                                               : kWhite;
    DrawKey(dc, {2, 72, 18, 82}, L"SOL", solo);

    dc.fillRect({13, 20, 18, 62}, kBlack);
    for (int n = 1; n <= 8; ++n) {
      const bool blue = _vcaBlue[std::size_t(n - 1)] == 1;
      const bool red = _vcaRed[std::size_t(n - 1)] == 1;
      // A colour holds red in its low byte and blue in its third, so 0xFF0000 is blue; both lamps
      // together give magenta.
      const draw::Colour lamp = blue && red ? draw::Colour(0xFF00FF)
                                : blue      ? draw::Colour(0xFF0000)
                                : red       ? draw::Colour(0x0000FF)
                                            : kWhite;
      // Lamp 1 spans y 22 to 25 and lamp 8 spans 57 to 60, which keeps them inside the black
      // column.
      const int y = 20 + 5 * n;
      dc.fillRect({14, y - 3, 17, y}, lamp);
    }

    // Bit value 1 is red, 4 is blue, 2 is full green and 8 is half green, which wins over 2. So 3
    // gives yellow, and 9 gives orange.
    const std::uint32_t red = (_halo & 1) != 0 ? 0xFFu : 0u;
    const std::uint32_t green = (_halo & 8) != 0 ? 0x7Fu : (_halo & 2) != 0 ? 0xFFu : 0u;
    const std::uint32_t blue = (_halo & 4) != 0 ? 0xFFu : 0u;
    dc.fillRect({6, 20, 8, 65}, draw::Colour(red | green << 8 | blue << 16));

    // The knob travels 45 pixels: position 519 puts its top edge at 61 - 45 = 16, and 260 gives
    // 22.5, cut to 22, for an edge at 39. The division must be in double, since whole-number
    // division would give 0 everywhere below the top.
    const int a = int(_position / double(kTopPosition) * 45.0);
    dc.fillRect({4, 61 - a, 10, 69 - a}, draw::rgb(100, 100, 100));
    const draw::Pen pen = dc.selectPen({kBlack, 1, false});
    // The empty brush keeps the outline from filling over the grey knob.
    const draw::Brush brush = dc.selectBrush(draw::Brush::none());
    dc.rectangle({4, 61 - a, 10, 70 - a});
    dc.moveTo({4, 65 - a});
    dc.lineTo({10, 65 - a});
    dc.selectBrush(brush);
    dc.selectPen(pen);
    DrawFrame(dc, {0, 0, size.cx, size.cy}, false);
  }

 private:
  // A key: a black rounded rectangle, the key's colour inside it, the
  // caption centred in black.
  void DrawKey(draw::DrawContext& dc, const draw::Rect& rect, const wchar_t* caption, draw::Colour colour) const {
    const draw::Brush before = dc.selectBrush({kBlack, false});
    dc.roundRect(rect, 3, 3);
    dc.selectBrush({colour, false});
    // One pixel smaller on each side, so the black shape beneath remains as a border.
    dc.roundRect({rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1}, 3, 3);
    dc.selectBrush(before);
    // With no font the caption is drawn in the one the context already has.
    if (font_ != nullptr) dc.selectFont(*font_);
    dc.setTextColour(kBlack);
    // An opaque text background would cover the key's colour behind the caption.
    dc.setBackgroundMode(draw::BackgroundMode::Transparent);
    draw::Rect box = rect;
    dc.drawText(caption, box, text::Center | text::VCenter | text::SingleLine);
  }

  const draw::Font* font_;
  std::wstring _channelLabel;  // kept, not drawn
  // The lamps, halo, position and USB ID start dark, at the bottom and at no
  // bay until their first delivery (every shipped definition binds them).
  std::int32_t _fLed = 0, _isoLed = 0, _preLed = 0;  // kept, not drawn
  std::int32_t _onGreen = 0, _onRed = 0, _muteSafe = 0;
  std::int32_t _soloBlue = 0, _soloYellow = 0;
  std::int32_t _halo = 0;
  std::int32_t _position = 0;
  // SetAttribute and Draw index 0 to 7 without testing the size, so both vectors must keep eight
  // entries.
  std::vector<std::int32_t> _vcaBlue = std::vector<std::int32_t>(8, 0);
  std::vector<std::int32_t> _vcaRed = std::vector<std::int32_t>(8, 0);
  std::int32_t _usbId = 0;
  std::int32_t _emulationVisible = 0;
  std::int32_t _emulationBay = 0;
  std::int32_t _stripIndex = 0;
};

}  // namespace

ZELK_CONTROL_CLASS(ZelkFaderOverviewControl)
