// The screen logic in a host on the shipped Di6 and Ke1 trees: the surface
// driver makes the model's bays, the touch screens' model "GraphicalUI" one
// GUI bay per physical bay from the shipped graphical-UI folder, and the
// state machines drive the conditions.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "graphicalui/GraphicalUI.h"
#include "messagelog/MessageLog.h"
#include "physicaldesk/PhysicalDesk.h"
#include "platform/text.h"
#include "screenlogic/ScreenLogic.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelktest/plugin_module.h"
#include "zelktest/program_folder.h"
#include "zelktest/test_host.h"

namespace {

using Names = std::vector<std::string>;

class ScreensInHost : public testing::TestWithParam<const wchar_t*> {
 protected:
  void SetUp() override {
    host_.product = GetParam();
    host_.mainDirectory = program_.mainDirectory();
    std::vector<zelk::Plugin*> first;
    for (const wchar_t* name : {L"Xml", L"Status", L"Events", L"MessageLog", L"Tables", L"Mixer", L"VirtualDesk",
                                L"PhysicalDesk", L"ControlMapping", L"Core", L"TreeFactory", L"RizeDuzuvu"})
      first.push_back(module(name));
    started_ = host_.startInHostOrder(first);
    physicaldesk::Bays& bays = physicaldesk::findPhysicalDesk(host_)->bays();
    for (std::size_t i = 0; i < bays.getCount(); ++i)
      types_.push_back(plat::toUtf8(bays.getAt(i).getAttributes().find("Bay Type").getValueAsString()));
    // The touch screens' model starts once the surface driver has made the
    // bays (the host starts an extension right after the plug-in it extends).
    for (const std::wstring& name :
         host_.startInHostOrder({module(L"GraphicalUI"), module(L"StripLogic"), module(L"ModeSelection"),
                                 module(L"States"), module(L"ScreenLogic")}))
      started_.push_back(name);
    screens_ = graphicalui::findGraphicalUI(host_);
    ASSERT_NE(screens_, nullptr);
  }
  void TearDown() override { host_.releaseAll(); }
  static zelk::Plugin* module(const wchar_t* name) {
    return zelktest::moduleAt(zelktest::testPluginModule(name).c_str()).plugin();
  }

  Names areas(std::size_t bay) {
    Names names;
    const graphicalui::Areas& all = screens_->bays().getAt(bay).areas();
    for (std::size_t i = 0; i < all.getCount(); ++i)
      names.push_back(all.getAt(i).getName());
    return names;
  }
  Names visible(std::size_t bay, const std::string& area) {
    Names names;
    const zelk::Attributes& shown = screens_->bays().getAt(bay).areas().find(area).getAttributes();
    for (const std::wstring& name : shown.find("Visible Screens").getValueAsStringArray())
      names.push_back(plat::toUtf8(name));
    return names;
  }
  std::size_t controlBay() const {
    for (std::size_t i = 0; i < types_.size(); ++i) {
      if (types_[i].starts_with("Rovudivado")) return i;
    }
    ADD_FAILURE() << "no control bay";
    return 0;
  }
  void press(std::size_t bay, const std::string& button) {
    zelk::Attribute& value =
        virtualdesk::findVirtualDesk(host_)->bays().getAt(bay).buttons().find(button).getAttributes().find("Value");
    value.setValue(1);
    value.setValue(0);
  }

