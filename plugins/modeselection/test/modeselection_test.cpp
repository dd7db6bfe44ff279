// The mode-selection engine on small files of each test's own, over the real
// Xml, Status and VirtualDesk plug-ins with trees the test fills, the
// hand-ticked events double and a millisecond tick the test sets: binding by
// bay type, the timer, presses and releases, suspension and its flashing,
// conditions, repeated names, configuration faults, and the selection link.

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ModeSelectionEngine.h"
#include "events/Events.h"
#include "events/TimerEvent.h"
#include "messagelog/MessageLog.h"
#include "status/Status.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelktest/manual_events.h"
#include "zelktest/program_folder.h"
#include "zelktest/status_table.h"
#include "zelktest/test_host.h"

namespace modeselectiontest {

using modeselection::ModeSelectionEngine;

// The tests name the timer event by this text: one creates it before the engine starts, another
// expects the engine to have made it.
constexpr char kTimer[] = "ZelkModeSelection:PeriodicUpdate";

// For "Gate" this gives Status\Categories\Desk\Parameters\Gate\Attributes\Value. The path resolves
// for parameters that SetUp puts into the table; the fault tests pass names such as "Nothing" to
// get a path that leads nowhere.
std::string deskPath(const std::string& parameter) {
  return "Status\\Categories\\Desk\\Parameters\\" + parameter + "\\Attributes\\Value";
}

// The name is the text written to the mode, while the key picks the bay's button and LED, so the
// two may differ, as in "Pan" on "Encoder Mode Pan". Nothing is escaped here, so neither may hold
// XML markup characters.
std::string selector(const std::string& name, const std::string& key, bool led = true,
                     const std::string& conditions = "") {
  std::string text = "<Selector><Name>" + name + "</Name><Button>Buttons\\" + key + "\\Attributes\\Value</Button>";
  if (led) text += "<Led>Leds\\" + key + "\\Attributes\\Value</Led>";
  if (!conditions.empty()) text += "<Conditions>" + conditions + "</Conditions>";
  return text + "</Selector>";
}

// The test is an element name, not a text: "Equals" becomes an empty Equals element between the
// attribute and its value.
std::string condition(const std::string& path, const std::string& test, const std::string& value) {
  return "<Condition><Attribute>" + path + "</Attribute><" + test + "/><Value>" + value + "</Value></Condition>";
}

// A selection whose trigger is also its one destination, unless more is given.
std::string selection(const std::string& name, const std::string& type, const std::string& selectors,
                      const std::string& trigger, const std::string& extra = "") {
  // The extra elements go last, directly before the closing tag. FailingConditionsKeepTheMode
  // relies on the text ending in that tag when it inserts further elements.
  return "<Selection><Name>" + name + "</Name><Type>" + type + "</Type><Selectors>" + selectors +
         "</Selectors><ModeTrigger>" + trigger + "</ModeTrigger><Destinations><Destination>" + trigger +
         "</Destination></Destinations>" + extra + "</Selection>";
}

// The type is looked for inside a bay's "Bay Type" text, so "Rovudivado" also takes in a bay of
// type "RovudivadoKe1".
std::string baySelection(const std::string& type, const std::string& body) {
  return "<BaySelection><Type>" + type + "</Type>" + body + "</BaySelection>";
}

// The body may be several bay selections one after the other; they all end up under the one root
// element.
std::string file(const std::string& body) { return "<?xml version=\"1.0\"?><Selections>" + body + "</Selections>"; }

// Each text serves as selector name and as key. The order counts: an Interlock starts on the
// first, and the LED vectors in the tests list the lamps in this order.
const std::vector<std::string> kBanks = {"Dazedazo A", "Dazedazo B", "Dazedazo C", "Dazedazo D"};
// The VCA bank comes first here, but in the selection link it is the fourth entry, after the
// destinations A, B and C.
const std::vector<std::string> kControlBanks = {"Rovudivado VCA", "Rovudivado A", "Rovudivado B", "Rovudivado C"};

// Each test adds its bays first and then calls start, because the engine binds to the keys and
// lamps that exist when it is built. After that the test drives it by writing attributes and reads
// the outcome from the status tree, the lamps and the posted messages.
class ModeSelectionTest : public testing::Test {
 protected:
  void SetUp() override {
    // A row is category, parameter, attribute, type and initial values. The modes get no initial
    // value, so they read as empty text until something is selected.
    std::vector<zelktest::StatusRow> rows;
    for (const char* name : {"Current Dazedazo Bank", "Current Rovudivado Bank", "User Selected Rovudivado Bank",
                             "Current Encoder Mode", "Active Temporary Layer", "Mode A", "Mode B"})
      rows.push_back({"Desk", name, "Value", "String", {}});
    for (const char* name : {"Temporary Bank Active", "Bay Lock", "Bank Changing", "Gate"})
      rows.push_back({"Desk", name, "Value", "Long", {"0"}});
    // The 96 channels fall short of the 128 that the condition in FailingConditionsKeepTheMode
    // asks for, until that test raises the value.
    rows.push_back({"System Information", "Core", "Enabled channels", "Long", {"96"}});
    rows.push_back({"Show", "Current Show", "IsLoading", "Long", {"0"}});
    rows.push_back({"Show", "Current Show", "SaveAsClicked", "Long", {"0"}});
    rows.push_back({"Snapshot", "Cue Global Controls", "Global Filter Load", "Long", {"0"}});
    // Unlike the other Desk rows, these are many attributes of one parameter, which is why
    // linkValue takes an attribute name and text takes a parameter name.
    const std::string link = "Mode Selection Link";
    for (const char* name : {"Source Selection Name", "Target Selection Name", "Assigned Trigger Button VCA Encoder"})
      rows.push_back({"Desk", link, name, "String", {}});
    for (const char* name :
         {"Available Trigger Buttons", "Available Destination Buttons", "Assigned Trigger Button Per Encoder"})
      rows.push_back({"Desk", link, name, "StringArray", {}});
    // Four indexes: entries 1 to 3 belong to the three destination banks and entry 4 to the VCA
    // bank.
    for (int i = 1; i <= 4; ++i)
      rows.push_back({"Desk", link, "Trigger Button Current Selection Index " + std::to_string(i), "Long", {"0"}});
    // The valid flag of the third entry is missing on purpose.
    for (int i : {1, 2, 4})
      rows.push_back({"Desk", link, "Set Button Valid Index " + std::to_string(i), "Long", {"0"}});
    // The table has to be on disk before the plug-ins start, since the status tree the tests use
    // is filled from it.
    zelktest::writeStatusTable(program.path(), rows);
    host.mainDirectory = program.mainDirectory();
    host.add(events);
    host.startTestPlugins();
    status = status::findStatus(host);
    desk = virtualdesk::findVirtualDesk(host);
    // A fatal failure in SetUp keeps the test body from running, so the helpers below can use
    // status and desk without checking them again.
    ASSERT_NE(status, nullptr);
    ASSERT_NE(desk, nullptr);
  }

