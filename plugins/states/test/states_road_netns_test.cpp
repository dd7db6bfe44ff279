// The road of a surface key to the bay state machines on a Di6 as StartZelk
// runs it, inside the private network namespace of scripts/netns: the
// program ZelkSurfaceSim plays the model's bays over its sockets, the
// simulated DSP core listens on the core's address, and every plug-in of the
// program folder runs in this process. "press 4 MENU" typed into the surface
// reaches the control bay's virtual key "Menu" through the control mapping,
// and the touch-screen machine of "Rovudivado 1" moves to "Menu" with one
// line in States.log, its touch screen's top-left area in the graphical UI
// showing the main menu; the same key brings it back.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "coresim/CoreSimulator.h"
#include "platform/fs.h"
#include "platform/text.h"
#include "zelk/Attribute.h"
#include "zelk/Item.h"
#include "zelkhost/InProcessHost.h"
#include "zelktest/message_pump.h"
#include "zelktest/network_namespace.h"
#include "zelktest/program_process.h"
#include "zelktest/road_test.h"
#include "zelktest/scratch_folder.h"
#include "zelktest/surface_simulator.h"

namespace {

using namespace std::chrono_literals;

class StatesRoad : public zelktest::RoadTest {
 protected:
  StatesRoad() : RoadTest("states-road") {}

