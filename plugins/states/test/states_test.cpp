// The state-machine engine on small descriptions of each test's own, over the
// real Xml, VirtualDesk and PhysicalDesk plug-ins with trees the test fills:
// pairing of machines with bays, routing by bay index, the return state,
// re-dispatch after a strip change, fallbacks, nested changes and their log
// lines, loops that must end, events and their compare values, conditions,
// actions, the refusals of faulty descriptions and the transition log.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "StatesEngine.h"
#include "physicaldesk/PhysicalDesk.h"
#include "platform/debug_output.h"
#include "platform/text.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk/Attribute.h"
#include "zelktest/program_folder.h"
#include "zelktest/test_host.h"

namespace statestest {

using states::StatesEngine;

// --- Description builders ------------------------------------------------------------------------------------------

std::string tag(const std::string& name, const std::string& body) {
  // The body goes in verbatim, which lets calls nest to build whole trees, but a "<" or "&" in
  // plain text would break the XML since nothing is escaped here.
  return "<" + name + ">" + body + "</" + name + ">";
}

// The body holds the event's sources as ready elements, so an event reads event("NEXT",
// button("Next")), and its name is what transition() refers to.
std::string event(const std::string& name, const std::string& body) { return tag("Event", tag("Name", name) + body); }
// With no compare values the event is raised by 1 and not by 0. If the release raised it too, one
// press() on a "%" transition would lead back and forth again.
std::string button(const std::string& name) { return tag("Button", name); }
// The values are one text separated by "|": "0|-1" raises the event on 0 and on -1. The button's
// name moves into a Name element here, while button() writes it as plain text.
std::string buttonValues(const std::string& name, const std::string& values) {
  return tag("Button", tag("Name", name) + tag("ButtonCompareValue", values));
}
// The attribute is a bay attribute's own name, a full path with backslashes, or "%", which in a
// transition's actions sets the machine's return state instead of an attribute.
std::string set(const std::string& attribute, const std::string& value) {
  return tag("Set", tag("Attribute", attribute) + tag("Value", value));
}

// "-" as actions stands for no Actions element at all, so that an empty string can still ask for
// an empty one. The new state may be a name, "%" for the return state, or "%attribute%" for the
// state a bay attribute names.
std::string transition(const std::vector<std::string>& events, const std::string& newState,
                       const std::vector<std::string>& conditions = {}, const std::string& actions = "-") {
  std::string names;
  for (const std::string& name : events)
    names += tag("Event", tag("Name", name));
  std::string tests;
  for (const std::string& name : conditions)
    tests += tag("Condition", tag("Name", name));
  std::string body = tag("Events", names);
  // Events is written even when empty, but Conditions appears only when there is at least one, so
  // both shapes of a transition reach the reader.
  if (!conditions.empty()) body += tag("Conditions", tests);
  if (actions != "-") body += tag("Actions", actions);
  return tag("Transition", body + tag("NewState", newState));
}

// The entry actions come after the transitions in the parameters but before them in the text.
// Parent, Actions and Transitions are written even when empty; Fallback is left out, because an
// empty one would be an element naming no state.
std::string state(const std::string& name, const std::string& transitions, const std::string& entry = "",
                  const std::string& parent = "", const std::string& fallback = "") {
  std::string body = tag("Name", name) + tag("Parent", parent);
  if (!fallback.empty()) body += tag("Fallback", fallback);
  return tag("State", body + tag("Actions", entry) + tag("Transitions", transitions));
}

// One StateMachine element as text fields: a test takes the defaults, changes what it is about and
// lets render() put the parts together. Apart from the names, the fields hold finished XML built
// by the functions above, and they are not checked, so faulty descriptions can be made as easily
// as good ones.
struct Machine {
  std::string name = "TactronixStateMachine";
  // This is inserted without a wrapper, so it must hold whole BayType elements, one after another
  // for a machine of several types.
  std::string bayTypes = "<BayType>Rovudivado</BayType>";
  // Of the event sections, the two global copies for bays and strips are written only when filled;
  // the others are written even when empty, StripEvents subject to withStripEvents.
  std::string globalEvents, bayEvents, globalBayEvents, stripEvents, globalStripEvents, virtualStripEvents;
  std::string bayConditions, stripConditions;
  std::string defaultState = "A";
  std::string states;
  // It is put directly behind the element's name, so it has to begin with a blank, as in "
  // ProductName=\"Ke1\"".
  std::string extra;  // attributes of the StateMachine element
  // False drops the StripEvents element altogether, which is not the same as an empty one: the
  // missing element makes the machine's description faulty.
  bool withStripEvents = true;

  std::string render() const {
    std::string text = "<StateMachine" + extra + ">" + tag("Name", name) + bayTypes +
                       tag("GlobalEvents", globalEvents) + tag("BayEvents", bayEvents);
    if (!globalBayEvents.empty()) text += tag("GlobalBayEvents", globalBayEvents);
    if (withStripEvents) text += tag("StripEvents", stripEvents);
    if (!globalStripEvents.empty()) text += tag("GlobalStripEvents", globalStripEvents);
    // The states keep the order in which the test joined them. That order counts: a Substitute can
    // name only a state written before it, and a repeated name replaces the earlier state.
    text += tag("VirtualStripEvents", virtualStripEvents) + tag("BayConditions", bayConditions) +
            tag("StripConditions", stripConditions) + tag("States", tag("DefaultState", defaultState) + states);
    return text + "</StateMachine>";
  }
};

// Machines of one file are loaded in this order. A faulty one among them is refused alone, which
// several cases check by putting a good machine beside it.
std::string file(const std::vector<Machine>& machines) {
  std::string body;
  for (const Machine& machine : machines)
    body += machine.render();
  return "<?xml version=\"1.0\"?><StateMachines>" + body + "</StateMachines>";
}

// --- The fixture ---------------------------------------------------------------------------------------------------

class StatesTest : public testing::Test {
 protected:
  // Bay events of the tests can name only these buttons, since addBay() gives a bay no others.
  // Each starts with Value 0.
  static constexpr const char* kKeys[] = {"Menu", "Next", "Back", "Open", "Confirm"};

  // Prepares folders, plug-ins and trees but does not start the engine, so a test can still add
  // bays or attributes that must be there when the machines are paired with bays and their paths
  // resolved.
  void SetUp() override {
    // Both folders are set before the plug-ins start. The data folder is also where logLines()
    // later looks for Logfiles\States.log.
    host.mainDirectory = program.mainDirectory();
    host.dataDirectory = plat::fromUtf8((program.appDataFolder() / "data").string());
    host.startTestPlugins();
    desk = virtualdesk::findVirtualDesk(host);
    physical = physicaldesk::findPhysicalDesk(host);
    // The fatal form is needed: it leaves SetUp at once, where going on would dereference the null
    // pointer a few lines down.
    ASSERT_NE(desk, nullptr);
    ASSERT_NE(physical, nullptr);
    // Two inputs and one bus are enough to tell strip types apart: events and checks limited to
    // "Input" must pass the channels and refuse "Mix L".
    for (const auto& [name, type] :
         std::vector<std::pair<std::string, std::string>>{{"Ch 1", "Input"}, {"Ch 2", "Input"}, {"Mix L", "Bus"}}) {
      virtualdesk::Strip& strip = desk->strips().add(name);
      strip.getAttributes().add("Type", plat::widenBytes(type));
      strip.getAttributes().add("Gain", std::int32_t{0});
      strip.getAttributes().add("InsertedEffect", std::wstring());
      strip.getAttributes().add("EffectBusOut", std::wstring());
      for (const char* key : {"Select", "Detail"})
        strip.buttons().add(key).getAttributes().add("Value", std::int32_t{0});
    }
    desk->effects().add("FX 1");
    // The order of these calls fixes the bay indexes that the contexts use: "Rovudivado 1" is 0,
    // "Bay 1" is 1 and "Bay 2" is 2. A bay added by a test follows at 3, so inserting one here
    // would shift the numbers in the routing cases.
    addBay("Rovudivado 1", L"Rovudivado");
    addBay("Bay 1", L"Dazedazo");
    addBay("Bay 2", L"Dazedazo");
  }