  void TearDown() override {
    // The engine is subscribed to attributes and a timer owned by the plug-ins, so it has to go
    // before they are released. Resetting is harmless when a test has already dropped the engine
    // or never started one.
    engine.reset();
    host.releaseAll();
  }

  // A virtual bay with a button and an LED for each key, and the link's
  // confirm keys and knobs when asked.
  virtualdesk::Bay& bay(const std::string& name, const std::wstring& type, const std::vector<std::string>& keys,
                        int linkEntries = 0) {
    virtualdesk::Bay& bay = desk->bays().add(name);
    bay.getAttributes().add("Bay Type", type);
    bay.getAttributes().add("TemporaryLayer", std::wstring());
    // Button and LED share the key as their name and start at 0, which means released and dark.
    // The lamp is made even for keys whose selector names no LED, so a test can check that it
    // stays untouched.
    for (const std::string& key : keys) {
      bay.buttons().add(key).getAttributes().add("Value", std::int32_t{0});
      bay.leds().add(key).getAttributes().add("Value", std::int32_t{0});
    }
    // Entries count from 1, so 4 gives the keys and knobs ending in 1 to 4. They get no lamps, and
    // with the default of 0 none are made.
    for (int i = 1; i <= linkEntries; ++i) {
      bay.buttons()
          .add("ConfirmInputTriggerSelectionButton" + std::to_string(i))
          .getAttributes()
          .add("Value", std::int32_t{0});
      bay.knobs().add("SelectInputTriggerKnob" + std::to_string(i)).getAttributes().add("Value", std::int32_t{0});
    }
    return bay;
  }

  // The file is written before the engine is constructed, and the engine has loaded it by the time
  // this returns: modes are set and faults are posted. Bays therefore have to be added beforehand.
  void start(const std::string& text) {
    program.write("system/ModeSelections/ModeSelections.xml", text);
    // The callbacks capture the fixture and work on posted and ticks, so the engine must not
    // outlive it; TearDown sees to that.
    modeselection::ModeSelectionServices services{
        host, [this](std::int32_t type, const std::wstring& message) { posted.emplace_back(type, message); },
        [this] {
          // Without prepared ticks every reading is 0, so a change seems to take no time and no
          // message about a slow change gets in the way. Prepared ticks are used up one per
          // reading.
          if (ticks.empty()) return std::uint32_t{0};
          const std::uint32_t now = ticks.front();
          ticks.pop_front();
          return now;
        },
        std::wstring()};
    engine = std::make_unique<ModeSelectionEngine>(std::move(services));
  }

  // Returns a reference into the live status tree, so a setValue on it notifies the engine at
  // once, just as a write from another plug-in would.
  zelk::Attribute& value(const std::string& parameter, const std::string& attribute = "Value",
                         const char* category = "Desk") {
    return status->categories().find(category).parameters().find(parameter).getAttributes().find(attribute);
  }
  zelk::Attribute& linkValue(const std::string& attribute) { return value("Mode Selection Link", attribute); }
  std::wstring text(const std::string& parameter) { return value(parameter).getValueAsString(); }

  // Most tests have a single bay, the default here, so they name the key alone.
  zelk::Attribute& button(const std::string& key, const std::string& bayName = "Rovudivado 1") {
    return desk->bays().find(bayName).buttons().find(key).getAttributes().find("Value");
  }
  std::int32_t led(const std::string& key, const std::string& bayName = "Rovudivado 1") {
    return desk->bays().find(bayName).leds().find(key).getAttributes().find("Value").getValueAsLong();
  }
  // A short press is two writes, down and then 0, and the engine is notified of both. The 0 leaves
  // the new mode in place; a release after a long hold is -1, which tests write themselves.
  void press(const std::string& key, std::int32_t down = 1) {
    button(key).setValue(down);
    button(key).setValue(std::int32_t{0});
  }
  // The result follows the order of the keys passed in, so for kBanks {0, 1, 0, 0} means that
  // "Dazedazo B" alone is lit.
  std::vector<std::int32_t> leds(const std::vector<std::string>& keys) {
    std::vector<std::int32_t> result;
    for (const std::string& key : keys)
      result.push_back(led(key));
    return result;
  }
  // Keeps the order of posting, which the fault test relies on when it matches errors to the
  // elements of its file.
  std::vector<std::wstring> messages(std::int32_t type) const {
    std::vector<std::wstring> result;
    for (const auto& [kind, message] : posted)
      if (kind == type) result.push_back(message);
    return result;
  }

  // The fader-bank selection of the shipped file in small: four banks,
  // suspended by "Temporary Bank Active", lock-suspended by "Bay Lock",
  // signalling "Bank Changing".
  std::string bankSelection(const std::string& selectorConditions = "") {
    // The conditions passed in go to "Dazedazo C" alone; the other three banks stay free of
    // conditions, so a test can compare both kinds in one selection.
    std::string selectors;
    for (const std::string& bank : kBanks)
      selectors += selector(bank, bank, true, bank == "Dazedazo C" ? selectorConditions : "");
    return selection("Dazedazo Bank", "Interlock", selectors, deskPath("Current Dazedazo Bank"),
                     "<Signals><Signal>" + deskPath("Bank Changing") + "</Signal></Signals><Suspend>" +
                         deskPath("Temporary Bank Active") + "</Suspend><TemporarilyLockSuspend>" +
                         deskPath("Bay Lock") + "</TemporarilyLockSuspend>");
  }

