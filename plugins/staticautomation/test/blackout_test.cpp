// The blackout over the real physical desk, virtual desk and status trees
// (bays made by the test), and the keys with their lamps.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "physicaldesk/PhysicalDesk.h"
#include "staticautomation/BlackoutEvent.h"
#include "staticautomation/ButtonWithLed.h"
#include "status/Status.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk/Exception.h"
#include "zelktest/program_folder.h"
#include "zelktest/status_table.h"
#include "zelktest/test_host.h"

namespace {

// These tests build bays in a physical desk tree, place a BlackoutEvent over them and read the
// outcome back from the trees: the bays' setting values and the Active attribute under the status
// tree. A key press is imitated by writing the "Value" attribute of "F6", which reaches the
// BlackoutEvent through the attribute's event sinks. The control bay and its keys have to exist
// before the BlackoutEvent is made, because its constructor looks them up. The last test turns to
// ButtonWithLed on a virtual desk bay, where key values drive a lamp and are reported to a sink.
const char* const kSettings[] = {"TFT On/Off", "Side Frame On/Off", "Backlight On/Off"};

// Counts the sets of the attributes it listens to.
struct SetCounter final : zelk::AttributeEventSink {
  int sets = 0;
  void attributeChanged(zelk::Attribute&, const zelk::Attribute&) override { ++sets; }
};

class BlackoutTest : public testing::Test {
 protected:
  // The table goes into the program folder, and the host is pointed at that folder, before the
  // plugins start, because active() later reads the Desk, Blackout, Active entry it describes. A
  // failed assertion here keeps the test body from running, so the bodies use desk and status
  // without checking for null.
  void SetUp() override {
    zelktest::writeStatusTable(program.path(), {{"Desk", "Blackout", "Active", "Long", {"0"}}});
    host.mainDirectory = program.mainDirectory();
    host.startTestPlugins();
    desk = physicaldesk::findPhysicalDesk(host);
    status = status::findStatus(host);
    ASSERT_NE(desk, nullptr);
    ASSERT_NE(status, nullptr);
  }
  // Objects local to a test body, such as a BlackoutEvent, are destroyed before this runs, so they
  // still find the trees when they go.
  void TearDown() override { host.releaseAll(); }

  // A bay of that type with the three lit settings (but those left out) and,
  // with keys, "F6", "LAST" and "NEXT".
  physicaldesk::Bay& bay(const std::string& name, const std::wstring& type, bool keys = true,
                         const std::string& without = "") {
    // The tree keeps the bay and the caller gets a reference to it. The name left out must match
    // an entry of kSettings exactly; the empty default matches none, so all three are added.
    // Settings start lit at 1 and keys released at 0.
    physicaldesk::Bay& made = desk->bays().add(name);
    made.getAttributes().add("Bay Type", type);
    for (const char* setting : kSettings) {
      if (setting != without) made.settings().add(setting).getAttributes().add("Value", std::int32_t{1});
    }
    if (keys) {
      for (const char* key : {"F6", "LAST", "NEXT"})
        made.buttons().add(key).getAttributes().add("Value", std::int32_t{0});
    }
    return made;
  }
  static std::int32_t setting(physicaldesk::Bay& bay, const char* name) {
    return bay.settings().find(name).getAttributes().find("Value").getValueAsLong();
  }
  // Gives the values in the order of kSettings and expects all three to exist; a bay with one left
  // out is checked through setting() instead.
  static std::vector<std::int32_t> settings(physicaldesk::Bay& bay) {
    std::vector<std::int32_t> values;
    for (const char* name : kSettings)
      values.push_back(setting(bay, name));
    return values;
  }
  static zelk::Attribute& f6(physicaldesk::Bay& bay) { return bay.buttons().find("F6").getAttributes().find("Value"); }
  // Reads the published status by its path in the host, not the BlackoutEvent's own flag. The two
  // can differ after a switch that failed part way, so tests check both.
  std::int32_t active() const {
    return host.getAttribute("Status\\Categories\\Desk\\Parameters\\Blackout\\Attributes\\Active")->getValueAsLong();
  }

