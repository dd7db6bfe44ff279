#pragma once

// The root of the events service and its five collections. Plug-ins take the
// root from the plug-in "Events" (ZelkEvents::events), look an event up by
// name, keep the pointer for the life of the process and subscribe. The tree
// belongs to the main thread.

#include <cstdint>
#include <string>

#include "events/DataEvent.h"
#include "events/DirectoryChangeEvent.h"
#include "events/EventReferences.h"
#include "events/OneTimeTimerEvent.h"
#include "events/StandardEvent.h"
#include "events/TimerEvent.h"
#include "platform/api.h"
#include "zelk/Collection.h"
#include "zelk/DynamicCollection.h"
#include "zelk/Item.h"

namespace events {

// "StandardEvents". create does not look for an event of the same name; a
// lookup by name finds the first in creation order.
class ZELK_EXPORT StandardEvents : public zelk::CollectionInterface<StandardEvent> {
 public:
  virtual StandardEvent* create(const std::string& name) = 0;

 protected:
  ~StandardEvents() = default;
};

// "TimerEvents". create starts the event's timer at once with the period.
class ZELK_EXPORT TimerEvents : public zelk::CollectionInterface<TimerEvent> {
 public:
  virtual TimerEvent* create(const std::string& name, std::int32_t periodMs) = 0;

 protected:
  ~TimerEvents() = default;
};

// "DataEvents".
class ZELK_EXPORT DataEvents : public zelk::CollectionInterface<DataEvent> {
 public:
  virtual DataEvent* create(const std::string& name) = 0;

 protected:
  ~DataEvents() = default;
};

// "DirectoryChangeEvents": the watches, named by their paths (compared
// exactly, so two spellings of one directory are two watches). A removed
// watch is deleted once the watcher thread has let go of it; the typed
// lookups, additions, removals, iterations and searches complete pending
// removals first.
class ZELK_EXPORT DirectoryChangeEvents : public zelk::DynamicCollectionInterface<DirectoryChangeEvent> {
 public:
  using zelk::DynamicCollection<DirectoryChangeEvent>::create;
  using zelk::DynamicCollection<DirectoryChangeEvent>::remove;
  // Watches names in path (and below it with watchSubtree). Throws
  // InvalidDirectoryChangeException when the directory cannot be watched;
  // nothing is added then.
  virtual DirectoryChangeEvent* create(const std::string& path, bool watchSubtree) = 0;
  // Ends the watch; the collection deletes it (now or at the next sweep).
  virtual void remove(DirectoryChangeEvent* watch) = 0;

 protected:
  ~DirectoryChangeEvents() = default;
};

// "OneTimeTimerEvents": the one-shot timers, named by a generated number.
class ZELK_EXPORT OneTimeTimerEvents : public zelk::DynamicCollectionInterface<OneTimeTimerEvent> {
 public:
  using zelk::DynamicCollection<OneTimeTimerEvent>::create;
  // A new timer, not yet running, that tells sink when it expires. With keep
  // false it deletes itself after it expired or was stopped.
  virtual OneTimeTimerEvent* create(OneTimeTimerEventSink* sink, bool keep) = 0;
  // Expires every due timer, in the collection's order.
  virtual void checkTimers() = 0;

 protected:
  ~OneTimeTimerEvents() = default;
};

// The root "Events": child collections 0 StandardEvents, 1 TimerEvents,
// 2 DataEvents; dynamic collections 0 DirectoryChangeEvents,
// 1 OneTimeTimerEvents. Both forms of each pair return the same object.
class ZELK_EXPORT Events : public zelk::ItemInterface<EventsReference> {
 public:
  virtual const StandardEvents& standardEvents() const = 0;
  virtual StandardEvents& standardEvents() = 0;
  virtual const TimerEvents& timerEvents() const = 0;
  virtual TimerEvents& timerEvents() = 0;
  virtual const DataEvents& dataEvents() const = 0;
  virtual DataEvents& dataEvents() = 0;
  virtual const DirectoryChangeEvents& directoryChangeEvents() const = 0;
  virtual DirectoryChangeEvents& directoryChangeEvents() = 0;
  virtual const OneTimeTimerEvents& oneTimeTimerEvents() const = 0;
  virtual OneTimeTimerEvents& oneTimeTimerEvents() = 0;

 protected:
  ~Events() = default;
};

}  // namespace events
