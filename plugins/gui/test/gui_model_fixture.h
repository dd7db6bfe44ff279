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
#include "zelktest/gui_test_bays.h"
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
    return zelktest::addGuiBay(screens, *physical, *desk, bayType + " " + std::to_string(typeIndex + 1), bayType, usbId,
                               typeIndex);
  }
  static zelk::Attribute& addArea(graphicalui::Bay& bay, const std::string& name, zelk::StringArray visible) {
    return zelktest::addGuiArea(bay, name, std::move(visible));
  }
  static graphicalui::Control& place(graphicalui::Bay& bay, const std::string& screen, const std::string& name,
                                     const std::wstring& type) {
    return zelktest::placeGuiControl(bay, screen, name, type);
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
