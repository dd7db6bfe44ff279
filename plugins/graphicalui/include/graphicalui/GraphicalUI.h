#pragma once

// The door of the plug-in "GraphicalUI": the model of the touch screens, one
// bay per virtual-desk bay in the same order ("Bay 1", "Bay 2", ...), each
// with its screens, its areas, its strips and its own controls by name.
// Only the door exists yet; the plug-in comes with the screens. Until then
// findGraphicalUI gives null and its users do without screens.
//
// Which screens a bay has depends on the type of the physical bay it shows:
// the screen table plugins/graphicalui/config/screens.tsv lists them per bay
// type, bays.tsv the strips per bay type and attributes.tsv the attributes of
// the screens, bays and strips, one a line. The screen files of the GUI's
// configuration must give the same names; the test double
// (zelktest/graphical_ui_double.h) and the content lint read these tables.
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
// and the attributes: the item reference "physicaldesk::Bay", the physical
// bay it shows, and the long array "Window Handles" (the five windows of the
// bay's emulation: touch screen, fader bay, navigation, control bay and master
// section; 0 where a window does not exist).
//
// Areas: a bay has none until the screen logic creates them, one per area
// name its screen modes use for the bay's type; each area gets the string
// array "Visible Screens", the names of the screens it shows, in order. The
// GUI and the touch-screen logic follow that attribute.
//
// A screen holds its placed controls (a dynamic collection: the GUI shows
// exactly those), its strips, each with controls of its own, and its
// conditional control groups: slots whose control depends on the values of
// the attributes the group names ("ConditionAttributes", string array), each
// conditional control naming the values it is shown for ("ConditionValues",
// string array). A control's attributes are strings: "ControlName",
// "Strip Index", "Current Strip Index", "TactronixElementIndex", "Absolute
// Strip Name", "Valid Strip Type", and the string array "Variables"; a
// control carries only those its definition gives. Its buttons have touch
// fields, each named after a virtual-desk touch-field button.
//
// Paths: GraphicalUI\Bays\<bay>\{Screens,Controls,Areas,Strips}\...,
// <screen>\{Strips,ConditionalControlGroups,Controls}\...,
// <control>\Buttons\<button>\TouchFields\..., and
// <group>\ConditionalControls\..., each item's attributes below "Attributes".
//
// Lookups by name compare exactly: find throws zelk::NotFoundException, lookup
// gives null. Main thread only.

#include <string>

#include "platform/api.h"
#include "zelk/Collection.h"
#include "zelk/DynamicCollection.h"
#include "zelk/Item.h"
#include "zelk/ItemReference.h"
#include "zelk/Plugin.h"
#include "zelk/PluginService.h"

namespace graphicalui {

#define ZELK_GRAPHICALUI_REFERENCE(Name)                \
  class ZELK_EXPORT Name : public zelk::ItemReference { \
   public:                                              \
    using zelk::ItemReference::ItemReference;           \
    Name() = default;                                   \
  };

ZELK_GRAPHICALUI_REFERENCE(ScreenReference)
ZELK_GRAPHICALUI_REFERENCE(BayReference)
ZELK_GRAPHICALUI_REFERENCE(ControlReference)
ZELK_GRAPHICALUI_REFERENCE(GraphicalUIReference)
ZELK_GRAPHICALUI_REFERENCE(AreaReference)
ZELK_GRAPHICALUI_REFERENCE(StripReference)
ZELK_GRAPHICALUI_REFERENCE(ScreenStripReference)
ZELK_GRAPHICALUI_REFERENCE(ButtonReference)
ZELK_GRAPHICALUI_REFERENCE(TouchFieldReference)
ZELK_GRAPHICALUI_REFERENCE(ConditionalControlGroupReference)
ZELK_GRAPHICALUI_REFERENCE(ConditionalControlReference)

#undef ZELK_GRAPHICALUI_REFERENCE

// A touch field of a control's button, named after the virtual-desk
// touch-field button it stands on.
class ZELK_EXPORT TouchField : public zelk::ItemInterface<TouchFieldReference> {
 protected:
  ~TouchField() = default;
};

class ZELK_EXPORT TouchFields : public zelk::CollectionInterface<TouchField> {
 protected:
  ~TouchFields() = default;
};

// A button of a control.
class ZELK_EXPORT Button : public zelk::ItemInterface<ButtonReference> {
 public:
  virtual const TouchFields& touchFields() const = 0;
  virtual TouchFields& touchFields() = 0;

