#pragma once

// The GUI model's tests: a host with the real Status (the GUI settings),
// Tables, Mixer, PhysicalDesk and VirtualDesk plug-ins, the doubles of the
// screens, the control types and the events (timers ticked by hand), and
// bays made by the test: a physical bay with its virtual bay and the
// screens' bay that shows it.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "guimessage/Messages.h"
#include "guimodel/BayContext.h"
#include "physicaldesk/PhysicalDesk.h"
#include "platform/text.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelktest/graphical_ui_double.h"
#include "zelktest/gui_controls_double.h"
#include "zelktest/gui_settings_double.h"
#include "zelktest/manual_events.h"
#include "zelktest/program_folder.h"
#include "zelktest/test_host.h"

namespace guitest {

class GuiModelFixture : public testing::Test {
 public:
  void SetUp() override {
    host.mainDirectory = program.mainDirectory();
    host.product = L"Di6";
    host.add(events);
    host.add(screens);
    host.add(types);
    const std::vector<std::wstring> started = host.startTestPlugins();
    for (const wchar_t* needed : {L"Status", L"Tables", L"PhysicalDesk", L"VirtualDesk"})
      ASSERT_NE(std::find(started.begin(), started.end(), needed), started.end())
          << "not started: " << plat::toUtf8(needed);
    physical = physicaldesk::findPhysicalDesk(host);
    desk = virtualdesk::findVirtualDesk(host);
    ASSERT_NE(physical, nullptr);
    ASSERT_NE(desk, nullptr);
    settings = std::make_unique<zelktest::GuiSettingsDouble>(host);
  }
  void TearDown() override {
    releaseModel();
    guimessage::discardPending();
    settings.reset();
    host.releaseAll();
  }

  // The model under test goes before the trees it watches.
  virtual void releaseModel() {}

  // A screens' bay of the bay type, showing a new physical bay of that type
  // (USB ID usbId, "<type> Index" typeIndex) and its virtual bay.
  zelktest::screens::Bay& addBay(const std::string& bayType, std::int32_t usbId, std::int32_t typeIndex) {
    const std::string name = bayType + " " + std::to_string(typeIndex + 1);
    virtualdesk::Bay& virtualBay = desk->bays().add(name);
    zelk::Attributes& selection = virtualBay.getAttributes();
    selection.add("SelectedStripIndex", std::int32_t{-1});
    selection.add("SelectedItem", std::wstring(L"EQ"));
    selection.add("TactronixElementsMode", std::wstring(L"Default"));
    selection.add("SelectedVirtualStrip", zelk::ItemReference());
    selection.add("SelectedVirtualEffect", zelk::ItemReference());
    physicaldesk::Bay& bay = physical->bays().add(name);
    zelk::Attributes& attributes = bay.getAttributes();
    attributes.add("USB ID", usbId);
    attributes.add("Bay Type", std::wstring(bayType.begin(), bayType.end()));
    attributes.add(bayType + " Index", typeIndex);
    attributes.add("AssignedVirtualBay", static_cast<const zelk::GenericItem&>(virtualBay).getReference());
    zelktest::screens::Bay& shown = screens.addBay(bayType);
    shown.getAttributes().find("physicaldesk::Bay").setValue(static_cast<const zelk::GenericItem&>(bay).getReference());
    return shown;
  }

  // An area of the bay showing those screens.
  static zelk::Attribute& addArea(graphicalui::Bay& bay, const std::string& name, zelk::StringArray visible) {
    return bay.areas().create(name).getAttributes().add("Visible Screens", visible);
  }

  // A control of the type placed on the bay's screen.
  static graphicalui::Control& place(graphicalui::Bay& bay, const std::string& screen, const std::string& name,
                                     const std::wstring& type) {
    auto* control = new zelktest::screens::Control(name);
    control->getAttributes().add("ControlName", type);
    static_cast<zelktest::screens::Screen&>(bay.screens().find(screen)).controls().add(control);
    return *control;
  }

  zelk::Attribute& setting(const std::string& key) { return settings->getSetting(key); }

  zelktest::ProgramFolder program;
  zelktest::TestHost host;
  zelktest::ManualEvents events;
  zelktest::GraphicalUIDouble screens;
  zelktest::GuiControlsDouble types;
  std::unique_ptr<zelktest::GuiSettingsDouble> settings;
  physicaldesk::PhysicalDesk* physical = nullptr;
  virtualdesk::VirtualDesk* desk = nullptr;
};

}  // namespace guitest
