#pragma once

// The door of the plug-in "GraphicalUI": the model of the touch screens, one
// bay per physical-desk bay in the same order ("Bay 1", "Bay 2", ...), each
// with its screens, its areas and its strips. The plug-in builds the model
// once while it starts, from the physical desk and the folder
// system/graphicalui (or system/graphicalui_<model> where that exists):
// "GraphicalUI.xml" gives the bays' and strips' attributes and the Tactronix
// control positions, every other file with the root "Screens" gives screens.
// After that the tree is passive: other plug-ins set its attributes, add
// areas and add or remove placed controls.
//
// The screen table plugins/graphicalui/config/screens.tsv lists which bay
// types get which screen, bays.tsv the strips per bay type and
// attributes.tsv the attributes of the screens, bays and strips, one a line;
// the content generator writes the screen files from them, the test double
// (zelktest/graphical_ui_double.h) and the content lint read them.
//
// The screens other plug-ins use, with their attributes:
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
// - "ChannelLink" (the channel link page): the string array "Labels", the
//   long arrays "Possible", "Current" and "LinkType" (one element per shown
//   channel), the longs "Direction" and "CurrentIndex" (-1: none).
// A bay has the item reference "physicaldesk::Bay", the physical bay it
// shows, the long array "Window Handles" (the windows of the bay's
// emulation: touch screen, fader bay, navigation, control bay and master
// section; 0 where a window does not exist) and the selection attributes of
// GraphicalUI.xml.
//
// Areas: a bay has none until the screen logic creates them, one per area
// name its screen modes use for the bay's type; each area gets the string
// array "Visible Screens", the names of the screens it shows, in order. The
// GUI and the touch-screen logic follow that attribute. An area notifies
// every set, an equal value too; every other item ignores an equal value.
//
// A screen holds its placed controls (a dynamic collection: the GUI shows
// exactly those) and its conditional control groups ("Conditional Controls
// 1", ...): slots whose control depends on the values of the attributes the
// group names ("ConditionAttributes", string array), each of the group's
// controls naming the values it is shown for ("ConditionValues", string
// array). A placed control's attributes: "ControlName", "PositionAndSize"
// (long array left, top, width, height), "PositionAndSizeTopOffset",
// "UseEllipticRegion", "Overlay", "TactronixElementIndex", "Variables"
// (string array), "Strip Index", "Current Strip Index", "Valid Strip Type",
// "Ignore Selected Strip", "Absolute Strip Name"; a control carries only
// those its screen file gives. Its buttons have touch fields, each named
// after a surface touch field ("Tactronix Touch 106").
//
// Paths: GraphicalUI\Bays\<bay>\{Screens,Areas,Strips}\...,
// <screen>\Controls\<control>, <screen>\Conditional Controls\<group>\Controls\...,
// <control>\Buttons\<button>\TouchFields\..., each item's attributes below
// "Attributes".
//
// Lookups by name compare exactly: find throws zelk::NotFoundException, lookup
// gives null. Main thread only.

#include <string>

#include "platform/api.h"
#include "zelk/Attribute.h"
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
ZELK_GRAPHICALUI_REFERENCE(ButtonReference)
ZELK_GRAPHICALUI_REFERENCE(TouchFieldReference)
ZELK_GRAPHICALUI_REFERENCE(ConditionalControlGroupReference)

#undef ZELK_GRAPHICALUI_REFERENCE

// A touch field of a control's button, named after the surface touch field
// it stands on.
class ZELK_EXPORT TouchField : public zelk::ItemInterface<TouchFieldReference> {
 protected:
  ~TouchField() = default;
};

class ZELK_EXPORT TouchFields : public zelk::CollectionInterface<TouchField> {
 protected:
  ~TouchFields() = default;
};

// A touch button of a placed control.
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

// A placed control: of a screen, or an alternative of a conditional control
// group; its values are the attributes of getAttributes().
class ZELK_EXPORT Control : public zelk::ItemInterface<ControlReference> {
 public:
  virtual const Buttons& buttons() const = 0;
  virtual Buttons& buttons() = 0;
  // Public: the controls' collection deletes a removed control.
  ~Control() override = default;
};

// The controls of a screen or of a group, added and removed while the system
// runs; unsorted (in the order added), names compared case-sensitively.
class ZELK_EXPORT Controls : public zelk::DynamicCollectionInterface<Control> {
 public:
  // Adds a new control of that name with a copy of every button and touch
  // field of buttons and of every attribute of attributes, and returns it;
  // the sinks hear it as any other added control.
  virtual Control& createCopy(const std::string& name, const Buttons& buttons, const zelk::Attributes& attributes) = 0;

 protected:
  ~Controls() = default;
};

// A slot of a screen: "ConditionAttributes" and its alternative controls.
class ZELK_EXPORT ConditionalControlGroup : public zelk::ItemInterface<ConditionalControlGroupReference> {
 public:
  virtual const Controls& controls() const = 0;
  virtual Controls& controls() = 0;

 protected:
  ~ConditionalControlGroup() = default;
};

class ZELK_EXPORT ConditionalControlGroups : public zelk::CollectionInterface<ConditionalControlGroup> {
 protected:
  ~ConditionalControlGroups() = default;
};

// A screen: its values are the attributes of getAttributes().
class ZELK_EXPORT Screen : public zelk::ItemInterface<ScreenReference> {
 public:
  // The placed controls, shown by the GUI.
  virtual const Controls& controls() const = 0;
  virtual Controls& controls() = 0;
  virtual const ConditionalControlGroups& conditionalControlGroups() const = 0;
  virtual ConditionalControlGroups& conditionalControlGroups() = 0;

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
// logic sets ("Strip Selected", "EQ Selected", ...) and the strip
// assignment's button labels and colour schemes.
class ZELK_EXPORT Strip : public zelk::ItemInterface<StripReference> {
 protected:
  ~Strip() = default;
};

class ZELK_EXPORT Strips : public zelk::CollectionInterface<Strip> {
 protected:
  ~Strips() = default;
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

// A bay of the screens, at the index of its physical-desk bay.
class ZELK_EXPORT Bay : public zelk::ItemInterface<BayReference> {
 public:
  // The screens, in the order of the screen files and within each file.
  virtual const Screens& screens() const = 0;
  virtual Screens& screens() = 0;
  // The areas, empty until the screen logic creates them.
  virtual const Areas& areas() const = 0;
  virtual Areas& areas() = 0;
  // The bay's strips, one per strip of its physical bay, in strip order.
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
  // The bays in the physical desk's bay order.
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
