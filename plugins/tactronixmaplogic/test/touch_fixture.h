/*
 * Builds a small desk tree in a test host, binds controls to it and reads the results back. A test
 * adds bays and strips, points a physical strip at a virtual one with assign(), and passes
 * attributes from control() to bind(). element() and remapOf() then read what the binding wrote
 * into the tree. The bay and strip must exist before they are assigned or bound. Contexts, control
 * attributes and bound controls stay in the fixture, so the references handed out outlive the call
 * that made them.
 */
#pragma once

// Small desks for the touch-screen map logic's tests, in the real
// PhysicalDesk and VirtualDesk plug-ins: physical bays with strips, each
// with its virtual bay (the bay state attributes), virtual strips with two
// touch-screen knobs and a button whose "Destination" arrays have five
// elements, and touch-field buttons with "RemapTo"; the control types of the
// types' double.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "physicaldesk/PhysicalDesk.h"
#include "platform/text.h"
#include "tactronixmaplogic/BayContext.h"
#include "tactronixmaplogic/BoundControl.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk/CollectionImpl.h"
#include "zelktest/gui_controls_double.h"
#include "zelktest/test_host.h"

namespace touchtest {

// The members are public because free helpers, such as one building a control for a given strip,
// call them on a TouchFixture&. Table tests also run TearDown() and SetUp() between cases to get a
// fresh tree.
class TouchFixture : public testing::Test {
 public:
  void SetUp() override {
    host.startTestPlugins();
    physical = physicaldesk::findPhysicalDesk(host);
    desk = virtualdesk::findVirtualDesk(host);
    // A failed assertion here leaves SetUp() before the control types are added.
    ASSERT_NE(physical, nullptr);
    ASSERT_NE(desk, nullptr);
    // The shipped definitions write an element as a path below the strip, with its leading separator.
    types.addType("Encoder", {{"\\Knobs\\Tactronix Knob %0%", {{"Default", L"Level"}, {"Fine", L"Fine %channel%"}}},
                              {"\\Buttons\\Tactronix Button %0%", {{"Default", L"On"}}}});
    // "%0%" in the path is the element position, while in the text it is the first variable. With
    // strip "7", USB ID 2 and variables A and B, the text becomes "7 2 Dazedazo 2 A|B|%2%", as
    // there is no third variable.
    types.addType("Labelled", {{"Knobs\\Tactronix Knob %0%", {{"Default", L"%channel% %bay% %bayname% %0%|%1%|%2%"}}}});
    // Without elements this type writes no destination, so only the remaps of its buttons show.
    types.addType("Touch", {});
  }
  void TearDown() override {
    // Destroying a bound control empties the elements and remaps it still owns, so this must come
    // before the host releases the tree.
    bound.clear();
    host.releaseAll();
  }

  // A physical bay with its virtual bay and strips "Strip 1".. "Strip <strips>".
  tactronixmaplogic::BayContext& addBay(const std::string& name, std::int32_t usbId, int strips) {
    // The USB ID counts from 1 and picks the bay's element in the "Destination" arrays: ID 2
    // writes index 1. Five elements leave room for IDs 1 to 5.
    virtualdesk::Bay& virtualBay = desk->bays().add(name);
    zelk::Attributes& state = virtualBay.getAttributes();
    state.add("SelectedStripIndex", std::int32_t{-1});
    state.add("TactronixElementsMode", std::wstring(L"Default"));
    state.add("SelectedVirtualStrip", zelk::ItemReference());
    state.add("SelectedVirtualEffect", zelk::ItemReference());
    addTouchFields(virtualBay.buttons());
    physicaldesk::Bay& bay = physical->bays().add(name);
    bay.getAttributes().add("USB ID", usbId);
    bay.getAttributes().add("AssignedVirtualBay", static_cast<const zelk::GenericItem&>(virtualBay).getReference());
    for (int s = 1; s <= strips; ++s)
      bay.strips().add("Strip " + std::to_string(s)).getAttributes().add("AssignedVirtualStrip", zelk::ItemReference());
    // Read last, once the state attributes and the link to the virtual bay are in place.
    contexts.push_back(std::make_unique<tactronixmaplogic::BayContext>(tactronixmaplogic::readBayContext(bay)));
    return *contexts.back();
  }

