#pragma once

// The control-mapping tree of the plug-in "ControlMapping": for every bay type
// of the control surface, the groups of physical controls whose meaning
// changes with a mapping mode, the mapping modes of each group and, for every
// physical control of a group, one mapping per mode naming the virtual-desk
// control it stands for in that mode. Every attribute of the tree has change
// policy 1: a set to the value it already holds stores nothing and tells
// nobody.
//
// The plug-in starts with an empty tree; the tree factory builds it whole and
// its shape never changes afterwards. The tree is not searched through the
// plug-in: callers take it with findControlMapping(host) and walk it by name
// and index. Main
// thread only.
//
// Lookups by name and by index, and a collection's add, behave as
// zelk/DeskDoor.h says.

#include "platform/api.h"
#include "zelk/DeskDoor.h"
#include "zelk/Plugin.h"
#include "zelk/PluginService.h"

namespace controlmapping {

// What one physical control stands for in one mapping mode ("To" and the
// other attributes the configuration gives). Named after its mode.
ZELK_DESK_REFERENCE(Mapping)
class ZELK_EXPORT Mapping : public zelk::ItemInterface<MappingReference> {};
ZELK_DESK_COLLECTION(Mapping, Mappings)

// A mode a mapping group can be in.
ZELK_DESK_REFERENCE(MappingMode)
class ZELK_EXPORT MappingMode : public zelk::ItemInterface<MappingModeReference> {};
ZELK_DESK_COLLECTION(MappingMode, MappingModes)

// A physical control of a group. Its one child collection: 0 "Mappings".
ZELK_DESK_REFERENCE(Control)
class ZELK_EXPORT Control : public zelk::ItemInterface<ControlReference> {
 public:
  virtual const Mappings& mappings() const = 0;
  virtual Mappings& mappings() = 0;
};
// The controls of one kind in a group ("Buttons", "Leds" and so on).
ZELK_DESK_COLLECTION(Control, Controls)

// A group of controls that change their meaning together. Child collections
// by index: 0 "MappingModes", then the control collections 1 "Buttons",
// 2 "Leds", 3 "Knobs", 4 "Faders", 5 "Meters", 6 "Motors", 7 "Touches",
// 8 "Displays", 9 "LedRings", 10 "FaderHalos".
ZELK_DESK_REFERENCE(MappingGroup)
class ZELK_EXPORT MappingGroup : public zelk::ItemInterface<MappingGroupReference> {
 public:
  virtual const Controls& buttons() const = 0;
  virtual Controls& buttons() = 0;
  virtual const Controls& leds() const = 0;
  virtual Controls& leds() = 0;
  virtual const Controls& knobs() const = 0;
  virtual Controls& knobs() = 0;
  virtual const Controls& faders() const = 0;
  virtual Controls& faders() = 0;
  virtual const Controls& meters() const = 0;
  virtual Controls& meters() = 0;
  virtual const Controls& motors() const = 0;
  virtual Controls& motors() = 0;
  virtual const Controls& touches() const = 0;
  virtual Controls& touches() = 0;
  virtual const Controls& displays() const = 0;
  virtual Controls& displays() = 0;
  virtual const Controls& ledRings() const = 0;
  virtual Controls& ledRings() = 0;
  virtual const Controls& faderHalos() const = 0;
  virtual Controls& faderHalos() = 0;
  virtual const MappingModes& mappingModes() const = 0;
  virtual MappingModes& mappingModes() = 0;
};
ZELK_DESK_COLLECTION(MappingGroup, MappingGroups)

// A strip of a bay type. Its one child collection: 0 "MappingGroups".
ZELK_DESK_REFERENCE(Strip)
class ZELK_EXPORT Strip : public zelk::ItemInterface<StripReference> {
 public:
  virtual const MappingGroups& mappingGroups() const = 0;
  virtual MappingGroups& mappingGroups() = 0;
};
ZELK_DESK_COLLECTION(Strip, Strips)

// A bay type, named like a physical bay's "Bay Type". Child collections by
// index: 0 "MappingGroups", 1 "Strips".
ZELK_DESK_REFERENCE(Bay)
class ZELK_EXPORT Bay : public zelk::ItemInterface<BayReference> {
 public:
  virtual const Strips& strips() const = 0;
  virtual Strips& strips() = 0;
  virtual const MappingGroups& mappingGroups() const = 0;
  virtual MappingGroups& mappingGroups() = 0;
};
ZELK_DESK_COLLECTION(Bay, Bays)

// The root "ControlMapping". Its one child collection: 0 "Bays".
ZELK_DESK_REFERENCE(ControlMapping)
class ZELK_EXPORT ControlMapping : public zelk::ItemInterface<ControlMappingReference> {
 public:
  virtual const Bays& bays() const = 0;
  virtual Bays& bays() = 0;
};

// The plug-in "ControlMapping": no dependencies; start does nothing but
// succeed. Its search finds nothing: the path "ControlMapping" alone gives no
// result, any further element throws zelk::InvalidSearchString with it.
class ZELK_EXPORT ZelkControlMapping : public zelk::Plugin {
 public:
  static constexpr wchar_t pluginName[] = L"ControlMapping";

  // The root; the same object as getRoot().
  virtual ControlMapping& controlMapping() = 0;

 protected:
  ~ZelkControlMapping() override = default;
};

// The control mapping of the loaded plug-in "ControlMapping"; null when it is not loaded.
inline ControlMapping* findControlMapping(zelk::Plugins& host) {
  auto* plugin = zelk::findPlugin<ZelkControlMapping>(host);
  return plugin != nullptr ? &plugin->controlMapping() : nullptr;
}

}  // namespace controlmapping