  void type(const std::string& line) { ASSERT_TRUE(surface_->type(line)); }
  // A knob's value as a list, whether the attribute holds one long or one per bay.
  static zelk::LongArray values(const zelk::Attribute& attribute) {
    if (attribute.getType() == zelk::kTypeLongArray) return attribute.getValueAsLongArray();
    return {attribute.getValueAsLong()};
  }
  // A parameter's value, whether the mixer holds it as a long or a double.
  static double number(const zelk::Attribute& attribute) {
    if (attribute.getType() == zelk::kTypeLong) return attribute.getValueAsLong();
    return attribute.getValueAsDouble();
  }
  std::size_t logLines() {
    const auto text = plat::fs::readFile(host_->plugins().getValue(L"DataDirectory") + L"\\Logfiles\\States.log");
    std::size_t lines = 0;
    if (text)
      for (const char c : *text)
        lines += c == '\n';
    return lines;
  }
};

TEST_F(StatesRoad, TheMenuKeyOfTheSurfaceMovesTheControlBaysMachine) {
  ASSERT_NO_FATAL_FAILURE(start());
  ASSERT_NE(host_->getPlugin(L"States"), nullptr);
  ASSERT_NE(host_->getPlugin(L"ControlMappingClient"), nullptr);
  zelk::Attribute& machine = at("VirtualDesk\\Bays\\Rovudivado 1\\Attributes\\TactronixStateMachine");
  ASSERT_EQ(machine.getValueAsString(), L"Default Rovudivado");
  const std::size_t before = logLines();

  // The graphical UI's bay of the control bay, and the area the main menu fills.
  std::string screenBay;
  for (int k = 1; k <= 8 && screenBay.empty(); ++k) {
    const std::string bay = "GraphicalUI\\Bays\\Bay " + std::to_string(k);
    const zelk::Attribute* physical = host_->getAttribute(bay + "\\Attributes\\physicaldesk::Bay");
    if (physical != nullptr && physical->getValueAsItemReference().getItem() != nullptr &&
        physical->getValueAsItemReference().getItem()->getName() == "Rovudivado 1")
      screenBay = bay;
  }
  ASSERT_FALSE(screenBay.empty());
  zelk::Attribute& topLeft = at(screenBay + "\\Areas\\TouchTopLeft\\Attributes\\Visible Screens");
  const auto showsMenu = [&] {
    const zelk::StringArray shown = topLeft.getValueAsStringArray();
    return std::find(shown.begin(), shown.end(), L"Menu - Main") != shown.end();
  };
  ASSERT_FALSE(showsMenu());

  type("press 4 MENU");
  type("release 4 MENU");
  EXPECT_TRUE(zelktest::pumpUntil([&] { return machine.getValueAsString() == L"Menu"; }, 10s))
      << "the machine is in " << plat::toUtf8(machine.getValueAsString());
  zelktest::pumpUntil([] { return false; }, 300ms);
  EXPECT_EQ(logLines(), before + 1);
  EXPECT_TRUE(showsMenu());

  // Past the key's debounce, the same key leads back.
  zelktest::pumpUntil([] { return false; }, 200ms);
  type("press 4 MENU");
  type("release 4 MENU");
  EXPECT_TRUE(zelktest::pumpUntil([&] { return machine.getValueAsString() == L"Default Rovudivado"; }, 10s))
      << "the machine is in " << plat::toUtf8(machine.getValueAsString());
  EXPECT_EQ(logLines(), before + 2);
}

// The PC's offline editor: Ctrl and M down on the computer keyboard press
// the control bay's "MENU" through the emulation's shortcut, and the machine
// enters "Menu"; in the menu's message list "Messages Up" twice 100 ms apart
// moves "Current Index" by one and then by three.
TEST_F(StatesRoad, OnThePcCtrlMPressesMenuAndTheMessageListScrollsFaster) {
  ASSERT_NO_FATAL_FAILURE(start(zelkhost::StartSwitch::none));
  ASSERT_NE(host_->getPlugin(L"TactronixEmulation"), nullptr);
  zelk::Attribute& machine = at("VirtualDesk\\Bays\\Rovudivado 1\\Attributes\\TactronixStateMachine");
  ASSERT_EQ(machine.getValueAsString(), L"Default Rovudivado");
  const std::string keyboard = "Status\\Categories\\Keyboard\\Parameters\\ExternalKeyboard\\Attributes\\";
  zelk::Attribute& keys = at(keyboard + "VirtualKeyValues");
  // The emulation's main window has the keyboard and the mouse is somewhere,
  // as the GUI reports them.
  at("Status\\Categories\\Gui\\Parameters\\MouseEvent\\Attributes\\Position").setValue(zelk::LongArray{0, 0});
  at("Status\\Categories\\Offline Editor\\Parameters\\Gui\\Attributes\\MainWindowActive").setValue(std::int32_t{1});
  at(keyboard + "Ctrl").setValue(std::int32_t{1});
  keys.setValueAt('M', std::int32_t{1});
  keys.setValueAt('M', std::int32_t{0});
  at(keyboard + "Ctrl").setValue(std::int32_t{0});
  EXPECT_TRUE(zelktest::pumpUntil([&] { return machine.getValueAsString() == L"Menu"; }, 10s))
      << "the machine is in " << plat::toUtf8(machine.getValueAsString());

  zelk::Attribute& index =
      at("Status\\Categories\\System Information\\Parameters\\MessageLog\\Attributes\\Current Index");
  zelk::Attribute& up = at("VirtualDesk\\Bays\\Rovudivado 1\\Buttons\\Messages Up\\Attributes\\Value");
  // Ten messages back from the newest; "Messages Up" goes towards the newest.
  index.setValue(std::int32_t{10});
  const std::int32_t first = index.getValueAsLong();
  up.setValue(std::int32_t{1});
  up.setValue(std::int32_t{0});
  const std::int32_t second = index.getValueAsLong();
  zelktest::pumpFor(100ms);
  up.setValue(std::int32_t{1});
  up.setValue(std::int32_t{0});
  EXPECT_EQ(first - second, 1);
  EXPECT_EQ(second - index.getValueAsLong(), 3);
}

// A state that writes a touch mapping mode repoints the control bay's
// encoders: in the menu's effect page ("Effect") the first section encoder of
// strip 1 no longer turns the touch-screen knob of the channel the strip
// shows.
TEST_F(StatesRoad, TheEffectPageRepointsTheControlBaysEncoders) {
  ASSERT_NO_FATAL_FAILURE(start());
  ASSERT_NE(host_->getPlugin(L"States"), nullptr);
  // The control bay's bank of input channels.
  zelk::Attribute& bank = at("VirtualDesk\\Bays\\Rovudivado 1\\Buttons\\Rovudivado A\\Attributes\\Value");
  bank.setValue(std::int32_t{1});
  bank.setValue(std::int32_t{0});
  zelktest::pumpUntil([] { return false; }, 300ms);
  const std::string strip = "PhysicalDesk\\Bays\\Rovudivado 1\\Strips\\Strip 1";
  zelk::GenericItem* shown = at(strip + "\\Attributes\\AssignedVirtualStrip").getValueAsItemReference().getItem();
  ASSERT_NE(shown, nullptr);
  zelk::Attribute& knob =
      at("VirtualDesk\\Strips\\" + shown->getName() + "\\Knobs\\Tactronix Knob 1\\Attributes\\Value");
  zelk::Attribute& physical = at(strip + "\\Knobs\\TACTRONIX 1\\Attributes\\Value");
  zelk::LongArray before = values(knob);
  zelk::LongArray turned = values(physical);
  type("turn 4 1/TACTRONIX 1 3");
  ASSERT_TRUE(zelktest::pumpUntil([&] { return values(physical) != turned; }, 10s))
      << "the turn did not reach the physical desk";
  EXPECT_TRUE(zelktest::pumpUntil([&] { return values(knob) != before; }, 5s))
      << "in the default state the encoder does not turn the touch-screen knob of " << shown->getName() << " ("
      << plat::toUtf8(shown->getAttributes().find("Type").getValueAsString()) << "), mode "
      << plat::toUtf8(at("VirtualDesk\\Bays\\Rovudivado 1\\Attributes\\TouchMappingMode").getValueAsString())
      << ", physical " << values(physical).back();

  for (const char* key : {"Menu", "Menu FX", "Select Effect 1"}) {
    zelk::Attribute& value =
        at(std::string("VirtualDesk\\Bays\\Rovudivado 1\\Buttons\\") + key + "\\Attributes\\Value");
    value.setValue(std::int32_t{1});
    value.setValue(std::int32_t{0});
  }
  ASSERT_EQ(at("VirtualDesk\\Bays\\Rovudivado 1\\Attributes\\TactronixStateMachine").getValueAsString(),
            L"Menu - FX - Selected");
  before = values(knob);
  turned = values(physical);
  type("turn 4 1/TACTRONIX 1 -2");
  ASSERT_TRUE(zelktest::pumpUntil([&] { return values(physical) != turned; }, 10s));
  zelktest::pumpUntil([] { return false; }, 300ms);
  EXPECT_EQ(values(knob), before) << "the effect page left the encoder on the channel";
}

// On the rack page the touch cells are the bay's: a touch on unit 3's column
// (strip 3's cell "TACTRONIX TOUCH 105") presses the bay's remap key under
// it, which the rack's button points at "Select Effect 3"; back on the
// default page the cells are the strips' again.
TEST_F(StatesRoad, ATouchOnTheRacksColumnSelectsItsUnit) {
  ASSERT_NO_FATAL_FAILURE(start());
  const std::string bay = "VirtualDesk\\Bays\\Rovudivado 1\\";
  zelk::Attribute& machine = at(bay + "Attributes\\TactronixStateMachine");
  zelk::Attribute& cells = at(bay + "Attributes\\TouchCellMappingMode");
  EXPECT_EQ(cells.getValueAsString(), L"Strip");
  for (const char* key : {"Menu", "Menu FX"}) {
    zelk::Attribute& value = at(bay + "Buttons\\" + key + "\\Attributes\\Value");
    value.setValue(std::int32_t{1});
    value.setValue(std::int32_t{0});
  }
  ASSERT_EQ(machine.getValueAsString(), L"Menu - FX - Reverix");
  EXPECT_EQ(cells.getValueAsString(), L"Bay");
  zelk::Attribute& remap = at(bay + "Buttons\\TACTRONIX TOUCH 3 105\\Attributes\\RemapTo");
  EXPECT_TRUE(zelktest::pumpUntil([&] { return remap.getValueAsString() == L"Select Effect 3"; }, 10s))
      << "the rack's key is not under the cell: '" << plat::toUtf8(remap.getValueAsString()) << "'";

  type("press 4 3/TACTRONIX TOUCH 105");
  type("release 4 3/TACTRONIX TOUCH 105");
  EXPECT_TRUE(zelktest::pumpUntil([&] { return machine.getValueAsString() == L"Menu - FX - Selected"; }, 10s))
      << "the touch on column 3 left the machine in " << plat::toUtf8(machine.getValueAsString());
  EXPECT_EQ(at(bay + "Attributes\\SelectedItem").getValueAsString(), L"3");

  for (const char* key : {"Exit", "Exit", "Exit"}) {
    zelk::Attribute& value = at(bay + "Buttons\\" + key + "\\Attributes\\Value");
    value.setValue(std::int32_t{1});
    value.setValue(std::int32_t{0});
  }
  EXPECT_EQ(machine.getValueAsString(), L"Default Rovudivado");
  EXPECT_EQ(cells.getValueAsString(), L"Strip");
  // The strip's cell presses the remap key of the channel the strip shows.
  zelk::Attribute& bank = at(bay + "Buttons\\Rovudivado A\\Attributes\\Value");
  bank.setValue(std::int32_t{1});
  bank.setValue(std::int32_t{0});
  zelktest::pumpUntil([] { return false; }, 300ms);
  zelk::GenericItem* shown = at("PhysicalDesk\\Bays\\Rovudivado 1\\Strips\\Strip 1\\Attributes\\AssignedVirtualStrip")
                                 .getValueAsItemReference()
                                 .getItem();
  ASSERT_NE(shown, nullptr);
  zelk::Attribute& own =
      at("VirtualDesk\\Strips\\" + shown->getName() + "\\Buttons\\TACTRONIX TOUCH 105\\Attributes\\Value");
  type("press 4 1/TACTRONIX TOUCH 105");
  EXPECT_TRUE(zelktest::pumpUntil([&] { return own.getValueAsLong() != 0; }, 10s))
      << "the strip's cell does not reach " << shown->getName() << "'s key";
  type("release 4 1/TACTRONIX TOUCH 105");
}

// The selected unit's algorithm page on the control bay's Tactronix row, on
// a Di6 (the control bay's eight strips, two sections each) and a Ke1 (the
// control bay's sixteen strips after the fader strips, one section each): on
// "Select Effect 3" the row shows the fields of unit 3's hall (TYPE, MIX,
// the logo and PRE in cell 3); the knobs under the row turn the parameters
// of the cells above them (PRE in cell 3; cell 11 under strip 3's lower
// section on a Di6, under the eleventh strip on a Ke1); "Select Effect 4",
// another hall, leaves the same page on the row with its knobs on unit 4;
// the unit's algorithm turning to "Pong Delay" swaps the row to the delay
// page, and the key under TYPE opens the type page.
class TactronixRowRoad : public StatesRoad, public testing::WithParamInterface<std::string> {
 protected:
  bool ke1() const { return GetParam() == "ke1"; }
  // The surface's name of the knob (or section key) under a cell of the row.
  std::string under(int cell) const {
    if (ke1()) return std::to_string(16 + cell) + "/TACTRONIX 1";
    return std::to_string((cell - 1) % 8 + 1) + "/TACTRONIX " + (cell > 8 ? "2" : "1");
  }
  std::string surfaceBay() const { return ke1() ? " 1 " : " 4 "; }
};

TEST_P(TactronixRowRoad, ShowsTheSelectedUnitsAlgorithmPage) {
  ASSERT_NO_FATAL_FAILURE(startRoad({GetParam()}));
  const std::string bay = "VirtualDesk\\Bays\\Rovudivado 1\\";
  // The graphical UI's bay of the control bay (its bays in the physical desk's order).
  std::string gui;
  for (int n = 1; n <= 16 && gui.empty(); ++n) {
    const std::string candidate = "GraphicalUI\\Bays\\Bay " + std::to_string(n);
    const zelk::Attribute* physical = host_->getAttribute(candidate + "\\Attributes\\physicaldesk::Bay");
    const zelk::GenericItem* shown = physical != nullptr ? physical->getValueAsItemReference().getItem() : nullptr;
    if (shown != nullptr && shown->getName() == "Rovudivado 1") gui = candidate;
  }
  ASSERT_FALSE(gui.empty());
  const std::string row = gui + "\\Screens\\TactronixRovudivadoControls\\Controls\\";
  auto placed = [&](const std::string& control) {
    return host_->getAttribute(row + control + "\\Attributes\\ControlName") != nullptr;
  };
  const auto unit = [](int n) { return "Mixer\\Effects\\" + std::to_string(n) + "\\"; };
  for (int n : {3, 4})
    at(unit(n) + "Attributes\\Algorithm").setValue(std::wstring(L"Large Hall"));
  EXPECT_FALSE(placed("FX Large Hall Cell 3")) << "the page shows before a unit is selected";
  const auto press = [&](const std::string& key) {
    zelk::Attribute& value = at(bay + "Buttons\\" + key + "\\Attributes\\Value");
    value.setValue(std::int32_t{1});
    value.setValue(std::int32_t{0});
  };
  for (const char* key : {"Menu", "Menu FX", "Select Effect 3"})
    press(key);
  ASSERT_EQ(at(bay + "Attributes\\TactronixStateMachine").getValueAsString(), L"Menu - FX - Selected");
  EXPECT_TRUE(zelktest::pumpUntil([&] { return placed("FX Large Hall Cell 3"); }, 10s))
      << "unit 3's hall page is not on the row";
  for (const char* common : {"FX Large Hall Cell 1", "FX Large Hall Cell 2", "FX Large Hall Cell 9"})
    EXPECT_TRUE(placed(common)) << common;
  EXPECT_EQ(at(row + "FX Large Hall Cell 3\\Attributes\\ControlName").getValueAsString(), L"FX Large Hall Pre Delay");

  // The knob under a cell turns the cell's parameter of the selected unit and no other.
  const auto parameterOf = [&](int n, int cell) {
    const std::string field = plat::toUtf8(
        at(row + "FX Large Hall Cell " + std::to_string(cell) + "\\Attributes\\ControlName").getValueAsString());
    return unit(n) + "Functions\\Large Hall\\Parameters\\" + field.substr(std::string("FX Large Hall ").size()) +
           "\\Attributes\\AudioValue";
  };
  ASSERT_TRUE(placed("FX Large Hall Cell 11"));
  zelk::Attribute& pre = at(parameterOf(3, 3));
  zelk::Attribute& lower = at(parameterOf(3, 11));
  const double preBefore = number(pre);
  const double lowerBefore = number(lower);
  type("turn" + surfaceBay() + under(3) + " 4");
  EXPECT_TRUE(zelktest::pumpUntil([&] { return number(pre) != preBefore; }, 10s)) << under(3) << " does not turn PRE";
  EXPECT_EQ(number(lower), lowerBefore);
  const double preTurned = number(pre);
  type("turn" + surfaceBay() + under(11) + " 4");
  EXPECT_TRUE(zelktest::pumpUntil([&] { return number(lower) != lowerBefore; }, 10s))
      << under(11) << " does not turn " << parameterOf(3, 11);
  EXPECT_EQ(number(pre), preTurned);

  // Another unit of the same algorithm: the page stays, its knobs follow the unit.
  press("Select Effect 4");
  ASSERT_EQ(at(bay + "Attributes\\SelectedItem").getValueAsString(), L"4");
  zelk::Attribute& otherPre = at(parameterOf(4, 3));
  const double otherBefore = number(otherPre);
  zelktest::pumpUntil([] { return false; }, 300ms);
  EXPECT_TRUE(placed("FX Large Hall Cell 3"));
  type("turn" + surfaceBay() + under(3) + " 4");
  EXPECT_TRUE(zelktest::pumpUntil([&] { return number(otherPre) != otherBefore; }, 10s))
      << under(3) << " does not turn unit 4's PRE";
  EXPECT_EQ(number(pre), preTurned) << "unit 3's PRE turned with unit 4 selected";
  press("Select Effect 3");

  at(unit(3) + "Attributes\\Algorithm").setValue(std::wstring(L"Pong Delay"));
  EXPECT_TRUE(zelktest::pumpUntil([&] { return placed("FX Pong Delay Cell 3"); }, 10s))
      << "the row stays on the hall page";
  EXPECT_FALSE(placed("FX Large Hall Cell 3"));
  EXPECT_EQ(at(row + "FX Pong Delay Cell 3\\Attributes\\ControlName").getValueAsString(), L"FX Pong Delay Delay");

  // The key under TYPE.
  zelktest::pumpUntil([] { return false; }, 300ms);
  type("press" + surfaceBay() + under(1));
  type("release" + surfaceBay() + under(1));
  zelk::Attribute& machine = at(bay + "Attributes\\TactronixStateMachine");
  EXPECT_TRUE(zelktest::pumpUntil([&] { return machine.getValueAsString() == L"Menu - FX - Configure FX Type"; }, 10s))
      << "the key under TYPE left the machine in " << plat::toUtf8(machine.getValueAsString());
}

INSTANTIATE_TEST_SUITE_P(Models, TactronixRowRoad, testing::Values("di6", "ke1"));

}  // namespace
