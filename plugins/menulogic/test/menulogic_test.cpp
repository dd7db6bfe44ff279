// The menu logics on small trees of the test's own: the real Status,
// VirtualDesk and Mixer plug-ins, the recording message log, the screens'
// double, a host that records its exit code and a hand-set tick count.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FxTypeSelectionScreen.h"
#include "MessagesScreenLogic.h"
#include "PowerOffLogic.h"
#include "SettingsScreenLogic.h"
#include "messagelog/MessageLog.h"
#include "mixer/Mixer.h"
#include "platform/font_smoothing.h"
#include "status/Status.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk/Exception.h"
#include "zelk_test_env.h"
#include "zelktest/graphical_ui_double.h"
#include "zelktest/plugin_module.h"
#include "zelktest/program_folder.h"
#include "zelktest/recording_message_log.h"
#include "zelktest/status_table.h"
#include "zelktest/test_host.h"

namespace {

using menulogic::fxTypeKey;

// Records each exit code instead of ending the process, so a test can go on after a power-off
// answer and compare the codes in the order they came.
class ExitRecordingHost final : public zelktest::TestHost {
 public:
  void exit(std::int32_t code) override { exits.push_back(code); }
  std::vector<std::int32_t> exits;
};

// Every test starts with fresh plug-ins and an empty desk. A test makes its bay first and the
// logic second, because a logic looks up its parts in its constructor and throws when one is
// missing. It then writes key and mode attributes as the desk would and reads the effect from
// other attributes, from the exit codes or from the recorded messages.
class MenuLogicTest : public testing::Test {
 protected:
  void SetUp() override {
    const std::string log = "MessageLog";
    // The table has to be in the program folder before startTestPlugins, since the tests look up
    // these entries in the Status plug-in's tree afterwards. The values are the starting point the
    // tests count on: the newest entry is not followed, the system is not embedded and font
    // smoothing is 1.
    zelktest::writeStatusTable(program.path(), {{"System Information", log, "Current Index", "Long", {"0"}},
                                                {"System Information", log, "Draw Most Recent", "Long", {"0"}},
                                                {"System Information", log, "Clear Command", "Long", {"0"}},
                                                {"System Information", log, "Messages", "StringList", {}},
                                                {"System Information", "OS Information", "Embedded", "Long", {"0"}},
                                                {"Show", "Current Show", "IsReadOnly", "Long", {"0"}},
                                                {"Gui", "FontSmoothing", "Value", "Long", {"1"}}});
    host.mainDirectory = program.mainDirectory();
    host.add(messages);
    host.startTestPlugins();
    desk = virtualdesk::findVirtualDesk(host);
    status = status::findStatus(host);
    mixer = mixer::findMixer(host);
    // A fatal failure here keeps the test body from running, so the bodies use the three pointers
    // unchecked. TearDown still runs then, and resetting a pointer that was never filled does
    // nothing.
    ASSERT_NE(desk, nullptr);
    ASSERT_NE(status, nullptr);
    ASSERT_NE(mixer, nullptr);
  }

  void TearDown() override {
    // The screen and the logic were built on objects that belong to the plug-ins, so they have to
    // go before the host releases those.
    fxScreen.reset();
    messagesLogic.reset();
    host.releaseAll();
    // The option is set through a free function and outlives the fixture. Putting it back keeps
    // one test's smoothing from leaking into the next.
    plat::setFontSmoothing(plat::FontSmoothing::Grey);
  }

  // A bay with the FX keys and every attribute the logics read, but without
  // the ones named in without.
  virtualdesk::Bay& makeBay(const std::string& name, const std::vector<std::string>& without = {}) {
    // The one list in without covers button names and attribute names alike, as both loops below
    // ask this function.
    auto wanted = [&](const std::string& part) {
      return std::find(without.begin(), without.end(), part) == without.end();
    };
    virtualdesk::Bay& bay = desk->bays().add(name);
    std::vector<std::string> buttons = {"Messages Up", "Messages Down", "Clear messages", "Messages Auto Scroll"};
    for (std::size_t n = 1; n <= menulogic::kFxTypeKeys; ++n)
      buttons.push_back(fxTypeKey(n));
    for (const std::string& button : buttons) {
      if (wanted(button)) bay.buttons().add(button).getAttributes().add("Value", std::int32_t{0});
    }
    for (const char* attribute : {"ConfirmedAction", "ShowIsReadOnly", "TouchTopLeftMode", "TouchMode"}) {
      if (wanted(attribute)) bay.getAttributes().add(attribute, std::wstring());
    }
    // Present on every bay, and empty until selectEffect fills it: a new bay has no effect
    // selected.
    bay.getAttributes().add("SelectedVirtualEffect", zelk::ItemReference());
    return bay;
  }

