// The emulated surface on small trees of the test's own: the real Xml, Status
// and PhysicalDesk plug-ins with the shipped layout files, the hand-ticked
// events double, the recording message log, the screens' double with the
// windows of a fake window list, and a host whose start mode and model the
// test chooses.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "EmulationLayout.h"
#include "KeyboardShortcuts.h"
#include "SurfaceEmulation.h"
#include "events/Events.h"
#include "messagelog/MessageLog.h"
#include "physicaldesk/PhysicalDesk.h"
#include "platform/virtual_keys.h"
#include "status/Status.h"
#include "xml/ZelkXml.h"
#include "zelk_test_env.h"
#include "zelktest/graphical_ui_double.h"
#include "zelktest/manual_events.h"
#include "zelktest/plugin_module.h"
#include "zelktest/program_folder.h"
#include "zelktest/recording_message_log.h"
#include "zelktest/status_table.h"
#include "zelktest/test_host.h"

namespace {

using namespace tactronixemulation;
namespace keys = plat::keys;

// Replaces two fields of the system information, the start mode and the product name, and leaves
// the rest to TestHost. A test that needs other values sets them before start(), as the wheel test
// does with the product for each of its cases.
class ChosenHost final : public zelktest::TestHost {
 public:
  zelk::HostSystemInformation getSystemInformation() override {
    zelk::HostSystemInformation information = TestHost::getSystemInformation();
    information.startMode = startMode;
    information.productName = product;
    return information;
  }
  // Two is the mode with shortcuts, help texts and the online mode; the test that sets 0 expects
  // none of them.
  std::int32_t startMode = 2;
};

// Screen rectangles of windows, as the GUI's window registry will answer.
class FakeWindows final : public WindowAtPoint {
 public:
  // The position is in screen coordinates and the handle is the number that ties the window to a
  // bay's "Window Handles".
  struct Window {
    std::int32_t left, top, width, height;
    std::int64_t handle;
  };
  // The first window in the list that holds the point wins. Left and top edges belong to the
  // window, right and bottom edges do not. The answer carries the point relative to the window:
  // screen (2150, 10) falls in the window at x 2000 and gives handle 110 with (150, 10).
  WindowHit windowAt(std::int32_t x, std::int32_t y) override {
    for (const Window& w : windows) {
      if (x >= w.left && x < w.left + w.width && y >= w.top && y < w.top + w.height)
        return {w.handle, x - w.left, y - w.top};
    }
    // A default hit means no window; bayInfoAt(900, 900) turns it into bay -1 and kNoWindow.
    return {};
  }
  std::vector<Window> windows;
};

// Every value set on the watched attributes, with its long context.
class SetJournal final : public zelk::AttributeEventSink {
 public:
  // Signs off from each watched attribute, so the status and desk trees must still exist here.
  // They do, because the journals are locals of the test bodies and go before TearDown releases
  // the host.
  ~SetJournal() {
    for (auto& [attribute, name] : names_)
      attribute->removeEventSink(this);
  }
  // The name is stored before the sink is added, so attributeChanged finds it from the first event
  // on. The map is keyed by the attribute's address, which keeps two "Value" attributes apart.
  void watch(zelk::Attribute& attribute, const std::string& name) {
    names_[&attribute] = name;
    attribute.addEventSink(this);
  }
  // Writes the name, the new value and, only when the context is a long, that number in brackets.
  // The tests rely on the difference: a shortcut leaves "MENU 1", a mouse press leaves "MENU 1
  // (2)".
  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override {
    std::string line = names_[&attribute] + " " + std::to_string(attribute.getValueAsLong());
    if (context.getType() == zelk::kTypeLong) line += " (" + std::to_string(context.getValueAsLong()) + ")";
    lines.push_back(line);
  }
  std::vector<std::string> lines;