  // Members are destroyed in reverse order, so the program folder outlives the host and the
  // engine, and events goes before the host. TearDown has released the plug-ins by then.
  zelktest::ProgramFolder program;
  zelktest::TestHost host;
  zelktest::ManualEvents events;
  status::Status* status = nullptr;
  virtualdesk::VirtualDesk* desk = nullptr;
  // Empty until start is called. Some tests reset it early to see that nothing reacts any more.
  std::unique_ptr<ModeSelectionEngine> engine;
  // Type and text of each message in order of posting. It stays readable after the engine is gone,
  // and a test may clear it to drop what start has posted.
  std::vector<std::pair<std::int32_t, std::wstring>> posted;
  std::deque<std::uint32_t> ticks;
};

// --- binding, timer -----------------------------------------------------------------------------------------------

TEST_F(ModeSelectionTest, BaySelectionsBindByBayTypeSubstring) {
  // The file's type must occur in the bay's type, not the other way round: "DazedazoKe1" binds
  // "Dazedazo 2" but not "Dazedazo 1", whose type is the shorter "Dazedazo". The third type in the
  // file matches no bay, and that raises no message.
  bay("Rovudivado 1", L"Rovudivado", {"Encoder Mode Pan"});
  bay("Rovudivado 2", L"RovudivadoKe1", {"Encoder Mode Pan"});
  bay("Dazedazo 1", L"Dazedazo", {"Encoder Mode Pan"});
  bay("Dazedazo 2", L"DazedazoKe1", {"Encoder Mode Pan"});
  const std::string encoder = selection("Encoder Mode", "InterlockCancel", selector("Pan", "Encoder Mode Pan"),
                                        deskPath("Current Encoder Mode"));
  start(file(baySelection("Rovudivado", encoder) + baySelection("DazedazoKe1", encoder) +
             baySelection("Tactronix", encoder)));
  std::vector<std::string> bound;
  for (const modeselection::BaySelectionSummary& entry : engine->summary()) {
    bound.push_back(entry.bay);
    EXPECT_EQ(entry.selections, 1u);
    EXPECT_EQ(entry.boundButtons, 1u);
    EXPECT_EQ(entry.boundLeds, 1u);
  }
  EXPECT_EQ(bound, (std::vector<std::string>{"Rovudivado 1", "Rovudivado 2", "Dazedazo 2"}));
  EXPECT_TRUE(posted.empty());
}

TEST_F(ModeSelectionTest, AnExistingTimerEventIsReusedWithItsOwnPeriod) {
  // Created before start, so the engine finds it. The count staying at 1 shows that no second
  // event is added, and the lamp going dark after 100 ms shows that the period is kept.
  events.events().timerEvents().create(kTimer, 100);
  bay("Rovudivado 1", L"Rovudivado", kBanks);
  start(file(baySelection("Rovudivado", bankSelection())));
  EXPECT_EQ(events.events().timerEvents().getCount(), 1u);
  // The suspension that follows leaves the lamp of "Dazedazo B" lit and lets it flash, each timer
  // event switching it over. The lamp thus tells whether an event has arrived.
  press("Dazedazo B");
  value("Temporary Bank Active").setValue(std::int32_t{1});
  events.advance(100);  // one period of the existing timer, well short of 250 ms
  EXPECT_EQ(led("Dazedazo B"), 0);
}

TEST_F(ModeSelectionTest, WithoutATimerEventOneOf250MsIsMade) {
  bay("Rovudivado 1", L"Rovudivado", kBanks);
  start(file(baySelection("Rovudivado", bankSelection())));
  ASSERT_TRUE(events.events().timerEvents().contains(kTimer));
  press("Dazedazo B");
  value("Temporary Bank Active").setValue(std::int32_t{1});
  // One millisecond short of the period the lamp is still lit; the next one completes the 250 ms
  // and darkens it.
  events.advance(249);
  EXPECT_EQ(led("Dazedazo B"), 1);
  events.advance(1);
  EXPECT_EQ(led("Dazedazo B"), 0);
  // The lamp is dark at this point and a further timer event would light it, so the final 0 shows
  // that the event no longer reaches the engine.
  engine.reset();
  events.advance(250);  // unsubscribed with the engine
  EXPECT_EQ(led("Dazedazo B"), 0);
}

// --- presses, releases, LEDs ----------------------------------------------------------------------------------------

TEST_F(ModeSelectionTest, AnInterlockStartsOnItsFirstSelectorAndKeysActOnlyOnPressAndRelease) {
  bay("Rovudivado 1", L"Rovudivado", kBanks);
  start(file(baySelection("Rovudivado", bankSelection())));
  // Nothing has been pressed yet: the mode was empty, so the Interlock took its first selector and
  // lit that lamp.
  EXPECT_EQ(text("Current Dazedazo Bank"), L"Dazedazo A");
  EXPECT_EQ(leds(kBanks), (std::vector<std::int32_t>{1, 0, 0, 0}));
  struct Case {
    std::int32_t value;
    const wchar_t* bank;
  };
  // The cases run in order on the same button. The 2 is neither a press nor a release and changes
  // nothing, the 0 leaves the mode alone, and the 1 selects the bank.
  for (const Case& c : {Case{2, L"Dazedazo A"}, Case{0, L"Dazedazo A"}, Case{1, L"Dazedazo C"}}) {
    button("Dazedazo C").setValue(c.value);
    EXPECT_EQ(text("Current Dazedazo Bank"), c.bank) << c.value;
  }
  EXPECT_EQ(leds(kBanks), (std::vector<std::int32_t>{0, 0, 1, 0}));
  // A key held down and let go after the hold (-1) returns to the mode before its press.
  button("Dazedazo D").setValue(std::int32_t{0});
  button("Dazedazo D").setValue(std::int32_t{1});
  EXPECT_EQ(text("Current Dazedazo Bank"), L"Dazedazo D");
  // The mode before this press was "Dazedazo C", so that is where it goes back to, and its lamp is
  // lit again.
  button("Dazedazo D").setValue(std::int32_t{-1});
  EXPECT_EQ(text("Current Dazedazo Bank"), L"Dazedazo C");
  EXPECT_EQ(leds(kBanks), (std::vector<std::int32_t>{0, 0, 1, 0}));
  // A mode set from elsewhere moves the LEDs; one without selector darkens them.
  value("Current Dazedazo Bank").setValue(std::wstring(L"Dazedazo B"));
  EXPECT_EQ(leds(kBanks), (std::vector<std::int32_t>{0, 1, 0, 0}));
  value("Current Dazedazo Bank").setValue(std::wstring(L"Dazedazo VCA Spill"));
  EXPECT_EQ(leds(kBanks), (std::vector<std::int32_t>{0, 0, 0, 0}));
}

TEST_F(ModeSelectionTest, SignalsAreSetDuringTheChangeOnly) {
  bay("Rovudivado 1", L"Rovudivado", kBanks);
  start(file(baySelection("Rovudivado", bankSelection())));
  // Records the value of the signal at the moment the mode changes, which cannot be seen from
  // outside once the press is over.
  struct Seen final : zelk::AttributeEventSink {
    explicit Seen(zelk::Attribute& signal) : signal(signal) {}
    void attributeChanged(zelk::Attribute&, const zelk::Attribute&) override {
      during.push_back(signal.getValueAsLong());
    }
    zelk::Attribute& signal;
    std::vector<std::int32_t> during;
  } seen(value("Bank Changing"));
  // Subscribed after start, so the initial choice of "Dazedazo A" is not recorded.
  value("Current Dazedazo Bank").addEventSink(&seen);
  press("Dazedazo B");
  // The sink is a local object, so it has to be taken off the attribute before it goes out of
  // scope.
  value("Current Dazedazo Bank").removeEventSink(&seen);
  // One entry means that the press changed the mode once, and its value 1 that the signal was
  // already up by then. The next check sees it back at 0.
  EXPECT_EQ(seen.during, (std::vector<std::int32_t>{1}));
  EXPECT_EQ(value("Bank Changing").getValueAsLong(), 0);
}

TEST_F(ModeSelectionTest, TemporaryLayersCancelOnASecondPressOnlyWithoutBayLock) {
  bay("Rovudivado 1", L"Rovudivado", {"Temporary Layer 1-8", "Temporary Layer 9-16"});
  // A second press on the active layer may cancel it while "Bay Lock" is 0. The cancel conditions
  // limit just the cancelling, so a first press still selects.
  const std::string layers =
      selection("Temporary Layers", "InterlockCancel",
                selector("1-8", "Temporary Layer 1-8", false) + selector("9-16", "Temporary Layer 9-16", false),
                deskPath("Active Temporary Layer"),
                "<CancelConditions>" + condition(deskPath("Bay Lock"), "Equals", "0") + "</CancelConditions>");
  start(file(baySelection("Rovudivado", layers)));
  EXPECT_EQ(text("Active Temporary Layer"), L"");  // no first selector for InterlockCancel
  press("Temporary Layer 1-8");
  EXPECT_EQ(text("Active Temporary Layer"), L"1-8");
  // With the lock on, the cancel condition fails and the second press leaves "1-8" active. Once
  // the lock is off again, the same press empties the mode.
  value("Bay Lock").setValue(std::int32_t{1});
  press("Temporary Layer 1-8");
  EXPECT_EQ(text("Active Temporary Layer"), L"1-8");
  value("Bay Lock").setValue(std::int32_t{0});
  press("Temporary Layer 1-8");
  EXPECT_EQ(text("Active Temporary Layer"), L"");
  EXPECT_EQ(led("Temporary Layer 1-8"), 0);  // selectors without LEDs leave the lamps alone
}

TEST_F(ModeSelectionTest, ATemporaryBankSuspendsTheFaderBankAndFlashesItsKeyUntilItEnds) {
  bay("Rovudivado 1", L"Rovudivado", kBanks);
  start(file(baySelection("Rovudivado", bankSelection())));
  press("Dazedazo B");
  value("Temporary Bank Active").setValue(std::int32_t{1});
  // The suspension empties the mode, yet the lamp of the bank to return to stays lit and starts
  // flashing from there.
  EXPECT_EQ(text("Current Dazedazo Bank"), L"");
  EXPECT_EQ(leds(kBanks), (std::vector<std::int32_t>{0, 1, 0, 0}));
  std::vector<std::int32_t> flashing;
  // Four periods make two full rounds of the flashing, dark and lit in turn.
  for (int i = 0; i < 4; ++i) {
    events.advance(250);
    flashing.push_back(led("Dazedazo B"));
  }
  EXPECT_EQ(flashing, (std::vector<std::int32_t>{0, 1, 0, 1}));
  value("Temporary Bank Active").setValue(std::int32_t{0});
  EXPECT_EQ(text("Current Dazedazo Bank"), L"Dazedazo B");
  events.advance(500);
  EXPECT_EQ(leds(kBanks), (std::vector<std::int32_t>{0, 1, 0, 0}));
  // A press during a suspension without bay lock ends it first, then changes.
  value("Temporary Bank Active").setValue(std::int32_t{1});
  press("Dazedazo C");
  EXPECT_EQ(value("Temporary Bank Active").getValueAsLong(), 0);
  EXPECT_EQ(text("Current Dazedazo Bank"), L"Dazedazo C");
  EXPECT_EQ(leds(kBanks), (std::vector<std::int32_t>{0, 0, 1, 0}));
}

TEST_F(ModeSelectionTest, UnderBayLockAPressDuringTheSuspensionBecomesTheBankItReturnsTo) {
  bay("Rovudivado 1", L"Rovudivado", kBanks);
  start(file(baySelection("Rovudivado", bankSelection())));
  press("Dazedazo B");
  value("Temporary Bank Active").setValue(std::int32_t{1});
  value("Bay Lock").setValue(std::int32_t{1});
  press("Dazedazo D");
  // In contrast to a press without the lock, the suspension stays on, and the pressed bank becomes
  // the mode while it lasts.
  EXPECT_EQ(value("Temporary Bank Active").getValueAsLong(), 1);
  EXPECT_EQ(text("Current Dazedazo Bank"), L"Dazedazo D");
  // Keeps each value the mode takes, so that the steps in between can be checked and not just the
  // last one.
  struct Writes final : zelk::AttributeEventSink {
    void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) override {
      seen.push_back(attribute.getValueAsString());
    }
    std::vector<std::wstring> seen;
  } writes;
  // Subscribed after the press on "Dazedazo D", so what is recorded comes from lifting the lock
  // and ending the suspension.
  value("Current Dazedazo Bank").addEventSink(&writes);
  value("Bay Lock").setValue(std::int32_t{0});
  value("Temporary Bank Active").setValue(std::int32_t{0});
  value("Current Dazedazo Bank").removeEventSink(&writes);
  // The mode passes through empty and then returns to "Dazedazo D", the bank pressed under the
  // lock, not to "Dazedazo B", which was active before the suspension.
  EXPECT_EQ(writes.seen, (std::vector<std::wstring>{L"", L"Dazedazo D"}));
}

