// ZelkWirelessInputOverviewControl: the input section of a strip fed by a
// Shure or Sennheiser receiver (zelk::InputOverviewField without the input
// format, the receiver's RF and clip marks moved left), and the receiver's
// meters after the indicator: its audio output level, its RF level (Shure)
// or its RF link quality (Sennheiser), each a 3-pixel column of 20 rows
// filled from the bottom.

#include <algorithm>
#include <cstdint>
#include <string>

#include "zelk/InputOverviewField.h"
#include "zelk/MeterField.h"

namespace {

namespace draw = plat::draw;

class ZelkWirelessInputOverviewControl final : public zelk::InputOverviewField {
 public:
  explicit ZelkWirelessInputOverviewControl(zelk::ControlsLibrary* library)
      : InputOverviewField(library, {.drawFormat = false, .receiverRf = {36, 7}, .receiverClip = {49, 7}}) {}

 protected:
  bool SetAttribute(std::int16_t id, const zelk::ControlValue& value) override {
    switch (id) {
      case 59:
        return value.store(_audioMeterShown);
      case 60:
        return value.store(_audioLevel);
      case 61:
        return value.store(_linkQualityShown);
      case 62:
        return value.store(_linkQuality);
      case 63:
        return value.store(_activeWarning);
      case 64:
        return value.store(_rfMeterShown);
      case 65:
        return value.store(_rfLevel);
      default:
        return InputOverviewField::SetAttribute(id, value);
    }
  }

  void DrawAfterIndicator(draw::DrawContext& dc, const draw::Size&, int t) override {
    if (_receiverPatched != 1 || _receiverAvailable != 1) return;
    const bool txOff = _receiverTxOff != 0;
    const int top = t + 15;
    const int bottom = t + 35;
    if (_audioMeterShown == 1 && !txOff)
      DrawMeter(dc, 50, top, bottom, bottom - int((1 - _audioLevel / -50.0) * 20), L"Wireless Meter Yellow");
    if (_linkQualityShown == 1) {
      const bool warned = zelk::WirelessLinkWarned(_activeWarning);
      DrawMeter(dc, 40, top, bottom, bottom - int((20 * _linkQuality) / 255.0),
                txOff    ? L"Wireless Meter Grey"
                : warned ? L"Wireless Meter Red"
                         : L"Wireless Meter Green");
    }
    if (_rfMeterShown == 1)
      DrawMeter(dc, 40, top, bottom, bottom - int((1 - (_rfLevel + 40) / -60.0) * 20),
                txOff            ? L"Wireless Meter Grey"
                : _rfLevel < -95 ? L"Wireless Meter Red"
                                 : L"Wireless Meter Green");
  }

 private:
  // The column of the pixel columns left to left + 2: the colour from the
  // row y down to the bottom, grey above it; y kept within the column (a
  // level's fraction of a pixel is cut toward zero). The colours are asked
  // for at each drawing.
  void DrawMeter(draw::DrawContext& dc, int left, int top, int bottom, int y, const wchar_t* colour) const {
    y = std::clamp(y, top, bottom);
    dc.fillRect({left, top, left + 3, y}, library()->GetColor(L"Wireless Meter Grey"));
    dc.fillRect({left, y, left + 3, bottom}, library()->GetColor(colour));
  }

  std::int32_t _audioMeterShown = 0;
  std::int32_t _audioLevel = -60;
  std::int32_t _linkQuality = -100;
  std::int32_t _linkQualityShown = 0;
  std::int32_t _rfLevel = -100;
  std::int32_t _rfMeterShown = 0;
  std::wstring _activeWarning;
};

}  // namespace

ZELK_CONTROL_CLASS(ZelkWirelessInputOverviewControl)
