// The function-key engine on the fixture's host: running a key's function,
// the setup screen (picking a key, its LED, scrolling and held scrolling,
// assigning), the check of the assignments, the missing parts that end the
// start, the keys left inert without table or definitions, and the plug-in
// object loaded as the host loads it.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "functionkeysetup/ZelkFunctionKeySetup.h"
#include "functionkeysetup_fixture.h"
#include "platform/debug_output.h"
#include "platform/text.h"
#include "zelk_test_env.h"
#include "zelktest/plugin_module.h"
#include "zelktest/plugin_stub.h"
#include "zelktest/status_table.h"

namespace functionkeytest {

const std::wstring kNone = L"Not Assigned";

// Here the tests drive the engine directly, without the plug-in object. They act through the bay's
// buttons and status attributes, as a user at the desk would, and read the results from the same
// places.
class FunctionKeySetupTest : public FunctionKeyFixture {
 protected:
  // The plug-ins, the whole bay and the engine on the fixture's files.
  void start() {
    // The bay is added to the started desk, and the engine looks for the bay's controls in setUp,
    // so neither step can move up.
    startPlugins();
    makeBay();
    startEngine();
    // Prints the posted faults, since the bare false would not tell which part was missing.
    ASSERT_TRUE(setUpResult) << testing::PrintToString(faults());
  }