TEST_F(ModeSelectionTest, FailingConditionsKeepTheMode) {
  bay("Rovudivado 1", L"Rovudivado", kBanks);
  const std::string capacity = condition(
      "Status\\Categories\\System Information\\Parameters\\Core\\Attributes\\Enabled channels", "Equals", "128");
  // The text ends in the closing Selection tag, which is 12 characters long. The lines below cut
  // it off, add the selection's own conditions and close the element again; a change to the end of
  // selection() has to be matched there.
  const std::string gated = bankSelection(capacity);
  // the selection's own conditions: "Gate" must stay 0
  const std::string withGate = gated.substr(0, gated.size() - 12) + "<Conditions>" +
                               condition(deskPath("Gate"), "DoesntEqual", "1") + "</Conditions></Selection>";
  start(file(baySelection("Rovudivado", withGate)));
  press("Dazedazo C");
  EXPECT_EQ(text("Current Dazedazo Bank"), L"Dazedazo A");  // 96 channels, not 128
  // From here on the condition of "Dazedazo C" holds, so what blocks it next is the gate alone.
  status->categories()
      .find("System Information")
      .parameters()
      .find("Core")
      .getAttributes()
      .find("Enabled channels")
      .setValue(std::int32_t{128});
  // The gate belongs to the whole selection, so it stops "Dazedazo C", whose own condition is now
  // met, as well as "Dazedazo B", which has none.
  value("Gate").setValue(std::int32_t{1});
  press("Dazedazo C");
  press("Dazedazo B");
  EXPECT_EQ(text("Current Dazedazo Bank"), L"Dazedazo A");
  value("Gate").setValue(std::int32_t{0});
  press("Dazedazo C");
  EXPECT_EQ(text("Current Dazedazo Bank"), L"Dazedazo C");
}

