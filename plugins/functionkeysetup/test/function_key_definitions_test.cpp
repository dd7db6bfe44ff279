// The function-key definitions read from a file of each test's own and run
// against the bay's screen-state double: the steps a definition presses from
// each place, the place already reached, the state checks, and the
// definitions that are left out because a part of them is missing.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FunctionKeyDefinitions.h"
#include "functionkeysetup_fixture.h"
#include "platform/text.h"
#include "xml/Document.h"
#include "xml/Node.h"
#include "xml/ZelkXml.h"

namespace functionkeytest {

// Every test calls makeBay() itself, because some need a bay with a part left out or added, and
// then read(), which looks the bay's parts up.
class FunctionKeyDefinitionsTest : public FunctionKeyFixture {
 protected:
  // The base class writes the program files first, since the plug-ins are started on them. The
  // desk pointer that makeBay() and read() use is set by startPlugins().
  void SetUp() override {
    FunctionKeyFixture::SetUp();
    startPlugins();
  }

  // Replaces the definitions file written by the base SetUp and builds the definitions from it.
  // The document is gone when this returns, so the tests run the definitions without it. The
  // callback writes to this fixture's list, where every refusal is collected in order.
  std::unique_ptr<functionkeysetup::FunctionKeyDefinitions> read(const std::string& definitions) {
    program.write("system/functionkeys/functionkeydefinitions.xml", definitionsFile(definitions));
    const std::unique_ptr<xml::Document> document = xml::findXml(host)->createDocument();
    document->load(host.mainDirectory + L"\\system\\functionkeys\\functionkeydefinitions.xml");
    return std::make_unique<functionkeysetup::FunctionKeyDefinitions>(
        *document->findNode(L"FunctionKeyDefinitions"), *desk, L"functionkeydefinitions.xml",
        [this](const std::wstring& text) { reported.push_back(plat::toUtf8(text)); });
  }

  // Puts the bay in a place without pressing anything: the double listens to the buttons, not to
  // these attributes. The journal is cleared so that presses of the case before do not count. It
  // needs the double, which makeBay() creates when its controls are there.
  void placeBay(const std::string& state, const std::string& selectedItem) {
    bayAttribute("TactronixStateMachine").setValue(plat::widenBytes(state));
    bayAttribute("SelectedItem").setValue(plat::widenBytes(selectedItem));
    machine->presses.clear();
  }