 private:
  std::map<zelk::Attribute*, std::string> names_;
};

constexpr char kPath[] = "PhysicalDesk\\Bays\\Rovudivado 1\\Buttons\\";

// Gives the full path by which shortcuts and help texts name a key of the control bay; "MENU"
// becomes PhysicalDesk\Bays\Rovudivado 1\Buttons\MENU\Attributes\Value.
std::string buttonPath(const std::string& name) { return kPath + name + "\\Attributes\\Value"; }

class EmulationTest : public testing::Test {
 protected:
  void SetUp() override {
    const std::string shortcuts = "Keyboard Shortcuts";
    // A row is category, parameter, attribute, type and start value. A shortcut's array holds the
    // keys, then a button path or a command with its arguments, then for some an action code. Two
    // rows are odd on purpose: Shortcut 90 has a code that is no number, and Help Text 9 names a
    // button the control bay does not have.
    std::vector<zelktest::StatusRow> rows = {
        {"Gui", "MouseEvent", "LeftButton", "Long", {"0"}},
        {"Gui", "MouseEvent", "RightButton", "Long", {"0"}},
        {"Gui", "MouseEvent", "Wheel", "Long", {"0"}},
        {"Gui", "MouseEvent", "Wheel Changed", "Long", {"0"}},
        {"Gui", "MouseEvent", "Shift", "Long", {"0"}},
        {"Gui", "MouseEvent", "Ctrl", "Long", {"0"}},
        {"Gui", "MouseEvent", "Position", "LongArray", {"0", "0"}},
        {"Gui", "DisplayMode", "EmulationBayIndex", "Long", {"0"}},
        {"Gui", "DisplayMode", "FadersEmulationVisible", "Long", {"0"}},
        {"Gui", "DisplayMode", "MonitoringRotariesVisible", "Long", {"1"}},
        {"Gui", "ActivatePowerDown", "Value", "Long", {"0"}},
        {"Keyboard", "ExternalKeyboard", "VirtualKeyValues", "LongArray", std::vector<std::string>(256, "0")},
        {"Keyboard", "ExternalKeyboard", "Shift", "Long", {"0"}},
        {"Keyboard", "ExternalKeyboard", "Ctrl", "Long", {"0"}},
        {"Keyboard", "ActiveKeyboards", "Value", "LongArray", {"0", "0"}},
        {"Offline Editor", "Gui", "MainWindowActive", "Long", {"1"}},
        {"Offline Editor", "Status", "Request Mode Change", "Long", {"0"}},
        {"Offline Editor", "Status", "Mode", "Long", {"1"}},
        {"Offline Editor", "Status", "IP Address", "String", {"192.168.1.1"}},
        {"Offline Editor", "Status", "MainDirectory", "String", {""}},
        {"Offline Editor", shortcuts, "Shortcut 1", "StringArray", {"Ctrl+2", "navigate,1,0"}},
        {"Offline Editor", shortcuts, "Shortcut 2", "StringArray", {"Ctrl+Tab", "navigate,*,*"}},
        {"Offline Editor", shortcuts, "Shortcut 20", "StringArray", {"Ctrl+M", buttonPath("MENU"), "1"}},
        {"Offline Editor", shortcuts, "Shortcut 24", "StringArray", {"Ctrl+S,Ctrl+S", buttonPath("STORE")}},
        {"Offline Editor", shortcuts, "Shortcut 25", "StringArray", {"Ctrl+S,Ctrl+R", buttonPath("RECALL")}},
        {"Offline Editor", shortcuts, "Shortcut 70", "StringArray", {"Ctrl+G", buttonPath("GANG")}},
        {"Offline Editor", shortcuts, "Shortcut 80", "StringArray", {"I", "physicalstripbutton,ISO"}},
        {"Offline Editor", shortcuts, "Shortcut 90", "StringArray", {"Shift+F13", buttonPath("MENU"), "two"}},
        {"Offline Editor", "Help", "Current Help Text", "String", {""}},
        {"Offline Editor", "Help", "Timeout Value", "Long", {"1000"}},
        {"Offline Editor", "Help Texts", "Help Text 3", "StringArray", {buttonPath("MENU"), "", "Shortcut 20"}},
        {"Offline Editor", "Help Texts", "Help Text 9", "StringArray", {buttonPath("NO SUCH KEY"), ""}},
    };
    // The table has to be in the program folder, and the main directory known to the host, before
    // startTestPlugins brings up the Status plug-in whose tree the tests then use.
    zelktest::writeStatusTable(program.path(), rows);
    host.mainDirectory = program.mainDirectory();
    host.product = L"Di6";
    // The three doubles join the host before the start and take the places of the events, message
    // log and GUI plug-ins.
    host.add(events);
    host.add(log);
    host.add(screens);
    host.startTestPlugins();
    status = status::findStatus(host);
    desk = physicaldesk::findPhysicalDesk(host);
    ASSERT_NE(status, nullptr);
    ASSERT_NE(desk, nullptr);
    // The help delay is scheduled under this event name, so the event has to exist before the
    // mouse first rests on a key.
    events.events().standardEvents().create("MouseMoveTimeout");
    makeBays();
  }

  // The emulation goes first because it was handed references to the status, the desk and the
  // events, which must still be there while its destructor runs. The reset does nothing in a test
  // that never called start().
  void TearDown() override {
    emulation.reset();
    host.releaseAll();
  }

  // A fader bay and the control bay (second), each with two strips; their
  // touch-screen bays with five windows each (handles 100 + 10 bay + kind).
  void makeBays() {
    // The order of the two add calls fixes the bay indexes used throughout: 0 is the fader bay, 1
    // the control bay.
    physicaldesk::Bay& faders = desk->bays().add("Dazedazo 1");
    faders.getAttributes().add("Bay Type", std::wstring(L"Dazedazo"));
    physicaldesk::Bay& control = desk->bays().add("Rovudivado 1");
    control.getAttributes().add("Bay Type", std::wstring(L"Rovudivado"));
    for (const char* name : {"MENU", "POWER ON", "COPY", "STORE", "RECALL", "GANG", "SETUP user definable", "F1",
                             "ON LR", "SEL master", "A", "E"})
      control.buttons().add(name).getAttributes().add("Value", std::int32_t{0});
    // Both bays get the same strips and control names, so a test that watches one strip's control
    // also shows that the press went to the right bay.
    for (physicaldesk::Bay* bay : {&faders, &control}) {
      for (int s = 1; s <= 2; ++s) {
        physicaldesk::Strip& strip = bay->strips().add("Strip " + std::to_string(s));
        for (const char* name : {"ISO", "ON", "TACTRONIX TOUCH 301"})
          strip.buttons().add(name).getAttributes().add("Value", std::int32_t{0});
        for (const char* name : {"FADER", "ENCODER", "TACTRONIX 1"})
          strip.touches().add(name).getAttributes().add("Value", std::int32_t{0});
        for (const char* name : {"ENCODER", "TACTRONIX 1"})
          strip.knobs().add(name).getAttributes().add("Value", std::int32_t{0});
        strip.faders().add("FADER").getAttributes().add("Value", std::int32_t{0});
        // The motor, not the fader, tells the emulation where the cap stands: the drag and wheel
        // tests set this value to place it.
        strip.motors().add("FADER").getAttributes().add("Value", std::int32_t{0});
      }
    }
    // The place in the array is the window's kind: 0 touch screen, 1 fader bay, 2 navigation
    // strip, 3 control bay, 4 master section. The fader bay gets handles 100 to 104 and the
    // control bay 110 to 114.
    for (std::int64_t b = 0; b < 2; ++b) {
      zelk::LongArray handles;
      for (std::int32_t k = 0; k < 5; ++k)
        handles.push_back(static_cast<std::int32_t>(100 + 10 * b + k));
      // The screens' bays are matched to the desk's bays by index, so they are added in the same
      // order as above.
      screens.addBay(b == 0 ? "Dazedazo" : "Rovudivado").getAttributes().find("Window Handles").setValue(handles);
    }
    // The control bay's windows side by side from x 2000, 400 wide; the
    // fader bay's touch screen at the origin, its fader bay below it at y
    // 1000 and its navigation strip at (1000, 1000).
    windows.windows = {{0, 0, 800, 700, 100}, {0, 1000, 800, 600, 101}, {1000, 1000, 400, 200, 102}};
    // The kinds 0 to 4 start at x 2000, 2400, 2800, 3200 and 3600, which is why the tests write
    // the master section as 2000 + 400 * 4 or 3600. Handles 103 and 104 of the fader bay have no
    // window here.
    for (std::int32_t k = 0; k < 5; ++k)
      windows.windows.push_back({2000 + 400 * k, 0, 400, 700, 110 + k});
  }