  // The engine goes first, because it works on trees that belong to the host's plug-ins. It must
  // also end before the fixture's members do: reports is declared after engine and is therefore
  // destroyed before it, while the engine's callback still refers to it.
  void TearDown() override {
    engine.reset();
    host.releaseAll();
  }

  // Adds the virtual bay and its physical partner together, which keeps the two lists in step. A
  // test that wants a bay without a partner adds to desk->bays() directly.
  void addBay(const std::string& name, const std::wstring& type) {
    virtualdesk::Bay& bay = desk->bays().add(name);
    zelk::Attributes& attributes = bay.getAttributes();
    attributes.add("Bay Type", type);
    for (const char* text : {"TouchMode", "PreviousBayState", "Selected Name", "Selected Effect", "Note"})
      attributes.add(text, std::wstring());
    // The start value is -1, which is no strip's index, so that a written index shows even when it
    // is 0.
    attributes.add("SelectedStripIndex", std::int32_t{-1});
    attributes.add("Level", std::int32_t{0});
    // The references start null. An action that fails or does not run therefore leaves them null,
    // and a case can tell that from a strip or bay that was written.
    attributes.add("SelectedVirtualStrip", zelk::ItemReference());
    attributes.add("SelectedVirtualBay", zelk::ItemReference());
    attributes.add("SelectedVirtualEffect", zelk::ItemReference());
    for (const char* key : kKeys)
      bay.buttons().add(key).getAttributes().add("Value", std::int32_t{0});
    for (int j = 0; j < 2; ++j)
      bay.strips()
          .add("Strip " + std::to_string(j + 1))
          .buttons()
          .add("Select")
          .getAttributes()
          .add("Value", std::int32_t{0});
    // assign() finds the bay again by this "Physical " prefix, so the two places must agree.
    physicaldesk::Bay& physicalBay = physical->bays().add("Physical " + name);
    // This reference is what ties the physical bay to the virtual one just added.
    physicalBay.getAttributes().add("AssignedVirtualBay", bay.getReference());
    // Six strips give the indexes 0 to 5, while their names count from 1: index 3 is "Strip 4".
    // They show no virtual strip until assign() gives them one.
    for (int k = 0; k < 6; ++k)
      physicalBay.strips()
          .add("Strip " + std::to_string(k + 1))
          .getAttributes()
          .add("AssignedVirtualStrip", zelk::ItemReference());
  }

  virtualdesk::Bay& bay(const std::string& name) { return desk->bays().find(name); }
  zelk::Attribute& attribute(const std::string& bayName, const std::string& name) {
    return bay(bayName).getAttributes().find(name);
  }
  std::wstring value(const std::string& bayName, const std::string& name) {
    return attribute(bayName, name).getValueAsString();
  }
  // The key's attribute itself is returned, so that a test can pass setValue a context as second
  // argument, which press() does not do.
  zelk::Attribute& key(const std::string& bayName, const std::string& name) {
    return bay(bayName).buttons().find(name).getAttributes().find("Value");
  }
  // The engine handles the change inside setValue, so the outcome can be read as soon as this
  // returns, without pumping messages. No context is passed, and the event reaches the machines of
  // the bay the key belongs to.
  void press(const std::string& bayName, const std::string& name) {
    key(bayName, name).setValue(std::int32_t{1});
    key(bayName, name).setValue(std::int32_t{0});
  }
  // This is the key of a virtual strip, which belongs to no bay. Which bays hear of it depends on
  // the physical strips that assign() has pointed at that strip.
  zelk::Attribute& stripKey(const std::string& strip, const std::string& name) {
    return desk->strips().find(strip).buttons().find(name).getAttributes().find("Value");
  }
  // k counts from 0 within the physical bay and must stay below 6. An empty strip name clears the
  // assignment. Calls after the start count as well: the strip events then follow the strip now
  // shown, and two bays may show the same one.
  void assign(const std::string& bayName, int k, const std::string& strip) {
    physical->bays()
        .find("Physical " + bayName)
        .strips()
        .getAt(k)
        .getAttributes()
        .find("AssignedVirtualStrip")
        .setValue(strip.empty() ? zelk::ItemReference() : desk->strips().find(strip).getReference());
  }

  // The files are numbered from States0.xml, a name the reports quote. Nothing is removed, so
  // after a start with two files a later start with one overwrites States0.xml and leaves
  // States1.xml in the folder.
  void startFiles(const std::vector<std::string>& files) {
    for (std::size_t i = 0; i < files.size(); ++i)
      program.write("system/States/States" + std::to_string(i) + ".xml", files[i]);
    // The new engine is built before the assignment destroys an old one. A test that starts again
    // therefore calls engine.reset() first, or two engines would work on the same trees for a
    // while. If the constructor throws, engine keeps what it held.
    engine = std::make_unique<StatesEngine>(host, [this](const std::wstring& text) { reports.push_back(text); });
  }
  void start(const Machine& machine) { startFiles({file({machine})}); }

  // The lines of States.log without their time stamps.
  std::vector<std::string> logLines() const {
    // A file that does not exist gives an empty list, the same as an empty log, so a case that
    // cares about the file itself checks it separately.
    std::vector<std::string> lines;
    std::ifstream in(program.appDataFolder() / "data" / "Logfiles" / "States.log");
    for (std::string line; std::getline(in, line);) {
      // The log ends its lines with CR LF and getline removes only the LF, so the CR has to go
      // before lines are compared.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      // The prefix is 23 characters: 19 of time stamp and 4 blanks. A line that is not longer than
      // that is kept whole, so that a malformed one shows up in a failure instead of turning
      // empty.
      lines.push_back(line.size() > 23 ? line.substr(23) : line);
    }
    return lines;
  }
  // Builds the expected text after the time stamp: machine name, bay name and the change, with
  // four blanks between the columns.
  static std::string logLine(const std::string& bay, const std::string& from, const std::string& to,
                             const std::string& machine = "TactronixStateMachine") {
    std::string name = machine;
    // resize pads short names and cuts long ones, as the log does. "TactronixStateMachine" has 21
    // characters and gets 3 blanks.
    name.resize(24, ' ');
    std::string bayName = bay;
    // "Rovudivado 1" fills the 12 characters exactly, while "Bay 1" gets 7 blanks.
    bayName.resize(12, ' ');
    return name + "    " + bayName + "    " + from + " => " + to;
  }

  // Members are destroyed in reverse order, so the program folder is declared before the host that
  // uses it, and the host before the engine.
  zelktest::ProgramFolder program;
  zelktest::TestHost host;
  virtualdesk::VirtualDesk* desk = nullptr;
  physicaldesk::PhysicalDesk* physical = nullptr;
  std::unique_ptr<StatesEngine> engine;
  // Holds what the engine reports about refused descriptions. It collects over several starts, so
  // a test that starts in a loop clears it.
  std::vector<std::wstring> reports;
};

// Counts the notifications of an attribute.
class ChangeCounter final : public zelk::AttributeEventSink {
 public:
  // The sink is registered as long as the object lives, so the attribute must outlive it. A
  // counter local to a test body meets this, because the trees go only in TearDown.
  explicit ChangeCounter(zelk::Attribute& attribute) : attribute_(attribute) { attribute_.addEventSink(this); }
  ~ChangeCounter() { attribute_.removeEventSink(this); }
  // The text is read at the moment of the notification and repeats are kept, so values shows how
  // often and in which order the attribute was set, not only where it ended.
  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) override {
    values.push_back(attribute.getValueAsString());
  }
  std::vector<std::wstring> values;