  // Members are destroyed in reverse order, so the folder, declared first, outlives the host that
  // uses it. The two pointers below are not owned here.
  zelktest::ProgramFolder program;
  zelktest::TestHost host;
  physicaldesk::PhysicalDesk* desk = nullptr;
  status::Status* status = nullptr;
};

TEST_F(BlackoutTest, DarkensEveryBayOnceAndLightsThemAgain) {
  physicaldesk::Bay& faders = bay("Dofofa 1", L"Dofofa", false);
  physicaldesk::Bay& control = bay("Rovudivado 1", L"Rovudivado");
  staticautomation::BlackoutEvent blackout(desk->bays(), *status);
  EXPECT_FALSE(blackout.smallestModel());

  // The values would look the same if a repeated setBlackout(true) wrote 0 again, so the sets are
  // counted: one for going dark and, further down, a second for lighting up, from four calls in
  // all.
  SetCounter counter;
  zelk::Attribute& tft = faders.settings().find("TFT On/Off").getAttributes().find("Value");
  tft.addEventSink(&counter);
  blackout.setBlackout(true);
  blackout.setBlackout(true);
  EXPECT_EQ(counter.sets, 1);
  EXPECT_EQ(settings(faders), (std::vector<std::int32_t>{0, 0, 0}));
  EXPECT_EQ(settings(control), (std::vector<std::int32_t>{0, 0, 0}));
  EXPECT_EQ(active(), 1);

  blackout.setBlackout(false);
  blackout.setBlackout(false);
  EXPECT_EQ(counter.sets, 2);
  EXPECT_EQ(settings(faders), (std::vector<std::int32_t>{1, 1, 1}));
  EXPECT_EQ(settings(control), (std::vector<std::int32_t>{1, 1, 1}));
  EXPECT_EQ(active(), 0);
  // The counter is a local declared after the BlackoutEvent and the attribute lives on in the
  // desk, so the sink is taken off before the counter goes out of scope.
  tft.removeEventSink(&counter);
}

TEST_F(BlackoutTest, OnlyAPressOfF6EndsABlackoutInForce) {
  physicaldesk::Bay& control = bay("Rovudivado 1", L"Rovudivado");
  // Held by pointer so that the test can destroy it while the desk and its F6 key live on.
  auto blackout = std::make_unique<staticautomation::BlackoutEvent>(desk->bays(), *status);

  f6(control).setValue(std::int32_t{1});  // no blackout in force
  EXPECT_FALSE(blackout->active());
  EXPECT_EQ(settings(control), (std::vector<std::int32_t>{1, 1, 1}));

  blackout->setBlackout(true);
  // A value of 1 is what counts as a press: a release (0), a larger value (2) and a negative one
  // (-1) all leave the blackout in force.
  for (std::int32_t value : {0, 2, -1})
    f6(control).setValue(value);
  EXPECT_TRUE(blackout->active());
  // LAST and NEXT are looked for, not listened to.
  control.buttons().find("NEXT").getAttributes().find("Value").setValue(std::int32_t{1});
  EXPECT_TRUE(blackout->active());

  f6(control).setValue(std::int32_t{1});
  EXPECT_FALSE(blackout->active());
  EXPECT_EQ(settings(control), (std::vector<std::int32_t>{1, 1, 1}));
  EXPECT_EQ(active(), 0);

  // Gone, it no longer listens.
  blackout->setBlackout(true);
  // Destroying the object does not end the blackout: the status still reads 1 afterwards.
  blackout.reset();
  f6(control).setValue(std::int32_t{1});
  EXPECT_EQ(active(), 1);
}

TEST_F(BlackoutTest, TheSmallestModelOnlyMarksIt) {
  // The model is told from the "Bay Type" text, not from the bay's name, which is the same as in
  // the other tests. Here the blackout sets its flag and the status but leaves the three settings
  // at 1, and F6 still ends it.
  physicaldesk::Bay& control = bay("Rovudivado 1", L"RovudivadoKe1");
  staticautomation::BlackoutEvent blackout(desk->bays(), *status);
  EXPECT_TRUE(blackout.smallestModel());
  blackout.setBlackout(true);
  EXPECT_TRUE(blackout.active());
  EXPECT_EQ(active(), 1);
  EXPECT_EQ(settings(control), (std::vector<std::int32_t>{1, 1, 1}));
  f6(control).setValue(std::int32_t{1});
  EXPECT_EQ(active(), 0);
}

TEST_F(BlackoutTest, ABayWithoutASettingStopsTheSwitchThere) {
  physicaldesk::Bay& first = bay("Rovudivado 1", L"Rovudivado");
  // The middle setting is left out to show how far the switch gets. Bays go in the order they were
  // added and settings in the order of kSettings: the first bay ends at 0, 0, 0, the second has
  // its TFT at 0, then the lookup of the side frame throws and the backlight stays at 1.
  physicaldesk::Bay& second = bay("Dofofa 1", L"Dofofa", false, "Side Frame On/Off");
  staticautomation::BlackoutEvent blackout(desk->bays(), *status);
  EXPECT_THROW(blackout.setBlackout(true), zelk::NotFoundException);
  EXPECT_EQ(settings(first), (std::vector<std::int32_t>{0, 0, 0}));
  EXPECT_EQ(setting(second, "TFT On/Off"), 0);
  EXPECT_EQ(setting(second, "Backlight On/Off"), 1);
  // The object's flag is already set when the bays are switched, while the status is written after
  // them, so the exception leaves the flag true and the status at 0.
  EXPECT_TRUE(blackout.active());
  EXPECT_EQ(active(), 0);
  // An F6 press runs into the same bay; the guard keeps it from the key.
  EXPECT_NO_THROW(f6(first).setValue(std::int32_t{1}));
  // The flag is cleared although lighting up again could not get past the second bay.
  EXPECT_FALSE(blackout.active());
}

TEST_F(BlackoutTest, WhatTheConstructionNeeds) {
  // No control bay: nothing listened to, a blackout still switches.
  physicaldesk::Bay& faders = bay("Dofofa 1", L"Dofofa");
  {
    // The scope ends this object before a control bay is added below. The fader bay does have an
    // F6 key, yet pressing it changes nothing: the bay's type decides where keys are listened to,
    // not the presence of the key.
    staticautomation::BlackoutEvent blackout(desk->bays(), *status);
    blackout.setBlackout(true);
    f6(faders).setValue(std::int32_t{1});
    EXPECT_TRUE(blackout.active());
    EXPECT_EQ(settings(faders), (std::vector<std::int32_t>{0, 0, 0}));
  }
  // A control bay without NEXT.
  physicaldesk::Bay& control = desk->bays().add("Rovudivado 1");
  // The bay is put together by hand because the bay() helper adds either all three keys or none.
  control.getAttributes().add("Bay Type", std::wstring(L"Rovudivado"));
  for (const char* key : {"F6", "LAST"})
    control.buttons().add(key).getAttributes().add("Value", std::int32_t{0});
  EXPECT_THROW(staticautomation::BlackoutEvent(desk->bays(), *status), zelk::NotFoundException);
}

TEST_F(BlackoutTest, ABayWithoutTypeBeforeTheControlBay) {
  // The constructor reads the type of each bay it passes on the way to the control bay, so one
  // without "Bay Type" makes it throw even though a complete control bay follows.
  desk->bays().add("Dofofa 1");
  bay("Rovudivado 1", L"Rovudivado");
  EXPECT_THROW(staticautomation::BlackoutEvent(desk->bays(), *status), zelk::NotFoundException);
}

struct RecordingKeys final : staticautomation::ButtonWithLedEventSink {
  // Keeps the id and the raw value of each report in order of arrival, so the presses of several
  // keys can be compared as one sequence.
  std::vector<std::pair<int, std::int32_t>> presses;
  void pressed(int id, std::int32_t value) override { presses.emplace_back(id, value); }
};

TEST_F(BlackoutTest, KeysLightTheirLampsAndReportEveryChange) {
  virtualdesk::VirtualDesk& virtualDesk = *virtualdesk::findVirtualDesk(host);
  virtualdesk::Bay& bay = virtualDesk.bays().add("Rovudivado 1");
  for (const char* name : {"Store Snapshot", "Undo Snapshot"})
    bay.buttons().add(name).getAttributes().add("Value", std::int32_t{0});
  // Only the first key gets a lamp of the same name; the second has none, which is what hasLed()
  // tells apart.
  zelk::Attribute& lamp = bay.leds().add("Store Snapshot").getAttributes().add("Value", std::int32_t{0});
  zelk::Attribute& store = bay.buttons().find("Store Snapshot").getAttributes().find("Value");
  zelk::Attribute& undo = bay.buttons().find("Undo Snapshot").getAttributes().find("Value");

  RecordingKeys keys;
  auto storeKey = std::make_unique<staticautomation::ButtonWithLed>(keys, bay, "Store Snapshot", 0);
  staticautomation::ButtonWithLed undoKey(keys, bay, "Undo Snapshot", 1);
  EXPECT_TRUE(storeKey->hasLed());
  EXPECT_FALSE(undoKey.hasLed());

  std::vector<std::int32_t> lamps;
  // The lamp is lit for values above zero: 2 and 1 give 1, while -1 and 0 give 0. Starting with 2
  // makes the first set a real change from the initial 0.
  for (std::int32_t value : {2, 1, -1, 0}) {
    store.setValue(value);
    lamps.push_back(lamp.getValueAsLong());
  }
  EXPECT_EQ(lamps, (std::vector<std::int32_t>{1, 1, 0, 0}));
  undo.setValue(std::int32_t{1});
  undo.setValue(std::int32_t{0});
  // The sink gets the value as it was set, not the lamp's 0 or 1, and releases are reported too.
  // The key without a lamp reports in the same way, under its own id 1.
  EXPECT_EQ(keys.presses, (std::vector<std::pair<int, std::int32_t>>{{0, 2}, {0, 1}, {0, -1}, {0, 0}, {1, 1}, {1, 0}}));

  // Once the key object is gone, setting the button to 1 adds no seventh report and leaves the
  // lamp at the 0 from the loop.
  storeKey.reset();
  store.setValue(std::int32_t{1});
  EXPECT_EQ(keys.presses.size(), 6u);
  EXPECT_EQ(lamp.getValueAsLong(), 0);

  // A missing lamp is accepted, but a missing button is not: the constructor throws.
  EXPECT_THROW(staticautomation::ButtonWithLed(keys, bay, "Recall Cue", 2), zelk::NotFoundException);
}

}  // namespace