  // Kept apart from SetUp so that a test can first choose the start mode, the model or the layout
  // file. To start a second time, call emulation.reset() beforehand: the assignment below builds
  // the new object before it destroys the old one, and both would then listen to the same
  // attributes.
  void start() {
    EmulationServices services{host,
                               *status,
                               *desk,
                               events.events(),
                               *xml::findXml(host),
                               &screens.graphicalUI(),
                               nullptr,
                               [this](const std::wstring& text) {
                                 // Errors arrive in the recording log as system errors, where the
                                 // layout test counts them.
                                 log.messageLog().postMessage(messagelog::kSysError, L"TactronixEmulation", text);
                               },
                               [](const std::wstring&) {}};
    emulation = std::make_unique<SurfaceEmulation>(services);
    // The lookup is set after construction and stays owned by the fixture.
    emulation->setWindowAtPoint(&windows);
  }

  zelk::Attribute& statusValue(const char* category, const char* parameter, const char* name) {
    return status->categories().find(category).parameters().find(parameter).getAttributes().find(name);
  }
  zelk::Attribute& control(const std::string& name) {
    return desk->bays().find("Rovudivado 1").buttons().find(name).getAttributes().find("Value");
  }
  zelk::Attribute& iso(const char* bay, std::size_t strip) {
    return desk->bays().find(bay).strips().getAt(strip).buttons().find("ISO").getAttributes().find("Value");
  }
  // A control of a strip of the fader bay, by kind.
  physicaldesk::Strip& faderStrip(std::size_t strip) { return desk->bays().find("Dazedazo 1").strips().getAt(strip); }
  // Buttons, touches, knobs, faders and motors are different types that share only the "Value"
  // attribute, hence the template.
  template <class Control>
  static zelk::Attribute& stripValue(Control& item) {
    return item.getAttributes().find("Value");
  }
  // States are 0 for up, 1 for pressed and 2 for held. The press lands at the last position given
  // to moveTo, so the move comes first.
  void press(std::int32_t state) { statusValue("Gui", "MouseEvent", "LeftButton").setValue(state); }
  // Takes screen coordinates; the tests write the window's origin as a separate summand, as in
  // 1000 + 300 for window y 300.
  void moveTo(std::int32_t x, std::int32_t y) {
    statusValue("Gui", "MouseEvent", "Position").setValue(zelk::LongArray{x, y});
  }
  // These are the keyboard's modifiers, which shortcuts look at. The mouse has its own "Shift" and
  // "Ctrl" under "MouseEvent", and the mouse tests set those directly.
  void modifiers(bool ctrl, bool shift) {
    statusValue("Keyboard", "ExternalKeyboard", "Ctrl").setValue(std::int32_t{ctrl});
    statusValue("Keyboard", "ExternalKeyboard", "Shift").setValue(std::int32_t{shift});
  }
  // Changes a single entry of the 256, so other keys that are down stay down.
  void key(std::uint32_t code, std::int32_t state) {
    statusValue("Keyboard", "ExternalKeyboard", "VirtualKeyValues").setValueAt(code, state);
  }
  void tap(std::uint32_t code) {
    key(code, 1);
    key(code, 0);
  }
  std::int32_t bayShown() { return statusValue("Gui", "DisplayMode", "EmulationBayIndex").getValueAsLong(); }
  std::int32_t fadersShown() { return statusValue("Gui", "DisplayMode", "FadersEmulationVisible").getValueAsLong(); }
  std::wstring helpText() { return statusValue("Offline Editor", "Help", "Current Help Text").getValueAsString(); }