 private:
  zelk::Attribute& attribute_;
};

// Two states on the bay keys, the base of several cases.
Machine twoStates() {
  // "Next" leads from A to B by name, whereas "Back" leads from B to the return state, which is A
  // only because the machine came from there. A has no transition for BACK and B none for NEXT, so
  // those presses change nothing.
  Machine machine;
  machine.bayEvents = event("NEXT", button("Next")) + event("BACK", button("Back"));
  machine.states = state("A", transition({"NEXT"}, "B")) + state("B", transition({"BACK"}, "%"));
  return machine;
}

// --- Pairing -------------------------------------------------------------------------------------------------------

TEST_F(StatesTest, MachinesArePairedWithTheBaysTheirTypeNames) {
  Machine control = twoStates();
  Machine preview = twoStates();
  preview.name = "PreviewStateMachine";
  // It starts in B, where "Next" has no transition. The later press must therefore leave it alone
  // while the other two machines of the same bay move.
  preview.defaultState = "B";
  // This machine shares its name with the first one. That is no conflict, because their bay types
  // differ and no bay gets both.
  Machine fader = twoStates();
  fader.bayTypes = "<BayType>Dazedazo</BayType><BayType>DazedazoKe1</BayType>";
  Machine excluded = twoStates();
  excluded.name = "Excluded";
  // A product name on the machine element that is not the running model keeps the machine from
  // every bay; it does not even create its attribute.
  excluded.extra = " ProductName=\"Ke1\"";
  Machine otherModelType = twoStates();
  otherModelType.name = "OtherModelType";
  // Here the product name stands on the bay type instead. There it does not hold the machine back:
  // the bay is still paired, as the expected state A shows.
  otherModelType.bayTypes = "<BayType ProductName=\"Ke1\">Rovudivado</BayType>";
  startFiles({file({control, excluded, otherModelType}), file({preview, fader})});

  EXPECT_TRUE(reports.empty());
  EXPECT_EQ(value("Rovudivado 1", "TactronixStateMachine"), L"A");
  EXPECT_EQ(value("Rovudivado 1", "PreviewStateMachine"), L"B");
  EXPECT_EQ(value("Rovudivado 1", "OtherModelType"), L"A");
  EXPECT_EQ(bay("Rovudivado 1").getAttributes().lookup("Excluded"), nullptr);
  EXPECT_EQ(value("Bay 2", "TactronixStateMachine"), L"A");
  EXPECT_EQ(bay("Bay 1").getAttributes().lookup("PreviewStateMachine"), nullptr);
  // One entry for each pair of machine and bay: three on "Rovudivado 1", and the fader machine on
  // "Bay 1" and on "Bay 2", which makes 3 + 2 = 5.
  EXPECT_EQ(engine->summary().size(), 5u);

  // Two machines of one bay change independently.
  press("Rovudivado 1", "Next");
  EXPECT_EQ(value("Rovudivado 1", "TactronixStateMachine"), L"B");
  EXPECT_EQ(value("Rovudivado 1", "OtherModelType"), L"B");
  EXPECT_EQ(value("Rovudivado 1", "PreviewStateMachine"), L"B");
  EXPECT_EQ(value("Bay 1", "TactronixStateMachine"), L"A");

  // A stop keeps the attributes; the next start reuses them in the default state.
  engine.reset();
  EXPECT_EQ(value("Rovudivado 1", "TactronixStateMachine"), L"B");
  startFiles({file({control})});
  EXPECT_EQ(value("Rovudivado 1", "TactronixStateMachine"), L"A");
  // find() would return a single attribute even if the second start had added another of the same
  // name, so the names are counted.
  std::size_t named = 0;
  for (std::size_t i = 0; i < bay("Rovudivado 1").getAttributes().getCount(); ++i)
    named += bay("Rovudivado 1").getAttributes().getAt(i).getName() == "TactronixStateMachine";
  EXPECT_EQ(named, 1u);
}

TEST_F(StatesTest, FewerPhysicalThanVirtualBaysGiveMachinesOnlyToPairs) {
  // With this bay both lists have four entries. "Bay 4" is then added to the virtual desk alone,
  // which leaves it the fifth of five virtual bays against four physical ones.
  addBay("Bay 3", L"Dazedazo");
  desk->bays().add("Bay 4").getAttributes().add("Bay Type", std::wstring(L"Dazedazo"));
  Machine fader = twoStates();
  fader.bayTypes = "<BayType>Dazedazo</BayType>";
  start(fader);
  EXPECT_EQ(value("Bay 3", "TactronixStateMachine"), L"A");
  EXPECT_EQ(bay("Bay 4").getAttributes().lookup("TactronixStateMachine"), nullptr);
}

// --- State changes -------------------------------------------------------------------------------------------------

TEST_F(StatesTest, ReturnStateAlternatesAndAChangeToItselfKeepsIt) {
  Machine machine = twoStates();
  machine.bayEvents += event("STAY", button("Open"));
  // A also has a "%" transition, so that "Back" can be pressed in both states and the return state
  // can be seen to alternate.
  machine.states = state("A", transition({"NEXT"}, "B") + transition({"BACK"}, "%")) +
                   state("B", transition({"BACK"}, "%") + transition({"STAY"}, "B"));
  start(machine);
  const states::StatesImpl& machineOf = *engine->machine("Rovudivado 1", "TactronixStateMachine");
  const auto returned = [&] { return machineOf.returnState() ? machineOf.returnState()->name() : "(none)"; };

  press("Rovudivado 1", "Back");  // no return state yet: the machine stays
  EXPECT_EQ(machineOf.current().name(), "A");
  press("Rovudivado 1", "Next");
  EXPECT_EQ(machineOf.current().name(), "B");
  EXPECT_EQ(returned(), "A");
  press("Rovudivado 1", "Open");  // B to B: the return state stays A
  EXPECT_EQ(returned(), "A");
  press("Rovudivado 1", "Back");  // "%" leads back to A and makes B the return state
  EXPECT_EQ(machineOf.current().name(), "A");
  EXPECT_EQ(returned(), "B");
  press("Rovudivado 1", "Back");  // and the next "%" leads to B again
  EXPECT_EQ(machineOf.current().name(), "B");
  EXPECT_EQ(returned(), "A");
  EXPECT_EQ(value("Rovudivado 1", "TactronixStateMachine"), L"B");
  // Five presses give four lines, since the first "Back" changed nothing. The second line is the
  // change from B to itself: its left side shows A, the return state the machine kept, and not B.
  EXPECT_EQ(logLines(),
            (std::vector<std::string>{logLine("Rovudivado 1", "A", "B"), logLine("Rovudivado 1", "A", "B"),
                                      logLine("Rovudivado 1", "B", "A"), logLine("Rovudivado 1", "A", "B")}));
}

TEST_F(StatesTest, ReturnStateTextOfATransitionAndTheStateNamedByAnAttribute) {
  Machine machine = twoStates();
  machine.bayEvents += event("OPEN", button("Open")) + event("MENU", button("Menu"));
  // The transition into B names C as its return state. Without that Set it would be A, the state
  // the machine left.
  machine.states = state("A", transition({"NEXT"}, "B", {}, set("%", "C"))) +
                   state("B", transition({"BACK"}, "%") + transition({"OPEN"}, "%PreviousBayState%") +
                                  transition({"MENU"}, "C", {}, set("%", "%"))) +
                   state("C", transition({"BACK"}, "%"));
  start(machine);
  const states::StatesImpl& machineOf = *engine->machine("Rovudivado 1", "TactronixStateMachine");

  press("Rovudivado 1", "Next");
  ASSERT_NE(machineOf.returnState(), nullptr);
  EXPECT_EQ(machineOf.returnState()->name(), "C");
  press("Rovudivado 1", "Menu");  // "%" as return text keeps the return state
  EXPECT_EQ(machineOf.current().name(), "C");
  // C is both the current and the return state here. Had the transition not kept the old one,
  // leaving B would have made B the return state.
  EXPECT_EQ(machineOf.returnState()->name(), "C");

  // A "%attribute%" whose value names no state leaves the machine where it is.
  engine.reset();
  start(machine);
  press("Rovudivado 1", "Next");
  attribute("Rovudivado 1", "PreviousBayState").setValue(std::wstring(L"Nowhere"));
  press("Rovudivado 1", "Open");
  // The reset destroyed the engine to which machineOf belongs, so the machine is looked up again
  // in the new one.
  const states::StatesImpl& again = *engine->machine("Rovudivado 1", "TactronixStateMachine");
  EXPECT_EQ(again.current().name(), "B");
  // The attribute is read when the event comes, not at the start: the same key that led nowhere
  // now leads to C.
  attribute("Rovudivado 1", "PreviousBayState").setValue(std::wstring(L"C"));
  press("Rovudivado 1", "Open");
  EXPECT_EQ(again.current().name(), "C");
}

