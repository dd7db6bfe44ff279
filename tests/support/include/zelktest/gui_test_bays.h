#pragma once

// Bays for the GUI model's tests and benchmarks, over the real PhysicalDesk
// and VirtualDesk plug-ins and the screens' double
// (zelktest/graphical_ui_double.h): a new physical bay of a type with its
// virtual bay (the selection attributes the bay context reads) and the
// screens' bay that shows it; an area of such a bay; a control placed on one
// of its screens.
//
//   zelktest::screens::Bay& bay = zelktest::addGuiBay(screens, *physical, *desk, "Dazedazo 1", "Dazedazo", 1, 0);
//   zelktest::addGuiArea(bay, "Touch", {L"Keyboard"});
//   zelktest::placeGuiControl(bay, "Keyboard", "Fader 1", L"Fader");

#include <cstdint>
#include <string>

#include "physicaldesk/PhysicalDesk.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelktest/graphical_ui_double.h"

namespace zelktest {

// The physical bay "name" of the bay type (USB ID usbId, "<type> Index"
// typeIndex), its virtual bay of the same name, and the screens' bay of that
// type showing it.
inline screens::Bay& addGuiBay(GraphicalUIDouble& screens, physicaldesk::PhysicalDesk& physical,
                               virtualdesk::VirtualDesk& desk, const std::string& name, const std::string& bayType,
                               std::int32_t usbId, std::int32_t typeIndex) {
  virtualdesk::Bay& virtualBay = desk.bays().add(name);
  zelk::Attributes& selection = virtualBay.getAttributes();
  selection.add("SelectedStripIndex", std::int32_t{-1});
  selection.add("SelectedItem", std::wstring(L"EQ"));
  selection.add("TactronixElementsMode", std::wstring(L"Default"));
  selection.add("SelectedVirtualStrip", zelk::ItemReference());
  selection.add("SelectedVirtualEffect", zelk::ItemReference());
  physicaldesk::Bay& bay = physical.bays().add(name);
  zelk::Attributes& attributes = bay.getAttributes();
  attributes.add("USB ID", usbId);
  attributes.add("Bay Type", std::wstring(bayType.begin(), bayType.end()));
  attributes.add(bayType + " Index", typeIndex);
  attributes.add("AssignedVirtualBay", static_cast<const zelk::GenericItem&>(virtualBay).getReference());
  screens::Bay& shown = screens.addBay(bayType);
  shown.getAttributes().find("physicaldesk::Bay").setValue(static_cast<const zelk::GenericItem&>(bay).getReference());
  return shown;
}

// An area of the bay showing those screens.
inline zelk::Attribute& addGuiArea(graphicalui::Bay& bay, const std::string& name, zelk::StringArray visible) {
  return bay.areas().create(name).getAttributes().add("Visible Screens", visible);
}

// A control of the type placed on the bay's screen.
inline graphicalui::Control& placeGuiControl(graphicalui::Bay& bay, const std::string& screen, const std::string& name,
                                             const std::wstring& type) {
  auto* control = new screens::Control(name);
  control->getAttributes().add("ControlName", type);
  static_cast<screens::Screen&>(bay.screens().find(screen)).controls().add(control);
  return *control;
}

}  // namespace zelktest
