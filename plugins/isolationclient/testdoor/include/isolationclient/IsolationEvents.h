#pragma once

// The reports that travel up the isolation client's handler tree: a child
// tells its owner (through the owner's event interface) that it is no longer,
// partly or fully isolated. `source` is the reporting child; `notify` says
// whether the report may go on to the channels linked to its channel (gang,
// stereo partners). The operations keep this order.

#include <cstdint>

#include "zelk/Attribute.h"

namespace isolationclient {

class IsolationItem;

// The long value context of a change that updates isolation without
// spreading it to ganged or attached channels.
inline constexpr std::int32_t kNoSpreadContext = 100;

// False for a change that came with the long context kNoSpreadContext.
inline bool spreads(const zelk::Attribute& context) {
  return !(context.getType() == zelk::kTypeLong && context.getValueAsLong() == kNoSpreadContext);
}

class GlobalIsolationEvent {
 public:
  // Something's isolation is about to be set: with isolation globally off,
  // the tree's earlier isolation is cleared and isolation switched on.
  virtual void requestIsolation() = 0;

 protected:
  ~GlobalIsolationEvent() = default;
};

class IsolationEvent : public GlobalIsolationEvent {
 public:
  // A group's or parameter group's key was used (sent to itself).
  virtual void toggleIsolation() = 0;
  virtual void notIsolated(IsolationItem& source, bool notify) = 0;
  virtual void partlyIsolated(IsolationItem& source, bool notify) = 0;
  virtual void fullyIsolated(IsolationItem& source, bool notify) = 0;
  // The channel's Iso-key isolation is to become selective isolation.
  virtual void convertToSelective() = 0;

 protected:
  ~IsolationEvent() = default;
};

// The reports of children that may be invalid (a parameter whose mixer
// parameter is not valid, a related effect that names no effect): an invalid
// child counts as isolated.
class ValidIsolationEvent : public IsolationEvent {
 public:
  virtual void fullyIsolatedValid(IsolationItem& source, bool valid, bool notify) = 0;
  virtual void notIsolatedValid(IsolationItem& source, bool valid, bool notify) = 0;
  virtual void validityRestored(IsolationItem& source) = 0;
  virtual void becameInvalid(IsolationItem& source) = 0;

 protected:
  ~ValidIsolationEvent() = default;
};

// What a channel asks of the collection that owns it.
class ChannelEvent : public IsolationEvent {
 public:
  virtual void copyIsolationToLinked(IsolationItem& channel) = 0;
  virtual void copyScopeToLinked(IsolationItem& channel) = 0;

 protected:
  ~ChannelEvent() = default;
};

}  // namespace isolationclient