TEST_F(ModeSelectionTest, AnInterlockWhoseConditionsFailAtStartSelectsNothing) {
  bay("Rovudivado 1", L"Rovudivado", {"Encoder Mode Pan", "Encoder Mode Gain"});
  // Set before start, because an Interlock takes its first selector while the engine starts and
  // the condition must already fail by then.
  value("Gate").setValue(std::int32_t{1});
  start(file(baySelection("Rovudivado",
                          selection("Encoder Mode", "Interlock",
                                    selector("Pan", "Encoder Mode Pan") + selector("Input Gain", "Encoder Mode Gain"),
                                    deskPath("Current Encoder Mode"),
                                    "<Conditions>" + condition(deskPath("Gate"), "Equals", "0") + "</Conditions>"))));
  EXPECT_EQ(text("Current Encoder Mode"), L"");
  EXPECT_EQ(led("Encoder Mode Pan"), 0);
}

TEST_F(ModeSelectionTest, SelectorsOfARepeatedNameBothActOnlyTheLaterShowsAndBothGoWithTheSelection) {
  bay("Rovudivado 1", L"Rovudivado", {"Pan Upper", "Pan Lower", "Gain"});
  start(file(baySelection(
      "Rovudivado", selection("Encoder Mode", "InterlockCancel",
                              selector("Pan", "Pan Upper") + selector("Pan", "Pan Lower") + selector("Gain", "Gain"),
                              deskPath("Current Encoder Mode")))));
  // Both selectors named "Pan" are kept and counted; the later one does not replace the earlier.
  ASSERT_EQ(engine->summary().front().selectors, 3u);
  press("Pan Upper");
  EXPECT_EQ(text("Current Encoder Mode"), L"Pan");
  // The key pressed was "Pan Upper", but the lamp that lights is that of "Pan Lower", since the
  // later selector shows the shared name.
  EXPECT_EQ(leds({"Pan Upper", "Pan Lower", "Gain"}), (std::vector<std::int32_t>{0, 1, 0}));
  // Going to "Gain" first makes the next press a real change. With InterlockCancel, a press on a
  // name that is already active could cancel it instead.
  press("Gain");
  press("Pan Lower");
  EXPECT_EQ(text("Current Encoder Mode"), L"Pan");
  engine.reset();  // the earlier "Pan" is unsubscribed and deleted too (the sanitizer watches)
  // With the engine gone these keys do nothing. "Gain" comes last because it would have moved the
  // mode away from "Pan" if its selector were still subscribed.
  press("Pan Upper");
  press("Gain");
  EXPECT_EQ(text("Current Encoder Mode"), L"Pan");
}

