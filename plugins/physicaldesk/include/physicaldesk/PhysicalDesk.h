#pragma once

// The physical-desk tree of the plug-in "PhysicalDesk": the application's
// model of the control-surface hardware. One bay per surface unit, the strips
// of each bay, the physical controls of ten kinds on a bay or a strip
// (buttons, LEDs, LED rings, knobs, faders, fader motors, touch sensors, fader
// halos, meters, displays) and the settings of each bay. A control's state
// lives in its attributes (above all "Value"). Every attribute of the tree has
// change policy 0: every set stores and tells every listener, also when the
// value is the one already stored.
//
// The plug-in starts with an empty tree (the root and an empty "Bays"); the
// tree factory adds whole bays when the surface driver asks for them. Items
// are never removed, so pointers into the tree stay valid until the plug-in is
// released. The tree belongs to the main thread; other threads change
// attributes through the asynchronous setters.
//
// Reach it with physicaldesk::findPhysicalDesk(host), or search the host
// with paths such as "PhysicalDesk\Bays\*\Strips\*\Attributes\AssignedVirtualStrip".
//
// Lookups by name and by index behave as zelk/DeskDoor.h says.

#include "platform/api.h"
#include "zelk/DeskDoor.h"
#include "zelk/Plugin.h"
#include "zelk/PluginService.h"

// The ten control kinds in collection order: item, collection, getter.
#define ZELK_PHYSICALDESK_CONTROLS(X) ZELK_DESK_CONTROLS(X)

namespace physicaldesk {

ZELK_DESK_CONTROLS(ZELK_DESK_CONTROL)

// A strip of a bay. Child collections by index: the ten control collections,
// 0 "Buttons" to 9 "Displays".
ZELK_DESK_STRIP(Strip, Strips)

// A bay setting: a leaf whose value is its attribute "Value".
ZELK_DESK_REFERENCE(Setting)
class ZELK_EXPORT Setting : public zelk::ItemInterface<SettingReference> {};
ZELK_DESK_COLLECTION(Setting, Settings)

// A bay (a surface unit). Child collections by index: 0 "Strips", 1 to 10
// the ten control collections, 11 "Settings".
ZELK_DESK_REFERENCE(Bay)
class ZELK_EXPORT Bay : public zelk::ItemInterface<BayReference> {
 public:
  virtual const Strips& strips() const = 0;
  virtual Strips& strips() = 0;
  ZELK_DESK_CONTROLS(ZELK_DESK_GETTERS)
  virtual const Settings& settings() const = 0;
  virtual Settings& settings() = 0;
};
ZELK_DESK_COLLECTION(Bay, Bays)

// The root "PhysicalDesk". Its one child collection: 0 "Bays".
ZELK_DESK_REFERENCE(PhysicalDesk)
class ZELK_EXPORT PhysicalDesk : public zelk::ItemInterface<PhysicalDeskReference> {
 public:
  virtual const Bays& bays() const = 0;
  virtual Bays& bays() = 0;
};

// Accessors for clients that treat the ten control kinds through one
// template: <Kind>sProvider gives a strip's collection of that kind,
// Bay<Kind>sProvider a bay's.
#define ZELK_PHYSICALDESK_PROVIDERS(Item, Items, getter)            \
  struct Items##Provider {                                          \
    using Collection = Items;                                       \
    using Element = Item;                                           \
    static Items& get(Strip& strip) { return strip.getter(); }      \
  };                                                                \
  struct Bay##Items##Provider {                                     \
    using Collection = Items;                                       \
    using Element = Item;                                           \
    static Items& get(Bay& bay) { return bay.getter(); }            \
  };
ZELK_PHYSICALDESK_CONTROLS(ZELK_PHYSICALDESK_PROVIDERS)
#undef ZELK_PHYSICALDESK_PROVIDERS

// The plug-in "PhysicalDesk": no dependencies; start does nothing but succeed.
class ZELK_EXPORT ZelkPhysicalDesk : public zelk::Plugin {
 public:
  static constexpr wchar_t pluginName[] = L"PhysicalDesk";

  // The root; the same object as getRoot().
  virtual PhysicalDesk& physicalDesk() = 0;

 protected:
  ~ZelkPhysicalDesk() override = default;
};

// The physical desk of the loaded plug-in "PhysicalDesk"; null when it is not loaded.
inline PhysicalDesk* findPhysicalDesk(zelk::Plugins& host) {
  auto* plugin = zelk::findPlugin<ZelkPhysicalDesk>(host);
  return plugin != nullptr ? &plugin->physicalDesk() : nullptr;
}

}  // namespace physicaldesk