// A strip event from another strip that leads from a detail state back to its
// parent is handled a second time by the parent, which opens the detail for
// the new strip at once; the same strip again gets no second dispatch.
TEST_F(StatesTest, AStripChangeBackToTheParentIsDispatchedOnceMore) {
  Machine machine;
  machine.stripEvents = event("SELECT", button("Select"));
  // The transition into "Detail" stores the index of the event's strip, which is how the test sees
  // for which strip the detail is open. The second dispatch depends on "Detail" naming "Overview"
  // as its parent.
  machine.states = state("Overview", transition({"SELECT"}, "Detail", {},
                                                tag("StripIndex", tag("Attribute", "SelectedStripIndex")))) +
                   state("Detail", transition({"SELECT"}, "Overview"), "", "Overview");
  machine.defaultState = "Overview";
  start(machine);
  assign("Rovudivado 1", 3, "Ch 1");
  assign("Rovudivado 1", 5, "Ch 2");
  // A context of two numbers is the bay index and the strip index, both from 0: {0, 5} is the
  // sixth strip of "Rovudivado 1", the one that now shows "Ch 2".
  const zelk::LongArray strip5{0, 5};
  const zelk::LongArray strip3{0, 3};
  const states::StatesImpl& machineOf = *engine->machine("Rovudivado 1", "TactronixStateMachine");

  stripKey("Ch 2", "Select").setValue(std::int32_t{1}, zelk::Attribute::Value(strip5));
  EXPECT_EQ(machineOf.current().name(), "Detail");
  EXPECT_EQ(attribute("Rovudivado 1", "SelectedStripIndex").getValueAsLong(), 5);
  // The strip changes from 5 to 3, so this one event makes two changes: "Detail" to "Overview",
  // then "Overview" to "Detail" with index 3.
  stripKey("Ch 1", "Select").setValue(std::int32_t{1}, zelk::Attribute::Value(strip3));
  EXPECT_EQ(machineOf.current().name(), "Detail");
  EXPECT_EQ(attribute("Rovudivado 1", "SelectedStripIndex").getValueAsLong(), 3);
  // The key still holds 1 from the step before, yet writing 1 again raises the event. The strip is
  // the same as last time, so the machine stays in "Overview".
  stripKey("Ch 1", "Select").setValue(std::int32_t{1}, zelk::Attribute::Value(strip3));
  EXPECT_EQ(machineOf.current().name(), "Overview");
  // One line for the first event, two for the strip change and one for the last event: 1 + 2 + 1 =
  // 4.
  EXPECT_EQ(logLines().size(), 4u);
}

TEST_F(StatesTest, AFailingEntryTakesTheFallbackOrLeavesTheMachineWhereItWas) {
  Machine machine = twoStates();
  machine.bayEvents += event("OPEN", button("Open"));
  // The action takes the strip whose name the bay attribute holds. That attribute starts empty, so
  // the action fails until the test writes a strip's name into it.
  const std::string failing =
      tag("VirtualStrip", tag("Attribute", "SelectedVirtualStrip") + tag("SourceAttributeName", "Selected Name"));
  // B and D fail on the same action, but only B has a fallback. The Set behind the failing action
  // in each of them would reveal an action list that went on.
  machine.states = state("A", transition({"NEXT"}, "B") + transition({"OPEN"}, "D")) +
                   state("B", transition({"BACK"}, "A"), failing + set("Note", "entered B"), "", "C") +
                   state("C", transition({"BACK"}, "A"), set("TouchMode", "Fallback")) +
                   state("D", "", failing + set("Note", "entered D"));
  start(machine);

  press("Rovudivado 1", "Next");
  EXPECT_EQ(value("Rovudivado 1", "TactronixStateMachine"), L"C");
  EXPECT_EQ(value("Rovudivado 1", "TouchMode"), L"Fallback");
  EXPECT_EQ(value("Rovudivado 1", "Note"), L"");  // the actions after the failure did not run
  // The change is logged with the state that was reached: one line from A to C, and none for the
  // attempt to enter B.
  EXPECT_EQ(logLines(), (std::vector<std::string>{logLine("Rovudivado 1", "A", "C")}));

  press("Rovudivado 1", "Back");
  plat::DebugOutputCapture trace;
  press("Rovudivado 1", "Open");  // D has no fallback: the change is abandoned
  EXPECT_EQ(value("Rovudivado 1", "TactronixStateMachine"), L"A");
  // The two lines are A to C and C to A. The abandoned change to D adds none.
  EXPECT_EQ(logLines().size(), 2u);
  EXPECT_NE(trace.text().find(L"entering 'D' failed"), std::wstring::npos);

  // With a strip name in the bay attribute the entry succeeds.
  attribute("Rovudivado 1", "Selected Name").setValue(std::wstring(L"Mix L"));
  press("Rovudivado 1", "Next");
  EXPECT_EQ(value("Rovudivado 1", "TactronixStateMachine"), L"B");
  EXPECT_EQ(attribute("Rovudivado 1", "SelectedVirtualStrip").getValueAsItemReference().getItem(),
            &desk->strips().find("Mix L"));
  EXPECT_EQ(value("Rovudivado 1", "Note"), L"entered B");
}

// A change made inside the entry actions of another change is handled in
// full at once; its log line follows the outer one and the machine attribute
// is set once, to the outcome.
TEST_F(StatesTest, AChangeInsideAnEntryIsLoggedAfterTheOuterOneAndPublishedOnce) {
  Machine machine = twoStates();
  // The event is raised when "Note" becomes "go", which the entry of B does itself. The change
  // from B to C thus begins while the one from A to B is still running.
  machine.bayEvents += event("NOTED", tag("AttributeCompare", tag("Attribute", "Note") + tag("Value", "go")));
  machine.states = state("A", transition({"NEXT"}, "B")) + state("B", transition({"NOTED"}, "C"), set("Note", "go")) +
                   state("C", transition({"BACK"}, "A"), set("Note", ""));
  start(machine);
  // Created after the start, so the default state's publication is not among the values.
  ChangeCounter published(attribute("Rovudivado 1", "TactronixStateMachine"));

  press("Rovudivado 1", "Next");
  // B was entered but never published, so something that watches the attribute sees only the final
  // state.
  EXPECT_EQ(published.values, (std::vector<std::wstring>{L"C"}));
  EXPECT_EQ(logLines(),
            (std::vector<std::string>{logLine("Rovudivado 1", "A", "B"), logLine("Rovudivado 1", "B", "C")}));
}

