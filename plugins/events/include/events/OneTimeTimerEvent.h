#pragma once

// A one-shot timer: its sink is called once on the main thread when the
// timeout has passed, checked at each tick of the polling timer event.

#include <cstdint>

#include "events/EventReferences.h"
#include "events/EventSinks.h"
#include "platform/api.h"
#include "zelk/DynamicCollection.h"

namespace events {

class ZELK_EXPORT OneTimeTimerEvent : public zelk::DynamicItemInterface<OneTimeTimerEventReference> {
 public:
  // Arms the timer from now; a running timer is armed again with the new
  // timeout. 4294967295 leaves it not running.
  virtual void start(std::uint32_t timeoutMs) = 0;
  // Disarms it; a timer made with keep false is deleted here, so the caller
  // must not use the pointer afterwards.
  virtual void stop() = 0;
};

}  // namespace events