  zelktest::ProgramFolder program;
  ChosenHost host;
  zelktest::ManualEvents events;
  zelktest::RecordingMessageLog log;
  zelktest::GraphicalUIDouble screens;
  FakeWindows windows;
  // Both pointers are borrowed from the host's plug-ins and are null until SetUp has found them.
  status::Status* status = nullptr;
  physicaldesk::PhysicalDesk* desk = nullptr;
  // Declared last, so even without TearDown it would be destroyed before the host, the events and
  // the window list it uses.
  std::unique_ptr<SurfaceEmulation> emulation;
};

// The expected fields are Shift, Ctrl, the key and the first key of a sequence. The modifiers are
// those of the last key: "Ctrl+I,A" has Ctrl false, with 'I' kept as the first key. The period
// reads as key code 0xBE, not as its character. A name that does not read gives key 0 and keeps
// its modifiers, as "Ctrl+" shows.
TEST(ShortcutKeysTest, KeysReadAsTheSharedVirtualKeyCodes) {
  struct Case {
    const wchar_t* text;
    ShortcutKeys keys;
  };
  for (const Case& c : {Case{L"Ctrl+M", {false, true, 'M', 0}}, Case{L"ctrl+shift+1", {true, true, '1', 0}},
                        Case{L"Home", {false, false, keys::kHome, 0}}, Case{L"Shift+Up", {true, false, keys::kUp, 0}},
                        Case{L"Ctrl+S,Ctrl+R", {false, true, 'R', 'S'}}, Case{L"Ctrl+I,A", {false, false, 'A', 'I'}},
                        Case{L"S,Ctrl+R", {false, true, 'R', 0}} /* a first key without Ctrl is dropped */,
                        Case{L"Ctrl+Tab,Ctrl+R", {false, true, 'R', 0}} /* and one without a character */,
                        Case{L"Ctrl+F1", {false, true, keys::kF1, 0}}, Case{L"F24", {false, false, keys::kF24, 0}},
                        Case{L"F25", {false, false, 0, 0}}, Case{L"Ctrl+.", {false, true, 0xBE, 0}},
                        Case{L"Ctrl+", {false, true, 0, 0}}}) {
    EXPECT_EQ(parseShortcutKeys(c.text), c.keys) << plat::toUtf8(c.text);
  }
}

TEST_F(EmulationTest, CtrlMPressesMenuAndShowsTheControlBaysScreens) {
  start();
  SetJournal journal;
  journal.watch(control("MENU"), "MENU");
  // Starts from the view with faders, so the 0 expected below can only come from the shortcut.
  statusValue("Gui", "DisplayMode", "FadersEmulationVisible").setValue(std::int32_t{1});
  modifiers(true, false);
  tap('M');
  // No "(2)" follows the values: a key press from the keyboard is set without a long context.
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"MENU 1", "MENU 0"}));
  EXPECT_EQ(bayShown(), 1) << "the control bay";
  EXPECT_EQ(fadersShown(), 0);

  // A definition whose code does not read has no action; nothing escapes.
  modifiers(false, true);
  // F1 plus 12 is F13, the key of Shortcut 90, whose code is "two". The count of lines stays at 2,
  // so MENU itself is not pressed either.
  tap(keys::kF1 + 12);
  EXPECT_EQ(journal.lines.size(), 2u);
}

TEST_F(EmulationTest, TwoKeySequencesNeedCtrlOnTheSecondKeyToo) {
  start();
  SetJournal journal;
  journal.watch(control("RECALL"), "RECALL");
  journal.watch(control("STORE"), "STORE");
  modifiers(true, false);
  // This S presses nothing yet, since STORE and RECALL both begin with it; the second key decides
  // between them.
  tap('S');
  tap('R');
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"RECALL 1", "RECALL 0"}));

  // The finished RECALL has used up the earlier S. If it were still remembered, this tap would
  // complete Ctrl+S,Ctrl+S and press STORE.
  tap('S');
  modifiers(false, false);
  tap('R');
  modifiers(true, false);
  // Had the sequence survived the plain R, this S would be its second key and STORE would appear
  // in the journal. It is a first key again, and the tap further down completes it.
  tap('S');
  EXPECT_EQ(journal.lines.size(), 2u) << "S, then R without Ctrl: the sequence is over; the next S begins another";
  tap('S');
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"RECALL 1", "RECALL 0", "STORE 1", "STORE 0"}));
}

TEST_F(EmulationTest, StripButtonsFollowTheMouseAndTheOnScreenKeyboardTakesPlainKeys) {
  start();
  SetJournal journal;
  journal.watch(iso("Dazedazo 1", 1), "ISO");
  journal.watch(control("GANG"), "GANG");
  // A "physicalstripbutton" shortcut needs a strip under the mouse; with none there is nothing to
  // press.
  moveTo(900, 900);  // in no window
  tap('I');
  EXPECT_TRUE(journal.lines.empty());

  // Strips on the touch screen are 100 pixels wide, so x 150 gives index 1.
  moveTo(150, 10);  // strip 2 of the fader bay's touch screen
  key('I', 1);
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"ISO 1"})) << "held while the key is down";
  statusValue("Offline Editor", "Gui", "MainWindowActive").setValue(std::int32_t{0});
  // The release has to get through although the window is no longer active, or ISO would stay
  // pressed at 1.
  key('I', 0);
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"ISO 1", "ISO 0"})) << "a key-up still reaches it";
  key('I', 1);
  EXPECT_EQ(journal.lines.size(), 2u) << "a key-down is ignored while the main window is not active";
  statusValue("Offline Editor", "Gui", "MainWindowActive").setValue(std::int32_t{1});

  // The first entry belongs to the fader bay, over which the mouse still rests. Its on-screen
  // keyboard takes plain keys only, so Ctrl+G below still reaches GANG.
  statusValue("Keyboard", "ActiveKeyboards", "Value").setValue(zelk::LongArray{1, 0});
  tap('I');
  EXPECT_EQ(journal.lines.size(), 2u) << "the emulated bay's keyboard has the key";
  modifiers(true, false);
  tap('G');
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"ISO 1", "ISO 0", "GANG 1", "GANG 0"}));
}

TEST_F(EmulationTest, NavigationShortcutsChooseTheBayAndToggleTheView) {
  start();
  modifiers(true, false);
  // "navigate,1,0" means bay index 1 without faders.
  tap('2');
  EXPECT_EQ(bayShown(), 1);
  EXPECT_EQ(fadersShown(), 0);
  // In "navigate,*,*" a star stands for no fixed value: the bay stays at 1, while the view flips
  // from 0 to 1 and back with the next tap.
  tap(keys::kTab);
  EXPECT_EQ(fadersShown(), 1);
  tap(keys::kTab);
  EXPECT_EQ(fadersShown(), 0);
  EXPECT_EQ(bayShown(), 1);
}

