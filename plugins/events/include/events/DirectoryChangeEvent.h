#pragma once

// A watch of one directory (and, when asked, its subdirectories): its sinks
// hear on the main thread that a file or folder name was created, deleted
// or renamed. The item's name is the watched path as given to create.

#include "events/EventReferences.h"
#include "events/EventSinks.h"
#include "platform/api.h"
#include "zelk/DynamicCollection.h"
#include "zelk/Exception.h"

namespace events {

class ZELK_EXPORT DirectoryChangeEvent : public zelk::DynamicItemInterface<DirectoryChangeEventReference> {
 public:
  // Calls every sink with this watch; nothing without subscribers.
  virtual void fire() = 0;
  virtual void addEventSink(DirectoryChangeEventSink* sink) = 0;
  // Removes the first subscription of the sink; an unknown sink changes nothing.
  virtual void removeEventSink(DirectoryChangeEventSink* sink) = 0;
};

// A directory that cannot be watched (missing, no access, not a directory,
// no room for another watch). The message names the path.
class ZELK_EXPORT InvalidDirectoryChangeException : public zelk::Exception {};

}  // namespace events
