/*
 * Builds the small world the function-key tests run in: files on disk, plug-ins started on them, a
 * control bay made by hand and an engine bound to it. The steps depend on each other in that
 * order, since the plug-ins are started on the files, the bay is added to the started desk and the
 * engine looks up the bay's controls. A press then travels from a button's value through the
 * engine to the menu buttons, where the screen-state double journals it and moves the bay's state.
 * Taking down goes the other way, engine and double before the plug-ins whose objects they refer
 * to.
 */
#include "functionkeysetup_fixture.h"

#include <algorithm>

#include "events/ZelkEvents.h"
#include "messagelog/MessageLog.h"
#include "platform/text.h"
#include "tables/Tables.h"
#include "xml/ZelkXml.h"
#include "zelktest/status_table.h"

namespace functionkeytest {

// The double keeps its attribute pointers in this same order and finds a button's name by
// position.
const std::vector<std::string> kMenuButtons = {"Menu", "Menu FX", "Select Effect 1", "Select Effect 2",
                                               "Select Effect 3"};

// Takes an index from zero: 2 gives "F3".
std::string fkeyName(int index) { return "F" + std::to_string(index + 1); }

// All the menu buttons and their "Value" must exist on the bay by now. The pointers are kept, so
// the bay must outlive the double.
ScreenStateDouble::ScreenStateDouble(virtualdesk::Bay& bay, zelk::Attribute& watchedLed) : bay_(bay), led_(watchedLed) {
  for (const std::string& name : kMenuButtons) {
    zelk::Attribute& value = bay.buttons().find(name).getAttributes().find("Value");
    value.addEventSink(this);
    buttons_.push_back(&value);
  }
}

// Reaches into the bay's attributes once more, which is why the fixture resets the double before
// it releases the plug-ins.
ScreenStateDouble::~ScreenStateDouble() {
  for (zelk::Attribute* button : buttons_)
    button->removeEventSink(this);
}

void ScreenStateDouble::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  // A release (0) and a held button (2) are neither journaled nor followed.
  if (attribute.getValueAsLong() != 1) return;
  // The sink sits on these attributes alone, so the search finds a match and its position is the
  // index of the name.
  const std::string& name = kMenuButtons[static_cast<std::size_t>(
      std::find(buttons_.begin(), buttons_.end(), &attribute) - buttons_.begin())];
  // The LED is read before the state moves, so the journal shows it as it was at the moment of the
  // press.
  presses.push_back(name + (led_.getValueAsLong() == 1 ? " (lit)" : ""));
  zelk::Attribute& state = bay_.getAttributes().find("TactronixStateMachine");
  const std::wstring current = state.getValueAsString();
  if (name == "Menu") {
    state.setValue(std::wstring(L"Menu"));
  } else if (name == "Menu FX") {
    // Outside the menu the press is journaled but leads nowhere, so a definition that skips a step
    // does not reach its goal.
    if (current == L"Menu") state.setValue(plat::widenBytes(kFxReverix));
  } else if (current == plat::widenBytes(kFxReverix) || current == plat::widenBytes(kFxSelected)) {
    // The effect number is the last character of the button's name, which limits it to one digit.
    // It is set before the state, so a listener to the state finds it already in place.
    bay_.getAttributes().find("SelectedItem").setValue(plat::widenBytes(name.substr(name.size() - 1)));
    state.setValue(plat::widenBytes(kFxSelected));
  }
}

