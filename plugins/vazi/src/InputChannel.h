#pragma once

// One mono input channel under gain compensation: it watches the channel's
// width, the input stage's mic gain, corvel gain and pad, and the three status
// attributes that switch the compensation (on/off, mode, snapshot recall), and
// answers a gain or pad move by moving the trim (mode 0) or the direct-output
// gain (mode 1) the other way, within their ranges. Main thread only.

#include <cstdint>

#include "mixer/Mixer.h"
#include "zelk/Attribute.h"

namespace vazi {

// The status attributes every channel watches.
struct Switches {
  zelk::Attribute& onOff;
  zelk::Attribute& mode;
  zelk::Attribute& recalling;
};

class InputChannel final : public zelk::AttributeEventSink {
 public:
  // Looks up the channel's attributes (zelk::NotFoundException for a missing
  // one, before anything is subscribed) and subscribes to the seven watched.
  InputChannel(mixer::Channel& channel, const Switches& switches);
  ~InputChannel();
  InputChannel(const InputChannel&) = delete;
  InputChannel& operator=(const InputChannel&) = delete;

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

 private:
  void compensate(zelk::Attribute& attribute, const zelk::Attribute& context);

  zelk::Attribute& widthAttribute_;
  zelk::Attribute& micGain_;
  zelk::Attribute& corvelGain_;
  zelk::Attribute& pad_;
  zelk::Attribute& trim_;
  zelk::Attribute& directOutGain_;
  zelk::Attribute& onOff_;
  zelk::Attribute& mode_;
  zelk::Attribute& recalling_;
  std::int32_t width_;
  double lastMicGain_;
  double lastCorvelGain_;
  std::int32_t on_;
  std::int32_t modeValue_;
  std::int32_t recallingValue_;
};

}  // namespace vazi