TEST_F(EmulationTest, RestingOverMenuShowsItsHelpAndMovingOffClearsIt) {
  start();
  // MENU: area "TopRight" (the master section with the screens shown), the
  // cell at column 1, row 0: x 67 to 112, y 1 to 47.
  moveTo(2000 + 400 * 4 + 80, 10);
  EXPECT_EQ(helpText(), L"");
  // One millisecond short of the 1000 in "Timeout Value", to pin the limit from both sides.
  events.advance(999);
  EXPECT_EQ(helpText(), L"") << "the help text waits a second";
  events.advance(1);
  // The attribute receives the name of the help entry, not a text.
  EXPECT_EQ(helpText(), L"Help Text 3");
  EXPECT_EQ(events.journal, (std::vector<std::string>{"delayed MouseMoveTimeout 1000", "standard MouseMoveTimeout"}));
  // Moving off clears the help at once; no time passes between the move and the check.
  moveTo(2000 + 400 * 4 + 300, 400);
  EXPECT_EQ(helpText(), L"");

  // The same point with the faders shown is no layout button of that window.
  statusValue("Gui", "DisplayMode", "FadersEmulationVisible").setValue(std::int32_t{1});
  moveTo(2000 + 400 * 4 + 80, 10);
  events.advance(1000);
  EXPECT_EQ(helpText(), L"");
}

TEST_F(EmulationTest, TheLeftButtonPressesTheLayoutButtonUnderItAndReleasesItWhereverItIs) {
  start();
  SetJournal journal;
  journal.watch(control("MENU"), "MENU");
  statusValue("Gui", "DisplayMode", "FadersEmulationVisible").setValue(std::int32_t{1});
  // Starts from the fader bay, so the final check that the bay is 1 shows the effect of MENU.
  statusValue("Gui", "DisplayMode", "EmulationBayIndex").setValue(std::int32_t{0});
  zelk::Attribute& left = statusValue("Gui", "MouseEvent", "LeftButton");
  moveTo(2000 + 400 * 4 + 80, 10);
  left.setValue(std::int32_t{1});
  EXPECT_TRUE(journal.lines.empty()) << "the master section with its faders has no layout button there";
  left.setValue(std::int32_t{0});

  // The mouse has not moved: the same point becomes MENU once the view shows the screens.
  statusValue("Gui", "DisplayMode", "FadersEmulationVisible").setValue(std::int32_t{0});
  left.setValue(std::int32_t{1});
  left.setValue(std::int32_t{2});
  left.setValue(std::int32_t{1});
  // The release comes over the fader bay's touch screen and must still go to MENU, the control
  // that was pressed.
  moveTo(10, 10);
  left.setValue(std::int32_t{0});
  // The second 1 follows a hold, so the held key first receives -1 and then the new 1. The release
  // made earlier with nothing held leaves no line.
  EXPECT_EQ(journal.lines,
            (std::vector<std::string>{"MENU 1 (2)", "MENU 2 (2)", "MENU -1 (2)", "MENU 1 (2)", "MENU 0 (2)"}));
  EXPECT_EQ(bayShown(), 1) << "MENU shows the control bay's screens";
}

TEST_F(EmulationTest, TheNavigationStripChoosesTheBayAndWithCtrlPressesItsStrip) {
  start();
  SetJournal journal;
  journal.watch(stripValue(faderStrip(1).buttons().find("ON")), "ON");
  statusValue("Gui", "DisplayMode", "EmulationBayIndex").setValue(std::int32_t{1});
  struct Case {
    std::int32_t y;
    std::int32_t faders;
  };
  // Strip 2 (x 20 to 39) of the fader bay's navigation strip at (1000, 1000).
  for (const Case& c : {Case{86, 1}, Case{85, 0}, Case{40, 0}, Case{150, 1}}) {
    // Sets the opposite of what is expected, so each case has to change the view. Window y 86 and
    // below it show the faders, y 85 and above it the screens.
    statusValue("Gui", "DisplayMode", "FadersEmulationVisible").setValue(std::int32_t{1 - c.faders});
    moveTo(1000 + 25, 1000 + c.y);
    press(1);
    press(0);
    EXPECT_EQ(bayShown(), 0) << c.y;
    EXPECT_EQ(fadersShown(), c.faders) << c.y;
  }
  EXPECT_TRUE(journal.lines.empty()) << "a plain click presses nothing";

  statusValue("Gui", "DisplayMode", "EmulationBayIndex").setValue(std::int32_t{1});
  // This is the mouse's own Ctrl; the keyboard's stays at 0.
  statusValue("Gui", "MouseEvent", "Ctrl").setValue(std::int32_t{1});
  moveTo(1000 + 25, 1000 + 90);
  press(1);
  press(0);
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"ON 1 (2)", "ON 0 (2)"}));
  EXPECT_EQ(bayShown(), 1) << "with Ctrl the strip's key is pressed instead";
}

// The status reports a button only when its state changes: a press again
// follows a hold (2), and lets the held control go with -1 first.
TEST_F(EmulationTest, EachMouseButtonHoldsItsOwnControlAndAPressAfterAHoldSendsMinusOne) {
  start();
  SetJournal journal;
  journal.watch(stripValue(faderStrip(0).buttons().find("ON")), "ON 1");
  journal.watch(stripValue(faderStrip(1).buttons().find("ON")), "ON 2");
  zelk::Attribute& right = statusValue("Gui", "MouseEvent", "RightButton");
  moveTo(50, 1000 + 200);  // the fader bay's "ON" row, strip 1
  press(1);
  press(2);
  moveTo(150, 1000 + 200);  // strip 2
  // The left button is still holding strip 1's key at this point, so the two buttons hold
  // different controls at once.
  right.setValue(std::int32_t{1});
  moveTo(50, 1000 + 200);
  press(1);
  press(0);
  // The mouse is over strip 1 now, yet the right button releases strip 2's key, the one it
  // pressed.
  right.setValue(std::int32_t{0});
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"ON 1 1 (2)", "ON 1 2 (2)", "ON 2 1 (2)", "ON 1 -1 (2)",
                                                     "ON 1 1 (2)", "ON 1 0 (2)", "ON 2 0 (2)"}));
}