// Descriptions that loop end with a trace instead of running without end:
// entries that raise the event that leads into the next state, and a state
// whose publication raises the event again.
TEST_F(StatesTest, LoopsEndAtTheNestingBound) {
  Machine machine = twoStates();
  // "*" matches whatever value is written. B and C write 1 and 2 in turn into "Level", and each
  // write raises PING inside the entry, which leads to the other state.
  machine.bayEvents += event("PING", tag("AttributeCompare", tag("Attribute", "Level") + tag("Value", "*")));
  machine.globalEvents = event(
      "PUBLISHED",
      tag("AttributeCompare",
          tag("Attribute", "VirtualDesk\\Bays\\Rovudivado 1\\Attributes\\TactronixStateMachine") + tag("Value", "*")));
  // P and Q write nothing themselves. They alternate because publishing the one raises the global
  // event that leads to the other, so this loop runs through the machine attribute and not through
  // entry actions.
  machine.states = state("A", transition({"NEXT"}, "B") + transition({"BACK"}, "P")) +
                   state("B", transition({"PING"}, "C"), set("Level", "1")) +
                   state("C", transition({"PING"}, "B"), set("Level", "2")) +
                   state("P", transition({"PUBLISHED"}, "Q")) + state("Q", transition({"PUBLISHED"}, "P"));
  // The global event needs the machine attribute to exist before reading.
  bay("Rovudivado 1").getAttributes().add("TactronixStateMachine", std::wstring());
  start(machine);
  {
    plat::DebugOutputCapture trace;
    press("Rovudivado 1", "Next");
    EXPECT_NE(trace.text().find(L"nests state changes deeper than"), std::wstring::npos);
  }
  const std::wstring reached = value("Rovudivado 1", "TactronixStateMachine");
  // Either state will do, so the case holds whether the nesting bound is odd or even.
  EXPECT_TRUE(reached == L"B" || reached == L"C");
  // Every nested change up to the bound leaves its line, the first from A to B included. The
  // change that would pass the bound leaves only the trace.
  EXPECT_EQ(logLines().size(), static_cast<std::size_t>(states::StatesImpl::kMaxNestingDepth));

  // The new engine starts in the default state A again, where "Back" leads into the second loop.
  // It is stopped by a bound of its own, on nested events, which has a different message.
  engine.reset();
  start(machine);
  {
    plat::DebugOutputCapture trace;
    press("Rovudivado 1", "Back");
    EXPECT_NE(trace.text().find(L"nests events deeper than"), std::wstring::npos);
  }
}

// --- Routing -------------------------------------------------------------------------------------------------------

// A change whose context is the long 2 reaches through bay and strip events
// only the machines of the physical bay 2, and through global events the
// machines of every bay.
TEST_F(StatesTest, TheBayIndexOfTheContextChoosesTheMachines) {
  Machine machine = twoStates();
  machine.bayTypes = "<BayType>Dazedazo</BayType><BayType>Rovudivado</BayType>";
  // The global event has the same name as the bay event on "Next", so the one transition from A to
  // B serves both roads.
  machine.globalEvents = event("NEXT", button("VirtualDesk\\Bays\\Bay 1\\Buttons\\Open\\Attributes\\Value"));
  start(machine);

  key("Bay 2", "Next").setValue(std::int32_t{1}, zelk::Attribute::Value(std::int32_t{2}));
  EXPECT_EQ(value("Bay 2", "TactronixStateMachine"), L"B");
  EXPECT_EQ(value("Bay 1", "TactronixStateMachine"), L"A");
  // The key of bay 2 said to come from bay 1: dropped by bay 2's machine.
  key("Bay 2", "Back").setValue(std::int32_t{1}, zelk::Attribute::Value(std::int32_t{1}));
  EXPECT_EQ(value("Bay 2", "TactronixStateMachine"), L"B");

  // The context says bay 2 and the key is bay 1's, yet the machines of the three bays hear a
  // global event.
  key("Bay 1", "Open").setValue(std::int32_t{1}, zelk::Attribute::Value(std::int32_t{2}));
  for (const char* name : {"Rovudivado 1", "Bay 1", "Bay 2"})
    EXPECT_EQ(value(name, "TactronixStateMachine"), L"B") << name;
  // "Bay 2" gave one line at its first key, and the global event gave one each for "Rovudivado 1"
  // and "Bay 1". "Bay 2" was in B already, which has no transition for NEXT: 1 + 2 = 3.
  EXPECT_EQ(logLines().size(), 3u);
}

TEST_F(StatesTest, ButtonCompareValuesAndAttributeComparesRaiseEvents) {
  Machine machine;
  // The compare texts cover a single value, a pair, a list with a part that is no number, which is
  // passed over, and a single value of 3, which is traced at the start and raises nothing.
  machine.bayEvents =
      event("PRESS", buttonValues("Next", "2")) + event("RELEASE", buttonValues("Back", "0|-1")) +
      event("MIXED", buttonValues("Open", "1|x|2")) + event("ODD", buttonValues("Menu", "3")) +
      event("NAMED", tag("AttributeCompare", tag("Attribute", "Note") + tag("Value", "*") + tag("Operation", "!="))) +
      event("EXACT",
            tag("AttributeCompare", tag("Attribute", "Selected Name") + tag("Value", "X") + tag("Operation", "!=")));
  // The same six transitions go into every state, so an event leads to the state of its name
  // wherever the machine is, and the rows of the table do not depend on their order.
  std::string counting;
  for (const char* name : {"PRESS", "RELEASE", "MIXED", "ODD", "NAMED", "EXACT"})
    counting += transition({name}, std::string("S ") + name);
  std::string states = state("Idle", counting);
  for (const char* name : {"PRESS", "RELEASE", "MIXED", "ODD", "NAMED", "EXACT"})
    states += state(std::string("S ") + name, counting);
  machine.states = states;
  machine.defaultState = "Idle";
  // The capture begins before the start, because the unsuitable compare value is traced while the
  // description is read.
  plat::DebugOutputCapture trace;
  start(machine);
  EXPECT_NE(trace.text().find(L"compares with one value other than -1, 1 or 2"), std::wstring::npos);
  const auto now = [&] { return value("Rovudivado 1", "TactronixStateMachine"); };

  struct Case {
    const char* key;
    std::int32_t value;
    const wchar_t* state;  // null: no change
  };
  for (const Case& row : std::vector<Case>{{"Next", 1, nullptr},
                                           {"Next", 2, L"S PRESS"},
                                           {"Back", 1, nullptr},
                                           {"Back", -1, L"S RELEASE"},
                                           {"Back", 0, L"S RELEASE"},
                                           {"Open", 1, L"S MIXED"},
                                           {"Open", 0, nullptr},
                                           {"Open", 2, L"S MIXED"},
                                           {"Menu", 3, nullptr},
                                           {"Menu", 1, nullptr}}) {
    // The published name is overwritten first, so the name left by the row before cannot pass for
    // this row's result. Both "Back" rows end in "S RELEASE", and the second must publish it
    // again.
    attribute("Rovudivado 1", "TactronixStateMachine").setValue(std::wstring(L"-"));
    const std::size_t before = logLines().size();
    key("Rovudivado 1", row.key).setValue(row.value);
    // Rows without a state compare the number of log lines instead, since a change of state would
    // add one.
    if (row.state != nullptr)
      EXPECT_EQ(now(), row.state) << row.key << " " << row.value;
    else
      EXPECT_EQ(logLines().size(), before) << row.key << " " << row.value;
  }
  // "*" on a string: every change to a non-empty string, never to the empty
  // one, "!=" notwithstanding; "!=" in bay events is equality.
  const std::size_t before = logLines().size();
  attribute("Rovudivado 1", "Note").setValue(std::wstring());
  EXPECT_EQ(logLines().size(), before);
  attribute("Rovudivado 1", "Note").setValue(std::wstring(L"x"));
  EXPECT_EQ(now(), L"S NAMED");
  // Read as an inequality, "!=" would raise EXACT here, because "Y" is not "X". The machine stays
  // where it was and moves only when the value equals "X".
  attribute("Rovudivado 1", "Selected Name").setValue(std::wstring(L"Y"));
  EXPECT_EQ(now(), L"S NAMED");
  attribute("Rovudivado 1", "Selected Name").setValue(std::wstring(L"X"));
  EXPECT_EQ(now(), L"S EXACT");
}