TEST_F(ModeSelectionTest, ASlowChangeIsPostedOnceAcrossTheTickWrap) {
  bay("Rovudivado 1", L"Rovudivado", kBanks);
  start(file(baySelection("Rovudivado", bankSelection())));
  // Drops whatever start has posted, so the checks see messages from the presses alone.
  posted.clear();
  // The first reading is 256 below the wrap, so the second comes out as 899 - 256 = 643. Unsigned
  // subtraction still gives 899, one below the limit, and nothing is posted. The second pair ends
  // at 644, gives 900 and is reported.
  ticks = {0xFFFFFF00u, 0xFFFFFF00u + 899u};
  press("Dazedazo B");
  EXPECT_TRUE(messages(messagelog::kSysInfo).empty());
  ticks = {0xFFFFFF00u, 0xFFFFFF00u + 900u};  // wraps past zero
  press("Dazedazo C");
  EXPECT_EQ(
      messages(messagelog::kSysInfo),
      (std::vector<std::wstring>{L"Changing mode Dazedazo Bank from Dazedazo B to Dazedazo C took 900 msecs.\n"}));
}

// --- configuration faults -----------------------------------------------------------------------------------------

TEST_F(ModeSelectionTest, FaultyElementsAreRefusedOneByOneAndTheRestRuns) {
  bay("Rovudivado 1", L"Rovudivado", {"Pan", "Gain", "Mode A1", "Mode B1"});
  // Two faults inside a selection that is otherwise usable: "Ghost" names a button the bay does
  // not have, and the condition of "Gain" lacks its test element. Both are dropped while the
  // selection itself stays.
  const std::string encoder =
      selection("Encoder Mode", "Interlock",
                selector("Pan", "Pan") + selector("Ghost", "No Such Key") +
                    selector("Gain", "Gain", true,
                             "<Condition><Attribute>" + deskPath("Gate") + "</Attribute><Value>1</Value></Condition>"),
                deskPath("Current Encoder Mode"));
  struct Case {
    const char* what;
    std::string selection;
  };
  // Each entry has one path that leads nowhere and is otherwise complete, so its error comes from
  // that part. All four use the key "Mode A1", which lets one press at the end show that none of
  // them is running.
  const Case refused[] = {
      {"trigger", selection("Bad Trigger", "Interlock", selector("A1", "Mode A1"), deskPath("No Such Mode"))},
      {"destination", "<Selection><Name>Bad Destination</Name><Type>Interlock</Type><Selectors>" +
                          selector("A1", "Mode A1") + "</Selectors><ModeTrigger>" + deskPath("Mode A") +
                          "</ModeTrigger><Destinations><Destination>" + deskPath("Mode Z") +
                          "</Destination></Destinations></Selection>"},
      {"signal", selection("Bad Signal", "Interlock", selector("A1", "Mode A1"), deskPath("Mode A"),
                           "<Signals><Signal>" + deskPath("Nothing") + "</Signal></Signals>")},
      {"suspend", selection("Bad Suspend", "Interlock", selector("A1", "Mode A1"), deskPath("Mode A"),
                            "<Suspend>" + deskPath("Nothing") + "</Suspend>")},
  };
  // The order in the file sets the order of the errors: the two from the encoder selection come
  // first, so refused[i] belongs to errors[2 + i].
  std::string body = encoder;
  for (const Case& c : refused)
    body += c.selection;
  // An unknown type is a warning and not an error, which keeps it out of the count of errors
  // below.
  body += selection("Odd Type", "Latch", selector("B1", "Mode B1"), deskPath("Mode B"));
  start(file(baySelection("Rovudivado", body)));

  const std::vector<std::wstring> errors = messages(messagelog::kSysError);
  // Two from the encoder selection and four refused selections, six in all, so each fault is
  // reported once.
  ASSERT_EQ(errors.size(), 2u + std::size(refused));
  for (const std::wstring& error : errors)
    EXPECT_NE(error.find(L"ModeSelections.xml'"), std::wstring::npos) << error;
  EXPECT_NE(errors[0].find(L"the selector 'Ghost': the button 'Buttons\\No Such Key\\Attributes\\Value'"),
            std::wstring::npos)
      << errors[0];
  EXPECT_NE(errors[1].find(L"neither Equals nor DoesntEqual"), std::wstring::npos) << errors[1];
  for (std::size_t i = 0; i < std::size(refused); ++i)
    EXPECT_NE(errors[2 + i].find(L"the selection is left out"), std::wstring::npos) << refused[i].what;
  const std::vector<std::wstring> warnings = messages(messagelog::kSysWarning);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find(L"'Odd Type' of the bay 'Rovudivado 1' has the unknown type 'Latch'"), std::wstring::npos);

  // What was refused is gone; the rest runs, an unknown type as Interlock.
  const modeselection::BaySelectionSummary summary = engine->summary().front();
  // What remains is the encoder selection with "Pan" and "Gain" and the odd-typed one with "B1":
  // two selections and three selectors.
  EXPECT_EQ(summary.selections, 2u);
  EXPECT_EQ(summary.selectors, 3u);
  press("Gain");
  EXPECT_EQ(text("Current Encoder Mode"), L"Gain");  // its broken condition was left out
  EXPECT_EQ(text("Mode B"), L"B1");                  // started on its first selector
  press("Mode B1");
  EXPECT_EQ(text("Mode B"), L"B1");  // a second press does not cancel
  // All refused selections listened to this key; had one survived, "Mode A" would now hold "A1".
  press("Mode A1");
  EXPECT_EQ(text("Mode A"), L"");
}

// --- the selection link -------------------------------------------------------------------------------------------