TEST_F(EmulationTest, DraggingTheFaderCapMovesTheFaderFromWhereItWasGrabbed) {
  start();
  physicaldesk::Strip& strip = faderStrip(0);
  SetJournal journal;
  journal.watch(stripValue(strip.faders().find("FADER")), "FADER");
  journal.watch(stripValue(strip.touches().find("FADER")), "touch");
  // At 0 the cap's grab zone is window y 432 to 488 (193 + 239 .. 193 + 295).
  moveTo(20, 1000 + 300);
  press(1);
  moveTo(20, 1000 + 100);
  press(0);
  EXPECT_TRUE(journal.lines.empty()) << "above the cap nothing is grabbed";

  // Window y 442 lies inside the zone 432 to 488, so the touch goes to 1 before the first fader
  // value.
  moveTo(20, 1000 + 442);
  press(1);
  // 520 x 100 / 193 is 269.4, cut to 269. The small move to x 25 has no effect, as only the
  // vertical distance counts.
  moveTo(25, 1000 + 342);  // 100 pixels up: 520 x 100 / 193
  moveTo(20, 1000 + 249);  // 193 pixels up: the full range, limited to 519
  press(0);
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"touch 1 (2)", "FADER 269 (2)", "FADER 519 (2)", "touch 0 (2)"}));

  // From 300 (cap at 81, zone 320 to 376) 50 pixels down.
  journal.lines.clear();
  // Places the cap for a second drag: 193 x (1 - 300 / 520) is 81.7, cut to 81, and the zone
  // begins at 81 + 239 = 320.
  stripValue(strip.motors().find("FADER")).setValue(std::int32_t{300});
  moveTo(40, 1000 + 330);
  press(1);
  // 520 x 50 / 193 is 134.7, and cutting it to 134 before the subtraction gives 300 - 134 = 166.
  moveTo(40, 1000 + 380);
  // Far below the 600 pixel high window. The drag goes on outside it and the value stops at 0.
  moveTo(40, 1000 + 2000);
  press(0);
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"touch 1 (2)", "FADER 166 (2)", "FADER 0 (2)", "touch 0 (2)"}));
}

TEST_F(EmulationTest, DraggingAnEncoderTouchTurnsItsKnobThreeStepsAPixelOrOneWithShift) {
  start();
  SetJournal journal;
  journal.watch(stripValue(faderStrip(1).knobs().find("ENCODER")), "ENCODER");
  journal.watch(stripValue(faderStrip(0).knobs().find("TACTRONIX 1")), "TACTRONIX 1");
  moveTo(100 + 40, 1000 + 20);  // the fader bay's encoder of strip 2
  press(1);
  // Right and up both count as plus: (10 + 5) x 3 = 45. The knob receives the turn of this move,
  // not a running position.
  moveTo(100 + 50, 1000 + 15);  // 10 right, 5 up
  statusValue("Gui", "MouseEvent", "Shift").setValue(std::int32_t{1});
  // Measured from the previous move, not from the grab: 4 pixels left at one step each gives -4.
  moveTo(100 + 46, 1000 + 15);  // 4 left of the last position
  press(0);
  moveTo(60, 400);  // strip 1's "TACTRONIX 1" touch on the touch screen
  press(1);
  // Two pixels up give 2 and not 6, because the mouse's Shift is still set.
  moveTo(60, 398);
  press(0);
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"ENCODER 45 (2)", "ENCODER -4 (2)", "TACTRONIX 1 2 (2)"}));
}

TEST_F(EmulationTest, TheWheelTurnsTheEncoderRowUnderItAndTheFader) {
  struct Case {
    const wchar_t* model;
    std::int32_t x, y;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {L"Di6", 20, 400, {"touch 1", "TACTRONIX 1 -2 (2)", "touch 0"}},
      {L"Di6", 20, 600, {}},
      {L"Ke1", 20, 600, {"touch 1", "TACTRONIX 1 -2 (2)", "touch 0"}} /* the Ke1's third encoder row */,
      {L"Di6", 20, 1000 + 300, {"fader touch 1", "FADER 40 (2)", "fader touch 0"}} /* 50 - 2 x 5 */,
      {L"Di6", 60, 1000 + 300, {}} /* right of the fader's column */,
      {L"Di6", 250, 400, {}} /* right of the last strip */,
  };
  for (const Case& c : cases) {
    // The model decides how many encoder rows the touch screen has, so it is chosen before start()
    // for each case.
    host.product = c.model;
    start();
    physicaldesk::Strip& strip = faderStrip(0);
    stripValue(strip.motors().find("FADER")).setValue(std::int32_t{50});
    SetJournal journal;
    journal.watch(stripValue(strip.knobs().find("TACTRONIX 1")), "TACTRONIX 1");
    journal.watch(stripValue(strip.touches().find("TACTRONIX 1")), "touch");
    journal.watch(stripValue(strip.faders().find("FADER")), "FADER");
    journal.watch(stripValue(strip.touches().find("FADER")), "fader touch");
    moveTo(c.x, c.y);
    // The amount is set first, because the change of "Wheel Changed" to 1 makes the emulation read
    // it. Going back to 0 sends nothing more.
    statusValue("Gui", "MouseEvent", "Wheel").setValue(std::int32_t{-2});
    statusValue("Gui", "MouseEvent", "Wheel Changed").setValue(std::int32_t{1});
    statusValue("Gui", "MouseEvent", "Wheel Changed").setValue(std::int32_t{0});
    EXPECT_EQ(journal.lines, c.lines) << plat::toUtf8(c.model) << " " << c.x << "," << c.y;
    // Without this the next start() would build a second emulation while this one still listens.
    emulation.reset();
  }
}