// With effect 2 and the bay outside the menu, the first step presses "Menu", the second finds the
// menu open and is skipped, and the third and fourth press "Menu FX" and "Select Effect 2".
// firstCheck changes the check word of the first step alone.
std::string fxDefinition(int effect, const std::string& firstCheck) {
  const std::string n = std::to_string(effect);
  auto event = [](const std::string& check, const std::string& state, const std::string& button) {
    return "<KeyEvent><Conditions><Condition StateCheck=\"" + check + "\">" + state +
           "</Condition></Conditions><ButtonEventName>" + button + "</ButtonEventName></KeyEvent>";
  };
  return "<FunctionKeyDefinition><Name>Open FX" + n + " page</Name><BayName>Rovudivado 1</BayName><KeyEvents>" +
         event(firstCheck, "Menu", "Menu") + event("NotEqual", "Menu", "Menu") + event("Equal", "Menu", "Menu FX") +
         event("Equal", kFxReverix, "Select Effect " + n) + "</KeyEvents><PostEventConditions><StateName>" +
         kFxSelected +
         "</StateName><AttributeConditions><AttributeCondition><AttributeName>SelectedItem</AttributeName>"
         "<AttributeValue>" +
         n +
         "</AttributeValue></AttributeCondition></AttributeConditions></PostEventConditions></FunctionKeyDefinition>";
}

std::string definitionsFile(const std::string& definitions, const std::string& rootAttributes) {
  return "<?xml version=\"1.0\"?><FunctionKeyDefinitions" + rootAttributes + ">" + definitions +
         "</FunctionKeyDefinitions>";
}

// "Not Assigned" takes the value 0 and names[i] the value i + 1, so three names give the entries 0
// to 3. A function's index in the tests is this value.
std::string functionTable(const std::vector<std::string>& names) {
  std::string entries = "<Entry><ValueLong>0</ValueLong><StringValue>Not Assigned</StringValue></Entry>";
  for (std::size_t i = 0; i < names.size(); ++i) {
    entries += "<Entry><ValueLong>" + std::to_string(i + 1) + "</ValueLong><StringValue>" + names[i] +
               "</StringValue></Entry>";
  }
  return "<?xml version=\"1.0\"?><Tables><Table Name=\"F Key Functions\">" + entries + "</Table></Tables>";
}

// Only writes files and adds the doubles; the plug-ins are not started yet, so a test can still
// replace a file before startPlugins().
void FunctionKeyFixture::SetUp() {
  const std::string parameter = "Function Key Setup";
  zelktest::writeStatusTable(program.path(), {{"Desk", parameter, "Available Function Names", "StringArray", {}},
                                              {"Desk", parameter, "F Key Function Assignments", "StringArray", {}},
                                              {"Desk", parameter, "Selected F Key Index", "Long", {"0"}},
                                              {"Desk", parameter, "Selected Function Index", "Long", {"0"}}});
  program.write("system/tables/functionkeys.xml", functionTable({"Open FX1 page", "Open FX2 page", "Open FX3 page"}));
  program.write("system/functionkeys/functionkeydefinitions.xml",
                definitionsFile(fxDefinition(1) + fxDefinition(2) + fxDefinition(3)));
  host.mainDirectory = program.mainDirectory();
  host.add(events);
  host.add(log);
}

void FunctionKeyFixture::TearDown() {
  engine.reset();
  machine.reset();
  host.releaseAll();
}

// The files stay as they are, and the two doubles are added again for the next start. The desk and
// status pointers are stale until startPlugins() sets them anew.
void FunctionKeyFixture::stopAll() {
  engine.reset();
  machine.reset();
  host.releaseAll();
  log.messageLog().clear();
  host.add(events);
  host.add(log);
}

void FunctionKeyFixture::startPlugins() {
  host.startTestPlugins();
  desk = virtualdesk::findVirtualDesk(host);
  status = status::findStatus(host);
  // A failed ASSERT leaves this helper only; the calling test goes on.
  ASSERT_NE(desk, nullptr);
  ASSERT_NE(status, nullptr);
}

