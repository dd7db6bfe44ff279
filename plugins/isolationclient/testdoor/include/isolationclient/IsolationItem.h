#pragma once

// What the isolation client's handlers are to each other: commands travel down
// the tree of a channel (channel, groups, group, parameter groups, parameter
// group, parameters, parameter) and to the tree-wide items (the effects, the
// strip assignment, the tie lines) through IsolationItem; reports travel up
// through the event interfaces of IsolationEvents.h. Everything runs on the
// main thread, inside the notification of the attribute that changed, and
// nests synchronously.

#include <cstddef>

namespace isolationclient {

// The operations keep this order (0 is the destructor).
class IsolationItem {
 public:
  virtual ~IsolationItem() = default;
  // Sets isolation kind `kind` (AutoModeBits.h) here and below.
  virtual void isolate(std::size_t kind) = 0;
  virtual void release(std::size_t kind) = 0;
  // Moves isolation of kind `fromKind` to kind `toKind` wherever it is set.
  virtual void moveIsolation(std::size_t fromKind, std::size_t toKind) = 0;
  virtual void setEnabled(bool on) = 0;
  virtual void setGlobalIsolation(bool on) = 0;
  // Clears every isolation.
  virtual void reset() = 0;
  virtual void enableAll() = 0;
  // The recall scope's switches take over the automation switches.
  virtual void applyScope(bool on) = 0;
  // The isolation takes over the automation switches again.
  virtual void applyIsolation() = 0;
  // The scope's "AutoMode" switches take over the automation switches.
  virtual void applyScopeAutoMode(bool on) = 0;
  virtual bool isIsolated() const = 0;
  // Whether isolation of kind 0 is set anywhere below.
  virtual bool hasSelectiveIsolation() const = 0;
};

}  // namespace isolationclient