TEST_F(EmulationTest, TheMasterSectionWithItsFadersPressesItsKeysByPlace) {
  start();
  SetJournal journal;
  for (const char* name : {"SETUP user definable", "F1", "ON LR", "SEL master", "MENU", "A", "E"})
    journal.watch(control(name), name);
  statusValue("Gui", "DisplayMode", "FadersEmulationVisible").setValue(std::int32_t{1});
  struct Case {
    std::int32_t rotaries;
    std::int32_t x, y;
    const char* pressed;  // null: nothing
  };
  // At (300, 20) the SETUP key answers only while the monitoring rotaries are hidden; the case
  // with 1 expects nothing there. In column 4 the cell ends before x 275 and y 659 minus 1, so
  // (270, 657) tests its far corner, and y 611 lies one pixel above the row.
  for (const Case& c :
       {Case{0, 300, 20, "SETUP user definable"}, Case{1, 300, 20, nullptr}, Case{0, 20, 50, "F1"},
        Case{0, 60, 200, "ON LR"}, Case{1, 60, 200, "ON LR"}, Case{0, 250, 520, nullptr}, Case{0, 20, 10, nullptr},
        // Below the strips, from y 600, the bus keys of the shipped layout: row 13
        // (y 612 to 658), "A" in column 0, "E" in column 4 (x 229 to 274).
        Case{0, 20, 620, "A"}, Case{1, 270, 657, "E"}, Case{0, 20, 611, nullptr},
        Case{0, 100, 520, "SEL master"} /* last: it shows the screens */}) {
    // Each case is compared on its own lines only.
    journal.lines.clear();
    statusValue("Gui", "DisplayMode", "MonitoringRotariesVisible").setValue(c.rotaries);
    moveTo(3600 + c.x, c.y);
    press(1);
    press(0);
    const std::vector<std::string> expected =
        c.pressed != nullptr
            ? std::vector<std::string>{std::string(c.pressed) + " 1 (2)", std::string(c.pressed) + " 0 (2)"}
            : std::vector<std::string>{};
    EXPECT_EQ(journal.lines, expected) << c.rotaries << " " << c.x << "," << c.y;
  }
  EXPECT_EQ(bayShown(), 1) << "SEL master shows the control bay's screens";
  EXPECT_EQ(fadersShown(), 0);
}

TEST_F(EmulationTest, APointRightOfTheLastStripPressesNothing) {
  start();
  SetJournal journal;
  journal.watch(stripValue(faderStrip(1).buttons().find("TACTRONIX TOUCH 301")), "touch 301");
  // Window x 250 and x 150 lie at the same place in their strips, 50 of 100. If the strip index
  // were limited to the last strip, this press would hit the watched key.
  moveTo(250, 10);  // a third strip: the bay has two
  press(1);
  press(0);
  EXPECT_TRUE(journal.lines.empty());
  moveTo(150, 10);  // strip 2, cell column 3 (x 50 of 100), row 1
  press(1);
  press(0);
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"touch 301 1 (2)", "touch 301 0 (2)"}));
}

TEST_F(EmulationTest, PowerDownPressesPowerOnAndShowsTheControlBay) {
  start();
  SetJournal journal;
  journal.watch(control("POWER ON"), "POWER ON");
  statusValue("Gui", "DisplayMode", "FadersEmulationVisible").setValue(std::int32_t{1});
  // A write of 0 is no request; only the 1 below acts.
  statusValue("Gui", "ActivatePowerDown", "Value").setValue(std::int32_t{0});
  EXPECT_TRUE(journal.lines.empty());
  // Both the press and the release of POWER ON happen within this one call, without waiting for
  // the value to return to 0.
  statusValue("Gui", "ActivatePowerDown", "Value").setValue(std::int32_t{1});
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"POWER ON 1 (2)", "POWER ON 0 (2)"}));
  EXPECT_EQ(bayShown(), 1);
  EXPECT_EQ(fadersShown(), 0);
}

TEST_F(EmulationTest, WithoutStartModeTwoThereAreNoShortcutsOrHelp) {
  // Must come before start(), since the journal and help checks below expect the emulation to have
  // been built in this mode.
  host.startMode = 0;
  start();
  EXPECT_FALSE(emulation->hasHelpTexts());
  EXPECT_FALSE(emulation->hasOnlineMode());
  SetJournal journal;
  journal.watch(control("MENU"), "MENU");
  modifiers(true, false);
  tap('M');
  EXPECT_TRUE(journal.lines.empty());
  moveTo(2000 + 400 * 4 + 80, 10);
  EXPECT_EQ(helpText(), L"");
  // Checks the events journal as well as the text, because an empty text alone could also mean
  // that the delay had not run out yet.
  EXPECT_TRUE(events.journal.empty()) << "no help is waited for";
  zelk::Attribute& left = statusValue("Gui", "MouseEvent", "LeftButton");
  left.setValue(std::int32_t{1});
  left.setValue(std::int32_t{0});
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"MENU 1 (2)", "MENU 0 (2)"})) << "the mouse still works";
  EXPECT_EQ(statusValue("Offline Editor", "Status", "MainDirectory").getValueAsString(), host.mainDirectory);
}