  // A virtual strip of the type with the touch-screen elements 1 and 2.
  virtualdesk::Strip& addStrip(const std::string& name, const std::wstring& type) {
    virtualdesk::Strip& strip = desk->strips().add(name);
    strip.getAttributes().add("Type", type);
    for (int n = 1; n <= 2; ++n)
      strip.knobs().add("Tactronix Knob " + std::to_string(n)).getAttributes().add("Destination", fiveEmpty());
    // There is no second button, so an encoder at element position 2 binds its knob alone.
    strip.buttons().add("Tactronix Button 1").getAttributes().add("Destination", fiveEmpty());
    addTouchFields(strip.buttons());
    return strip;
  }
  static void addTouchFields(virtualdesk::Buttons& buttons) {
    for (const char* name : {"Touch A", "Touch B"})
      buttons.add(name).getAttributes().add("RemapTo", std::wstring());
  }
  static zelk::StringArray fiveEmpty() { return zelk::StringArray(5); }

  // A null strip writes an empty reference, which unassigns the position.
  void assign(const std::string& bay, int strip, const zelk::GenericItem* to) {
    physical->bays()
        .find(bay)
        .strips()
        .find("Strip " + std::to_string(strip))
        .getAttributes()
        .find("AssignedVirtualStrip")
        .setValue(to != nullptr ? to->getReference() : zelk::ItemReference());
  }
  static zelk::ItemReference referenceTo(const zelk::GenericItem& item) { return item.getReference(); }

  // The attributes of a touch-screen control (strings; "Variables" an array).
  zelk::Attributes& control(std::vector<std::pair<std::string, std::wstring>> strings,
                            zelk::StringArray variables = {}) {
    auto& attributes = *controls.emplace_back(std::make_unique<AttributesImpl<0>>());
    for (const auto& [name, value] : strings)
      attributes.add(name, value);
    // Without variables the attribute is absent rather than empty.
    if (!variables.empty()) attributes.add("Variables", variables);
    return attributes;
  }
  tactronixmaplogic::BoundControl& bind(const zelk::Attributes& attributes, const tactronixmaplogic::BayContext& bay,
                                        std::vector<tactronixmaplogic::TouchButton> buttons = {}) {
    desks = std::make_unique<tactronixmaplogic::Desks>(
        tactronixmaplogic::Desks{*physical, desk->strips(), types.guiControls().controlTypes()});
    // If the constructor throws, nothing is appended, so bound.back() is still the last control
    // that was bound.
    bound.push_back(std::make_unique<tactronixmaplogic::BoundControl>(attributes, std::move(buttons), bay, *desks));
    return *bound.back();
  }

  zelk::Attribute& destination(const std::string& strip, const std::string& kind, int element) {
    virtualdesk::Strip& s = desk->strips().find(strip);
    // The cast gives both branches the common type GenericItem&, as knobs and buttons are
    // different classes.
    zelk::GenericItem& item =
        kind == "Knobs" ? static_cast<zelk::GenericItem&>(s.knobs().find("Tactronix Knob " + std::to_string(element)))
                        : s.buttons().find("Tactronix Button " + std::to_string(element));
    return item.getAttributes().find("Destination");
  }
  // The knob counts from 1 but the bay from 0, so ("7", 2, 1) is knob 2 for USB ID 2.
  std::wstring element(const std::string& strip, int knob, std::size_t bay) {
    return destination(strip, "Knobs", knob).getValueAsStringArray().at(bay);
  }
  std::wstring remapOf(virtualdesk::Buttons& buttons, const char* field) {
    return buttons.find(field).getAttributes().find("RemapTo").getValueAsString();
  }

  zelktest::TestHost host;
  zelktest::GuiControlsDouble types;
  // Looked up again by each SetUp(), so neither pointer may be used between TearDown() and the
  // next SetUp().
  physicaldesk::PhysicalDesk* physical = nullptr;
  virtualdesk::VirtualDesk* desk = nullptr;
  std::vector<std::unique_ptr<tactronixmaplogic::BayContext>> contexts;
  std::vector<std::unique_ptr<AttributesImpl<0>>> controls;
  std::unique_ptr<tactronixmaplogic::Desks> desks;
  // Declared last and therefore destroyed first, ahead of the attributes, contexts and host above.
  std::vector<std::unique_ptr<tactronixmaplogic::BoundControl>> bound;
};

}  // namespace touchtest
