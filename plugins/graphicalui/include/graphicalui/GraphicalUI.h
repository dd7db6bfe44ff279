#pragma once

// The door of the plug-in "GraphicalUI": the model of the touch screens, one
// bay per virtual-desk bay in the same order, each with its screens by name.
// Only the door exists yet; the plug-in comes with the screens. Until then
// findGraphicalUI gives null and its users do without screens.
//
// Each screen's attributes are declared by its screen file below
// system/graphicalui; the plug-ins' touch pages write them and the screen
// controls draw them. The screens other plug-ins use, with their attributes:
// - "Keyboard": the strings "Long Label", "Short Label" and "Keyboard Update
//   Mode" ("Automatic", or "Manual" when the screen logic wants the edited
//   texts written only on enter).
// - "Patch": the string arrays "Patch Names", "Menu Names", "Submenu Names";
//   the long arrays "Patch Numbers", "Selected Patches", "Used Patches"; the
//   longs "Active LR Patch" (-1 at first: no stereo pair edited, 0 its left,
//   1 its right half), "Current Menu", "Current Submenu" and "Patch Direction"
//   (1 when the edited point is a source and the list shows targets).
// - "Tielines": the long "Start Index", the string arrays "Labels", "Inputs",
//   "Outputs" and the long "IsolateAll Active".
// - "Insert": the longs "Start Index", "Current Selection", "Current Menu
//   Selection" (0 external, 1 effects, 2 dynamic equalisers), "Setup Mode",
//   "Labels FX Offset", "Labels DEQ Offset"; the string arrays "Labels",
//   "Sends", "Returns"; the long arrays "Links" and "Used".
// - "ConfirmPatchOverride", "ConfirmInsertOverride": the string "Confirmation
//   Message", the question the confirmation screen shows.
// A bay also holds controls of its own, by name:
// - "ChannelLink" (the channel link page): the string array "Labels", the
//   long arrays "Possible", "Current" and "LinkType" (one element per shown
//   channel), the longs "Direction" and "CurrentIndex" (-1: none).
// and the item reference "physicaldesk::Bay", the physical bay it shows.
//
// Lookups by name compare exactly: find throws zelk::NotFoundException, lookup
// gives null. Main thread only.

#include "platform/api.h"
#include "zelk/Collection.h"
#include "zelk/Item.h"
#include "zelk/ItemReference.h"
#include "zelk/Plugin.h"
#include "zelk/PluginService.h"

namespace graphicalui {

class ZELK_EXPORT ScreenReference : public zelk::ItemReference {
 public:
  using zelk::ItemReference::ItemReference;
  ScreenReference() = default;
};
class ZELK_EXPORT BayReference : public zelk::ItemReference {
 public:
  using zelk::ItemReference::ItemReference;
  BayReference() = default;
};
class ZELK_EXPORT ControlReference : public zelk::ItemReference {
 public:
  using zelk::ItemReference::ItemReference;
  ControlReference() = default;
};
class ZELK_EXPORT GraphicalUIReference : public zelk::ItemReference {
 public:
  using zelk::ItemReference::ItemReference;
  GraphicalUIReference() = default;
};

// A screen: its values are the attributes of getAttributes().
class ZELK_EXPORT Screen : public zelk::ItemInterface<ScreenReference> {
 protected:
  ~Screen() = default;
};

class ZELK_EXPORT Screens : public zelk::CollectionInterface<Screen> {
 protected:
  ~Screens() = default;
};

// A control of a bay: its values are the attributes of getAttributes().
class ZELK_EXPORT Control : public zelk::ItemInterface<ControlReference> {
 protected:
  ~Control() = default;
};

class ZELK_EXPORT Controls : public zelk::CollectionInterface<Control> {
 protected:
  ~Controls() = default;
};

// --- Strip assignment ---
// The setup screen of the user pages (the plug-in "StripAssignment"):
// - the screen "StripAssignmentSourceSelection": the string arrays "Source
//   Names" and "Tab Names", the long array "Colour Schemes" (one per source);
// - a bay's longs "Selected Strip Assignment Source Button", "Selected Strip
//   Assignment Source Tab", "Selected Strip Assignment Number Of Sources For
//   Tab", "Selected Strip Assignment Index Of First Source For Tab", "Selected
//   Strip Number Of First Source" and the string "Selected Strip Assignment
//   User";
// - a bay's strips ("Strip 1", ...), each with the string array "User Strip
//   Assignment Button Labels" (five, "NONE" at first), the long array "User
//   Strip Assignment Button Colour Schemes" (five, -1 at first), the same two
//   of "User Encoder1 ..." and "User Encoder2 ..." (two each) and the long
//   "Strip in Bay".
class ZELK_EXPORT StripReference : public zelk::ItemReference {
 public:
  using zelk::ItemReference::ItemReference;
  StripReference() = default;
};

// A strip of a bay: its values are the attributes of getAttributes().
class ZELK_EXPORT Strip : public zelk::ItemInterface<StripReference> {
 protected:
  ~Strip() = default;
};

class ZELK_EXPORT Strips : public zelk::CollectionInterface<Strip> {
 protected:
  ~Strips() = default;
};

// A bay of the screens, at the index of its virtual-desk bay.
class ZELK_EXPORT Bay : public zelk::ItemInterface<BayReference> {
 public:
  // The screens by name.
  virtual const Screens& screens() const = 0;
  virtual Screens& screens() = 0;
  // The bay's own controls by name.
  virtual const Controls& controls() const = 0;
  virtual Controls& controls() = 0;
  // The bay's strips, in strip order (strip assignment).
  virtual const Strips& strips() const = 0;
  virtual Strips& strips() = 0;

 protected:
  ~Bay() = default;
};

class ZELK_EXPORT Bays : public zelk::CollectionInterface<Bay> {
 protected:
  ~Bays() = default;
};

// The root "GraphicalUI".
class ZELK_EXPORT GraphicalUI : public zelk::ItemInterface<GraphicalUIReference> {
 public:
  // The bays in bay order, index-aligned with the virtual desk's bays.
  virtual const Bays& bays() const = 0;
  virtual Bays& bays() = 0;

 protected:
  ~GraphicalUI() = default;
};

class ZELK_EXPORT ZelkGraphicalUI : public zelk::Plugin {
 public:
  static constexpr wchar_t pluginName[] = L"GraphicalUI";

  virtual GraphicalUI& graphicalUI() = 0;

 protected:
  ~ZelkGraphicalUI() override = default;
};

// The model of the loaded plug-in "GraphicalUI"; null when it is not loaded.
inline GraphicalUI* findGraphicalUI(zelk::Plugins& host) {
  auto* plugin = zelk::findPlugin<ZelkGraphicalUI>(host);
  return plugin != nullptr ? &plugin->graphicalUI() : nullptr;
}

}  // namespace graphicalui