TEST_F(StatesTest, StripEventsFollowTheirStripTypeIndexAndGlobalCopies) {
  Machine machine;
  // INPUT is tied to strips whose "Type" is "Input", while ANY in the global section takes a strip
  // of either type.
  machine.stripEvents = event("INPUT", button("Detail") + tag("StripType", "Input"));
  machine.globalStripEvents = event("ANY", button("Select"));
  machine.states = state("Idle", transition({"INPUT"}, "Input") + transition({"ANY"}, "Any")) +
                   state("Input", transition({"ANY"}, "Any")) + state("Any", transition({"ANY"}, "Any Again")) +
                   state("Any Again", "");
  machine.defaultState = "Idle";
  machine.bayTypes = "<BayType>Dazedazo</BayType>";
  start(machine);
  assign("Bay 1", 4, "Mix L");

  // A bus strip: the input event subscribes nothing.
  stripKey("Mix L", "Detail").setValue(std::int32_t{1});
  EXPECT_EQ(value("Bay 1", "TactronixStateMachine"), L"Idle");
  // The same physical strip now shows an input, and the engine subscribes its event at this change
  // without a new start.
  assign("Bay 1", 4, "Ch 1");
  assign("Bay 1", 3, "Ch 2");
  // The context {bay 1, strip 3} does not pass the event of strip 4.
  const zelk::LongArray strip4{1, 4};
  const zelk::LongArray strip3{1, 3};
  stripKey("Ch 1", "Detail").setValue(std::int32_t{1}, zelk::Attribute::Value(strip3));
  EXPECT_EQ(value("Bay 1", "TactronixStateMachine"), L"Idle");
  stripKey("Ch 1", "Detail").setValue(std::int32_t{1}, zelk::Attribute::Value(strip4));
  EXPECT_EQ(value("Bay 1", "TactronixStateMachine"), L"Input");
  EXPECT_EQ(value("Bay 2", "TactronixStateMachine"), L"Idle");

  // The third strips of both bays show one virtual strip: both raise the
  // global event, the collection forwards it once, and only the bay of the
  // context takes it.
  assign("Bay 2", 3, "Ch 2");
  // A second delivery of the event would carry the machine on from "Any" to "Any Again", so the
  // state "Any" proves that it came once.
  stripKey("Ch 2", "Select").setValue(std::int32_t{1}, zelk::Attribute::Value(strip3));
  EXPECT_EQ(value("Bay 1", "TactronixStateMachine"), L"Any");
  EXPECT_EQ(value("Bay 2", "TactronixStateMachine"), L"Idle");
  EXPECT_EQ(logLines().size(), 2u);
}

// --- Conditions and actions ----------------------------------------------------------------------------------------

TEST_F(StatesTest, ConditionsAreEvaluatedInTheirOwnSet) {
  Machine machine = twoStates();
  // Bay conditions read attributes of the machine's bay. Unlike in bay events, "!=" is a real
  // inequality here: "Not Named" is false for "x" and true for "y" or an empty note.
  machine.bayConditions =
      tag("Condition",
          tag("Name", "On Last Bay") + tag("AttributeCompare", tag("Attribute", "Level") + tag("Value", "1"))) +
      tag("Condition",
          tag("Name", "Not Named") +
              tag("AttributeCompare", tag("Attribute", "Note") + tag("Operation", "!=") + tag("Value", "x")));
  // A strip condition gets its strip from a fixed name or from the bay attribute that holds one.
  // The last two name an attribute and a strip that do not exist; they stay false and do not stop
  // the start.
  machine.stripConditions =
      tag("Condition", tag("Name", "FX Displayed") +
                           tag("AttributeCompare", tag("Attribute", "Type") + tag("Value", "Bus")) +
                           tag("SourceName", "Mix L")) +
      tag("Condition", tag("Name", "Named Input") +
                           tag("AttributeCompare", tag("Attribute", "Type") + tag("Value", "Input")) +
                           tag("SourceAttributeName", "Selected Name")) +
      tag("Condition", tag("Name", "Unknown Source") +
                           tag("AttributeCompare", tag("Attribute", "Type") + tag("Value", "Input")) +
                           tag("SourceAttributeName", "No Such Attribute")) +
      tag("Condition", tag("Name", "Unknown Strip") +
                           tag("AttributeCompare", tag("Attribute", "Type") + tag("Value", "Input")) +
                           tag("SourceName", "Mix Z"));
  // The conditions of a transition must hold together. "Misspelt" is defined nowhere and does not
  // count: the change happens as soon as "Level" is 1, because "Mix L" is a bus from the
  // beginning.
  machine.states = state("A", transition({"NEXT"}, "B", {"On Last Bay", "FX Displayed", "Misspelt"}) +
                                  transition({"BACK"}, "B", {"Not Named", "Named Input"})) +
                   state("B", transition({"BACK"}, "A") + transition({"NEXT"}, "C", {"Unknown Source"}) +
                                  transition({"NEXT"}, "C", {"Unknown Strip"})) +
                   state("C", "");
  start(machine);
  press("Rovudivado 1", "Next");
  EXPECT_EQ(value("Rovudivado 1", "TactronixStateMachine"), L"A");
  attribute("Rovudivado 1", "Level").setValue(std::int32_t{1});
  press("Rovudivado 1", "Next");
  EXPECT_EQ(value("Rovudivado 1", "TactronixStateMachine"), L"B");
  press("Rovudivado 1", "Next");  // refused strip conditions are false
  EXPECT_EQ(value("Rovudivado 1", "TactronixStateMachine"), L"B");
  press("Rovudivado 1", "Back");

  press("Rovudivado 1", "Back");  // no strip named: false
  EXPECT_EQ(value("Rovudivado 1", "TactronixStateMachine"), L"A");
  // Now the strip condition holds and the bay condition fails; in the press before it was the
  // other way round. Only the third press has both.
  attribute("Rovudivado 1", "Selected Name").setValue(std::wstring(L"Ch 2"));
  attribute("Rovudivado 1", "Note").setValue(std::wstring(L"x"));
  press("Rovudivado 1", "Back");
  EXPECT_EQ(value("Rovudivado 1", "TactronixStateMachine"), L"A");
  attribute("Rovudivado 1", "Note").setValue(std::wstring(L"y"));
  press("Rovudivado 1", "Back");
  EXPECT_EQ(value("Rovudivado 1", "TactronixStateMachine"), L"B");
}

