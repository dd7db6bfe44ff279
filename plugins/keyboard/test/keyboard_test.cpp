// The bay keyboards over the real Status and VirtualDesk (bays made by the
// tree factory from the shipped templates) with the shipped keyboard.xml, a
// double of the graphical UI's screens, and the routing of external keys.

#include <gtest/gtest.h>

#include <memory>

#include "AttributePathResolver.h"
#include "KeyLayout.h"
#include "KeyboardSet.h"
#include "graphicalui/GraphicalUI.h"
#include "status/Status.h"
#include "treefactory/TreeFactory.h"
#include "virtualdesk/VirtualDesk.h"
#include "xml/ZelkXml.h"
#include "zelktest/graphical_ui_double.h"
#include "zelktest/plugin_module.h"
#include "zelktest/plugin_stub.h"
#include "zelktest/program_folder.h"
#include "zelktest/test_host.h"

namespace {

using keyboard::KeyboardSet;

// Starts the real modules and makes four bays, but leaves the KeyboardSet to each test, which
// calls makeKeyboards with or without screens. Tests act through attributes, as the program does:
// they set a button, a path or a status value and then read the edited attribute.
class KeyboardTest : public testing::Test {
 protected:
  KeyboardTest() {
    host_.product = L"Di6";
    host_.mainDirectory = program_.mainDirectory();
    const std::vector<std::wstring> started =
        host_.startInHostOrder({module(L"Xml"), module(L"Status"), module(L"VirtualDesk"), module(L"TreeFactory")});
    EXPECT_EQ(started.size(), 4u);
    treefactory::TreeFactory& factory = *treefactory::findTreeFactory(host_);
    factory.createVirtualBay(L"Rovudivado 1", L"Rovudivado");
    for (const wchar_t* name : {L"Dazedazo 1", L"Dazedazo 2", L"Dazedazo 3"}) {
      factory.createVirtualBay(name, L"Dazedazo");
    }
  }
  ~KeyboardTest() override {
    // The keyboards go first, because the KeyboardSet destructor removes its sinks from status
    // attributes that belong to the modules released next.
    keyboards_.reset();
    host_.releaseAll();
  }

  static zelk::Plugin* module(const wchar_t* name) {
    return zelktest::moduleAt(zelktest::testPluginModule(name).c_str()).plugin();
  }
  // Reads the file anew on each call, since KeyboardSet takes its KeyboardFile by value and keeps
  // it.
  keyboard::KeyboardFile shippedFile() {
    return keyboard::readKeyboardFile(*xml::findXml(host_),
                                      program_.mainDirectory() + L"\\system\\keyboard\\keyboard.xml");
  }
  void makeKeyboards(bool withScreens = true) {
    keyboards_ = std::make_unique<KeyboardSet>(shippedFile(), desk().bays(), withScreens ? &screens_.bays() : nullptr,
                                               status(), keyboard::AttributePathResolver(&host_));
  }
  virtualdesk::VirtualDesk& desk() { return *virtualdesk::findVirtualDesk(host_); }
  status::Status& status() { return *status::findStatus(host_); }
  zelk::Attribute& statusValue(const char* category, const char* parameter, const char* name = "Value") {
    return status().categories().find(category).parameters().find(parameter).getAttributes().find(name);
  }
  zelk::Attribute& bayAttribute(std::size_t bay, const char* name) {
    return desk().bays().getAt(bay).getAttributes().find(name);
  }
  zelk::Attribute& button(std::size_t bay, const std::string& name) {
    return desk().bays().getAt(bay).buttons().find(name).getAttributes().find("Value");
  }
  zelk::Attribute& screen(std::size_t bay, const char* name) { return screens_.screenAttribute(bay, "Keyboard", name); }
  // Presses and releases the bay's key button.
  void tap(std::size_t bay, int key) {
    // Button numbers count from 1, while key texts and pressed flags count from 0: in the English
    // layout key 16 types q, which is entry 15 of KeyCollection0.
    button(bay, "KeyboardInd_" + std::to_string(key)).setValue(1);
    button(bay, "KeyboardInd_" + std::to_string(key)).setValue(0);
  }
  void press(int scanCode, int state) {
    // Scan code and state go in as one value, so KeyboardSet::attributeChanged sees the pair in a
    // single change and passes it to externalKey.
    statusValue("Keyboard", "ExternalKeyboardScanCode").setValue(zelk::LongArray{scanCode, state});
  }
  void typeExternally(int scanCode) {
    press(scanCode, 1);
    press(scanCode, 0);
  }
  // Opens bay's keyboard on the long label target (and an optional right one).
  void open(std::size_t bay, const std::wstring& left = kTarget, const std::wstring& right = L"") {
    // The right path is set first, so that it is already in place when the long label path opens
    // the keyboard.
    bayAttribute(bay, "KeyboardInputShortLabel").setValue(right);
    bayAttribute(bay, "KeyboardInputLongLabel").setValue(left);
  }
  zelk::Attribute& target() { return statusValue("Show", "RenameString"); }
  zelk::Attribute& rightTarget() { return statusValue("Show", "SaveAsString"); }
  zelk::LongArray active() { return statusValue("Keyboard", "ActiveKeyboards").getValueAsLongArray(); }