  zelktest::ProgramFolder program_;
  zelktest::TestHost host_;
  graphicalui::GraphicalUI* screens_ = nullptr;
  std::vector<std::wstring> started_;
  std::vector<std::string> types_;
};

TEST_P(ScreensInHost, EveryBayGetsItsAreasWithTheDefaultScreensAndMenuChangesTheControlBay) {
  ASSERT_NE(std::find(started_.begin(), started_.end(), L"ScreenLogic"), started_.end());
  ASSERT_NE(std::find(started_.begin(), started_.end(), L"GraphicalUI"), started_.end());
  for (const events::LogmessageData& message :
       messagelog::findMessageLog(host_)->getLogmessages({L"GraphicalUI", messagelog::kSysError}))
    ADD_FAILURE() << "posted: " << plat::toUtf8(message.text);
  ASSERT_EQ(screens_->bays().getCount(), types_.size());
  ASSERT_NE(std::find(started_.begin(), started_.end(), L"States"), started_.end());
  ASSERT_GE(types_.size(), 2u);
  const Names control = {"ButtonPanel",
                         "FaderEmulation",
                         "InfoPanel",
                         "LabelControls",
                         "MetersBottom",
                         "MetersTopLeft",
                         "MetersTopRight",
                         "RovudivadoEmulationLeft",
                         "RovudivadoEmulationRight",
                         "ScreenPreview",
                         "Tactronix",
                         "TactronixRotaryEmulation",
                         "TouchBottom",
                         "TouchTopLeft",
                         "TouchTopRight"};
  const Names fader = {"FaderEmulation", "FadersPreview", "LabelControls", "Tactronix", "Touch"};
  for (std::size_t bay = 0; bay < types_.size(); ++bay) {
    SCOPED_TRACE(types_[bay]);
    if (types_[bay].starts_with("Rovudivado")) {
      EXPECT_EQ(areas(bay), control);
      EXPECT_EQ(visible(bay, "Tactronix"), Names{"TactronixRovudivadoControls"});
      EXPECT_EQ(visible(bay, "TouchTopLeft"), Names{"ShowOverview"});
      EXPECT_EQ(visible(bay, "TouchTopRight"), Names{"SystemStatusOverview"});
      EXPECT_EQ(visible(bay, "LabelControls"), Names{"LabelRovudivadoControls"});
      EXPECT_EQ(visible(bay, "RovudivadoEmulationLeft"), Names{"RovudivadoEmulationTopLeft"});
      EXPECT_EQ(visible(bay, "RovudivadoEmulationRight"), Names{"RovudivadoEmulationTopRight"});
      EXPECT_EQ(visible(bay, "FaderEmulation"), Names{"DazedazoEmulation"});
    } else {
      EXPECT_EQ(areas(bay), fader);
      EXPECT_EQ(visible(bay, "Touch"), Names{"DefaultDazedazo"});
      EXPECT_EQ(
          visible(bay, "Tactronix"),
          Names{types_[bay] == "DazedazoKe1" ? "TactronixControlsScreenFastAssnAndFollow" : "TactronixControlsScreen"});
      EXPECT_EQ(visible(bay, "FaderEmulation"), Names{"DazedazoEmulation"});
    }
  }

  const std::size_t bay = controlBay();
  {
    SCOPED_TRACE("the emulation's view");
    zelk::Attribute* faders =
        host_.getAttribute("Status\\Categories\\Gui\\Parameters\\DisplayMode\\Attributes\\FadersEmulationVisible");
    ASSERT_NE(faders, nullptr);
    faders->setValue(std::int32_t{1});
    EXPECT_EQ(visible(bay, "RovudivadoEmulationLeft"), Names{"RovudivadoEmulationBottomLeft"});
    EXPECT_EQ(visible(bay, "RovudivadoEmulationRight"), Names{"RovudivadoEmulationBottomRightMasterSection"});
    faders->setValue(std::int32_t{0});
    EXPECT_EQ(visible(bay, "RovudivadoEmulationLeft"), Names{"RovudivadoEmulationTopLeft"});
    EXPECT_EQ(visible(bay, "RovudivadoEmulationRight"), Names{"RovudivadoEmulationTopRight"});
  }
  zelk::Attribute& menuCounter = screens_->bays().getAt(bay).getAttributes().find("Configure Menu Selected");
  EXPECT_EQ(menuCounter.getValueAsLong(), 0);
  press(bay, "Menu");
  EXPECT_EQ(visible(bay, "TouchTopLeft"), (Names{"Menu - Tabs", "Menu - Main"}));
  // The main page (the version page and the brightness panel) covers the top right.
  EXPECT_EQ(visible(bay, "TouchTopRight"), Names{});
  EXPECT_EQ(menuCounter.getValueAsLong(), 1);
  press(bay, "Menu FX");
  EXPECT_EQ(visible(bay, "TouchTopLeft"), (Names{"Menu - Tabs", "Menu - FX"}));
  EXPECT_EQ(visible(bay, "TouchTopRight"), Names{});
  EXPECT_EQ(menuCounter.getValueAsLong(), 0);
  EXPECT_EQ(screens_->bays().getAt(bay).getAttributes().find("FX Selected").getValueAsLong(), 1);
  press(bay, "Exit");
  press(bay, "Exit");
  EXPECT_EQ(visible(bay, "TouchTopLeft"), Names{"ShowOverview"});
  EXPECT_EQ(screens_->bays().getAt(bay).getAttributes().find("FX Selected").getValueAsLong(), 0);
  EXPECT_EQ(menuCounter.getValueAsLong(), 0);
}

// The effect type page of the selected unit: the TYPE field's key opens it
// with the unit's category, the category keys choose the grid and a grid key
// sets the unit's algorithm; EXIT goes back to the unit.
TEST_P(ScreensInHost, TheTypeKeyOpensTheTypePageWhoseKeysChooseTheUnitsAlgorithm) {
  for (const std::wstring& name : host_.startInHostOrder({module(L"MenuLogic")}))
    started_.push_back(name);
  ASSERT_NE(std::find(started_.begin(), started_.end(), L"MenuLogic"), started_.end());
  const std::size_t bay = controlBay();
  virtualdesk::Bay& desk = virtualdesk::findVirtualDesk(host_)->bays().getAt(bay);
  graphicalui::Bay& screens = screens_->bays().getAt(bay);
  zelk::Attribute& selected = screens.getAttributes().find("Configure FX Type Selected");
  zelk::Attribute& category =
      screens.screens().find("FX - Configure FX Type").getAttributes().find("Selected FX Category");
  zelk::Attribute* algorithm = host_.getAttribute("Mixer\\Effects\\3\\Attributes\\Algorithm");
  ASSERT_NE(algorithm, nullptr);
  EXPECT_EQ(category.getValueAsString(), L"Reverbs");

  press(bay, "Menu");
  press(bay, "Menu FX");
  press(bay, "Select Effect 3");
  const zelk::GenericItem* effect =
      desk.getAttributes().find("SelectedVirtualEffect").getValueAsItemReference().getItem();
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->getName(), "3");
  EXPECT_EQ(selected.getValueAsLong(), 0);