TEST_F(EmulationTest, BayInfoFindsTheWindowTheStripAndTheMasterSectionsFixedStrips) {
  start();
  struct Case {
    std::int32_t x, y;
    std::int32_t bay;
    geometry::WindowKind window;
    std::int32_t strip;
  };
  using K = geometry::WindowKind;
  // Strip -1 stands for a point outside the strips or in a window without them. On the control
  // bay's navigation window both x 39 and x 390 give index 1; dividing by the 20 pixel strip width
  // would give 19 for the second, so that place is not found by width alone.
  for (const Case& c : {Case{150, 10, 0, K::kTouchScreen, 1}, Case{250, 10, 0, K::kTouchScreen, -1},
                        Case{2000 + 99, 5, 1, K::kTouchScreen, 0}, Case{2400 + 150, 5, 1, K::kFaderBay, 1},
                        Case{2800 + 39, 90, 1, K::kNavigation, 1}, Case{2800 + 390, 90, 1, K::kNavigation, 1},
                        Case{3200 + 50, 50, 1, K::kControlBay, -1}, Case{3600 + 50, 20, 1, K::kMasterSection, -1},
                        Case{900, 900, -1, K::kNoWindow, -1}}) {
    const BayInfo info = emulation->bayInfoAt(c.x, c.y);
    EXPECT_EQ(info.bayIndex, c.bay) << c.x << "," << c.y;
    EXPECT_EQ(info.window, c.window) << c.x << "," << c.y;
    EXPECT_EQ(info.stripIndex, c.strip) << c.x << "," << c.y;
    // The pointer and the index must agree: no strip exactly when the index is -1.
    EXPECT_EQ(info.strip != nullptr, c.strip >= 0) << c.x << "," << c.y;
  }
}

TEST_F(EmulationTest, TheShippedLayoutPlacesItsButtonsInTheGridAndABrokenFileIsReported) {
  start();
  ASSERT_EQ(emulation->layout().areas().size(), 5u);
  const LayoutArea* topRight = emulation->layout().area("TopRight");
  ASSERT_NE(topRight, nullptr);
  struct Case {
    std::int32_t x, y;
    const char* button;
  };
  // Cells: left 13 + 54 X, top 1 + 47 Y, right 5 + 54 (X + W), bottom 47 + 47 Y, both excluded.
  for (const Case& c : {Case{67, 1, "MENU"}, Case{112, 46, "MENU"}, Case{113, 10, nullptr}, Case{12, 10, nullptr},
                        Case{67, 47, nullptr}, Case{13, 1, "POWER ON"}, Case{121, 1, "SETUP talkback / osc"},
                        Case{121, 48, "EXT"}, Case{175, 142, "PRESET 2"}}) {
    // buttonAt takes window coordinates. MENU is the cell X 1, Y 0, W 1: left 13 + 54 = 67, right
    // 5 + 54 x 2 = 113, bottom 47. So (112, 46) is its last pixel, while x 113 and y 47 miss it.
    const LayoutButton* found = topRight->buttonAt(c.x, c.y);
    EXPECT_EQ(found != nullptr ? found->name : std::string("none"), c.button != nullptr ? c.button : "none")
        << c.x << "," << c.y;
  }
  EXPECT_EQ(topRight->buttonAt(67, 1)->actionCode(), 1);

  emulation.reset();
  // The second Area is never closed, so the XML does not parse. No area is kept, not even the
  // complete TopLeft, and one error is logged.
  program.write("system/emulation/buttons.xml", "<Areas><Area><Name>TopLeft</Name></Area><Area>");
  start();
  EXPECT_TRUE(emulation->layout().areas().empty());
  ASSERT_EQ(log.texts(messagelog::kSysError).size(), 1u);
  EXPECT_NE(log.texts(messagelog::kSysError)[0].find(L"TactronixEmulation: "), std::wstring::npos);

  emulation.reset();
  // This file parses, but its second area has no name. Reading stops there: TopLeft stays and
  // TopRight, which follows the broken area, is not read.
  program.write("system/emulation/buttons.xml",
                "<Areas><Area><Name>TopLeft</Name></Area><Area><Buttons/></Area><Area><Name>TopRight</Name></Area>"
                "</Areas>");
  start();
  ASSERT_EQ(emulation->layout().areas().size(), 1u) << "the areas before the broken one stay";
  // The log keeps its earlier entry, so 2 means one new error.
  EXPECT_EQ(log.texts(messagelog::kSysError).size(), 2u);
}

// The plug-in object as the host loads it.
TEST_F(EmulationTest, ThePluginStartsWithItsNeighboursAndAnswersBayInfo) {
  zelk::Plugin& plugin = *zelktest::moduleAt(zelktest::declared("ZELK_TACTRONIXEMULATION_PLUGIN")).plugin();
  const PluginDependencies dependencies = plugin.dependencies();
  std::vector<std::wstring> strong;
  std::vector<std::wstring> weak;
  for (const PluginDependency& dependency : dependencies.dependencies) {
    // The lists are compared in order, so the expected names follow the order in which the plug-in
    // declares them. Whatever is not strong is collected as weak.
    if (dependency.kind == PluginDependency::kStrong) {
      strong.push_back(dependency.name);
    } else {
      weak.push_back(dependency.name);
    }
  }
  EXPECT_EQ(strong, (std::vector<std::wstring>{L"Core", L"Events", L"Network", L"PhysicalDesk", L"Status",
                                               L"VirtualDesk", L"Xml"}));
  EXPECT_EQ(weak, (std::vector<std::wstring>{L"GraphicalUI", L"MessageLog"}));
  EXPECT_EQ(plugin.name(), L"TactronixEmulation");
  ASSERT_TRUE(host.start(&plugin));
  auto& emulationPlugin = dynamic_cast<ZelkTactronixEmulation&>(plugin);
  // Without a lookup, even a point inside a window of the fixture belongs to no window.
  EXPECT_EQ(emulationPlugin.bayInfoAt(150, 10).window, geometry::WindowKind::kNoWindow) << "no window lookup yet";
  emulationPlugin.setWindowAtPoint(&windows);
  EXPECT_EQ(emulationPlugin.bayInfoAt(150, 10).stripIndex, 1);
  // The window list belongs to the fixture while the plug-in object comes from its module. Taking
  // the lookup back leaves no pointer to a list that is gone after the test.
  emulationPlugin.setWindowAtPoint(nullptr);
}

}  // namespace