class SelectionLinkTest : public ModeSelectionTest {
 protected:
  // Four fader banks, four control banks (VCA, A, B, C), the link with three
  // destination modes and one text that is no selector ("Dazedazo Q").
  void startLink(const std::string& linkName = "Dazedazo Bank") {
    // The bay carries all eight bank keys, so fader banks and control banks can be pressed on the
    // same bay, along with the four link entries.
    std::vector<std::string> keys = kBanks;
    keys.insert(keys.end(), kControlBanks.begin(), kControlBanks.end());
    bay("Rovudivado 1", L"Rovudivado", keys, 4);
    std::string control;
    for (const std::string& bank : kControlBanks)
      control += selector(bank, bank);
    // Written out by hand because it needs two destinations. A press on a control bank writes
    // both, while the link writes the trigger alone, so the second keeps the user's own choice.
    const std::string rovudivado =
        "<Selection><Name>Rovudivado Bank</Name><Type>Interlock</Type><Selectors>" + control +
        "</Selectors><ModeTrigger>" + deskPath("Current Rovudivado Bank") + "</ModeTrigger><Destinations>" +
        "<Destination>" + deskPath("Current Rovudivado Bank") + "</Destination><Destination>" +
        deskPath("User Selected Rovudivado Bank") + "</Destination></Destinations></Selection>";
    // "Dazedazo Q" has no selector and is left out of the published list without leaving a gap.
    // With "(none)" in front, the indexes are 0 for none, 1 for A, 2 for B, 3 for C and 4 for D.
    std::string triggers;
    for (const char* t : {"Dazedazo A", "Dazedazo Q", "Dazedazo B", "Dazedazo C", "Dazedazo D"})
      triggers += std::string("<TriggerButton>") + t + "</TriggerButton>";
    const std::string link =
        "<SelectionLink><Name>Link from Input Fader Pages to Output Fader Pages</Name><SourceSelectionName>" +
        linkName + "</SourceSelectionName><DestinationSelectionName>Rovudivado Bank</DestinationSelectionName>" +
        "<TriggerButtons>" + triggers + "</TriggerButtons><DestinationButtons><DestinationButton>Rovudivado A" +
        "</DestinationButton><DestinationButton>Rovudivado B</DestinationButton><DestinationButton>Rovudivado C" +
        "</DestinationButton></DestinationButtons></SelectionLink>";
    start(file(baySelection("Rovudivado", bankSelection() + rovudivado + link)));
  }
  // Entries count from 1, as in the attribute names: 1 to 3 stand for the control banks A, B and
  // C, and 4 for VCA. The value is a position in the list of available triggers.
  zelk::Attribute& index(int i) { return linkValue("Trigger Button Current Selection Index " + std::to_string(i)); }
  zelk::Attribute& valid(int i) { return linkValue("Set Button Valid Index " + std::to_string(i)); }
  // Each write counts as one detent, even when the knob's value stays the same, so turning further
  // in one direction is simply the same write repeated.
  void turn(int knob, std::int32_t direction, int detents) {
    zelk::Attribute& value = desk->bays()
                                 .find("Rovudivado 1")
                                 .knobs()
                                 .find("SelectInputTriggerKnob" + std::to_string(knob))
                                 .getAttributes()
                                 .find("Value");
    for (int i = 0; i < detents; ++i)
      value.setValue(direction);
  }
  void confirm(int i) { press("ConfirmInputTriggerSelectionButton" + std::to_string(i)); }
  // One place for each destination button, so entry 1 of the link is element 0 here. The VCA entry
  // is kept in an attribute of its own.
  zelk::StringArray perEncoder() { return linkValue("Assigned Trigger Button Per Encoder").getValueAsStringArray(); }
};

TEST_F(SelectionLinkTest, SetupPublishesTheListsAndResetsTheAssignments) {
  // Left over from before the engine starts, to show that setup replaces it: the single element
  // becomes three times "(none)", one for each destination.
  linkValue("Assigned Trigger Button Per Encoder").setValue(zelk::StringArray{L"Dazedazo B"});
  startLink();
  EXPECT_EQ(linkValue("Source Selection Name").getValueAsString(), L"Dazedazo Bank");
  EXPECT_EQ(linkValue("Target Selection Name").getValueAsString(), L"Rovudivado Bank");
  EXPECT_EQ(linkValue("Available Trigger Buttons").getValueAsStringArray(),
            (zelk::StringArray{L"(none)", L"Dazedazo A", L"Dazedazo B", L"Dazedazo C", L"Dazedazo D"}));
  EXPECT_EQ(linkValue("Available Destination Buttons").getValueAsStringArray(),
            (zelk::StringArray{L"Rovudivado A", L"Rovudivado B", L"Rovudivado C"}));
  EXPECT_EQ(perEncoder(), (zelk::StringArray{L"(none)", L"(none)", L"(none)"}));
  EXPECT_TRUE(engine->summary().front().link);
}

TEST_F(SelectionLinkTest, KnobDetentsMoveTheIndexWithinTheTriggers) {
  startLink();
  struct Case {
    std::vector<std::pair<std::int32_t, int>> turns;  // (direction, detents)
    std::int32_t index;
  };
  const Case cases[] = {
      {{{1, 8}}, 0},           // eight detents do nothing
      {{{1, 1}}, 1},           // the ninth moves by one
      {{{1, 5}, {-1, 5}}, 1},  // mixed directions cancel
      {{{-1, 27}}, 0},         // held at the first trigger
      {{{1, 9 * 9}}, 4},       // held at the last one
  };
  // The cases share knob 2 and nothing is reset between them, so each goes on from the index and
  // the detents left by the one before. Eight detents wait for the ninth; the 27 back are three
  // steps from index 1 and stop at 0; the 81 are nine steps and stop at 4.
  for (const Case& c : cases) {
    for (const auto& [direction, detents] : c.turns)
      turn(2, direction, detents);
    EXPECT_EQ(index(2).getValueAsLong(), c.index);
  }
}

TEST_F(SelectionLinkTest, AChoiceDifferentFromTheAssignmentIsFlaggedUntilConfirmed) {
  startLink();
  // Nine detents make a step, so 18 lead from "(none)" at index 0 to index 2.
  turn(1, 1, 18);  // "Dazedazo B"
  EXPECT_EQ(index(1).getValueAsLong(), 2);
  // The flag goes up because the choice, "Dazedazo B", differs from the stored "(none)".
  // Confirming makes both equal and takes it down again.
  EXPECT_EQ(valid(1).getValueAsLong(), 1);
  confirm(1);
  EXPECT_EQ(perEncoder(), (zelk::StringArray{L"Dazedazo B", L"(none)", L"(none)"}));
  EXPECT_EQ(valid(1).getValueAsLong(), 0);
  // The VCA entry, after the last destination, writes the VCA assignment.
  index(4).setValue(std::int32_t{4});
  EXPECT_EQ(valid(4).getValueAsLong(), 1);
  confirm(4);
  EXPECT_EQ(linkValue("Assigned Trigger Button VCA Encoder").getValueAsString(), L"Dazedazo D");
  EXPECT_EQ(perEncoder(), (zelk::StringArray{L"Dazedazo B", L"(none)", L"(none)"}));
  EXPECT_EQ(valid(4).getValueAsLong(), 0);
  // An entry without valid flag skips the flag's writes.
  index(3).setValue(std::int32_t{3});
  // Index 3 is "Dazedazo C", which lands in the third place even though this entry has no flag to
  // update.
  confirm(3);
  EXPECT_EQ(perEncoder(), (zelk::StringArray{L"Dazedazo B", L"(none)", L"Dazedazo C"}));
}