  press(bay, "Configure FX Type");
  EXPECT_EQ(visible(bay, "TouchTopLeft"), Names{"FX - Configure FX Type"});
  EXPECT_EQ(selected.getValueAsLong(), 1);
  EXPECT_EQ(category.getValueAsString(), L"Reverbs");  // the category of "Small Hall"
  press(bay, "FX Type Category Delays");
  EXPECT_EQ(category.getValueAsString(), L"Delays");
  EXPECT_EQ(visible(bay, "TouchTopLeft"), Names{"FX - Configure FX Type"});
  // Key 8: column 1, row 1 of the delays' grid.
  press(bay, "FX Type Selection K8 42");
  EXPECT_EQ(algorithm->getValueAsString(), L"Pong Delay");
  press(bay, "FX Type Category Misc");
  EXPECT_EQ(category.getValueAsString(), L"Misc");
  EXPECT_EQ(algorithm->getValueAsString(), L"Pong Delay");

  press(bay, "Exit");
  EXPECT_EQ(visible(bay, "TouchTopLeft"), (Names{"Menu - Tabs", "Menu - FX"}));
  EXPECT_EQ(desk.getAttributes().find("TouchTopLeftMode").getValueAsString(), L"FX Selected");
  EXPECT_EQ(selected.getValueAsLong(), 0);
  // Opened again, the page shows the unit's category.
  press(bay, "Configure FX Type");
  EXPECT_EQ(category.getValueAsString(), L"Delays");
  press(bay, "Menu FX");
  EXPECT_EQ(visible(bay, "TouchTopLeft"), (Names{"Menu - Tabs", "Menu - FX"}));
  EXPECT_EQ(desk.getAttributes().find("TouchTopLeftMode").getValueAsString(), L"FX");
  EXPECT_EQ(selected.getValueAsLong(), 0);
}

