#pragma once

// Events without the plug-in, for programs that link the plug-in's code
// (target zelk_code_Events): benchmarks and tools that need a standard event
// or the one-shot timers without a host. What these functions make belongs
// to the calling thread, which plays the main thread.

#include <memory>
#include <string>

#include "events/Events.h"
#include "events/StandardEvent.h"

namespace events {

// Deletes what the functions below make.
struct ServiceDeleter {
  void operator()(StandardEvent* event) const;
  void operator()(OneTimeTimerEvents* timers) const;
};

using OwnedStandardEvent = std::unique_ptr<StandardEvent, ServiceDeleter>;
using OwnedOneTimeTimerEvents = std::unique_ptr<OneTimeTimerEvents, ServiceDeleter>;

// A standard event of that name, as the plug-in makes one.
OwnedStandardEvent createStandardEvent(const std::string& name);

// The one-shot timers on the monotonic clock, not bound to a polling event:
// only checkTimers expires them.
OwnedOneTimeTimerEvents createOneTimeTimerEvents();

}  // namespace events
