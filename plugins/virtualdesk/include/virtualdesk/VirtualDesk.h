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
// Lookups by name and by index behave as zelk/DeskDoor.h says.

#include "platform/api.h"
#include "zelk/DeskDoor.h"
#include "zelk/Plugin.h"
#include "zelk/PluginService.h"

// The ten control kinds in collection order: item, collection, getter.
#define ZELK_VIRTUALDESK_CONTROLS(X) ZELK_DESK_CONTROLS(X)

namespace virtualdesk {

ZELK_DESK_CONTROLS(ZELK_DESK_CONTROL)

// A virtual strip. Child collections by index: the ten control collections,
// 0 "Buttons" to 9 "Displays".
ZELK_DESK_STRIP(Strip, Strips)

// A virtual effect: the same ten control collections as a strip.
ZELK_DESK_STRIP(Effect, Effects)

// A virtual bay: the ten control collections (index 0 to 9), then "Strips"
// (index 10).
ZELK_DESK_REFERENCE(Bay)
class ZELK_EXPORT Bay : public zelk::ItemInterface<BayReference> {
 public:
  ZELK_DESK_CONTROLS(ZELK_DESK_GETTERS)
  virtual const Strips& strips() const = 0;
  virtual Strips& strips() = 0;
};
ZELK_DESK_COLLECTION(Bay, Bays)

// The root "VirtualDesk". Child collections by index: 0 "Strips", 1 "Bays",
// 2 "Effects".
ZELK_DESK_REFERENCE(VirtualDesk)
class ZELK_EXPORT VirtualDesk : public zelk::ItemInterface<VirtualDeskReference> {
 public:
  virtual const Strips& strips() const = 0;
  virtual Strips& strips() = 0;
  virtual const Bays& bays() const = 0;
  virtual Bays& bays() = 0;
  virtual const Effects& effects() const = 0;
  virtual Effects& effects() = 0;
};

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