// The main menu's tabs and the System menu: SYSTEM shows the desk page under
// the tab row with "CurrentMenu" SYSTEM; the category keys move between the
// pages, the stage-box keys choose the box; the power key shows the power-off
// page over any page and its cancel goes back; a file operation's progress
// covers the page while it runs and gives it back when it ends.
TEST_P(ScreensInHost, TheTabsAndTheSystemMenusKeysMoveBetweenThePages) {
  const std::size_t bay = controlBay();
  virtualdesk::Bay& desk = virtualdesk::findVirtualDesk(host_)->bays().getAt(bay);
  const zelk::Attribute& machine = desk.getAttributes().find("TactronixStateMachine");
  press(bay, "Menu");
  press(bay, "Menu Tab SYSTEM");
  EXPECT_EQ(machine.getValueAsString(), L"Menu - System - Desk");
  EXPECT_EQ(visible(bay, "TouchTopLeft"), (Names{"Menu - Tabs", "Menu - System - Desk"}));
  EXPECT_EQ(visible(bay, "TouchTopRight"), Names{});
  EXPECT_EQ(desk.getAttributes().find("CurrentMenu").getValueAsString(), L"SYSTEM");
  EXPECT_EQ(desk.getAttributes().find("TouchCellMappingMode").getValueAsString(), L"Bay");
  press(bay, "System Category Stagebox");
  EXPECT_EQ(visible(bay, "TouchTopLeft"), (Names{"Menu - Tabs", "Menu - System - Stagebox"}));
  press(bay, "Select Stagebox 5");
  EXPECT_EQ(desk.getAttributes().find("SelectedItem").getValueAsString(), L"5");
  EXPECT_EQ(machine.getValueAsString(), L"Menu - System - Stagebox");
  press(bay, "System Category Local I/O");
  EXPECT_EQ(visible(bay, "TouchTopLeft"), (Names{"Menu - Tabs", "Menu - System - Local I/O"}));
  press(bay, "Menu Tab SYNC");
  EXPECT_EQ(visible(bay, "TouchTopLeft"), (Names{"Menu - Tabs", "Sync"}));
  EXPECT_EQ(desk.getAttributes().find("CurrentMenu").getValueAsString(), L"SYNC");
  press(bay, "Menu Tab MAIN");
  EXPECT_EQ(visible(bay, "TouchTopLeft"), (Names{"Menu - Tabs", "Menu - Main"}));
  EXPECT_EQ(visible(bay, "TouchTopRight"), Names{});

  press(bay, "Power Off");
  EXPECT_EQ(machine.getValueAsString(), L"Power Off");
  EXPECT_EQ(visible(bay, "TouchTopLeft"), Names{"PowerOff"});
  press(bay, "Confirmation Cancel");
  EXPECT_EQ(machine.getValueAsString(), L"Menu");
  EXPECT_EQ(visible(bay, "TouchTopLeft"), (Names{"Menu - Tabs", "Menu - Main"}));
  EXPECT_EQ(desk.getAttributes().find("ConfirmedAction").getValueAsString(), L"");

  zelk::Attribute* operation =
      host_.getAttribute("Status\\Categories\\Files\\Parameters\\File Operation\\Attributes\\Value");
  ASSERT_NE(operation, nullptr);
  operation->setValue(std::wstring(L"Copy Directory"));
  EXPECT_EQ(visible(bay, "TouchTopLeft"), Names{"FileOperationProgress"});
  EXPECT_EQ(visible(bay, "TouchTopRight"), Names{});
  for (std::size_t other = 0; other < types_.size(); ++other)
    if (other != bay) EXPECT_EQ(visible(other, "Touch"), Names{"FileOperationProgress"});
  operation->setValue(std::wstring());
  EXPECT_EQ(visible(bay, "TouchTopLeft"), (Names{"Menu - Tabs", "Menu - Main"}));
  EXPECT_EQ(visible(bay, "TouchTopRight"), Names{});
  for (std::size_t other = 0; other < types_.size(); ++other)
    if (other != bay) EXPECT_EQ(visible(other, "Touch"), Names{"DefaultDazedazo"});
}

