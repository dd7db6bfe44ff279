#pragma once

// What the link does with a valid answer frame: meter blocks to the meter
// status, status blocks to the system status, in arrival order.

#include <cstdint>
#include <span>

#include "coredriverusb/MeterStatus.h"
#include "coredriverusb/SpiFrame.h"
#include "coredriverusb/SystemStatus.h"

namespace coredriverusb {

struct AnswerOutcome {
  // A meter block was refused: the frame failed ("DSP Read Fail") and none
  // of its meter values is published or kept.
  bool dspReadFail = false;
  // The frame's meter values went to "MeterValue".
  bool published = false;
};

// Runs on the link's control thread. Blocks of other kinds are passed over;
// a frame without (taken) meter blocks is good and publishes nothing.
AnswerOutcome dispatchAnswer(const ReceivedFrame& frame, std::span<const std::uint8_t> received, MeterStatus& meters,
                             SystemStatus& system);

}  // namespace coredriverusb