  // "Function Key" is the value that the engine takes for its own setup screen; the value in
  // leaveSetup() serves as some other screen.
  void enterSetup() { bayAttribute("CurrentSetupScreen").setValue(std::wstring(L"Function Key")); }
  void leaveSetup() { bayAttribute("CurrentSetupScreen").setValue(std::wstring(L"VCA Mute Group")); }
  // Fills the list up to the six keys, so a test names only the first ones it cares about. The
  // write goes straight to the status attribute, where the engine's check of the assignments sees
  // it.
  void assign(std::vector<std::wstring> names) {
    names.resize(6, kNone);
    setupAttribute("F Key Function Assignments").setValue(names);
  }
  // Writes a raw button value: 2 is a held button, 0 a released one. Unlike press() it does not
  // let go by itself.
  void hold(const std::string& name, std::int32_t value) { button(name).setValue(value); }
  // Fires the scroll timer once by hand, so the repeats do not depend on real time.
  void tick() { events.tick("AutoScroll::Update"); }
};

TEST_F(FunctionKeySetupTest, TheStartOffersTheTablesFunctionsAndAssignsTheFirstToEveryKey) {
  start();
  EXPECT_EQ(setupAttribute("Available Function Names").getValueAsStringArray(),
            (zelk::StringArray{kNone, L"Open FX1 page", L"Open FX2 page", L"Open FX3 page"}));
  // The status table was written with an empty list, so the six entries come from the engine's
  // start.
  EXPECT_EQ(assignments(), zelk::StringArray(6, kNone));
  const functionkeysetup::FunctionKeySummary summary = engine->summary();
  EXPECT_TRUE(summary.bound);
  // Four functions stand against three definitions because "Not Assigned" is in the list but has
  // no definition.
  EXPECT_EQ(summary.functions, 4u);
  EXPECT_EQ(summary.definitions, 3u);
  EXPECT_TRUE(faults().empty());
}

// The function runs within the press itself: all three menu buttons are journaled while the F3 LED
// is on, and it is off again when press() returns. The double watches that one LED, so "(lit)"
// says nothing about the other keys.
TEST_F(FunctionKeySetupTest, F3RunsItsFunctionWithItsLedLitMeanwhile) {
  start();
  assign({L"Open FX1 page", kNone, L"Open FX3 page"});
  press("F3");
  EXPECT_EQ(machine->presses, (std::vector<std::string>{"Menu (lit)", "Menu FX (lit)", "Select Effect 3 (lit)"}));
  EXPECT_EQ(state(), kFxSelected);
  EXPECT_EQ(bayAttribute("SelectedItem").getValueAsString(), L"3");
  EXPECT_EQ(leds(), (std::vector<std::int32_t>{0, 0, 0, 0, 0, 0}));
  // There already: nothing pressed again; a key without a function does nothing.
  machine->presses.clear();
  press("F3");
  press("F2");
  EXPECT_TRUE(machine->presses.empty());
  EXPECT_EQ(leds(), (std::vector<std::int32_t>{0, 0, 0, 0, 0, 0}));
  // The bay is on an effect page already, but that of effect 3, so F1 has to go through the menu
  // to reach effect 1.
  press("F1");
  EXPECT_EQ(bayAttribute("SelectedItem").getValueAsString(), L"1");
}

TEST_F(FunctionKeySetupTest, InTheSetupScreenAKeyRunsNothing) {
  start();
  assign({kNone, kNone, L"Open FX3 page"});
  enterSetup();
  press("F3");
  EXPECT_TRUE(machine->presses.empty());
  EXPECT_EQ(state(), "Default Rovudivado");
  leaveSetup();
  // The same key and assignment work once the screen is left, so it was the screen that held the
  // function back.
  press("F3");
  EXPECT_EQ(state(), kFxSelected);
}

TEST_F(FunctionKeySetupTest, TheOperationButtonsPickAKeyWhoseLedFollowsTheSetupScreen) {
  start();
  // Assigned before the setup screen is entered, so that F5 has a function to show when it is
  // picked: "Open FX2 page" is entry 2 of the table.
  assign({kNone, kNone, kNone, kNone, L"Open FX2 page"});
  enterSetup();
  // "Selected F Key Index" starts at 0 in the status table, which is F1.
  EXPECT_EQ(leds(), (std::vector<std::int32_t>{1, 0, 0, 0, 0, 0})) << "the selected key lights on entering";
  press("Setup Function Key F2 Operation");
  EXPECT_EQ(setupAttribute("Selected F Key Index").getValueAsLong(), 1);
  EXPECT_EQ(leds(), (std::vector<std::int32_t>{0, 1, 0, 0, 0, 0}));
  press("Setup Function Key F5 Operation");
  EXPECT_EQ(leds(), (std::vector<std::int32_t>{0, 0, 0, 0, 1, 0}));
  EXPECT_EQ(selectedFunction(), 2) << "the list shows the picked key's function";
  leaveSetup();
  EXPECT_EQ(leds(), (std::vector<std::int32_t>{0, 0, 0, 0, 0, 0})) << "leaving switches the key's LED off";
  // The selection outlives the screen: F5, picked before leaving, lights again.
  enterSetup();
  EXPECT_EQ(leds(), (std::vector<std::int32_t>{0, 0, 0, 0, 1, 0}));
}

TEST_F(FunctionKeySetupTest, ScrollingStopsAtBothEndsOfTheListAndAssignsWhatItReaches) {
  start();
  enterSetup();
  // Picks F2, so the scrolling below writes to entry 1 of the assignments.
  press("Setup Function Key F2 Operation");
  struct Step {
    const char* button;
    std::int32_t index;
  };
  // The indices run from 0 to 3. Each direction has one press more than the list allows, and that
  // press leaves the index at 3 or at 0 without wrapping round.
  const std::vector<Step> steps = {{kScrollDown, 1}, {kScrollDown, 2}, {kScrollDown, 3}, {kScrollDown, 3},
                                   {kScrollUp, 2},   {kScrollUp, 1},   {kScrollUp, 0},   {kScrollUp, 0}};
  const zelk::StringArray names = setupAttribute("Available Function Names").getValueAsStringArray();
  for (const Step& step : steps) {
    press(step.button);
    EXPECT_EQ(selectedFunction(), step.index) << step.button;
    EXPECT_EQ(assignments()[1], names[static_cast<std::size_t>(step.index)]);
  }
  // Outside the setup screen the list moves but assigns nothing.
  press(kScrollDown);
  leaveSetup();
  press(kScrollDown);
  EXPECT_EQ(selectedFunction(), 2);
  EXPECT_EQ(assignments()[1], L"Open FX1 page");
}

TEST_F(FunctionKeySetupTest, AHeldScrollButtonRepeatsFasterOnTheTimerUntilReleased) {
  // A longer list shows the repeat's 1, 2, 2, 3 steps before the end stops it.
  std::vector<std::string> names;
  for (int i = 1; i <= 12; ++i)
    names.push_back("Function " + std::to_string(i));
  // Written before start(), as the Tables plug-in is started on this file. Twelve names and "Not
  // Assigned" give the indices 0 to 12.
  program.write("system/tables/functionkeys.xml", functionTable(names));
  start();
  enterSetup();
  // The hold itself moves nothing; the first step comes with the first tick.
  hold(kScrollDown, 2);
  std::vector<std::int32_t> indices;
  for (int i = 0; i < 6; ++i) {
    tick();
    indices.push_back(selectedFunction());
  }
  // From 0 the steps are 1, 2, 2, 3 and 3, which gives 1, 3, 5, 8 and 11. A further 3 would reach
  // 14, so the last tick stops at 12.
  EXPECT_EQ(indices, (std::vector<std::int32_t>{1, 3, 5, 8, 11, 12}));
  // No key was picked, so the scrolling assigned to F1, the key at the initial index 0.
  EXPECT_EQ(assignments()[0], L"Function 12");
  hold(kScrollDown, 0);
  tick();
  EXPECT_EQ(selectedFunction(), 12);
  // A new hold begins with the small step again: 12 less 1 is 11, less 2 is 9.
  hold(kScrollUp, 2);
  tick();
  tick();
  EXPECT_EQ(selectedFunction(), 9);
  // A negative value ends the hold just as 0 does.
  hold(kScrollUp, -1);
  tick();
  EXPECT_EQ(selectedFunction(), 9);
}

TEST_F(FunctionKeySetupTest, AnAssignmentTheTableDoesNotOfferBecomesNotAssignedOutsideTheSetupScreen) {
  start();
  // An unknown name and an empty one are both replaced, while the valid name between them keeps
  // its place. The check runs on the write itself, so the corrected list can be read at once.
  assign({L"Open FX9 page", L"Open FX2 page", L""});
  EXPECT_EQ(assignments(), (zelk::StringArray{kNone, L"Open FX2 page", kNone, kNone, kNone, kNone}));
  enterSetup();
  assign({L"Open FX9 page", L"Open FX2 page"});
  // The same unknown name stays here because the check is off while the setup screen is open.
  EXPECT_EQ(assignments()[0], L"Open FX9 page") << "the setup screen's own writes are kept";
  leaveSetup();
  assign({L"Open FX9 page", L"Open FX3 page"});
  EXPECT_EQ(assignments(), (zelk::StringArray{kNone, L"Open FX3 page", kNone, kNone, kNone, kNone}));
}

TEST_F(FunctionKeySetupTest, AFunctionLeftOutAtTheStartIsReportedAndItsKeyOnlyLights) {
  std::string broken = fxDefinition(2);
  // The "<" ties the match to the end of the button's name in the XML.
  const std::string button = "Select Effect 2<";
  broken.replace(broken.find(button), button.size(), "Select Effect 9<");
  program.write("system/functionkeys/functionkeydefinitions.xml",
                definitionsFile(fxDefinition(1) + broken + fxDefinition(3)));
  start();
  ASSERT_EQ(faults().size(), 1u);
  EXPECT_NE(faults()[0].find(L"FunctionKeySetup: functionkeydefinitions.xml: the function-key definition \"Open FX2 "
                             L"page\" is left out: the bay \"Rovudivado 1\" has no button \"Select Effect 9\""),
            std::wstring::npos)
      << faults()[0];
  EXPECT_EQ(engine->summary().definitions, 2u);
  // The table still offers "Open FX2 page", and the assignments are checked against the table, not
  // the definitions. The name is therefore kept although nothing can run for it.
  assign({kNone, L"Open FX2 page", L"Open FX3 page"});
  press("F2");
  EXPECT_TRUE(machine->presses.empty());
  // The LED is still on after the release, unlike that of a key whose function has run.
  EXPECT_EQ(leds(), (std::vector<std::int32_t>{0, 1, 0, 0, 0, 0}));
  // A key without its definition does not keep the others from working.
  press("F3");
  EXPECT_EQ(state(), kFxSelected);
}

// Each case goes through a full start of its own with one part absent or of the wrong type. The
// start must end with false and exactly one fault, which names that part.
TEST_F(FunctionKeySetupTest, AMissingBayControlOrStatusItemEndsTheStartWithAFaultNamingIt) {
  struct MissingCase {
    std::vector<std::string> withoutOnBay;  // {"bay"}: no bay at all
    std::string missingStatusAttribute;     // "*": the whole parameter
    std::wstring finding;
    std::string stringStatusAttribute = "";  // one written as a string
  };
  const std::vector<MissingCase> cases = {
      {{"bay"}, "", L"the virtual desk has no bay \"Rovudivado 1\""},
      {{"CurrentSetupScreen"}, "", L"the bay \"Rovudivado 1\" has no attribute \"CurrentSetupScreen\""},
      {{kScrollDown}, "", L"has no button \"Setup Function Key Scroll Function List Down\""},
      {{"Setup Function Key F6 Operation"}, "", L"has no button \"Setup Function Key F6 Operation\""},
      {{"F4"}, "", L"the bay \"Rovudivado 1\" has no button \"F4\""},
      {{},
       "Selected F Key Index",
       L"the status parameter \"Function Key Setup\" has no attribute \"Selected F Key "
       L"Index\""},
      {{}, "*", L"the status category \"Desk\" has no parameter \"Function Key Setup\""},
      {{},
       "",
       L"the status parameter \"Function Key Setup\" has the attribute \"Selected Function Index\" of another "
       L"type than long",
       "Selected Function Index"},
  };
  for (const MissingCase& c : cases) {
    // This row keeps the category "Desk" in existence when all the rows of the parameter are left
    // out. The fault then names the parameter and not the category.
    std::vector<zelktest::StatusRow> rows = {{"Desk", "Other", "Value", "Long", {"0"}}};
    for (const char* name : {"Available Function Names", "F Key Function Assignments", "Selected F Key Index",
                             "Selected Function Index"}) {
      if (c.missingStatusAttribute == "*" || c.missingStatusAttribute == name) continue;
      // The two names with "Index" are numbers and get "0"; the other two are string arrays.
      const bool index = std::string(name).find("Index") != std::string::npos;
      rows.push_back({"Desk", "Function Key Setup", name, index ? "Long" : "StringArray", {index ? "0" : ""}});
      // Changes the type alone, after the row is complete: the attribute exists, but as a string
      // where the engine wants a long.
      if (c.stringStatusAttribute == name) rows.back().type = "String";
    }
    zelktest::writeStatusTable(program.path(), rows);
    startPlugins();
    // "bay" alone means no bay at all; any other list goes to makeBay() as the names to leave out.
    if (c.withoutOnBay != std::vector<std::string>{"bay"}) makeBay(c.withoutOnBay);
    startEngine();
    EXPECT_FALSE(setUpResult) << plat::toUtf8(c.finding);
    ASSERT_EQ(faults().size(), 1u) << plat::toUtf8(c.finding);
    EXPECT_NE(faults()[0].find(c.finding), std::wstring::npos) << plat::toUtf8(faults()[0]);
    // The engine object is still there after the failed setUp, and its summary says that no keys
    // are bound.
    EXPECT_FALSE(engine->summary().bound);
    // The next case writes its own status table and needs plug-ins started on that one.
    stopAll();
  }
}

// A missing table or missing definitions is no fault, unlike a missing control: setUp succeeds,
// nothing is posted to the log, and the reason goes to the debug output and the summary.
TEST_F(FunctionKeySetupTest, WithoutTheTableOrTheDefinitionsForTheModelTheKeysAreInertWithOneTrace) {
  struct InertCase {
    const char* what;
    std::string table;        // the tables file
    std::string definitions;  // empty: no definitions file
    std::wstring reason;
  };
  const std::string fileWithOtherTable =
      "<?xml version=\"1.0\"?><Tables><Table Name=\"Other\"><Entry><ValueLong>0</ValueLong></Entry></Table></Tables>";
  const std::vector<InertCase> cases = {
      {"no table", fileWithOtherTable, definitionsFile(fxDefinition(1)), L"\"F Key Functions\""},
      {"no definitions file", functionTable({"Open FX1 page"}), "", L"functionkeydefinitions.xml"},
      {"definitions for other models", functionTable({"Open FX1 page"}),
       definitionsFile(fxDefinition(1), " ProductName=\"Di6,Ke7k\""), L"holds no definitions for this model"},
  };
  for (const InertCase& c : cases) {
    program.write("system/tables/functionkeys.xml", c.table);
    // SetUp or the case before has left a definitions file, so it is removed first. An empty text
    // then means that there is no file, and not an empty one.
    std::filesystem::remove(program.path() / "system/functionkeys/functionkeydefinitions.xml");
    if (!c.definitions.empty()) program.write("system/functionkeys/functionkeydefinitions.xml", c.definitions);
    startPlugins();
    makeBay();
    std::wstring trace;
    {
      // The capture covers only the engine's start, so output of the plug-ins or the bay does not
      // enter the count of lines.
      plat::DebugOutputCapture capture;
      startEngine();
      trace = capture.text();
    }
    EXPECT_TRUE(setUpResult) << c.what;
    EXPECT_TRUE(faults().empty()) << c.what;
    // One line break stands for one trace: the reason is given once and not for each key.
    EXPECT_EQ(std::count(trace.begin(), trace.end(), L'\n'), 1) << c.what << ": " << plat::toUtf8(trace);
    EXPECT_NE(trace.find(L"FunctionKeySetup: the keys F1 to F6 do nothing"), std::wstring::npos);
    EXPECT_NE(trace.find(c.reason), std::wstring::npos) << c.what << ": " << plat::toUtf8(trace);
    EXPECT_FALSE(engine->summary().bound);
    EXPECT_EQ(engine->summary().inertBecause.empty(), false);
    // Uses both ways in, running F1's function and picking F3 in the setup screen. Had the pick
    // worked, the selected index would be 2 and an LED would be on.
    assign({L"Open FX1 page"});
    press("F1");
    enterSetup();
    press("Setup Function Key F3 Operation");
    EXPECT_EQ(leds(), (std::vector<std::int32_t>{0, 0, 0, 0, 0, 0})) << c.what;
    EXPECT_TRUE(machine->presses.empty()) << c.what;
    EXPECT_EQ(setupAttribute("Selected F Key Index").getValueAsLong(), 0) << c.what;
    stopAll();
  }
}

// The plug-in object as the host loads it: its dependencies, and a start on
// the fixture's host with the test's stand-in for the state machines.
class FunctionKeySetupPluginTest : public FunctionKeyFixture {
 protected:
  // The object comes from the built plug-in module, not from a class linked into the test.
  zelk::Plugin& plugin() { return *zelktest::moduleAt(zelktest::declared("ZELK_FUNCTIONKEYSETUP_PLUGIN")).plugin(); }