// Needs startPlugins() first, for the desk. One list of names covers buttons, LEDs and attributes,
// so "F4" leaves out both the button and the LED of that key.
virtualdesk::Bay& FunctionKeyFixture::makeBay(const std::vector<std::string>& without) {
  auto wanted = [&](const std::string& name) {
    return std::find(without.begin(), without.end(), name) == without.end();
  };
  virtualdesk::Bay& bay = desk->bays().add(kBay);
  std::vector<std::string> buttons = kMenuButtons;
  buttons.insert(buttons.end(), {kScrollUp, kScrollDown});
  for (int i = 0; i < 6; ++i) {
    buttons.push_back(fkeyName(i));
    buttons.push_back("Setup Function Key " + fkeyName(i) + " Operation");
    if (wanted(fkeyName(i))) bay.leds().add(fkeyName(i)).getAttributes().add("Value", std::int32_t{0});
  }
  for (const std::string& name : buttons) {
    if (wanted(name)) bay.buttons().add(name).getAttributes().add("Value", std::int32_t{0});
  }
  for (const char* name : {"CurrentSetupScreen", "TactronixStateMachine", "SelectedItem"}) {
    // The bay starts outside the menu, with no effect selected and outside the setup screen.
    if (wanted(name))
      bay.getAttributes().add(name,
                              std::wstring(name == std::string("TactronixStateMachine") ? L"Default Rovudivado" : L""));
  }
  // Without one of these there is no double, and machine stays null.
  if (wanted("Menu") && wanted("F3") && wanted("TactronixStateMachine")) {
    machine = std::make_unique<ScreenStateDouble>(bay, led("F3"));
  }
  return bay;
}

// Builds the services as the plug-in object does, but keeps the engine even when setUp fails, so
// that a test can still ask for its summary.
functionkeysetup::FunctionKeySetupImpl& FunctionKeyFixture::startEngine() {
  messagelog::MessageLog* messages = messagelog::findMessageLog(host);
  functionkeysetup::FunctionKeySetupServices services{
      *status,
      *xml::findXml(host),
      *desk,
      *tables::findTables(host),
      host.mainDirectory,
      [messages](const std::wstring& text) {
        messages->postMessage(messagelog::kSysError, functionkeysetup::ZelkFunctionKeySetup::pluginName, text);
      }};
  engine = std::make_unique<functionkeysetup::FunctionKeySetupImpl>(*events::findEvents(host));
  setUpResult = engine->setUp(services);
  return *engine;
}

zelk::Attribute& FunctionKeyFixture::button(const std::string& name) {
  return desk->bays().find(kBay).buttons().find(name).getAttributes().find("Value");
}

zelk::Attribute& FunctionKeyFixture::led(const std::string& name) {
  return desk->bays().find(kBay).leds().find(name).getAttributes().find("Value");
}

zelk::Attribute& FunctionKeyFixture::bayAttribute(const std::string& name) {
  return desk->bays().find(kBay).getAttributes().find(name);
}

zelk::Attribute& FunctionKeyFixture::setupAttribute(const std::string& name) {
  return status->categories().find("Desk").parameters().find("Function Key Setup").getAttributes().find(name);
}

// The 1 is the press that acts; the 0 lets go, so that the next press changes the value again.
void FunctionKeyFixture::press(const std::string& name) {
  button(name).setValue(std::int32_t{1});
  button(name).setValue(std::int32_t{0});
}

std::string FunctionKeyFixture::state() {
  return plat::toUtf8(bayAttribute("TactronixStateMachine").getValueAsString());
}

// In the order F1 to F6.
std::vector<std::int32_t> FunctionKeyFixture::leds() {
  std::vector<std::int32_t> values;
  for (int i = 0; i < 6; ++i)
    values.push_back(led(fkeyName(i)).getValueAsLong());
  return values;
}

std::vector<std::wstring> FunctionKeyFixture::assignments() {
  return setupAttribute("F Key Function Assignments").getValueAsStringArray();
}

std::int32_t FunctionKeyFixture::selectedFunction() {
  return setupAttribute("Selected Function Index").getValueAsLong();
}

std::vector<std::wstring> FunctionKeyFixture::faults() const { return log.texts(messagelog::kSysError); }

}  // namespace functionkeytest
