#pragma once

// The solo of an output bus. A solo the system silenced (input priority, an
// effect solo) or took in without its audio (a link partner under input
// priority) is parked: its audio reports are ignored and restore brings its
// audio back. Main thread only.

#include "Solo.h"

namespace miraksolo {

class OutputSolo final : public SoloControl {
 public:
  using SoloControl::SoloControl;

  void audioValueChanged(std::int32_t value, std::int32_t context) override;
  void request(std::int32_t on) override;
  void cancel() override;
  void drop() override;
  void cancelAutomatically() override;
  void restore() override;
  bool isOutputSolo() const override { return true; }
  // Takes the state without touching the audio; on parks the solo.
  void park(std::int32_t on);
  bool isParked() const { return parked_; }

 private:
  void writeOnOff(std::int32_t on);

  bool parked_ = false;
};

}  // namespace miraksolo