TEST_F(SelectionLinkTest, AnIndexOutsideTheTriggersIsIgnored) {
  startLink();
  // Raised by hand so that the test can tell whether the flag is worked out anew: for an index
  // beyond the list, which ends at 4, it stays as it was.
  valid(1).setValue(std::int32_t{1});
  index(1).setValue(std::int32_t{42});
  EXPECT_EQ(valid(1).getValueAsLong(), 1);
  // With 42 there is no trigger to assign, so confirming leaves all three places at "(none)".
  confirm(1);
  EXPECT_EQ(perEncoder(), (zelk::StringArray{L"(none)", L"(none)", L"(none)"}));
}

TEST_F(SelectionLinkTest, TheControlBayFollowsTheFaderBay) {
  startLink();
  // This press writes both destinations of the control selection, so "Rovudivado B" is remembered
  // as the user's choice.
  press("Rovudivado B");  // the user's own choice on the control bay
  index(1).setValue(std::int32_t{2});
  confirm(1);  // "Dazedazo B" -> "Rovudivado A"
  index(4).setValue(std::int32_t{3});
  confirm(4);  // "Dazedazo C" -> "Rovudivado VCA"
  struct Case {
    const char* key;
    const wchar_t* control;
  };
  // "Dazedazo D" has no assignment, so the control bay goes back to the user's "Rovudivado B".
  // Returning to "Dazedazo B" afterwards shows that the assignment applies again.
  for (const Case& c : {Case{"Dazedazo B", L"Rovudivado A"}, Case{"Dazedazo C", L"Rovudivado VCA"},
                        Case{"Dazedazo D", L"Rovudivado B"}, Case{"Dazedazo B", L"Rovudivado A"}}) {
    press(c.key);
    EXPECT_EQ(text("Current Rovudivado Bank"), c.control) << c.key;
  }
  // The lamps stand for VCA, A, B and C, so the second one matches "Rovudivado A", set by the link
  // and not by a key.
  EXPECT_EQ(leds(kControlBanks), (std::vector<std::int32_t>{0, 1, 0, 0}));
  EXPECT_EQ(text("User Selected Rovudivado Bank"), L"Rovudivado B");  // the link writes the trigger only
  // A suspended fader bay (the empty mode) leaves the control bay as it is.
  value("Temporary Bank Active").setValue(std::int32_t{1});
  EXPECT_EQ(text("Current Rovudivado Bank"), L"Rovudivado A");
}

TEST_F(SelectionLinkTest, StoredAssignmentsTakeEffectOnShowLoadOrWithTheirContext) {
  startLink();
  linkValue("Assigned Trigger Button Per Encoder").setValue(zelk::StringArray{L"Dazedazo B", L"x", L"x"});
  EXPECT_EQ(index(1).getValueAsLong(), 0);  // a plain set changes no index
  // The same kind of write, now with the second argument 100, is taken over: "Dazedazo C" is at
  // index 3 and "Dazedazo A" at 1, while "x" is no trigger and gives 0.
  linkValue("Assigned Trigger Button Per Encoder")
      .setValue(zelk::StringArray{L"Dazedazo C", L"x", L"Dazedazo A"}, std::int32_t{100});
  EXPECT_EQ(index(1).getValueAsLong(), 3);
  EXPECT_EQ(index(2).getValueAsLong(), 0);
  EXPECT_EQ(index(3).getValueAsLong(), 1);
  // While a show is loading, a write without that argument takes effect as well, as the VCA
  // assignment below shows.
  value("Current Show", "IsLoading", "Show").setValue(std::int32_t{1});
  linkValue("Assigned Trigger Button VCA Encoder").setValue(std::wstring(L"Dazedazo D"));
  EXPECT_EQ(index(4).getValueAsLong(), 4);
  // Back to 0, so that the later 1 is a new change and counts as another load. The filter is set
  // in between, before that load begins.
  value("Current Show", "IsLoading", "Show").setValue(std::int32_t{0});
  // A show loaded with the global filter clears the VCA assignment.
  status->categories()
      .find("Snapshot")
      .parameters()
      .find("Cue Global Controls")
      .getAttributes()
      .find("Global Filter Load")
      .setValue(std::int32_t{1});
  value("Current Show", "IsLoading", "Show").setValue(std::int32_t{1});
  EXPECT_EQ(linkValue("Assigned Trigger Button VCA Encoder").getValueAsString(), L"(none)");
  EXPECT_EQ(index(4).getValueAsLong(), 0);
}

TEST_F(SelectionLinkTest, ALinkToAMissingSelectionStaysInactive) {
  // The name differs from the real selection by its last letter. Its two selections are complete
  // and keep running; the link alone is refused.
  startLink("Dazedazo Banks");
  const std::vector<std::wstring> errors = messages(messagelog::kSysError);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(L"the source selection 'Dazedazo Banks' does not exist; the link stays inactive"),
            std::wstring::npos);
  EXPECT_FALSE(engine->summary().front().link);
  press("Rovudivado B");
  press("Dazedazo C");
  // With a working link, the fader press could have moved the control bay. Here the user's choice
  // stays and both banks act on their own.
  EXPECT_EQ(text("Current Rovudivado Bank"), L"Rovudivado B");
}

}  // namespace modeselectiontest