  std::vector<std::string> reported;
};

// One starting place and the exact presses expected from there. An empty list means that the goal
// is already reached.
struct RunCase {
  const char* from;
  const char* selectedItem;
  int effect;
  std::vector<std::string> presses;
};

TEST_F(FunctionKeyDefinitionsTest, AnEffectPageIsReachedFromEveryPlaceAndNothingIsPressedWhereItIsAlready) {
  makeBay();
  const auto definitions = read(fxDefinition(1) + fxDefinition(2) + fxDefinition(3));
  ASSERT_EQ(definitions->size(), 3u);
  // Both the screen state and "SelectedItem" decide whether the goal is reached: on the same page
  // state, item "2" needs no press for effect 2, while item "1" needs three.
  const std::vector<RunCase> cases = {
      // Already there: nothing.
      {kFxSelected, "2", 2, {}},
      // Another effect's page: the menu first; the second "Menu" step then finds the menu open.
      {kFxSelected, "1", 2, {"Menu", "Menu FX", "Select Effect 2"}},
      {"Default Rovudivado", "", 3, {"Menu", "Menu FX", "Select Effect 3"}},
      // In the menu both "Menu" steps are skipped.
      {"Menu", "", 1, {"Menu FX", "Select Effect 1"}},
      // The effect list is not the menu: the script starts from the menu all the same.
      {kFxReverix, "", 2, {"Menu", "Menu FX", "Select Effect 2"}},
  };
  for (const RunCase& c : cases) {
    placeBay(c.from, c.selectedItem);
    const std::string name = "Open FX" + std::to_string(c.effect) + " page";
    const functionkeysetup::FunctionKeyDefinition* definition = definitions->find(name);
    ASSERT_NE(definition, nullptr) << name;
    definition->run();
    // The presses carry no " (lit)", because no engine runs in this test and the watched LED keeps
    // its 0.
    EXPECT_EQ(machine->presses, c.presses) << name << " from " << c.from << " " << c.selectedItem;
    EXPECT_EQ(state(), kFxSelected) << name << " from " << c.from;
    EXPECT_EQ(bayAttribute("SelectedItem").getValueAsString(), std::to_wstring(c.effect));
  }
  EXPECT_TRUE(reported.empty());
}

TEST_F(FunctionKeyDefinitionsTest, OnlyNotEqualTestsForAnotherStateAndAStepWithoutConditionsNeverFires) {
  makeBay();
  struct CheckCase {
    const char* word;  // null: no StateCheck attribute
    const char* state;
    bool fires;
  };
  // The word is matched exactly: "NotEqual" turns the check round, and the other words here, as
  // well as a missing attribute, test for equality. So "Different" fires in "Menu" and not in
  // "Setup".
  const std::vector<CheckCase> cases = {{"Equal", "Menu", true},       {"Equal", "Setup", false},
                                        {"equal", "Menu", true},       {"Different", "Menu", true},
                                        {"Different", "Setup", false}, {nullptr, "Menu", true},
                                        {"NotEqual", "Menu", false},   {"NotEqual", "Setup", true}};
  std::string definitionsText;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const std::string check = cases[i].word ? " StateCheck=\"" + std::string(cases[i].word) + "\"" : "";
    // The double journals "Select Effect 1" but does not move in the states "Menu" and "Setup", so
    // a firing step gives exactly one press. "Nowhere" is a state the double never enters; the
    // goal is therefore never met beforehand, and run() has to look at the step.
    definitionsText += "<FunctionKeyDefinition><Name>check " + std::to_string(i) +
                       "</Name><BayName>Rovudivado 1</BayName><KeyEvents><KeyEvent><Conditions><Condition" + check +
                       ">Menu</Condition></Conditions><ButtonEventName>Select Effect 1</ButtonEventName></KeyEvent>"
                       "</KeyEvents><PostEventConditions><StateName>Nowhere</StateName></PostEventConditions>"
                       "</FunctionKeyDefinition>";
  }
  // An empty Conditions element is accepted, unlike a missing one, so this definition counts in
  // the size below. Its step has nothing that could hold and is passed over.
  definitionsText +=
      "<FunctionKeyDefinition><Name>no conditions</Name><BayName>Rovudivado 1</BayName><KeyEvents><KeyEvent>"
      "<Conditions/><ButtonEventName>Menu</ButtonEventName></KeyEvent></KeyEvents><PostEventConditions>"
      "<StateName>Nowhere</StateName></PostEventConditions></FunctionKeyDefinition>";
  const auto definitions = read(definitionsText);
  ASSERT_EQ(definitions->size(), cases.size() + 1);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    placeBay(cases[i].state, "");
    // The result of run() tells whether the step fired, though the goal "Nowhere" is not reached
    // in either case.
    EXPECT_EQ(definitions->at(i).run(), cases[i].fires);
    EXPECT_EQ(machine->presses.size(), cases[i].fires ? 1u : 0u)
        << (cases[i].word ? cases[i].word : "(none)") << " in " << cases[i].state;
  }
  placeBay("Menu", "");
  EXPECT_FALSE(definitions->find("no conditions")->run());
  EXPECT_TRUE(machine->presses.empty());
}