// The setup pages their owners open, each through the owner's attribute: a
// fader bay's "TouchMode" "Strip Assignment" shows the strip selection, a
// strip's page key the source page (the bay's touch cells), EXIT the strip
// selection again and the touch mode emptied the strips' page; "Pairing" in
// a fader bay's "TouchTopLeftMode" (or its "TouchMode") shows the channel
// link page until EXIT;
// the control bay's "CurrentSetupScreen" "Function Key" the function key
// page and its "TouchMode" "Pairing" its channel link page, each until MENU,
// which closes it.
TEST_P(ScreensInHost, TheShowMenusQuestionsEachShowTheirPageOnTheBaysCellsAndAnswerTheirWords) {
  const std::size_t control = controlBay();
  zelk::Attributes& desk = virtualdesk::findVirtualDesk(host_)->bays().getAt(control).getAttributes();
  press(control, "Menu");
  press(control, "Menu Tab SHOW");
  const Names menu = visible(control, "TouchTopLeft");
  ASSERT_FALSE(menu.empty());
  struct Case {
    const char* request;
    const char* key;   // the answer key pressed on the page
    const char* word;  // what it answers ("": nothing)
    const char* then;  // the page it goes on to (null: back to the menu)
  };
  const Case cases[] = {
      {"Show Load Save", "Confirmation OK", "LoadSaveShow", nullptr},
      {"Show Load Save", "Confirmation OK Input", "LoadShow", nullptr},
      {"Show Export Save", "Confirmation OK Input", "ShowExport", nullptr},
      {"Show Save", "Confirmation OK", "SaveShow", nullptr},
      {"Show Overwrite", "Confirmation Cancel", "ReturnToShowSaveAs", "Show SaveAs"},
      {"Show Overwrite Loaded", "Confirmation OK", "ShowOverwriteLoaded", nullptr},
      {"Show Delete Local", "Confirmation OK", "DeleteShowLocal", nullptr},
      {"Show Delete External", "Confirmation Cancel", "", nullptr},
      {"Show Import Overwrite", "Confirmation OK", "ShowImportOverwrite", nullptr},
      {"Show Export Save Overwrite", "Confirmation OK", "ShowExportSaveOverwrite", "Show Export Overwrite"},
      {"Show Export Overwrite", "Confirmation OK", "ShowExportOverwrite", nullptr},
      {"Show Already Loaded", "Confirmation OK", "", nullptr},
      {"Show Default", "Confirmation OK", "", nullptr},
      {"Show Rename", "Confirmation OK", "", nullptr},
      {"Show Delete Loaded", "Confirmation OK", "", nullptr},
      {"Show Diskspace", "Confirmation OK", "", nullptr},
      {"Show Import Loaded", "Confirmation OK", "", nullptr},
  };
  // The words answered (a page gone on to clears the word as it opens: the menu has read it by then).
  struct Answers final : zelk::AttributeEventSink {
    std::wstring last;
    void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) override {
      if (!attribute.getValueAsString().empty()) last = attribute.getValueAsString();
    }
  } answers;
  zelk::Attribute& confirmed = desk.find("ConfirmedAction");
  confirmed.addEventSink(&answers);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.request) + " " + c.key);
    answers.last.clear();
    desk.find("ConfirmationRequest").setValue(plat::fromUtf8(c.request));
    EXPECT_EQ(visible(control, "TouchTopLeft"), Names{c.request});
    EXPECT_EQ(desk.find("TouchCellMappingMode").getValueAsString(), L"Bay");
    press(control, c.key);
    EXPECT_EQ(answers.last, plat::fromUtf8(c.word));
    if (c.then != nullptr) {
      EXPECT_EQ(visible(control, "TouchTopLeft"), Names{std::string(c.then) == "Show SaveAs" ? "Keyboard" : c.then});
      press(control, std::string(c.then) == "Show SaveAs" ? "Exit" : "Confirmation Cancel");
    }
    EXPECT_EQ(visible(control, "TouchTopLeft"), menu);
    desk.find("ConfirmationRequest").setValue(std::wstring());
  }
  confirmed.removeEventSink(&answers);
  // The name entries: the keyboard page on the edited text, EXIT back.
  for (const char* request : {"Show SaveAs", "Show Rename Local", "Show Rename External"}) {
    SCOPED_TRACE(request);
    desk.find("ConfirmationRequest").setValue(plat::fromUtf8(request));
    EXPECT_EQ(visible(control, "TouchTopLeft"), Names{"Keyboard"});
    EXPECT_TRUE(desk.find("KeyboardInputLongLabel").getValueAsString().starts_with(L"Status\\Categories\\Show\\"));
    press(control, "Exit");
    EXPECT_EQ(visible(control, "TouchTopLeft"), menu);
    EXPECT_EQ(desk.find("KeyboardInputLongLabel").getValueAsString(), L"");
    desk.find("ConfirmationRequest").setValue(std::wstring());
  }
}