  zelk::Attribute& logAttribute(const char* name) {
    return status->categories().find("System Information").parameters().find("MessageLog").getAttributes().find(name);
  }
  // Looks only in the bay "Rovudivado 1". A test with another bay has to go through that bay's own
  // buttons.
  zelk::Attribute& button(const std::string& name) {
    return desk->bays().find("Rovudivado 1").buttons().find(name).getAttributes().find("Value");
  }
  // Writes the status list directly, past the message log, so the count alone matters. Current
  // Index is not touched and may lie outside the new list until a key is pressed.
  void setMessages(std::size_t count) { logAttribute("Messages").setValue(zelk::StringList(count, L"message")); }

  void startMessages() {
    makeBay("Rovudivado 1");
    // The clock is read through the captured fixture, so assigning now between two presses is all
    // it takes to move the time.
    messagesLogic =
        std::make_unique<menulogic::MessagesScreenLogic>(*desk, *status, messages.messageLog(), [this] { return now; });
  }

  // An effect of that name in the mixer and the virtual desk, selected on
  // the bay.
  zelk::Attribute& selectEffect(virtualdesk::Bay& bay, const std::string& name, const std::wstring& algorithm) {
    // The two effects are linked here only by their common name. The bay refers to the virtual
    // desk's effect, while the returned algorithm belongs to the mixer's, which is the one the FX
    // keys have to change.
    mixer::Effect& effect = mixer->effects().add(name);
    effect.getAttributes().add("Algorithm", algorithm);
    bay.getAttributes().find("SelectedVirtualEffect").setValue(desk->effects().add(name).getReference());
    return effect.getAttributes().find("Algorithm");
  }