TEST_F(FunctionKeyDefinitionsTest, ADefinitionWithAPartMissingIsLeftOutAndReportedTheOthersStay) {
  makeBay();
  // A numeric attribute, so that the value "many" further down has a type it cannot be converted
  // to. It must exist before read(), which checks the names and values against the bay.
  desk->bays().find(kBay).getAttributes().add("SelectedStripIndex", std::int32_t{-1});
  const std::string good = fxDefinition(1);
  struct BrokenCase {
    std::string from;  // a piece of the FX2 definition
    std::string to;
    std::string finding;
  };
  // Each case replaces the first match of a piece. The "<" after "Select Effect 2" ties the match
  // to the end of the button's name, and the piece with "Equal" hits the third step, since the
  // first two say "NotEqual".
  const std::vector<BrokenCase> cases = {
      {"<BayName>Rovudivado 1</BayName>", "",
       "\"Open FX2 page\" is left out: its FunctionKeyDefinition has no BayName"},
      {"<BayName>Rovudivado 1</BayName>", "<BayName>Rovudivado 9</BayName>", "no bay \"Rovudivado 9\""},
      {"Select Effect 2<", "Select Effect 7<", "has no button \"Select Effect 7\""},
      {"<ButtonEventName>Menu FX</ButtonEventName>", "", "its KeyEvent has no ButtonEventName"},
      {"<Conditions><Condition StateCheck=\"Equal\">Menu</Condition></Conditions>", "",
       "its KeyEvent has no Conditions"},
      {"<StateName>Menu - FX - Selected</StateName>", "", "its PostEventConditions has no StateName"},
      {"<AttributeName>SelectedItem</AttributeName>", "<AttributeName>SelectedThing</AttributeName>",
       "has no attribute \"SelectedThing\""},
      {"<AttributeName>SelectedItem</AttributeName><AttributeValue>2</AttributeValue>",
       "<AttributeName>SelectedStripIndex</AttributeName><AttributeValue>many</AttributeValue>",
       "\"many\" is no value of the attribute \"SelectedStripIndex\""},
      {"<Name>Open FX2 page</Name>", "", "definition number 2 is left out: its FunctionKeyDefinition has no Name"},
  };
  for (const BrokenCase& c : cases) {
    std::string broken = fxDefinition(2);
    const std::size_t at = broken.find(c.from);
    // Stops the test if fxDefinition() no longer writes this piece; otherwise an unbroken
    // definition would be read.
    ASSERT_NE(at, std::string::npos) << c.from;
    broken.replace(at, c.from.size(), c.to);
    reported.clear();
    // The broken definition stands between two good ones, which shows that reading goes on after
    // it and keeps the order. It is also why the nameless one is reported as number 2: the count
    // starts at one.
    const auto definitions = read(good + broken + fxDefinition(3));
    ASSERT_EQ(definitions->size(), 2u) << c.finding;
    EXPECT_EQ(definitions->at(0).name(), "Open FX1 page");
    EXPECT_EQ(definitions->at(1).name(), "Open FX3 page");
    ASSERT_EQ(reported.size(), 1u) << c.finding;
    EXPECT_NE(reported[0].find("functionkeydefinitions.xml: the function-key definition "), std::string::npos);
    EXPECT_NE(reported[0].find(c.finding), std::string::npos) << reported[0];
  }
}

TEST_F(FunctionKeyDefinitionsTest, WithoutTheBaysScreenStateEveryDefinitionIsLeftOut) {
  // Without this attribute makeBay() creates no double either, so placeBay() cannot be used in
  // this test.
  makeBay({"TactronixStateMachine"});
  const auto definitions = read(fxDefinition(1) + fxDefinition(2));
  EXPECT_EQ(definitions->size(), 0u);
  // Each definition is reported on its own, although both fail for the same reason.
  ASSERT_EQ(reported.size(), 2u);
  EXPECT_NE(reported[1].find("\"Open FX2 page\" is left out: the bay \"Rovudivado 1\" has no attribute "
                             "\"TactronixStateMachine\""),
            std::string::npos)
      << reported[1];
}

}  // namespace functionkeytest
