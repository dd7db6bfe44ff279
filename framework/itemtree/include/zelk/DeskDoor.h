#pragma once

// What the two desk doors (the physical and the virtual desk) declare alike:
// the ten control kinds and the macros that declare a desk's item kinds in
// the door's own namespace. The control mapping's door, whose items map the
// desks' controls, declares its item kinds with the same macros.
//
// Lookups by name compare exactly and take the first match: find throws
// zelk::NotFoundException "find() '<name>' not found", lookup gives null.
// getAt and getCollection throw zelk::InvalidIndexException for an index at or
// beyond the count.

#include <cstddef>
#include <string>

#include "platform/api.h"
#include "zelk/Collection.h"
#include "zelk/Item.h"
#include "zelk/ItemReference.h"

// The ten control kinds in collection order: item, collection, getter.
#define ZELK_DESK_CONTROLS(X)          \
  X(Button, Buttons, buttons)          \
  X(Led, Leds, leds)                   \
  X(LedRing, LedRings, ledRings)       \
  X(Knob, Knobs, knobs)                \
  X(Fader, Faders, faders)             \
  X(Motor, Motors, motors)             \
  X(Touch, Touches, touches)           \
  X(FaderHalo, FaderHalos, faderHalos) \
  X(Meter, Meters, meters)             \
  X(Display, Displays, displays)

namespace zelk {

// The ten control kinds by their collection index: kButtons (0) to kDisplays
// (9), one enumerator a collection of ZELK_DESK_CONTROLS.
enum DeskControlKind : std::size_t {
#define ZELK_DESK_CONTROL_KIND(item, collection, getter) k##collection,
  ZELK_DESK_CONTROLS(ZELK_DESK_CONTROL_KIND)
#undef ZELK_DESK_CONTROL_KIND
};

#define ZELK_DESK_CONTROL_ONE(item, collection, getter) +1
inline constexpr std::size_t kDeskControlKindCount = 0 ZELK_DESK_CONTROLS(ZELK_DESK_CONTROL_ONE);
#undef ZELK_DESK_CONTROL_ONE

}  // namespace zelk

// The reference class of an item kind.
#define ZELK_DESK_REFERENCE(Item)                                  \
  class ZELK_EXPORT Item##Reference : public zelk::ItemReference { \
   public:                                                         \
    Item##Reference() = default;                                   \
    using zelk::ItemReference::ItemReference;                      \
  };

// A collection of Item under its fixed name; add appends a new, empty item
// (with its empty collections) without looking for one of the same name,
// which then stays first for lookups by name.
#define ZELK_DESK_COLLECTION(Item, Items)                            \
  class ZELK_EXPORT Items : public zelk::CollectionInterface<Item> { \
   public:                                                           \
    virtual Item& add(const std::string& name) = 0;                  \
  };

// A control kind: a leaf item, its reference and its collection.
#define ZELK_DESK_CONTROL(Item, Items, getter)                             \
  ZELK_DESK_REFERENCE(Item)                                                \
  class ZELK_EXPORT Item : public zelk::ItemInterface<Item##Reference> {}; \
  ZELK_DESK_COLLECTION(Item, Items)

// The two getters of a child collection.
#define ZELK_DESK_GETTERS(Item, Items, getter) \
  virtual const Items& getter() const = 0;     \
  virtual Items& getter() = 0;

// An item that holds the ten control collections (index 0 "Buttons" to 9
// "Displays") and nothing else, with its reference and its collection.
#define ZELK_DESK_STRIP(Item, Items)                                     \
  ZELK_DESK_REFERENCE(Item)                                              \
  class ZELK_EXPORT Item : public zelk::ItemInterface<Item##Reference> { \
   public:                                                               \
    ZELK_DESK_CONTROLS(ZELK_DESK_GETTERS)                                \
  };                                                                     \
  ZELK_DESK_COLLECTION(Item, Items)