  zelktest::ProgramFolder program;
  ExitRecordingHost host;
  zelktest::RecordingMessageLog messages;
  zelktest::GraphicalUIDouble screens;
  virtualdesk::VirtualDesk* desk = nullptr;
  status::Status* status = nullptr;
  mixer::Mixer* mixer = nullptr;
  // A hand-set tick count makes the repeat threshold exact and the tests independent of the
  // machine's speed.
  std::uint32_t now = 1000;
  std::unique_ptr<menulogic::MessagesScreenLogic> messagesLogic;
  std::unique_ptr<menulogic::FxTypeSelectionScreen> fxScreen;
};

TEST_F(MenuLogicTest, MessagesUpStepsByOneThenByThreeWithinTheRepeatThresholdAndStopsAtTheTop) {
  startMessages();
  setMessages(20);
  logAttribute("Current Index").setValue(std::int32_t{10});
  struct Press {
    std::uint32_t at;
    std::int32_t index;
  };
  // 100 ms after the first: three; 250 ms later: one again; at 2 the step of
  // three ends at 0; the wrap of the tick count still compares by difference.
  for (const Press& press : {Press{1000, 9}, Press{1100, 6}, Press{1350, 5}, Press{1400, 2}, Press{1500, 0}}) {
    // From index 10 the steps are 1, 3, 1, 3 and 3, giving 9, 6, 5, 2 and 0. The last one would
    // reach -1 and is held at 0. The release after each press must not move the index.
    now = press.at;
    button("Messages Up").setValue(std::int32_t{1});
    button("Messages Up").setValue(std::int32_t{0});
    EXPECT_EQ(logAttribute("Current Index").getValueAsLong(), press.index) << "press at " << press.at;
  }
  logAttribute("Current Index").setValue(std::int32_t{5});
  // The unsigned difference from 0xFFFFFFF0 to 0x40 is 0x50, or 80 ms, so the second press is a
  // repeat: 5 goes to 4, then to 1. There is no release in between, so writing 1 over 1 has to
  // count as a press as well.
  now = 0xFFFFFFF0u;
  button("Messages Up").setValue(std::int32_t{1});
  now = 0x40u;
  button("Messages Up").setValue(std::int32_t{1});
  EXPECT_EQ(logAttribute("Current Index").getValueAsLong(), 1) << "80 ms across the wrap: one then three";
  logAttribute("Current Index").setValue(std::int32_t{5});
  button("Messages Up").setValue(std::int32_t{2});
  EXPECT_EQ(logAttribute("Current Index").getValueAsLong(), 0) << "held: the oldest entry";
}

TEST_F(MenuLogicTest, MessagesDownStopsAtTheLastEntryAndHeldFollowsTheNewest) {
  startMessages();
  setMessages(5);
  logAttribute("Current Index").setValue(std::int32_t{1});
  button("Messages Down").setValue(std::int32_t{1});
  EXPECT_EQ(logAttribute("Current Index").getValueAsLong(), 2);
  // Only 100 ms have passed, so the step is three: 2 + 3 = 5, held at 4, the last of five entries.
  now += 100;
  button("Messages Down").setValue(std::int32_t{1});
  EXPECT_EQ(logAttribute("Current Index").getValueAsLong(), 4) << "three, but not past the last entry";
  button("Messages Down").setValue(std::int32_t{2});
  EXPECT_EQ(logAttribute("Draw Most Recent").getValueAsLong(), 1);

  // Following the newest: Down does nothing, Up only stops following.
  logAttribute("Current Index").setValue(std::int32_t{2});
  // A full second rules out a repeat, so the unchanged index comes from following the newest entry
  // and not from the step.
  now += 1000;
  button("Messages Down").setValue(std::int32_t{1});
  EXPECT_EQ(logAttribute("Current Index").getValueAsLong(), 2);
  button("Messages Up").setValue(std::int32_t{1});
  EXPECT_EQ(logAttribute("Draw Most Recent").getValueAsLong(), 0);
  EXPECT_EQ(logAttribute("Current Index").getValueAsLong(), 2);

  // With no entries the last index is count - 1 = -1, so the clamp for Down has to allow a
  // negative result.
  setMessages(0);
  now += 1000;
  button("Messages Down").setValue(std::int32_t{1});
  EXPECT_EQ(logAttribute("Current Index").getValueAsLong(), -1) << "an empty list";
}

TEST_F(MenuLogicTest, AutoScrollTogglesOnPressAndHoldAndClearingEmptiesTheLog) {
  startMessages();
  std::vector<std::int32_t> seen;
  // From 0, the press switches following on and the hold switches it off again. The 0 and the -1
  // that follow must leave it off, so only positive values toggle here.
  for (std::int32_t value : {1, 2, 0, -1}) {
    button("Messages Auto Scroll").setValue(value);
    seen.push_back(logAttribute("Draw Most Recent").getValueAsLong());
  }
  EXPECT_EQ(seen, (std::vector<std::int32_t>{1, 0, 0, 0})) << "on 1 and on 2, not on the releases";

  for (const char* clear : {"Clear messages", "Clear Command"}) {
    messages.messageLog().postMessage(messagelog::kSysError, L"Test", L"a message");
    // An index other than 0 is needed to see that clearing also moves the list back to its start.
    logAttribute("Current Index").setValue(std::int32_t{3});
    // One trigger is a button of the bay, the other a status attribute. Both have to clear on 1
    // and ignore 0.
    zelk::Attribute& trigger = std::string(clear) == "Clear Command" ? logAttribute(clear) : button(clear);
    trigger.setValue(std::int32_t{0});
    EXPECT_EQ(messages.messages().size(), 1u) << clear << " released does nothing";
    trigger.setValue(std::int32_t{1});
    EXPECT_TRUE(messages.messages().empty()) << clear;
    EXPECT_EQ(logAttribute("Current Index").getValueAsLong(), 0) << clear;
  }
}

TEST_F(MenuLogicTest, TheConfirmedActionEndsTheProgramWithItsCodeAndTheShowsReadOnlyIsShown) {
  virtualdesk::Bay& bay = makeBay("Rovudivado 1");
  menulogic::PowerOffLogic logic(*desk, *status, host);
  zelk::Attribute& action = bay.getAttributes().find("ConfirmedAction");
  // Six answers leave three codes: PowerOff gives 2, Restart 0 and Reinstall 3. Cancel and the
  // empty text give none, nor does "poweroff", so the comparison minds the case.
  for (const wchar_t* text : {L"Cancel", L"", L"PowerOff", L"Restart", L"Reinstall", L"poweroff"})
    action.setValue(std::wstring(text));
  EXPECT_EQ(host.exits, (std::vector<std::int32_t>{2, 0, 3}));

  zelk::Attribute& readOnly =
      status->categories().find("Show").parameters().find("Current Show").getAttributes().find("IsReadOnly");
  // The 5 shows that a value other than 1 also counts as read-only.
  readOnly.setValue(std::int32_t{5});
  EXPECT_EQ(bay.getAttributes().find("ShowIsReadOnly").getValueAsString(), L"true");
  readOnly.setValue(std::int32_t{0});
  EXPECT_EQ(bay.getAttributes().find("ShowIsReadOnly").getValueAsString(), L"false");
}

TEST_F(MenuLogicTest, TheFontSmoothingValueSetsTheDrawingsOption) {
  zelk::Attribute& value =
      status->categories().find("Gui").parameters().find("FontSmoothing").getAttributes().find("Value");
  // The table holds 1, which stands for Grey, so starting from None would reveal a constructor
  // that applies the value.
  plat::setFontSmoothing(plat::FontSmoothing::None);
  menulogic::SettingsScreenLogic logic(*status);
  EXPECT_EQ(plat::fontSmoothing(), plat::FontSmoothing::None) << "not embedded: nothing at start";
  struct Case {
    std::int32_t value;
    plat::FontSmoothing smoothing;
  };
  // 7 is outside the known values and falls back to Grey. The expected option differs between the
  // first three cases, so a change that is not heard shows up.
  for (const Case& c : {Case{2, plat::FontSmoothing::Subpixel}, Case{0, plat::FontSmoothing::None},
                        Case{1, plat::FontSmoothing::Grey}, Case{7, plat::FontSmoothing::Grey}}) {
    value.setValue(c.value);
    EXPECT_EQ(plat::fontSmoothing(), c.smoothing) << c.value;
  }

  status->categories()
      .find("System Information")
      .parameters()
      .find("OS Information")
      .getAttributes()
      .find("Embedded")
      .setValue(std::int32_t{1});
  value.setValue(std::int32_t{2});
  // The first logic still listens and has just set Subpixel for the 2. Going back to None makes
  // sure that the Subpixel checked below comes from the second logic's constructor.
  plat::setFontSmoothing(plat::FontSmoothing::None);
  menulogic::SettingsScreenLogic embedded(*status);
  EXPECT_EQ(plat::fontSmoothing(), plat::FontSmoothing::Subpixel) << "embedded: applied at once";
}

TEST_F(MenuLogicTest, TheLogicsRefuseAMissingPart) {
  // One bay lacks a part of each logic: "Messages Down" for the messages and "ShowIsReadOnly" for
  // the power-off.
  makeBay("Rovudivado 1", {"Messages Down", "ShowIsReadOnly"});
  EXPECT_THROW(menulogic::MessagesScreenLogic(*desk, *status, messages.messageLog(), [] { return 0u; }),
               zelk::NotFoundException);
  EXPECT_THROW(menulogic::PowerOffLogic(*desk, *status, host), zelk::NotFoundException);
}

TEST_F(MenuLogicTest, TheAlgorithmTablesGiveTheKeysNamesAndTheirCategories) {
  struct Case {
    const wchar_t* category;
    std::size_t key;
    const wchar_t* algorithm;
  };
  // Keys count from 1. Delays key 5 is a gap, since key 10 has a name again, while 11 and Reverbs
  // 26 follow a named key. A gap, a key past the names and an unknown category all give an empty
  // name.
  for (const Case& c : {Case{L"Delays", 5, L""}, Case{L"Delays", 10, L"Reverse Delay"}, Case{L"Delays", 11, L""},
                        Case{L"Reverbs", 25, L"Spring"}, Case{L"Reverbs", 26, L""}, Case{L"Misc", 4, L"Tremolo / Pan"},
                        Case{L"Misc", 14, L"Detune"}, Case{L"Other", 1, L""}}) {
    EXPECT_EQ(menulogic::fxAlgorithm(c.category, c.key), c.algorithm) << c.category << " " << c.key;
  }
  EXPECT_EQ(menulogic::fxCategoryOf(L"Detune"), L"Misc");
  EXPECT_EQ(menulogic::fxCategoryOf(L"Tape Delay"), L"Delays");
  EXPECT_EQ(menulogic::fxCategoryOf(L"Gated"), L"Reverbs");
  EXPECT_EQ(menulogic::fxCategoryOf(L""), L"Reverbs") << "the empty names of the unlisted keys count";
  EXPECT_EQ(menulogic::fxCategoryOf(L"Nothing Known"), L"");
}

TEST_F(MenuLogicTest, TheFxKeysSetTheSelectedEffectsAlgorithmOnlyWhileTheScreenIsOpen) {
  virtualdesk::Bay& bay = makeBay("Rovudivado 1");
  screens.addBay("Rovudivado");
  // The bay's attributes drive the screen, and the screen's own category attribute decides which
  // table the keys read.
  fxScreen = std::make_unique<menulogic::FxTypeSelectionScreen>(mixer->effects(), bay, screens.bay(0));
  zelk::Attribute& category = screens.screenAttribute(0, menulogic::kFxTypeScreen, "Selected FX Category");
  zelk::Attribute& key = button(fxTypeKey(10));

  // No effect selected: the key does nothing (traced), nothing escapes.
  category.setValue(std::wstring(L"Delays"));
  bay.getAttributes().find("TouchTopLeftMode").setValue(std::wstring(L"Configure FX Type"));
  key.setValue(std::int32_t{1});

  zelk::Attribute& algorithm = selectEffect(bay, "FX 1", L"Detune");
  // Leaving the mode closes the screen. The category is still Delays, where key 10 has a name, so
  // only the closed screen can explain the unchanged algorithm.
  bay.getAttributes().find("TouchTopLeftMode").setValue(std::wstring(L"Menu"));
  key.setValue(std::int32_t{1});
  EXPECT_EQ(algorithm.getValueAsString(), L"Detune") << "closed: ignored";

  bay.getAttributes().find("TouchTopLeftMode").setValue(std::wstring(L"Configure FX Type"));
  EXPECT_EQ(category.getValueAsString(), L"Misc") << "opening shows the current algorithm's category";
  // Opening has moved the category to Misc, so it is set by hand again before the Delays keys are
  // tried.
  category.setValue(std::wstring(L"Delays"));
  for (std::size_t n : {5u, 11u}) {
    button(fxTypeKey(n)).setValue(std::int32_t{1});
    EXPECT_EQ(algorithm.getValueAsString(), L"Detune") << "key " << n << " has no delay";
  }
  key.setValue(std::int32_t{1});
  EXPECT_EQ(algorithm.getValueAsString(), L"Reverse Delay");
  // Another algorithm is put in first, so that a write by the release becomes visible.
  algorithm.setValue(std::wstring(L"Studio Delay"));
  key.setValue(std::int32_t{0});
  EXPECT_EQ(algorithm.getValueAsString(), L"Reverse Delay") << "the release writes too";

  algorithm.setValue(std::wstring(L"Unknown Thing"));
  // The category follows the algorithm on opening, so the screen is closed and opened again to
  // make it look.
  bay.getAttributes().find("TouchTopLeftMode").setValue(std::wstring(L"Menu"));
  bay.getAttributes().find("TouchTopLeftMode").setValue(std::wstring(L"Configure FX Type"));
  EXPECT_EQ(category.getValueAsString(), L"Delays") << "an algorithm no table names keeps the category";
}

TEST_F(MenuLogicTest, ABayWithoutTheTopLeftModeFollowsTheTouchMode) {
  virtualdesk::Bay& bay = makeBay("Fader Bay", {"TouchTopLeftMode"});
  screens.addBay("Rovudivado");
  fxScreen = std::make_unique<menulogic::FxTypeSelectionScreen>(mixer->effects(), bay, screens.bay(0));
  zelk::Attribute& algorithm = selectEffect(bay, "FX 2", L"Room");
  bay.getAttributes().find("TouchMode").setValue(std::wstring(L"Configure FX Type"));
  EXPECT_EQ(screens.screenAttribute(0, menulogic::kFxTypeScreen, "Selected FX Category").getValueAsString(),
            L"Reverbs");
  // Room has set the category to Reverbs, whose first key is Small Hall.
  bay.buttons().find(fxTypeKey(1)).getAttributes().find("Value").setValue(std::int32_t{1});
  EXPECT_EQ(algorithm.getValueAsString(), L"Small Hall");
}

// The plug-in object as the host loads it: its dependencies, the screens it
// builds where the touch screens carry them, and a start without the bay.
class MenuLogicPluginTest : public MenuLogicTest {
 protected:
  // Asks the module for its plug-in object at each call instead of keeping a pointer, which would
  // be stale after a release.
  zelk::Plugin& plugin() { return *zelktest::moduleAt(zelktest::declared("ZELK_MENULOGIC_PLUGIN")).plugin(); }
};

TEST_F(MenuLogicPluginTest, ItStartsWithTheBayAndBuildsFxScreensWhereTheTouchScreensCarryThem) {
  const PluginDependencies dependencies = plugin().dependencies();
  std::vector<std::wstring> strong;
  std::vector<std::wstring> weak;
  for (const PluginDependency& dependency : dependencies.dependencies) {
    if (dependency.kind == PluginDependency::kStrong) {
      strong.push_back(dependency.name);
    } else {
      weak.push_back(dependency.name);
    }
  }
  EXPECT_EQ(strong, (std::vector<std::wstring>{L"MessageLog", L"Mixer", L"Status", L"VirtualDesk"}));
  EXPECT_EQ(weak, (std::vector<std::wstring>{L"GraphicalUI", L"SystemInformation"}));
  EXPECT_EQ(plugin().name(), L"MenuLogic");

  EXPECT_FALSE(host.start(&plugin())) << "no control bay";
  // The object of the failed start is released before the module is asked again for the one that
  // starts below.
  plugin().release();

  virtualdesk::Bay& control = makeBay("Rovudivado 1");
  // There is a touch screen for each of the two bays, so the missing key 42 is the only reason for
  // the second to go without an FX screen.
  virtualdesk::Bay& other = makeBay("Fader Bay 1", {fxTypeKey(42)});
  screens.addBay("Rovudivado");
  screens.addBay("Rovudivado");
  host.add(screens);
  zelk::Plugin& started = plugin();
  ASSERT_TRUE(host.start(&started));
  zelk::Attribute& controlAlgorithm = selectEffect(control, "FX 1", L"Room");
  zelk::Attribute& otherAlgorithm = selectEffect(other, "FX 2", L"Room");
  // Both bays get the same input. Opening on Room selects Reverbs, and key 2 there is Large Hall,
  // so a bay with a working screen must change.
  for (virtualdesk::Bay* bay : {&control, &other}) {
    bay->getAttributes().find("TouchTopLeftMode").setValue(std::wstring(L"Configure FX Type"));
    bay->buttons().find(fxTypeKey(2)).getAttributes().find("Value").setValue(std::int32_t{1});
  }
  EXPECT_EQ(controlAlgorithm.getValueAsString(), L"Large Hall");
  EXPECT_EQ(otherAlgorithm.getValueAsString(), L"Room") << "the bay lacks a key: no screen";

  control.getAttributes().find("ConfirmedAction").setValue(std::wstring(L"PowerOff"));
  EXPECT_EQ(host.exits, (std::vector<std::int32_t>{2}));
  started.stop();
  // Key 1 would give Small Hall if the screen still listened after the stop.
  control.buttons().find(fxTypeKey(1)).getAttributes().find("Value").setValue(std::int32_t{1});
  EXPECT_EQ(controlAlgorithm.getValueAsString(), L"Large Hall") << "stopped: nothing listens";
}

}  // namespace