  // These two paths must name the same attributes as target() and rightTarget(): tests open a
  // keyboard by path but check the result through the attribute.
  static inline const std::wstring kTarget = L"Status\\Categories\\Show\\Parameters\\RenameString\\Attributes\\Value";
  static inline const std::wstring kRightTarget =
      L"Status\\Categories\\Show\\Parameters\\SaveAsString\\Attributes\\Value";

  zelktest::ProgramFolder program_;
  zelktest::TestHost host_;
  zelktest::GraphicalUIDouble screens_{4};
  std::unique_ptr<KeyboardSet> keyboards_;
};

TEST_F(KeyboardTest, TheShippedFileHoldsFourLayoutsDecimalFirst) {
  const keyboard::KeyboardFile file = shippedFile();
  ASSERT_EQ(file.layouts.size(), 4u);
  const keyboard::KeyLayout& first = file.layouts.begin()->second;
  EXPECT_EQ(first.name, L"Decimal");
  // KeyboardSet takes the key and column counts of the first layout for all bay keyboards, so
  // these two numbers also fix the length of the pressed-buttons array.
  EXPECT_EQ(first.keyCount(), 60u);
  EXPECT_EQ(first.columnCount(), 3u);
  EXPECT_EQ(file.previousBayKeys, (std::set<std::int32_t>{72}));
  EXPECT_EQ(file.nextBayKeys, (std::set<std::int32_t>{80}));
  const keyboard::KeyLayout& swiss = file.layouts.at(L"Swiss German");
  // The column comes first, then the key position from 0: text(0, 25) is the unshifted text of key
  // 26, and text(1, 40) the shifted one of key 41.
  EXPECT_EQ(swiss.text(0, 25), L"ü");
  EXPECT_EQ(swiss.text(1, 40), L"£");
  EXPECT_EQ(file.layouts.at(L"English").text(0, 55), L" ");
  EXPECT_EQ(file.layouts.at(L"Hexadecimal").text(1, 1), L"");
  EXPECT_EQ(file.layouts.at(L"Hexadecimal").text(1, 44), L"C");
}

TEST_F(KeyboardTest, AfterStartEveryBayHasAClosedKeyboardWithTheNamedLayout) {
  makeKeyboards();
  EXPECT_EQ(active(), (zelk::LongArray{0, 0, 0, 0}));
  // This name comes from the constructor, which applies the status value once itself before it
  // subscribes to later changes.
  EXPECT_EQ(bayAttribute(2, "KeyboardLayout").getValueAsString(), L"English");
  EXPECT_EQ(bayAttribute(2, "KeyCollection0").getValueAsStringArray().at(15), L"q");
  statusValue("Keyboard", "Layout").setValue(std::wstring(L"Swiss German"));
  EXPECT_EQ(bayAttribute(0, "KeyboardLayout").getValueAsString(), L"Swiss German");
  EXPECT_EQ(bayAttribute(0, "KeyCollection0").getValueAsStringArray().at(20), L"z");
  // KeyboardSet passes any name on unchecked, so the bay attribute shows the unknown one while the
  // key texts remain those of the last known layout.
  statusValue("Keyboard", "Layout").setValue(std::wstring(L"Klingon"));
  EXPECT_EQ(bayAttribute(3, "KeyboardLayout").getValueAsString(), L"Klingon");
  EXPECT_EQ(bayAttribute(3, "KeyCollection0").getValueAsStringArray().at(20), L"z") << "keys stay";
}

TEST_F(KeyboardTest, TypingShiftAndALetterIntoALongLabel) {
  makeKeyboards();
  // Set before opening, so that the keyboard starts with a highlighted text for the first key to
  // replace.
  target().setValue(std::wstring(L"old"));
  open(0);
  EXPECT_EQ(active(), (zelk::LongArray{1, 0, 0, 0}));
  EXPECT_EQ(screen(0, "Long Label").getValueAsString(), L"old");
  tap(0, 16);  // q replaces the highlighted text
  tap(0, 42);  // Shift latched
  // Key 42 has been released by now, yet its flag at index 41 is still 1: a latched shift counts
  // as pressed until a key uses it up.
  EXPECT_EQ(bayAttribute(0, "KeyboardCurrentlyPressedButtons").getValueAsLongArray().at(41), 1);
  tap(0, 30);  // A, then back to no modifier
  EXPECT_EQ(target().getValueAsString(), L"qA");
  EXPECT_EQ(bayAttribute(0, "KeyboardCursorIndex").getValueAsLong(), 2);
  EXPECT_EQ(bayAttribute(0, "KeyboardCurrentModifier").getValueAsLong(), 0);
  EXPECT_EQ(screen(0, "Long Label").getValueAsString(), L"qA");
}

TEST_F(KeyboardTest, ShiftHeldTypesCapitalsCapsAndShiftCombine) {
  makeKeyboards();
  target().setValue(std::wstring());
  open(0);
  // Shift stays down over both letters. Because it was used meanwhile, its release returns the
  // modifier to 0 instead of latching it, unlike the bare tap further down.
  button(0, "KeyboardInd_42").setValue(1);
  tap(0, 30);
  tap(0, 47);
  button(0, "KeyboardInd_42").setValue(0);
  EXPECT_EQ(target().getValueAsString(), L"AB");
  EXPECT_EQ(bayAttribute(0, "KeyboardCurrentModifier").getValueAsLong(), 0);
  tap(0, 42);
  EXPECT_EQ(bayAttribute(0, "KeyboardCurrentModifier").getValueAsLong(), 1) << "latched without typing";
  tap(0, 29);  // caps drops the latched shift
  EXPECT_EQ(bayAttribute(0, "KeyboardCapsActive").getValueAsLong(), 1);
  tap(0, 42);
  tap(0, 2);  // shift column of key 2 with caps on
  EXPECT_EQ(target().getValueAsString(), L"AB!");
  // Modifier 2 stands for caps lock. The latched shift served one key, and the keyboard then falls
  // back to caps rather than to 0.
  EXPECT_EQ(bayAttribute(0, "KeyboardCurrentModifier").getValueAsLong(), 2);
}

TEST_F(KeyboardTest, CursorBackspaceAndManualMode) {
  makeKeyboards();
  target().setValue(std::wstring(L"abc"));
  open(0);
  tap(0, 59);  // LEFT drops the highlight
  EXPECT_EQ(bayAttribute(0, "KeyboardCursorIndex").getValueAsLong(), 2);
  // With the cursor at 2 in "abc", backspace removes the character before it, the b, and leaves
  // "ac".
  tap(0, 14);
  EXPECT_EQ(target().getValueAsString(), L"ac");
  tap(0, 59);
  tap(0, 59);
  tap(0, 14);
  EXPECT_EQ(target().getValueAsString(), L"ac") << "nothing left of the cursor";
  // A button value of 2 on backspace clears the whole text, even with the cursor at 0, where a
  // plain tap has just changed nothing.
  button(0, "KeyboardInd_14").setValue(2);
  EXPECT_EQ(target().getValueAsString(), L"");
  EXPECT_EQ(bayAttribute(0, "KeyboardCursorIndex").getValueAsLong(), 0);

  screen(0, "Keyboard Update Mode").setValue(std::wstring(L"Manual"));
  tap(0, 18);
  EXPECT_EQ(target().getValueAsString(), L"") << "manual mode writes on enter";
  tap(0, 28);
  EXPECT_EQ(target().getValueAsString(), L"e");
  // Enter leaves no key marked as pressed; the 60 zeros match the key count of the layouts' first
  // entry.
  EXPECT_EQ(bayAttribute(0, "KeyboardCurrentlyPressedButtons").getValueAsLongArray(), zelk::LongArray(60, 0));
}

TEST_F(KeyboardTest, TabSwitchesBetweenTwoTextsAndBackspaceCopiesTheLeftWithAStrip) {
  makeKeyboards();
  target().setValue(std::wstring(L"Left"));
  rightTarget().setValue(std::wstring(L"R"));
  open(0, kTarget, kRightTarget);
  tap(0, 15);
  EXPECT_EQ(bayAttribute(0, "KeyboardTabActive").getValueAsLong(), 1);
  tap(0, 18);  // replaces the highlighted right text
  EXPECT_EQ(rightTarget().getValueAsString(), L"e");
  EXPECT_EQ(target().getValueAsString(), L"Left");
  tap(0, 14);
  // The first backspace removed the e, so this one finds the cursor at 0.
  tap(0, 14);  // at 0 without a selected strip: nothing
  EXPECT_EQ(rightTarget().getValueAsString(), L"");
  // A selected strip changes what backspace does at position 0 of the right text: it copies the
  // left text over and puts the cursor behind its four characters.
  bayAttribute(0, "SelectedVirtualStrip").setValue(zelk::ItemReference(&desk().strips().getAt(0)));
  tap(0, 14);
  EXPECT_EQ(rightTarget().getValueAsString(), L"Left");
  EXPECT_EQ(bayAttribute(0, "KeyboardCursorIndex").getValueAsLong(), 4);
}

TEST_F(KeyboardTest, OneLabelPathMakesBothTargetsOneAttribute) {
  makeKeyboards();
  target().setValue(std::wstring(L"x"));
  // No right path is given, so the left attribute serves as both targets. The keyboard still
  // counts as open, which needs both to be set.
  open(0);
  tap(0, 15);
  EXPECT_EQ(bayAttribute(0, "KeyboardTabActive").getValueAsLong(), 0) << "tab does nothing";
  int sets = 0;
  struct Counter final : zelk::AttributeEventSink {
    // A local class cannot use the automatic variables of the enclosing function, so the counter
    // gets a pointer to sets.
    int* sets;
    explicit Counter(int* s) : sets(s) {}
    void attributeChanged(zelk::Attribute&, const zelk::Attribute&) override { ++*sets; }
  } counter(&sets);
  screen(0, "Keyboard Update Mode").setValue(std::wstring(L"Manual"));
  tap(0, 16);
  // The sink is attached just around enter, so the count covers that one write. It is removed
  // again before counter goes out of scope.
  target().addEventSink(&counter);
  tap(0, 28);
  target().removeEventSink(&counter);
  EXPECT_EQ(sets, 1) << "enter sets the attribute once";
}

TEST_F(KeyboardTest, ColourButtonsSetTheColourTarget) {
  makeKeyboards();
  zelk::Attribute& colour = statusValue("Show", "Copy Show");
  // The keyboard is not opened here: the colour path alone is enough for the colour buttons to
  // work.
  bayAttribute(0, "KeyboardInputLongLabelBackgroundColour")
      .setValue(std::wstring(L"Status\\Categories\\Show\\Parameters\\Copy Show\\Attributes\\Value"));
  button(0, "LongLabelBackgroundColour3").setValue(1);
  EXPECT_EQ(colour.getValueAsString(), L"3");
  // Emptied between press and release, so that a second write on release would show up as a 3.
  colour.setValue(std::wstring());
  button(0, "LongLabelBackgroundColour3").setValue(0);
  EXPECT_EQ(colour.getValueAsString(), L"");
}

TEST_F(KeyboardTest, ExternalKeysGoToTheCurrentKeyboardAndTheBayKeysMoveIt) {
  makeKeyboards();
  zelk::Attribute& third = statusValue("Show", "Copy Show");
  target().setValue(std::wstring());
  rightTarget().setValue(std::wstring());
  third.setValue(std::wstring());
  open(0, kTarget);
  open(2, kRightTarget);
  open(3, L"Status\\Categories\\Show\\Parameters\\Copy Show\\Attributes\\Value");
  // Bay 1 stays closed, so the next-bay key has to skip it: from bay 0 it leads to bay 2, then to
  // bay 3.
  EXPECT_EQ(active(), (zelk::LongArray{1, 0, 1, 1}));
  typeExternally(16);
  press(80, 0);  // a release moves nothing
  typeExternally(17);
  EXPECT_EQ(target().getValueAsString(), L"qw") << "the first opened is current";
  typeExternally(80);
  typeExternally(30);
  EXPECT_EQ(rightTarget().getValueAsString(), L"a");
  typeExternally(80);
  typeExternally(80);  // the last open keyboard stays current
  typeExternally(31);
  EXPECT_EQ(third.getValueAsString(), L"s");
  // Three presses from bay 3 go to bay 2, then to bay 0, and the last finds no open keyboard
  // further down.
  for (int i = 0; i < 3; ++i)
    typeExternally(72);  // back to bay 0, which stays
  typeExternally(18);
  EXPECT_EQ(target().getValueAsString(), L"qwe");
  // Bay 2 was current again on the way back, so this also shows that the bay keys themselves type
  // nothing into its text.
  EXPECT_EQ(rightTarget().getValueAsString(), L"a");
}

TEST_F(KeyboardTest, EmulationSendsKeysOnlyToTheEmulatedBayWhenItIsOpen) {
  makeKeyboards();
  open(0);
  target().setValue(std::wstring());
  statusValue("Gui", "DisplayMode", "EmulationEnabled").setValue(1);
  // Bay 0 is open and current, but while emulation is on the bay index decides, and a closed bay
  // does not fall back to the current keyboard.
  statusValue("Gui", "DisplayMode", "EmulationBayIndex").setValue(1);
  typeExternally(16);
  EXPECT_EQ(target().getValueAsString(), L"") << "bay 1 is closed: dropped";
  statusValue("Gui", "DisplayMode", "EmulationBayIndex").setValue(0);
  typeExternally(16);
  EXPECT_EQ(target().getValueAsString(), L"q");
}

TEST_F(KeyboardTest, ActivationOrderDecidesTheCurrentKeyboard) {
  makeKeyboards();
  target().setValue(std::wstring());
  rightTarget().setValue(std::wstring());
  open(1, kTarget);
  open(3, kTarget);
  // Bay 2 alone edits the right target, so a key that arrives there later proves that bay 2 is
  // current and not bay 3.
  open(2, kRightTarget);
  typeExternally(16);
  EXPECT_EQ(target().getValueAsString(), L"q") << "the first opened is current";
  // An empty path closes the keyboard. Bays 3 and 2 remain in opening order, and KeyboardSet takes
  // the last of them.
  bayAttribute(1, "KeyboardInputLongLabel").setValue(std::wstring());
  EXPECT_EQ(active(), (zelk::LongArray{0, 0, 1, 1}));
  typeExternally(17);
  EXPECT_EQ(rightTarget().getValueAsString(), L"w") << "the most recently opened";
}

TEST_F(KeyboardTest, WithoutScreensTheKeyboardWritesAtOnce) {
  makeKeyboards(false);
  target().setValue(std::wstring());
  open(0);
  // Without screens there is no update mode attribute, so the key reaches the target with no
  // enter.
  tap(0, 16);
  EXPECT_EQ(target().getValueAsString(), L"q");
}

TEST_F(KeyboardTest, APathThatNamesNothingLeavesTheKeyboardClosed) {
  makeKeyboards();
  open(0, L"Status\\Categories\\Show\\Parameters\\Nothing\\Attributes\\Value");
  EXPECT_EQ(active(), (zelk::LongArray{0, 0, 0, 0}));
  // No keyboard has reported itself open, so there is no current one and the key is dropped.
  typeExternally(16);
  EXPECT_EQ(target().getValueAsString(), L"");
}

TEST_F(KeyboardTest, AFileWithoutLayoutsIsRefused) {
  keyboard::KeyboardFile empty;
  // The constructor checks for layouts before it reads the first one or makes a keyboard, so the
  // null screens play no part in the throw.
  EXPECT_THROW(KeyboardSet(std::move(empty), desk().bays(), nullptr, status(), keyboard::AttributePathResolver(&host_)),
               std::runtime_error);
}

}  // namespace