TEST_F(StatesTest, ActionsWriteTheirTargets) {
  Machine machine;
  machine.stripEvents = event("SELECT", button("Select"));
  machine.bayEvents = event("OPEN", button("Open")) + event("BACK", button("Back")) + event("NEXT", button("Next"));
  // Used as entry actions, a check that fails ends the list and sends the machine to the fallback,
  // so "Note" becomes "input" only when both checks pass.
  const std::string checks = tag("Check", tag("Type", "StripHasAssignedChannel") + tag("Value", "")) +
                             tag("Check", tag("Type", "StripType") + tag("Value", "Input")) + set("Note", "input");
  // "Selected" is reached from a strip event, and its own transitions are raised by bay keys. The
  // actions there that need a strip take it from the strip event before.
  machine.states =
      state("Idle",
            transition({"SELECT"}, "Selected", {},
                       tag("StripIndex", tag("Attribute", "SelectedStripIndex")) +
                           tag("VirtualStrip", tag("Attribute", "SelectedVirtualStrip")) +
                           tag("VirtualStrip", tag("Attribute", "Selected Name") + tag("StripAttributeName", "Type")) +
                           set("VirtualDesk\\Bays\\Bay 1\\Attributes\\Note", "%virtualstrip% Graphic Equalizer") +
                           set("Level", "1") + tag("VirtualBay", tag("Attribute", "SelectedVirtualBay")))) +
      state("Selected",
            transition({"OPEN"}, "Input Only") +
                transition(
                    {"NEXT"}, "Idle", {},
                    tag("StripIndex", tag("Attribute", "Level")) +
                        tag("VirtualStrip", tag("Attribute", "SelectedVirtualStrip") + tag("InvalidVirtualStrip", "")) +
                        tag("VirtualBay", tag("Attribute", "SelectedVirtualBay") + tag("InvalidVirtualBay", "")) +
                        tag("VirtualEffect", tag("Attribute", "SelectedVirtualEffect") +
                                                 tag("SourceAttributeName", "Selected Effect")))) +
      state("Input Only", transition({"BACK"}, "Selected"), checks, "", "Refused") +
      state("Refused", transition({"BACK"}, "Selected"));
  machine.defaultState = "Idle";
  start(machine);
  assign("Rovudivado 1", 2, "Mix L");

  const zelk::LongArray strip2{0, 2};
  stripKey("Mix L", "Select").setValue(std::int32_t{1}, zelk::Attribute::Value(strip2));
  EXPECT_EQ(attribute("Rovudivado 1", "SelectedStripIndex").getValueAsLong(), 2);
  EXPECT_EQ(attribute("Rovudivado 1", "SelectedVirtualStrip").getValueAsItemReference().getItem(),
            &desk->strips().find("Mix L"));
  // With a StripAttributeName the action writes that attribute's text, here the type of "Mix L",
  // where it would otherwise write a reference to the strip.
  EXPECT_EQ(value("Rovudivado 1", "Selected Name"), L"Bus");
  // The full path reaches into another bay than the machine's own, and "%virtualstrip%" is
  // replaced by the name of the event's strip.
  EXPECT_EQ(value("Bay 1", "Note"), L"Mix L Graphic Equalizer");
  EXPECT_EQ(attribute("Rovudivado 1", "Level").getValueAsLong(), 1);
  EXPECT_EQ(attribute("Rovudivado 1", "SelectedVirtualBay").getValueAsItemReference().getItem(), &bay("Rovudivado 1"));

  // A button event of the bay takes the last strip event's strip: a bus
  // fails the input check and leaves the Set unrun.
  press("Rovudivado 1", "Open");
  EXPECT_EQ(value("Rovudivado 1", "TactronixStateMachine"), L"Refused");
  EXPECT_EQ(value("Rovudivado 1", "Note"), L"");

  // StripIndex without a value writes the event's index, here the last strip
  // event's; invalid forms clear; an empty effect name leaves the rest unrun.
  press("Rovudivado 1", "Back");
  press("Rovudivado 1", "Next");
  // The empty effect name ends the transition's action list, but the change itself still takes
  // place, unlike a failure among a state's entry actions.
  EXPECT_EQ(value("Rovudivado 1", "TactronixStateMachine"), L"Idle");
  // "Level" held 1 from the first transition and now holds 2, the index of the strip that showed
  // "Mix L" when its "Select" was pressed.
  EXPECT_EQ(attribute("Rovudivado 1", "Level").getValueAsLong(), 2);
  EXPECT_TRUE(attribute("Rovudivado 1", "SelectedVirtualStrip").getValueAsItemReference().isNull());
  EXPECT_TRUE(attribute("Rovudivado 1", "SelectedVirtualBay").getValueAsItemReference().isNull());
}

// --- Faulty descriptions -------------------------------------------------------------------------------------------

TEST_F(StatesTest, FaultyDescriptionsRefuseTheirMachine) {
  struct Case {
    const char* what;
    Machine machine;
    // A part of the text that the report must contain, so that the message points at the faulty
    // name or element.
    const wchar_t* named;
  };
  std::vector<Case> cases;
  Machine unknownDefault = twoStates();
  unknownDefault.defaultState = "Z";
  cases.push_back({"default state", unknownDefault, L"'Z'"});
  Machine unknownNew = twoStates();
  // No state leads to C, yet the name is refused: references are resolved when the description is
  // loaded, not when a transition is taken.
  unknownNew.states += state("C", transition({"NEXT"}, "Nowhere"));
  cases.push_back({"new state", unknownNew, L"'Nowhere'"});
  Machine unknownFallback = twoStates();
  unknownFallback.states += state("C", "", "", "", "Lost");
  cases.push_back({"fallback", unknownFallback, L"'Lost'"});
  Machine unknownReturn = twoStates();
  unknownReturn.states += state("C", transition({"NEXT"}, "A", {}, set("%", "Gone")));
  cases.push_back({"return state", unknownReturn, L"'Gone'"});
  Machine earlySubstitute = twoStates();
  // The alias stands before B, and a Substitute finds only states already read. The same alias
  // written after B is accepted.
  earlySubstitute.states = tag("State", tag("Name", "Alias") + tag("Substitute", "B")) + earlySubstitute.states;
  cases.push_back({"substitute", earlySubstitute, L"'B'"});
  Machine missingElement = twoStates();
  // The only transition has no NewState element. The default state A does exist, so nothing else
  // in this description can be the cause of the report.
  missingElement.states = state("A", tag("Transition", tag("Events", "")));
  cases.push_back({"missing NewState", missingElement, L"lacks a required element"});

  for (const Case& row : cases) {
    // The rows share one fixture: without clearing, the count below would include earlier reports,
    // and the old engine must be gone before the next start.
    reports.clear();
    engine.reset();
    // The sound machine stands behind the faulty one in the same file and must still be paired.
    Machine good = twoStates();
    good.name = "Good";
    startFiles({file({row.machine, good})});
    ASSERT_EQ(reports.size(), 1u) << row.what;
    EXPECT_NE(reports[0].find(L"States0.xml"), std::wstring::npos) << row.what;
    EXPECT_NE(reports[0].find(L"'TactronixStateMachine'"), std::wstring::npos) << row.what;
    EXPECT_NE(reports[0].find(row.named), std::wstring::npos) << row.what << ": " << plat::toUtf8(reports[0]);
    EXPECT_EQ(engine->machine("Rovudivado 1", "TactronixStateMachine"), nullptr) << row.what;
    EXPECT_NE(engine->machine("Rovudivado 1", "Good"), nullptr) << row.what;
  }
}

// A physical bay left half-built (its StripEvents missing) after it handed
// its global bay events over is never told of them.
TEST_F(StatesTest, AHalfBuiltPhysicalBayIsLeftOutWhole) {
  Machine broken = twoStates();
  broken.name = "Broken";
  // The event is tied to "Open", a key the good machine does not listen to, so the test can
  // address the broken one alone.
  broken.globalBayEvents = event("NEXT", button("Open"));
  broken.withStripEvents = false;
  startFiles({file({broken, twoStates()})});
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find(L"'Broken'"), std::wstring::npos);
  EXPECT_NE(reports[0].find(L"lacks a required element"), std::wstring::npos);
  EXPECT_EQ(engine->machine("Rovudivado 1", "Broken"), nullptr);
  // This press raises the event that was handed over. It must pass without touching the machine
  // that was never finished, and "Next" then shows that the good one still works.
  press("Rovudivado 1", "Open");
  press("Rovudivado 1", "Next");
  EXPECT_EQ(value("Rovudivado 1", "TactronixStateMachine"), L"B");
}

TEST_F(StatesTest, SubstitutesAndRepeatedStatesShareTheIndex) {
  Machine machine = twoStates();
  machine.bayEvents += event("OPEN", button("Open"));
  // Here the alias follows B and is accepted. The second A takes the place of the first with its
  // transitions, so "Open" is the only way out of A afterwards.
  machine.states += tag("State", tag("Name", "Alias of B") + tag("Substitute", "B")) +
                    state("A", transition({"OPEN"}, "Alias of B"));  // replaces the first A
  start(machine);
  press("Rovudivado 1", "Next");  // the first A's transition is gone
  EXPECT_EQ(value("Rovudivado 1", "TactronixStateMachine"), L"A");
  press("Rovudivado 1", "Open");
  EXPECT_EQ(value("Rovudivado 1", "TactronixStateMachine"), L"B");  // the alias is state B itself
  press("Rovudivado 1", "Back");
  EXPECT_EQ(value("Rovudivado 1", "TactronixStateMachine"), L"A");
}

