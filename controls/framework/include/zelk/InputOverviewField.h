#pragma once

// The input section of an input strip's overview column, which the input
// overview field and the wireless input overview field both draw: the gain
// and trim bars, the pad, 48 V, phase, HPF, delay and FX-on-input keys, the
// input format, a patched receiver's gain, RF level, battery, mute and clip,
// the strip's and the input's selection, the oscillator highlight and the
// copy-and-paste and isolation frame and indicator. Ids 1 to 18 and 21 to 58
// are the same in both; the wireless field leaves out the format, moves the
// receiver's RF and clip marks and adds its meters after the indicator.
// GUI thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/api.h"
#include "platform/draw/context.h"
#include "platform/draw/types.h"
#include "zelk/ControlValue.h"
#include "zelk/OverviewField.h"

namespace zelk {

class ZELK_EXPORT InputOverviewField : public OverviewField {
 public:
  void Initialize(int width, int height) override;

 protected:
  // Where the field's own layout differs: the format drawn or not, the
  // points of the receiver's RF level and clip marks.
  struct Layout {
    bool drawFormat;
    plat::draw::Point receiverRf;
    plat::draw::Point receiverClip;
  };
  InputOverviewField(ControlsLibrary* library, const Layout& layout);
  ~InputOverviewField() override;

  void Draw(plat::draw::DrawContext& target, const plat::draw::Size& size) override;
  // Ids 1 to 18 and 21 to 58; false for any other.
  bool SetAttribute(std::int16_t id, const ControlValue& value) override;
  // What the field draws after the indicator, t being the top offset.
  virtual void DrawAfterIndicator(plat::draw::DrawContext& dc, const plat::draw::Size& size, int t);

  // The top offset: 19 until either border has arrived, then 4.
  int TopOffset() const { return _outerBorder == -1 && _innerBorder == -1 ? 19 : 4; }

  std::wstring _activeGain;
  std::int32_t _gainLevel = -1, _micGainLevel = -1, _localMicGainLevel = -1, _ke1MicGainLevel = -1, _lineGainLevel = -1,
               _trimLevel = -1;
  std::int32_t _trimLevelValid = 0;
  std::int32_t _phase = -1, _phaseValid = 0, _format = -1, _formatValid = 0, _pad = -1, _padValid = 0, _hpf = -1,
               _hpfValid = 0, _48V = -1, _48VValid = 0;
  std::int32_t _delay = -1;
  std::int32_t _outerBorder = -1, _innerBorder = -1;
  std::wstring _fxOnInput1, _fxOnInput2;
  std::vector<std::int32_t> _effectActive = std::vector<std::int32_t>(kOverviewEffectUnits, 0);
  // Channel, input, delay, filters, format, trim.
  std::int32_t _copy[6] = {};
  // Channel, input group, gain, trim, phase, pad, 48 V, HPF, format, delay.
  std::int32_t _isolation[10] = {};
  std::int32_t _receiverPatched = 0, _receiverAvailable = 0, _receiverGain = -1, _receiverBattery = -1,
               _receiverRf = -1, _receiverMute = 0, _receiverClip = 0, _receiverTxOff = 0;
  std::int32_t _oscillatorSelected = 0;

 private:
  Layout layout_;
  ImageList *gain_, *gainIsolation_, *trimIsolation_, *trim_, *gainLabel_, *trimLabel_, *format_, *pad_, *delayKey_,
      *phantom_, *phaseKey_, *fx_, *gainGrey_, *battery_, *batteryGrey_, *rf_, *mute_, *clip_;
  plat::draw::Colour black_, grey170_, borderActive_, indication_, isolationColour_, oscillator_;
  const plat::draw::Font* font_;
};

}  // namespace zelk
