#pragma once

// Solo in place: while an input is soloed in place ("SIP On/Off"), every
// other input is attenuated by the monitor's "Solo Blend" (through the
// fader's "External Offset") or muted ("SIP Mute") when the blend is at its
// bottom, -90 dB. A mixer without the monitor channel has no blend: the other
// inputs are muted. Switching "Solo In Place" itself tells the mediator.
// Main thread only.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "SoloSystemInterface.h"
#include "mixer/Mixer.h"
#include "zelk/Attribute.h"

namespace miraksolo {

class SoloInPlaceSystem final : public zelk::AttributeEventSink {
 public:
  // soloInPlace: the status value "Solo In Place", or null.
  SoloInPlaceSystem(mixer::Mixer& mixer, zelk::Attribute* soloInPlace, SoloInPlaceMediator& mediator);
  ~SoloInPlaceSystem();
  SoloInPlaceSystem(const SoloInPlaceSystem&) = delete;
  SoloInPlaceSystem& operator=(const SoloInPlaceSystem&) = delete;

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

  bool isOn() const { return soloInPlace_ != nullptr && soloInPlace_->getValueAsLong() != 0; }
  std::size_t inputCount() const { return inputs_.size(); }

 private:
  struct Input {
    zelk::Attribute* sipOnOff;
    zelk::Attribute* sipMute;
    zelk::Attribute* externalOffset;
    bool on;
  };

  void changed(zelk::Attribute& attribute);
  void blend();

  zelk::Attribute* soloInPlace_;
  zelk::Attribute* blend_ = nullptr;
  SoloInPlaceMediator& mediator_;
  std::vector<Input> inputs_;
  std::size_t inputsOn_ = 0;
};

}  // namespace miraksolo