  // The plug-in names "States" as a strong dependency, so the host needs something under that
  // name. The screen moves come from the fixture's double instead.
  zelktest::PluginStub<> states{L"States"};
};

TEST_F(FunctionKeySetupPluginTest, ItNeedsTheStateMachinesAndStartsOnlyWithTheWholeBay) {
  const PluginDependencies dependencies = plugin().dependencies();
  std::vector<std::wstring> strong;
  for (const PluginDependency& dependency : dependencies.dependencies) {
    // Weak dependencies are passed over, so the message log does not appear in the expected list.
    if (dependency.kind == PluginDependency::kStrong) strong.push_back(dependency.name);
  }
  EXPECT_EQ(strong, (std::vector<std::wstring>{L"Events", L"States", L"Status", L"Tables", L"VirtualDesk", L"Xml"}));
  EXPECT_EQ(plugin().name(), L"FunctionKeySetup");

  // Added before the plug-ins are started, so that it is on the host when the object under test
  // asks for it.
  host.add(states);
  startPlugins();
  EXPECT_FALSE(host.start(&plugin())) << "no control bay";
  // A single fault shows that the reason is not posted a second time on its way through the
  // plug-in's start.
  ASSERT_EQ(faults().size(), 1u);
  EXPECT_EQ(faults()[0],
            L"FunctionKeySetup: The function keys cannot start: the virtual desk has no bay \"Rovudivado "
            L"1\".");
  // The object of the failed start is released before plugin() is asked for one again.
  plugin().release();

  makeBay();
  zelk::Plugin& started = plugin();
  ASSERT_TRUE(host.start(&started));
  auto* view = dynamic_cast<functionkeysetup::FunctionKeySetupView*>(&started);
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->functionKeys().bound);
  EXPECT_EQ(view->functionKeys().definitions, 3u);
  setupAttribute("F Key Function Assignments")
      .setValue(zelk::StringArray{L"Open FX2 page", kNone, kNone, kNone, kNone, kNone});
  // The whole way through the loaded object: F1 is entry 0 of the list and opens the page of
  // effect 2.
  press("F1");
  EXPECT_EQ(state(), kFxSelected);
  EXPECT_EQ(bayAttribute("SelectedItem").getValueAsString(), L"2");
}

}  // namespace functionkeytest
