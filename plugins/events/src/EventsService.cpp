/*
 * Makes standard events and one-shot timer collections that belong to no root, and deletes them
 * through the concrete type they were allocated as.
 */
#include "events/EventsService.h"

#include "OneTimeTimerEventsImpl.h"
#include "StandardEventImpl.h"

namespace events {

void ServiceDeleter::operator()(StandardEvent* event) const { delete static_cast<StandardEventImpl*>(event); }

void ServiceDeleter::operator()(OneTimeTimerEvents* timers) const {
  delete static_cast<OneTimeTimerEventsImpl*>(timers);
}

OwnedStandardEvent createStandardEvent(const std::string& name) {
  return OwnedStandardEvent(new StandardEventImpl(name));
}

// Starts unbound, so its timers expire only when something calls checkTimers.
OwnedOneTimeTimerEvents createOneTimeTimerEvents() { return OwnedOneTimeTimerEvents(new OneTimeTimerEventsImpl()); }

}  // namespace events