 protected:
  ~Button() = default;
};

class ZELK_EXPORT Buttons : public zelk::CollectionInterface<Button> {
 protected:
  ~Buttons() = default;
};

// A control: of a bay, of a screen's strip, or placed on a screen; its values
// are the attributes of getAttributes().
class ZELK_EXPORT Control : public zelk::ItemInterface<ControlReference> {
 public:
  virtual const Buttons& buttons() const = 0;
  virtual Buttons& buttons() = 0;
  // Public: the placed controls' collection deletes a removed control.
  ~Control() override = default;
};

class ZELK_EXPORT Controls : public zelk::CollectionInterface<Control> {
 protected:
  ~Controls() = default;
};

// The controls a screen shows, added and removed while the system runs.
class ZELK_EXPORT PlacedControls : public zelk::DynamicCollectionInterface<Control> {
 protected:
  ~PlacedControls() = default;
};

// A control of a conditional control group: shown while the group's
// condition attributes hold its "ConditionValues".
class ZELK_EXPORT ConditionalControl : public zelk::ItemInterface<ConditionalControlReference> {
 protected:
  ~ConditionalControl() = default;
};

class ZELK_EXPORT ConditionalControls : public zelk::CollectionInterface<ConditionalControl> {
 protected:
  ~ConditionalControls() = default;
};

// A slot of a screen: "ConditionAttributes" and its conditional controls.
class ZELK_EXPORT ConditionalControlGroup : public zelk::ItemInterface<ConditionalControlGroupReference> {
 public:
  virtual const ConditionalControls& conditionalControls() const = 0;
  virtual ConditionalControls& conditionalControls() = 0;

 protected:
  ~ConditionalControlGroup() = default;
};

class ZELK_EXPORT ConditionalControlGroups : public zelk::CollectionInterface<ConditionalControlGroup> {
 protected:
  ~ConditionalControlGroups() = default;
};

// A strip of a screen ("Strip 1", ...) with its controls.
class ZELK_EXPORT ScreenStrip : public zelk::ItemInterface<ScreenStripReference> {
 public:
  virtual const Controls& controls() const = 0;
  virtual Controls& controls() = 0;

 protected:
  ~ScreenStrip() = default;
};

class ZELK_EXPORT ScreenStrips : public zelk::CollectionInterface<ScreenStrip> {
 protected:
  ~ScreenStrips() = default;
};

// A screen: its values are the attributes of getAttributes().
class ZELK_EXPORT Screen : public zelk::ItemInterface<ScreenReference> {
 public:
  // The placed controls, shown by the GUI.
  virtual const PlacedControls& controls() const = 0;
  virtual PlacedControls& controls() = 0;
  virtual const ScreenStrips& strips() const = 0;
  virtual ScreenStrips& strips() = 0;
  virtual const ConditionalControlGroups& conditionalControlGroups() const = 0;
  virtual ConditionalControlGroups& conditionalControlGroups() = 0;
  // Places a control made from the conditional control (its name and a copy
  // of its attributes) and returns it; the placed controls' sinks hear it.
  virtual Control& placeControl(const ConditionalControl& source) = 0;

 protected:
  ~Screen() = default;
};

class ZELK_EXPORT Screens : public zelk::CollectionInterface<Screen> {
 protected:
  ~Screens() = default;
};

// A screen area of a bay ("Touch", "Tactronix", ...): the screen logic adds
// its string array "Visible Screens".
class ZELK_EXPORT Area : public zelk::ItemInterface<AreaReference> {
 protected:
  ~Area() = default;
};

class ZELK_EXPORT Areas : public zelk::CollectionInterface<Area> {
 public:
  // Appends a new area of that name, without attributes, and returns it.
  virtual Area& create(const std::string& name) = 0;

 protected:
  ~Areas() = default;
};

// A strip of a bay ("Strip 1", ...): the selection attributes the screen
// logic sets ("Strip Selected", "EQ Selected", ...).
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
  // The areas, empty until the screen logic creates them.
  virtual const Areas& areas() const = 0;
  virtual Areas& areas() = 0;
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
