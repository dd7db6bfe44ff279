#include "OutputSolo.h"

namespace miraksolo {

void OutputSolo::request(std::int32_t on) {
  if (!system_.outputSolosAllowed()) {
    system_.requestOutputSolo(*this, on);
    park(on);
    return;
  }
  if (on == mode_) return;
  const std::int32_t mode = system_.requestOutputSolo(*this, on);
  if (mode != 1 && mode != 2) return;
  onOff_.setValue(on);
  copyToGroup(onOff_, "On/Off");
}

void OutputSolo::park(std::int32_t on) {
  mode_ = on;
  parked_ = on == 1;
  showMode();
}

void OutputSolo::audioValueChanged(std::int32_t value, std::int32_t) {
  if (parked_) return;
  mode_ = value;
  system_.outputSoloChanged(*this, value);
  showMode();
}

void OutputSolo::writeOnOff(std::int32_t on) {
  if (parked_)
    onOff_.setValue(on, kSystemChange);
  else
    onOff_.setValue(on);
}

void OutputSolo::cancel() {
  if (onOff_.getValueAsLong() != 0) writeOnOff(0);
}

void OutputSolo::drop() {
  mode_ = 0;
  parked_ = false;
  showMode();
}

void OutputSolo::cancelAutomatically() {
  parked_ = true;
  cancel();
}

void OutputSolo::restore() {
  // The key's state is the mode the solo kept while parked (see InputSolo).
  writeOnOff(mode_);
  parked_ = false;
}

}  // namespace miraksolo
