#pragma once

// Typed references to the items of the events tree. Like every item
// reference they hold an address and own nothing.

#include "platform/api.h"
#include "zelk/ItemReference.h"

namespace events {

class ZELK_EXPORT EventsReference : public zelk::ItemReference {
 public:
  using zelk::ItemReference::ItemReference;
  EventsReference() = default;
};

class ZELK_EXPORT StandardEventReference : public zelk::ItemReference {
 public:
  using zelk::ItemReference::ItemReference;
  StandardEventReference() = default;
};

class ZELK_EXPORT TimerEventReference : public zelk::ItemReference {
 public:
  using zelk::ItemReference::ItemReference;
  TimerEventReference() = default;
};

class ZELK_EXPORT DataEventReference : public zelk::ItemReference {
 public:
  using zelk::ItemReference::ItemReference;
  DataEventReference() = default;
};

class ZELK_EXPORT DirectoryChangeEventReference : public zelk::ItemReference {
 public:
  using zelk::ItemReference::ItemReference;
  DirectoryChangeEventReference() = default;
};

class ZELK_EXPORT OneTimeTimerEventReference : public zelk::ItemReference {
 public:
  using zelk::ItemReference::ItemReference;
  OneTimeTimerEventReference() = default;
};

}  // namespace events