TEST_F(StatesTest, PathsIntoAbsentPlugInsAreSkippedAndBadPathsEndTheStart) {
  Machine machine = twoStates();
  // The path into "GraphicalUI", a plug-in these tests do not load, stands in a transition and in
  // an entry. In the entry, the Set of "Note" behind it shows that only the one step drops out.
  machine.states =
      state("A", transition({"NEXT"}, "B", {}, set("GraphicalUI\\Bays\\Bay 1\\Attributes\\Mode", "x"))) +
      state("B", transition({"BACK"}, "A"), set("GraphicalUI\\Bays\\Bay 1\\Attributes\\Mode", "y") + set("Note", "b"));
  machine.globalEvents = event("BACK", button("GraphicalUI\\Bays\\*\\Buttons\\Back\\Attributes\\Value"));
  plat::DebugOutputCapture trace;
  start(machine);
  EXPECT_TRUE(reports.empty());
  press("Rovudivado 1", "Next");
  EXPECT_EQ(value("Rovudivado 1", "Note"), L"b");
  const std::wstring text = trace.text();
  // Three places use two different paths: the "Mode" path twice and the "Back" path with its "*"
  // once. A trace for each use would give 3 and not 2.
  std::size_t skipped = 0;
  for (std::size_t at = text.find(L"is not loaded"); at != std::wstring::npos; at = text.find(L"is not loaded", at + 1))
    ++skipped;
  EXPECT_EQ(skipped, 2u);  // one per path

  engine.reset();
  // "VirtualDesk" is loaded, so a name that is not found in it is an error. It is thrown and ends
  // the whole start, while a faulty description is reported and costs only its own machine.
  Machine bad = twoStates();
  bad.states =
      state("A", transition({"NEXT"}, "B", {}, set("VirtualDesk\\Bays\\Nope\\Attributes\\Mode", "x"))) + state("B", "");
  EXPECT_THROW(start(bad), states::StatesStartError);
  Machine badName = twoStates();
  // The same holds for a plain name that is no attribute of the machine's bay.
  badName.states = state("A", "", set("No Such Attribute", "x"));
  EXPECT_THROW(start(badName), states::StatesStartError);
}

// A bay's own item (a path with "%bayname%" or "%bay%") that only some bays
// have: the bays without it go without the step, once traced per path; the
// others take it, and a fixed path that names nothing still ends the start.
TEST_F(StatesTest, ABaysOwnPathMissingOnSomeBaysIsSkippedThere) {
  // Only this bay gets the attribute. It is added before the start, because the paths are resolved
  // then and not when the action runs.
  bay("Rovudivado 1").getAttributes().add("Screen Page", std::wstring());
  Machine machine = twoStates();
  machine.bayTypes = "<BayType>Dazedazo</BayType><BayType>Rovudivado</BayType>";
  machine.states =
      state("A", transition({"NEXT"}, "B")) + state("B", transition({"BACK"}, "A"),
                                                    set("VirtualDesk\\Bays\\%bayname%\\Attributes\\Screen Page", "fx") +
                                                        set("VirtualDesk\\Bays\\%bayname%\\Attributes\\Note", "b"));
  plat::DebugOutputCapture trace;
  start(machine);
  EXPECT_TRUE(reports.empty());
  // "Note" stands behind the page in the action list, so its value shows on each of the three bays
  // that a skipped step does not end the entry.
  for (const char* name : {"Rovudivado 1", "Bay 1", "Bay 2"}) {
    press(name, "Next");
    EXPECT_EQ(value(name, "TactronixStateMachine"), L"B") << name;
    EXPECT_EQ(value(name, "Note"), L"b") << name;
  }
  EXPECT_EQ(value("Rovudivado 1", "Screen Page"), L"fx");
  const std::wstring text = trace.text();
  for (const char* name : {"Bay 1", "Bay 2"})
    EXPECT_NE(text.find(L"the bay '" + plat::widenBytes(name) + L"' has no 'VirtualDesk\\Bays\\" +
                        plat::widenBytes(name) + L"\\Attributes\\Screen Page'; it is skipped"),
              std::wstring::npos)
        << name;
  EXPECT_EQ(text.find(L"Rovudivado 1' has no"), std::wstring::npos);

  engine.reset();
  Machine fixed = twoStates();
  // The path names "Bay 1" itself and not a placeholder, so the leniency for a bay's own items
  // does not apply, although the missing attribute is the same one.
  fixed.states = state("A", transition({"NEXT"}, "B")) +
                 state("B", "", set("VirtualDesk\\Bays\\Bay 1\\Attributes\\Screen Page", "fx"));
  EXPECT_THROW(start(fixed), states::StatesStartError);
}

// --- The log -------------------------------------------------------------------------------------------------------

// The start keeps the log of the session before as States.log.1.
TEST_F(StatesTest, TheLogCutsLongNamesAndStartsEmptyKeepingTheOneBefore) {
  std::filesystem::create_directories(program.appDataFolder() / "data" / "Logfiles");
  // The stream is a temporary that closes at the end of this statement, so the old log is complete
  // on disk before the engine starts.
  std::ofstream(program.appDataFolder() / "data" / "Logfiles" / "States.log") << "old line\r\n";
  Machine machine = twoStates();
  machine.name = "AVeryLongStateMachineNameIndeed";
  // Added before the start, since machines are paired with bays only then.
  addBay("A Long Bay Name", L"Rovudivado");
  start(machine);
  EXPECT_TRUE(logLines().empty());
  std::ifstream kept(program.appDataFolder() / "data" / "Logfiles" / "States.log.1");
  std::string keptLine;
  EXPECT_TRUE(std::getline(kept, keptLine));
  // The CR is still there because this line is read directly and not through logLines(). It also
  // shows that the old log was kept unchanged.
  EXPECT_EQ(keptLine, "old line\r");
  press("A Long Bay Name", "Next");
  // The 31 characters of the machine's name are cut to 24 and the 15 of the bay's name to 12. The
  // expected text is written out, so the case does not lean on logLine() doing the same cutting.
  EXPECT_EQ(logLines(), (std::vector<std::string>{"AVeryLongStateMachineNam    A Long Bay N    A => B"}));
  std::ifstream in(program.appDataFolder() / "data" / "Logfiles" / "States.log");
  std::string line;
  std::getline(in, line);
  // A shorter line must end the test here, because the positions read below would lie outside it.
  ASSERT_GE(line.size(), 23u);
  EXPECT_EQ(line[2], '.');
  // The time stamp takes the positions 0 to 18 and the four blanks 19 to 22, which are the 23
  // characters that logLines() cuts off.
  EXPECT_EQ(line.substr(19, 4), "    ");
  EXPECT_EQ(line.back(), '\r');
}

TEST_F(StatesTest, AMissingLogfilesFolderIsMade) {
  // The fixture makes no Logfiles folder, so the file can exist only if the start made the folder
  // too.
  start(twoStates());
  EXPECT_TRUE(std::filesystem::exists(program.appDataFolder() / "data" / "Logfiles" / "States.log"));
  engine->log().close();
  press("Rovudivado 1", "Next");  // a closed log loses the line, the machine goes on
  EXPECT_EQ(value("Rovudivado 1", "TactronixStateMachine"), L"B");
  engine->reopenLog();
  // The line lost while the log was closed is not made up for after it is opened again.
  EXPECT_TRUE(logLines().empty());
}

}  // namespace statestest
