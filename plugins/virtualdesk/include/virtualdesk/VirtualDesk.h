#pragma once

// The virtual-desk tree of the plug-in "VirtualDesk": the control surface in
// logical terms. Virtual strips (one per mixer channel), virtual effects (one
// per mixer effect) and virtual bays carry ten kinds of controls: buttons,
// LEDs, LED rings, knobs, faders, fader motors, touch sensors, fader halos,
// meters and displays. A control's state lives in its attributes (above all
// "Value"). Every attribute of the tree has change policy 0: every set stores
// and tells every listener, also when the value is the one already stored.
//
// The plug-in starts with an empty tree (the root and its three empty
// collections); the tree factory fills it. Items are never removed, so
// pointers into the tree stay valid until the plug-in is released. The tree
// belongs to the main thread; other threads change attributes through the
// asynchronous setters.
//
// Reach it with virtualdesk::findVirtualDesk(host), or search the host with
// paths such as "VirtualDesk\Bays\*\Attributes\Bay Type=Rovudivado".
//
// Lookups by name compare exactly and take the first match: find throws
// zelk::NotFoundException "find() '<name>' not found", lookup gives null.
// getAt and getCollection throw zelk::InvalidIndexException for an index at or
// beyond the count.

#include <string>

#include "platform/api.h"
#include "zelk/Collection.h"
#include "zelk/Item.h"
#include "zelk/ItemReference.h"
#include "zelk/Plugin.h"
#include "zelk/PluginService.h"

// The ten control kinds in collection order: item, collection, getter.
#define ZELK_VIRTUALDESK_CONTROLS(X)    \
  X(Button, Buttons, buttons)           \
  X(Led, Leds, leds)                    \
  X(LedRing, LedRings, ledRings)        \
  X(Knob, Knobs, knobs)                 \
  X(Fader, Faders, faders)              \
  X(Motor, Motors, motors)              \
  X(Touch, Touches, touches)            \
  X(FaderHalo, FaderHalos, faderHalos)  \
  X(Meter, Meters, meters)              \
  X(Display, Displays, displays)

namespace virtualdesk {

#define ZELK_VIRTUALDESK_REFERENCE(Item)                      \
  class ZELK_EXPORT Item##Reference : public zelk::ItemReference { \
   public:                                                    \
    Item##Reference() = default;                              \
    using zelk::ItemReference::ItemReference;                 \
  };

// A collection of Item under its fixed name; add appends a new, empty item
// (a bay, strip or effect with its empty collections) without looking for one
// of the same name, which then stays first for lookups by name.
#define ZELK_VIRTUALDESK_COLLECTION(Item, Items)                         \
  class ZELK_EXPORT Items : public zelk::CollectionInterface<Item> {     \
   public:                                                               \
    virtual Item& add(const std::string& name) = 0;                      \
  };

#define ZELK_VIRTUALDESK_CONTROL(Item, Items, getter)                    \
  ZELK_VIRTUALDESK_REFERENCE(Item)                                       \
  class ZELK_EXPORT Item : public zelk::ItemInterface<Item##Reference> {}; \
  ZELK_VIRTUALDESK_COLLECTION(Item, Items)
ZELK_VIRTUALDESK_CONTROLS(ZELK_VIRTUALDESK_CONTROL)
#undef ZELK_VIRTUALDESK_CONTROL

#define ZELK_VIRTUALDESK_GETTERS(Item, Items, getter) \
  virtual const Items& getter() const = 0;            \
  virtual Items& getter() = 0;

// A virtual strip. Child collections by index: the ten control collections,
// 0 "Buttons" to 9 "Displays".
ZELK_VIRTUALDESK_REFERENCE(Strip)
class ZELK_EXPORT Strip : public zelk::ItemInterface<StripReference> {
 public:
  ZELK_VIRTUALDESK_CONTROLS(ZELK_VIRTUALDESK_GETTERS)
};
ZELK_VIRTUALDESK_COLLECTION(Strip, Strips)

// A virtual effect: the same ten control collections as a strip.
ZELK_VIRTUALDESK_REFERENCE(Effect)
class ZELK_EXPORT Effect : public zelk::ItemInterface<EffectReference> {
 public:
  ZELK_VIRTUALDESK_CONTROLS(ZELK_VIRTUALDESK_GETTERS)
};
ZELK_VIRTUALDESK_COLLECTION(Effect, Effects)

// A virtual bay: the ten control collections (index 0 to 9), then "Strips"
// (index 10).
ZELK_VIRTUALDESK_REFERENCE(Bay)
class ZELK_EXPORT Bay : public zelk::ItemInterface<BayReference> {
 public:
  ZELK_VIRTUALDESK_CONTROLS(ZELK_VIRTUALDESK_GETTERS)
  virtual const Strips& strips() const = 0;
  virtual Strips& strips() = 0;
};
ZELK_VIRTUALDESK_COLLECTION(Bay, Bays)

#undef ZELK_VIRTUALDESK_GETTERS

// The root "VirtualDesk". Child collections by index: 0 "Strips", 1 "Bays",
// 2 "Effects".
ZELK_VIRTUALDESK_REFERENCE(VirtualDesk)
class ZELK_EXPORT VirtualDesk : public zelk::ItemInterface<VirtualDeskReference> {
 public:
  virtual const Strips& strips() const = 0;
  virtual Strips& strips() = 0;
  virtual const Bays& bays() const = 0;
  virtual Bays& bays() = 0;
  virtual const Effects& effects() const = 0;
  virtual Effects& effects() = 0;
};

#undef ZELK_VIRTUALDESK_COLLECTION
#undef ZELK_VIRTUALDESK_REFERENCE

// The plug-in "VirtualDesk": no dependencies; start does nothing but succeed.
class ZELK_EXPORT ZelkVirtualDesk : public zelk::Plugin {
 public:
  static constexpr wchar_t pluginName[] = L"VirtualDesk";

  // The root; the same object as getRoot().
  virtual VirtualDesk& virtualDesk() = 0;

 protected:
  ~ZelkVirtualDesk() override = default;
};

// The virtual desk of the loaded plug-in "VirtualDesk"; null when it is not loaded.
inline VirtualDesk* findVirtualDesk(zelk::Plugins& host) {
  auto* plugin = zelk::findPlugin<ZelkVirtualDesk>(host);
  return plugin != nullptr ? &plugin->virtualDesk() : nullptr;
}

}  // namespace virtualdesk