TEST_P(ScreensInHost, TheSetupPagesFollowTheirOwnersAttributesAndLeaveOnTheirKeys) {
  const std::size_t control = controlBay();
  const std::size_t fader = control == 0 ? 1 : 0;
  virtualdesk::Bays& bays = virtualdesk::findVirtualDesk(host_)->bays();
  zelk::Attributes& desk = bays.getAt(fader).getAttributes();
  const zelk::Attribute& machine = desk.find("TactronixStateMachine");
  const std::string pageKey = "VirtualDesk\\Bays\\" + bays.getAt(fader).getName() + "\\Strips\\Strip 1\\Buttons\\" +
                              (std::wstring(GetParam()) == L"Ke1" ? "K1 5" : "K1 3") + "\\Attributes\\Value";
  zelk::Attribute* key = host_.getAttribute(pageKey);
  ASSERT_NE(key, nullptr) << pageKey;

  desk.find("TouchMode").setValue(std::wstring(L"Strip Assignment"));
  EXPECT_EQ(machine.getValueAsString(), L"Strip Assignment");
  EXPECT_EQ(visible(fader, "Touch"), Names{"DazedazoStripAssignmentStripSelection"});
  EXPECT_EQ(desk.find("TouchCellMappingMode").getValueAsString(), L"Strip");
  key->setValue(1);
  key->setValue(0);
  EXPECT_EQ(machine.getValueAsString(), L"Strip Assignment - Source");
  EXPECT_EQ(visible(fader, "Touch"), Names{"StripAssignmentSourceSelection"});
  EXPECT_EQ(desk.find("TouchCellMappingMode").getValueAsString(), L"Bay");
  press(fader, "Exit");
  EXPECT_EQ(visible(fader, "Touch"), Names{"DazedazoStripAssignmentStripSelection"});
  EXPECT_EQ(desk.find("TouchCellMappingMode").getValueAsString(), L"Strip");
  desk.find("TouchMode").setValue(std::wstring());
  EXPECT_EQ(machine.getValueAsString(), L"Default Dazedazo");
  EXPECT_EQ(visible(fader, "Touch"), Names{"DefaultDazedazo"});

  desk.find("TouchTopLeftMode").setValue(std::wstring(L"Pairing"));
  EXPECT_EQ(machine.getValueAsString(), L"Channel Link");
  EXPECT_EQ(visible(fader, "Touch"), Names{"ChannelLink"});
  press(fader, "Exit");
  EXPECT_EQ(desk.find("TouchTopLeftMode").getValueAsString(), L"");
  EXPECT_EQ(visible(fader, "Touch"), Names{"DefaultDazedazo"});
  // The bay's "TouchMode" "Pairing" opens it too (the page of a bay whose type
  // is not "Dazedazo", a Ke1's, follows that mode), and the page sets both.
  desk.find("TouchMode").setValue(std::wstring(L"Pairing"));
  EXPECT_EQ(machine.getValueAsString(), L"Channel Link");
  EXPECT_EQ(desk.find("TouchTopLeftMode").getValueAsString(), L"Pairing");
  EXPECT_EQ(visible(fader, "Touch"), Names{"ChannelLink"});
  press(fader, "Exit");
  EXPECT_EQ(machine.getValueAsString(), L"Default Dazedazo");
  EXPECT_EQ(desk.find("TouchMode").getValueAsString(), L"");
  EXPECT_EQ(desk.find("TouchTopLeftMode").getValueAsString(), L"");
  EXPECT_EQ(visible(fader, "Touch"), Names{"DefaultDazedazo"});

  zelk::Attributes& controlDesk = bays.getAt(control).getAttributes();
  controlDesk.find("CurrentSetupScreen").setValue(std::wstring(L"Function Key"));
  EXPECT_EQ(controlDesk.find("TactronixStateMachine").getValueAsString(), L"Function Key Setup");
  EXPECT_EQ(visible(control, "TouchTopLeft"), Names{"FunctionKeySetup"});
  EXPECT_EQ(controlDesk.find("TouchCellMappingMode").getValueAsString(), L"Bay");
  press(control, "Menu");
  EXPECT_EQ(controlDesk.find("CurrentSetupScreen").getValueAsString(), L"");
  EXPECT_EQ(visible(control, "TouchTopLeft"), (Names{"Menu - Tabs", "Menu - Main"}));
  // The control bay's channel link page (its "TouchMode"): MENU leaves it and closes the page.
  press(control, "Exit");
  controlDesk.find("TouchMode").setValue(std::wstring(L"Pairing"));
  EXPECT_EQ(controlDesk.find("TactronixStateMachine").getValueAsString(), L"Channel Link");
  if (std::wstring(GetParam()) != L"Ke1") EXPECT_EQ(visible(control, "TouchTopLeft"), Names{"ChannelLink"});
  press(control, "Menu");
  EXPECT_EQ(controlDesk.find("TouchMode").getValueAsString(), L"");
  EXPECT_EQ(visible(control, "TouchTopLeft"), (Names{"Menu - Tabs", "Menu - Main"}));
}

INSTANTIATE_TEST_SUITE_P(Models, ScreensInHost, testing::Values(L"Di6", L"Ke1"),
                         [](const testing::TestParamInfo<const wchar_t*>& info) { return plat::toUtf8(info.param); });

}  // namespace
