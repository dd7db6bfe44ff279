// The cue list control over the real cue list, status and desk trees, a GPIO
// root of the test's own, a control bay of the test's own ("Rovudivado 1"
// with the cue keys, the scope and apply keys and the scroll knob), timers
// the test advances by hand and a recording snapshot control: the table and
// its numbering, removal, recall, follow-on cues, the keys, the knob, a held
// key, the name and number texts and the comment blink.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "cue_fixture.h"
#include "gpio/GPIOService.h"
#include "messagelog/MessageLog.h"
#include "platform/fs.h"
#include "staticautomation/CueGpioControlImpl.h"
#include "staticautomation/CueListControlImpl.h"
#include "staticautomation/SnapshotControl.h"
#include "virtualdesk/VirtualDesk.h"
#include "xml/ZelkXml.h"
#include "zelktest/manual_events.h"
#include "zelktest/scratch_folder.h"

namespace {

using CueJournal = std::vector<std::string>;
using staticautomation::CueControl;
using staticautomation::CueListControlImpl;

// One line per call: "recallSnapshot <name>", "storeCueList", "renameSnapshot
// <name as made unique>", "deleteSnapshot <name>", "updateSnapshot <name>",
// "copySnapshot <name>", "storeSnapshot". A name of "Taken" is made
// "Taken1"; a copy of "X" is "X copy" ("notAvailable" while copies fail),
// the store's snapshot "Temp".
class JournalingSnapshots final : public staticautomation::SnapshotControl {
 public:
  void recallSnapshot(const std::wstring& name, bool, std::int32_t, std::int32_t, bool, bool) override {
    journal.push_back("recallSnapshot " + plat::toUtf8(name));
  }
  void deleteSnapshot(const std::wstring& name) override { journal.push_back("deleteSnapshot " + plat::toUtf8(name)); }
  void updateSnapshot(const std::wstring& name) override { journal.push_back("updateSnapshot " + plat::toUtf8(name)); }
  // The argument works both ways. "Taken" comes back as "Taken1", and the journal line is written
  // after that change, so it shows the name the caller ends up with. The rename reports success
  // whatever the name.
  bool renameSnapshot(std::wstring& newName) override {
    if (newName == L"Taken") newName += L"1";
    journal.push_back("renameSnapshot " + plat::toUtf8(newName));
    return true;
  }
  bool uaSnapshotExists(const std::wstring&) override { return false; }
  // The call is journaled before the failure check, so a refused copy still shows up as an
  // attempt. The result of a refused copy is the same text that marks a cue without a snapshot, so
  // a caller has to tell it apart from a real name.
  std::wstring copySnapshot(const std::wstring& source) override {
    journal.push_back("copySnapshot " + plat::toUtf8(source));
    if (copiesFail) return L"notAvailable";
    // The counter runs over all sources and is not reset by clearing the journal. In one test the
    // first copy of "Shared" is "Shared copy1" and the second "Shared copy2", so no two copies
    // made by one object share a file name.
    const std::wstring copy = source + L" copy" + std::to_wstring(++copies);
    // In a show on disk the copy's file is there.
    if (!show.empty()) std::ofstream(plat::toUtf8(plat::fs::mapPath(show + L"\\Snapshots\\" + copy + L".snp"))) << "x";
    return copy;
  }
  std::wstring storeSnapshot() override {
    journal.push_back("storeSnapshot");
    return L"Temp";
  }
  // While the show is unset this hands back an empty folder, which is also the state in which
  // copies write no file.
  void showFolder(std::wstring& folder) override { folder = show; }
  void storeCueSnapshot() override { journal.push_back("storeCueSnapshot"); }
  void storeCueList() override { journal.push_back("storeCueList"); }
  bool uaStorePending() const override { return uaPending; }

  CueJournal journal;
  // A test that wants files on disk sets this to a folder that has a "Snapshots" folder below it.
  // Left empty, copying a snapshot touches nothing on disk.
  std::wstring show;
  bool copiesFail = false;
  bool uaPending = false;
  int copies = 0;
};

// "cueListChanged", "currentCueChanged", "cueRecalled <cue name>" (or
// "cueRecalled none"), "cueListLoaded".
class CueListListener final : public staticautomation::CueListControlEventSink {
 public:
  // The tag goes in front of each journal line. The fixture's listener uses an empty one, and the
  // filter for recalls depends on that, because it looks for "cueRecalled" at the very start of a
  // line.
  explicit CueListListener(std::string tag = {}) : tag_(std::move(tag)) {}
  void cueListChanged() override { journal.push_back(tag_ + "cueListChanged"); }
  void currentCueChanged() override { journal.push_back(tag_ + "currentCueChanged"); }
  void cueRecalled(CueControl* cue) override {
    journal.push_back(tag_ + "cueRecalled " + (cue != nullptr ? plat::toUtf8(cue->name()) : std::string("none")));
  }
  void cueListLoaded() override { journal.push_back(tag_ + "cueListLoaded"); }
  // The recalls alone.
  CueJournal recalls() const {
    CueJournal found;
    // Searching backwards from position 0 can match only at position 0, which makes this a prefix
    // test.
    std::copy_if(journal.begin(), journal.end(), std::back_inserter(found),
                 [](const std::string& line) { return line.rfind("cueRecalled", 0) == 0; });
    return found;
  }

  CueJournal journal;

 private:
  std::string tag_;
};

// Each test gets its own host, trees, bay and control. Tests act by writing attributes or calling
// the control, then read the outcome from the status tree, the control's table and three journals:
// the snapshot calls, the listener's events and the posted messages. Nothing runs on real time, so
// whatever the control leaves to a timer happens only when a test advances or ticks it.
class CueListControlTest : public testing::Test {
 protected:
  void SetUp() override {
    host.product = L"Ke7k";
    host.mainDirectory = program.mainDirectory();
    // The hand-driven timers join the host before its plugins start. The same object later
    // supplies the control's events, so advancing it drives the control's delays.
    host.add(timers);
    host.startTestPlugins();
    cueList = cuelist::findCueList(host);
    // A fatal failure here leaves SetUp early and skips the test body, but TearDown still runs. It
    // then meets a control and a GPIO root that were never made, and resetting those empty holders
    // does nothing.
    ASSERT_NE(cueList, nullptr);
    // The bay is not among the parts handed to the control, which can reach it only through the
    // host. It therefore has to stand complete, with its keys, lamp and knob, before the control
    // is made at the end of SetUp.
    virtualdesk::Bay& bay = virtualdesk::findVirtualDesk(host)->bays().add("Rovudivado 1");
    bay.getAttributes().add("Bay Type", std::wstring(L"Rovudivado"));
    bay.getAttributes().add("TactronixMode", std::wstring());
    bay.getAttributes().add("TactronixMappingMode", std::wstring());
    bay.getAttributes().add("ConfirmedAction", std::wstring());
    for (const char* name :
         {"Recall Cue", "Last Cue", "Next Cue", "Cue Up", "Cue Down", "CueListBase - Switch Scope Mode",
          "CueListBase - Apply Changes", "SnapScope - Show Scope", "CueListBase - Confirm Apply Changes"})
      bay.buttons().add(name).getAttributes().add("Value", std::int32_t{0});
    bay.leds().add("Recall Cue").getAttributes().add("Value", std::int32_t{0});
    bay.knobs().add("CueList - Scroll Cue List").getAttributes().add("Value", std::int32_t{0});
    controlBay = &bay;
    gpioRoot = gpio::createGPIORoot(*xml::findXml(host), program.mainDirectory() + L"\\system\\gpio\\");
    // This makes "Pin In 1" to "Pin In 80" and "Pin Out 1" to "Pin Out 80", 160 entries together.
    // The tests give cues the input pins 5 and 7 and ask the control who owns them.
    for (const char* kind : {"Pin In ", "Pin Out "}) {
      for (int pin = 1; pin <= 80; ++pin)
        gpioRoot->assignables().create(kind + std::to_string(pin));
    }
    // The product name is written before the control is made. A later change needs a new control
    // to take effect in the tests, as the blink test shows when it calls make() again.
    status("System Information", "Product Information", "Name").setValue(std::wstring(L"Ke7k"));
    // Inserting and duplicating make cues only while this is 1, so most tests that add cues
    // through the control rest on this line. Adding cues straight to the model is not tested
    // against it.
    status("Snapshot", "Cue List", "Auto Create Cues").setValue(std::int32_t{1});
    make();
  }
  // The order matters: the control holds a plain pointer to the GPIO root and works on the host's
  // trees, so it goes first, then the GPIO root, and the host lets go of its parts last.
  void TearDown() override {
    control.reset();
    gpioRoot.reset();
    host.releaseAll();
  }

  void make() {
    // The old control goes before the new one is built. Assigning over it would build the new one
    // first, and for a while two controls would stand on the same trees and answer the same keys.
    control.reset();
    staticautomation::CueListControlParts parts;
    // The parts hold plain pointers to members of the fixture. Those members are declared before
    // the control and so outlive it, even when TearDown is not what destroys it.
    parts.cueList = cueList;
    parts.events = &timers.events();
    parts.snapshots = &snapshots;
    parts.gpio = gpioRoot.get();
    // A posted message becomes one line, "<type> <category>: <text>", which is the form the test
    // for a cue without its events compares against.
    parts.post = [this](std::int32_t type, const std::wstring& category, const std::wstring& text) {
      posted.push_back(std::to_string(type) + " " + plat::toUtf8(category) + ": " + plat::toUtf8(text));
    };
    control = std::make_unique<CueListControlImpl>(host, parts);
    // A sink belongs to one control, so the listener has to be added again whenever a new control
    // is made.
    control->addEventSink(&listener);
  }

  // Reaches an attribute of the live status tree and returns it by reference, so a write through
  // it is a real change that the control can react to. The method shares its name with the
  // namespace, which is fine: before "::" the compiler looks only for namespaces and types, not
  // functions.
  zelk::Attribute& status(const char* category, const char* item, const char* name) {
    return status::findStatus(host)->categories().find(category).parameters().find(item).getAttributes().find(name);
  }
  // An empty list, no current and no recalled cue.
  void clearAll() {
    // The cues go first and the two indices are set afterwards, so nothing the removal does to
    // them is left standing. The listener's journal is emptied last, which drops the events of the
    // reset itself. The snapshot journal is left alone, and tests that compare it clear it
    // themselves.
    cueList->removeAllCues();
    setCurrentIndex(-1);
    cueListValue("Last Recalled Cue").setValue(std::int32_t{-1});
    listener.journal.clear();
  }
  zelk::Attribute& cueListValue(const char* name) { return status("Snapshot", "Cue List", name); }
  zelk::Attribute& globalValue(const char* name) { return status("Snapshot", "Cue Global Controls", name); }
  zelk::Attribute& key(const char* name) { return controlBay->buttons().find(name).getAttributes().find("Value"); }
  // A press is a change to 1 and a change back to 0. The release matters for the next press, since
  // a key left at 1 would not change when 1 is written again. The value 2 stands for a held key
  // and is written directly where it is needed.
  void press(const char* name) {
    key(name).setValue(std::int32_t{1});
    key(name).setValue(std::int32_t{0});
  }
  std::int32_t currentIndex() { return cueListValue("Current Index").getValueAsLong(); }
  void setCurrentIndex(std::int32_t position) { cueListValue("Current Index").setValue(position); }
  std::int32_t lastRecalled() { return cueListValue("Last Recalled Cue").getValueAsLong(); }

  // Cues of the model with those numbers, named "C<position>", without
  // snapshots unless given; then the arrays are published.
  void cues(const std::vector<double>& numbers, const wchar_t* snapshot = L"notAvailable") {
    // Cues are appended to what is there, and a name counts from the position, not the number.
    // After five cues, adding {6} gives the cue at position 5 the name "C5".
    for (double number : numbers) {
      cueList->addCue(number, snapshot);
      // The control's last entry is used straight after adding to the model, so this relies on the
      // table following the model at once, without a timer.
      CueControl& cue = *control->cueAt(static_cast<std::int32_t>(control->cues().size()) - 1);
      cue.setName(L"C" + std::to_wstring(control->cues().size() - 1));
    }
    // The names were set after the cues were added, so the published arrays are brought up to date
    // here. Tests that read "Cue Names" or "Cue Numbers" depend on it.
    control->cueListChanged(0);
  }
  // The numbers come from the control's table in table order, so a comparison checks order and
  // numbering together.
  std::vector<double> numbers() {
    std::vector<double> found;
    for (const auto& cue : control->cues())
      found.push_back(cue->cueNumber());
    return found;
  }
  std::vector<std::string> names() {
    std::vector<std::string> found;
    for (const auto& cue : control->cues())
      found.push_back(plat::toUtf8(cue->name()));
    return found;
  }
  // Every entry's "Index" is its position, and the table holds each cue of
  // the model once.
  void expectInvariants() {
    // The item names of model and table are sorted before they are compared, because the model's
    // own order need not follow the table's. A cue missing from one side, or held twice in the
    // table, makes the lists differ.
    std::vector<std::string> model;
    std::unique_ptr<zelk::DynamicCollectionIterator<cuelist::Cue>> it(cueList->cues().iterator());
    for (; !it->atEnd(); it->next())
      model.push_back(it->current()->getName());
    std::vector<std::string> table;
    for (std::size_t i = 0; i < control->cues().size(); ++i) {
      // The position is checked twice: as the control reports it, and in the cue's stored
      // attribute, from which a load puts the list back in order.
      EXPECT_EQ(control->cues()[i]->index(), static_cast<std::int32_t>(i));
      EXPECT_EQ(control->cues()[i]->cue().getAttributes().find("Index").getValueAsLong(), static_cast<std::int32_t>(i));
      table.push_back(control->cues()[i]->cueItemName());
    }
    std::sort(model.begin(), model.end());
    std::sort(table.begin(), table.end());
    EXPECT_EQ(table, model);
  }

  zelktest::ProgramFolder program;
  zelktest::ManualEvents timers;
  zelktest::TestHost host;
  cuelist::CueList* cueList = nullptr;
  virtualdesk::Bay* controlBay = nullptr;
  gpio::OwnedGPIO gpioRoot;
  JournalingSnapshots snapshots;
  CueListListener listener;
  CueJournal posted;
  // As the last member, the control is the first to be destroyed, ahead of the listener, snapshots
  // and timers it points to.
  std::unique_ptr<CueListControlImpl> control;
};

TEST_F(CueListControlTest, NewCuesAreNumberedAfterTheCurrentOne) {
  // A cue between two others gets the middle of their numbers, cut to two decimals: 1 and 2 give
  // 1.5, while 1 and 1.01 give 1.005 and so 1.0, a duplicate that is accepted. After the last cue
  // comes the next whole number, so 3.5 and 3 both lead to 4.
  const struct {
    std::vector<double> before;
    std::int32_t current;
    std::vector<double> after;
    std::int32_t newPosition;
  } cases[] = {
      {{}, -1, {1.0}, 0},
      {{1, 2}, -1, {1, 2, 1}, 0},  // no current cue: numbered 1 at the end, the first cue current
      {{1, 3.5}, 1, {1, 3.5, 4}, 2},
      {{1, 3}, 1, {1, 3, 4}, 2},
      {{1, 2}, 0, {1, 1.5, 2}, 1},
      {{1, 1.01}, 0, {1, 1.0, 1.01}, 1},
      {{1, 2, 3}, 5, {1, 2, 3, 4}, 3},  // past the end: after the last
  };
  for (const auto& c : cases) {
    clearAll();
    cues(c.before);
    setCurrentIndex(c.current);
    snapshots.journal.clear();
    // The second argument decides the place: false puts the cue after the current one, true at the
    // end of the list whatever is current.
    control->insertCue(L"Snap", false);
    EXPECT_EQ(numbers(), c.after) << "current " << c.current;
    EXPECT_EQ(currentIndex(), c.newPosition);
    // Inserting also moves the last recalled cue to the new position, so a following "Next Cue"
    // counts from the inserted cue.
    EXPECT_EQ(lastRecalled(), c.newPosition);
    EXPECT_EQ(snapshots.journal, CueJournal{"storeCueList"});
    EXPECT_EQ(cueListValue("Cue Numbers").getValueAsDoubleArray(), c.after) << "change 0 published";
    expectInvariants();
  }
  // The new cue sits right after the current one, those after it move on.
  clearAll();
  cues({1, 2, 3});
  setCurrentIndex(0);
  // With position 0 current, the new cue takes 1.5 and position 1. It is named after its number,
  // and the old C1 and C2 move to positions 2 and 3 with their names.
  control->insertCue(L"Between", false);
  EXPECT_EQ(control->cueAt(1)->snapshotName(), L"Between");
  EXPECT_EQ(names(), (std::vector<std::string>{"C0", "Cue 1.5", "C1", "C2"}));
  // The current cue is now at position 1 of four, yet the new one lands at position 4, which shows
  // the flag overriding the current cue.
  control->insertCue(L"End", true);
  EXPECT_EQ(control->cueAt(4)->snapshotName(), L"End");
  EXPECT_EQ(currentIndex(), 4);
  expectInvariants();
  // With "Auto Create Cues" 0 nothing is made.
  cueListValue("Auto Create Cues").setValue(std::int32_t{0});
  control->insertCue(L"None", false);
  EXPECT_EQ(control->cues().size(), 5u);
}

TEST_F(CueListControlTest, RemovalKeepsTheTableFreeOfGapsAndMovesWholeCues) {
  cues({1, 2, 3, 4, 5}, L"Snapshot");
  // The last entry's cue carries content of its own that must not survive.
  CueControl& last = *control->cueAt(4);
  // These three settings differ from those of the cue at position 1. If the last entry's own
  // content stayed with it when it moves into the gap, the checks on position 1 below would see
  // it, first of all as a disabled snapshot.
  last.setSnapshotEnable(0);
  last.setTargetCueNumber(9.0);
  last.setTimeEventActive(1);
  CueControl& second = *control->cueAt(1);
  second.setComment(L"keep me");
  second.setTargetCueNumber(3.0);
  second.setAfterSeconds(2.5);
  second.setUARecallEnable(0);
  second.setInputPin(7);
  // The item name is copied before the removal, because the reference to this entry must not be
  // relied on once its cue has left the model.
  const std::string secondItem = second.cueItemName();
  setCurrentIndex(1);
  // The cue is taken out of the model directly, not through the control, so the table has to
  // repair itself from the model's report alone.
  cueList->cues().remove(secondItem);
  ASSERT_EQ(control->cues().size(), 4u);
  expectInvariants();
  // Position 1 keeps its content, carried by the last entry's cue; the
  // content of the last position is what went.
  CueControl& carried = *control->cueAt(1);
  EXPECT_NE(carried.cueItemName(), secondItem);
  EXPECT_EQ(names(), (std::vector<std::string>{"C0", "C1", "C2", "C3"}));
  EXPECT_EQ(carried.comment(), L"keep me");
  EXPECT_EQ(carried.targetCueNumber(), 3.0);
  EXPECT_EQ(carried.afterSeconds(), 2.5);
  EXPECT_TRUE(carried.snapshotEnable());
  EXPECT_FALSE(carried.uaRecallEnable());
  EXPECT_EQ(carried.inputPin(), 7);
  // Pin ownership is held by address, so it has to be handed to the cue object that now carries
  // the content. The number 7 alone would not show a pin still owned by the removed cue.
  EXPECT_EQ(control->gpio().ownerOf(7), &carried);
  EXPECT_EQ(currentIndex(), 1);

  // The current cue removed as the last one: the current index moves back.
  setCurrentIndex(3);
  // The current index 3 was the last of four positions. With three left it has to become 2, or it
  // would point past the end.
  cueList->removeLastCue(0);
  EXPECT_EQ(currentIndex(), 2);
  expectInvariants();
  // The only cue removed: the current cue texts empty.
  cueList->removeAllCues();
  cues({7});
  setCurrentIndex(0);
  // The text is checked while the cue exists, so the empty texts after the removal show a change
  // and not a field that was blank all along.
  EXPECT_EQ(cueListValue("Selected Cue Name").getValueAsString(), L"C0");
  cueList->removeLastCue(0);
  EXPECT_TRUE(control->cues().empty());
  EXPECT_EQ(currentIndex(), -1);
  EXPECT_EQ(cueListValue("Selected Cue Name").getValueAsString(), L"");
  EXPECT_EQ(cueListValue("Selected Cue Number").getValueAsString(), L"");
  EXPECT_TRUE(cueListValue("Cue Numbers").getValueAsDoubleArray().empty());
}

TEST_F(CueListControlTest, LookUpsByNumberPositionAndName) {
  // In an empty list even 0.0 finds nothing. The fallback to the first cue needs a first cue.
  EXPECT_EQ(control->cueByNumber(0.0), nullptr);
  cues({1, 2.5, 2.5});
  EXPECT_EQ(control->cueByNumber(0.0), control->cueAt(0)) << "0.0 without a cue 0 gives the first cue";
  // Two cues share 2.5, and the search by number gives the one at the lower position.
  EXPECT_EQ(control->cueByNumber(2.5), control->cueAt(1));
  EXPECT_EQ(control->cueByNumber(3.0), nullptr);
  EXPECT_EQ(control->cueAt(-1), nullptr);
  EXPECT_EQ(control->cueAt(3), nullptr);
  // This look-up takes the cue's item name in the model, not the displayed name such as "C1". For
  // an unknown item it returns 0.0, which a caller cannot tell from a cue numbered 0.
  EXPECT_EQ(control->cueNumberByName(control->cueAt(1)->cueItemName()), 2.5);
  EXPECT_EQ(control->cueNumberByName("none"), 0.0);
}

TEST_F(CueListControlTest, TheKeysRecallTheCurrentTheLastAndTheNextEnabledCue) {
  // These cues have no snapshot, so a recall is complete within the key press and the listener
  // hears of it at once.
  cues({1, 2, 3, 4, 5, 6, 7});
  // Position 3 is switched off to show the skipping: "Last Cue" from 4 goes to 2, and "Next Cue"
  // from 2 goes to 4.
  control->cueAt(3)->setEnabled(0);
  const struct {
    const char* key;
    std::int32_t lastRecalled;
    std::int32_t current;
    std::int32_t recalled;  // -1: nothing
  } cases[] = {
      {"Last Cue", 5, 5, 4},   {"Last Cue", 5, 1, 4},   // from the last recalled, wherever the current cue is
      {"Last Cue", 4, 4, 2},                            // past a disabled cue
      {"Last Cue", 0, 0, -1},  {"Last Cue", -1, 2, 1},  // none recalled yet: from the current cue
      {"Next Cue", 2, 2, 4},   {"Next Cue", 6, 6, -1},
      {"Recall Cue", 2, 5, 5}, {"Recall Cue", 2, 3, -1},  // a disabled current cue is not recalled
  };
  for (const auto& c : cases) {
    // Both starting points are set for each case, because the previous press moved them. The
    // journal is cleared afterwards, so only the events of the key press remain in it.
    cueListValue("Last Recalled Cue").setValue(c.lastRecalled);
    setCurrentIndex(c.current);
    listener.journal.clear();
    press(c.key);
    const std::string what = std::string(c.key) + " from " + std::to_string(c.lastRecalled);
    if (c.recalled < 0) {
      EXPECT_TRUE(listener.recalls().empty()) << what;
      // When there is nothing to recall, the current index has to stay where it was and must not
      // run to an end of the list.
      EXPECT_EQ(currentIndex(), c.current) << what;
      continue;
    }
    EXPECT_EQ(listener.recalls(), CueJournal{"cueRecalled C" + std::to_string(c.recalled)}) << what;
    EXPECT_EQ(currentIndex(), c.recalled) << what;
    EXPECT_EQ(lastRecalled(), c.recalled) << what;
  }
  // The RECALL lamp lights while the key is held.
  zelk::Attribute& lamp = controlBay->leds().find("Recall Cue").getAttributes().find("Value");
  key("Recall Cue").setValue(std::int32_t{1});
  EXPECT_EQ(lamp.getValueAsLong(), 1);
  key("Recall Cue").setValue(std::int32_t{0});
  EXPECT_EQ(lamp.getValueAsLong(), 0);
  // "Cues Global" 0: nothing, not even the current index.
  globalValue("Cues Global").setValue(std::int32_t{0});
  setCurrentIndex(1);
  listener.journal.clear();
  press("Next Cue");
  press("Recall Cue");
  // The whole journal is checked here, not just the recalls, so a report of a changed current cue
  // would fail as well.
  EXPECT_TRUE(listener.journal.empty());
  EXPECT_EQ(currentIndex(), 1);
}

TEST_F(CueListControlTest, ARecallWithASnapshotWaitsForItsRead) {
  cues({1, 2}, L"Snapshot     1");
  snapshots.journal.clear();
  setCurrentIndex(0);
  listener.journal.clear();
  press("Recall Cue");
  // The control counts as busy from asking for the snapshot until the read is reported, has failed
  // or has timed out. A key pressed in that time is dropped, not kept for later.
  EXPECT_FALSE(control->idle());
  EXPECT_EQ(snapshots.journal, CueJournal{"recallSnapshot Snapshot     1"});
  EXPECT_TRUE(listener.recalls().empty()) << "not yet told of the recall";
  // Refused while it waits.
  press("Next Cue");
  EXPECT_EQ(currentIndex(), 0);
  listener.journal.clear();
  control->snapshotRead("Snapshot", L"X:\\Shows\\A\\Snapshots\\Snapshot     1.snp_v3");
  // Listeners hear first that the current cue changed and then that it was recalled, so by the
  // time of the second call the new position is in place.
  EXPECT_EQ(listener.journal, (CueJournal{"currentCueChanged", "cueRecalled C0"}));
  EXPECT_TRUE(control->idle());
  listener.journal.clear();
  control->snapshotRead("Snapshot", L"X:\\Shows\\A\\Snapshots\\Snapshot     1.snp_v3");
  EXPECT_TRUE(listener.journal.empty()) << "a second read tells nobody";

  // No read within 10 s: the next recall is taken again; a late read tells
  // nobody.
  press("Next Cue");
  EXPECT_FALSE(control->idle());
  // The limit is exactly 10000 ms: still waiting after 9999, free again one millisecond later.
  timers.advance(9999);
  EXPECT_FALSE(control->idle());
  timers.advance(1);
  EXPECT_TRUE(control->idle());
  listener.journal.clear();
  control->snapshotRead("Snapshot", L"late");
  EXPECT_TRUE(listener.journal.empty());
  // A failed read ends the waiting too; a desk recall switched off or a cue
  // whose snapshot is off never waits.
  press("Last Cue");
  control->snapshotReadFailed("Snapshot", L"gone", false);
  EXPECT_TRUE(control->idle());
  // Only the cue at position 1 loses its snapshot recall. "Last Cue" further down goes back to
  // position 0, whose snapshot is still on, so there it is the global switch that prevents the
  // wait.
  control->cueAt(1)->setSnapshotEnable(0);
  press("Next Cue");
  EXPECT_TRUE(control->idle());
  globalValue("Desk Snap Global").setValue(std::int32_t{0});
  press("Last Cue");
  EXPECT_TRUE(control->idle());
}

// The three cases cover a follow-on after a delay, one within the key press itself, and one that
// has to wait for the leading cue's snapshot to be read.
TEST_F(CueListControlTest, AFollowOnCueComesAfterItsTime) {
  // Cue 0 leads to cue 2 (number 3); with or without a snapshot and a delay.
  const struct {
    const wchar_t* snapshot;
    double seconds;
    bool afterRead;
  } cases[] = {{L"notAvailable", 2.5, false}, {L"notAvailable", 0.0, false}, {L"Snapshot     1", 0.0, true}};
  for (const auto& c : cases) {
    clearAll();
    cues({1, 2, 3}, c.snapshot);
    CueControl& leading = *control->cueAt(0);
    // The target is named by cue number, not position: number 3 is the cue at position 2.
    leading.setTargetCueNumber(3.0);
    leading.setTimeEventActive(1);
    leading.setAfterSeconds(c.seconds);
    setCurrentIndex(0);
    listener.journal.clear();
    press("Recall Cue");
    const std::string what = plat::toUtf8(c.snapshot) + " " + std::to_string(c.seconds);
    if (c.seconds > 0) {
      EXPECT_EQ(listener.recalls(), CueJournal{"cueRecalled C0"}) << what;
      // 2.5 s are 2500 ms. After 2499 the leading cue is still current, and one more millisecond
      // brings the follow-on cue.
      timers.advance(2499);
      EXPECT_EQ(currentIndex(), 0) << what;
      timers.advance(1);
    } else if (c.afterRead) {
      // While the leading cue's snapshot is being read, the control keeps the follow-on cue by its
      // item name and leaves the current index alone.
      EXPECT_EQ(control->immediateFollowOnCue(), control->cueAt(2)->cueItemName());
      EXPECT_EQ(currentIndex(), 0) << what;
      // All three cues use the same snapshot, so two reads are reported: the first completes the
      // leading cue and starts the follow-on, the second completes the follow-on. With just one,
      // "cueRecalled C2" would be missing.
      control->snapshotRead("Snapshot", L"Snapshot     1.snp_v3");
      control->snapshotRead("Snapshot", L"Snapshot     1.snp_v3");
    }
    EXPECT_EQ(currentIndex(), 2) << what;
    EXPECT_EQ(listener.recalls(), (CueJournal{"cueRecalled C0", "cueRecalled C2"})) << what;
  }
}

TEST_F(CueListControlTest, TheCurrentCueTextsRenameAndRenumberOnlyFromOutside) {
  cues({12345.67, 2, 3}, L"Snapshot     1");
  setCurrentIndex(0);
  // Selecting the cue writes its texts without changing it.
  EXPECT_EQ(cueListValue("Selected Cue Number").getValueAsString(), L"12345.7");
  // The text shows six significant digits, 12345.7 for 12345.67. If the control took its own text
  // for an entry, merely selecting the cue would round its number.
  EXPECT_EQ(control->cueAt(0)->cueNumber(), 12345.67);
  EXPECT_EQ(cueListValue("Selected Cue Name").getValueAsString(), L"C0");

  setCurrentIndex(1);
  // The rows build on each other. "12a" is refused and leaves 2, "3.456" is cut to 3.45 and
  // "1.236" to 1.23, "-1" is refused and leaves 1.23, and a lone "." is accepted as 0.
  const struct {
    const wchar_t* text;
    double number;
  } numbers[] = {{L"12a", 2.0}, {L"3.456", 3.45}, {L"1.236", 1.23}, {L"-1", 1.23}, {L".", 0.0}};
  for (const auto& c : numbers) {
    cueListValue("Selected Cue Number").setValue(std::wstring(c.text));
    EXPECT_EQ(control->cueAt(1)->cueNumber(), c.number) << plat::toUtf8(c.text);
  }
  EXPECT_EQ(cueListValue("Cue Numbers").getValueAsDoubleArray()[1], 0.0);

  // The cue's name has to serve as a file name for its snapshot. "CON" is a reserved device name
  // on Windows, ".." means the parent folder, and a colon is not allowed in a file name. An empty
  // text is refused, so the last row still finds "Taken".
  const struct {
    const wchar_t* text;
    const wchar_t* name;
    const char* snapshot;  // as renamed
  } names[] = {{L"CON", L"invalid", "invalid"},
               {L"a:b", L"a!b", "a!b"},
               {L"..", L"invalid", "invalid"},
               {L"Taken", L"Taken", "Taken1"},
               {L"", L"Taken", nullptr}};
  for (const auto& c : names) {
    snapshots.journal.clear();
    cueListValue("Selected Cue Name").setValue(std::wstring(c.text));
    EXPECT_EQ(control->cueAt(1)->name(), c.name) << plat::toUtf8(c.text);
    if (c.snapshot == nullptr) {
      EXPECT_TRUE(snapshots.journal.empty());
      continue;
    }
    // The snapshot is renamed before the cue list is stored. The cue keeps the name "Taken" while
    // its snapshot name becomes "Taken1", so the two can differ.
    EXPECT_EQ(snapshots.journal, (CueJournal{"renameSnapshot " + std::string(c.snapshot), "storeCueList"}));
    EXPECT_EQ(plat::toUtf8(control->cueAt(1)->snapshotName()), c.snapshot);
  }
  EXPECT_EQ(cueListValue("Cue Names").getValueAsStringArray()[1], L"Taken");
  // A long name is cut to 120 characters.
  cueListValue("Selected Cue Name").setValue(std::wstring(130, L'n'));
  EXPECT_EQ(control->cueAt(1)->name().size(), 120u);
}

TEST_F(CueListControlTest, AHeldKeyAndTheKnobMoveTheCurrentCue) {
  // Forty cues with the same number show that stepping goes by position. The list is also long
  // enough that ten ticks, which end at position 35, do not reach its end at 39.
  cues(std::vector<double>(40, 1.0));
  setCurrentIndex(0);
  key("Cue Down").setValue(std::int32_t{1});
  EXPECT_EQ(currentIndex(), 1);
  setCurrentIndex(0);
  // The value 1 moves by one at once, while 2 starts the scrolling and does not move by itself:
  // the ten steps below add up to 35, exactly the position reached from 0.
  key("Cue Down").setValue(std::int32_t{2});
  std::vector<std::int32_t> steps;
  for (int tick = 0; tick < 10; ++tick) {
    const std::int32_t before = currentIndex();
    timers.tick("AutoScroll::Update");
    steps.push_back(currentIndex() - before);
  }
  // The step grows by one on every second tick. Tick n, counted from 1, moves by 1 + n/2 in whole
  // numbers: tick 1 gives 1, ticks 2 and 3 give 2, tick 10 gives 6.
  EXPECT_EQ(steps, (std::vector<std::int32_t>{1, 2, 2, 3, 3, 4, 4, 5, 5, 6}));
  EXPECT_EQ(currentIndex(), 35);
  key("Cue Down").setValue(std::int32_t{0});
  timers.tick("AutoScroll::Update");
  EXPECT_EQ(currentIndex(), 35);
  key("Cue Up").setValue(std::int32_t{1});
  EXPECT_EQ(currentIndex(), 34);

  // Each reading differs from the one before, so each is a change.
  zelk::Attribute& knob = controlBay->knobs().find("CueList - Scroll Cue List").getAttributes().find("Value");
  setCurrentIndex(10);
  for (std::int32_t value : {1, 2, 3, 4, 0})  // four positive changes, then one of 0
    knob.setValue(value);
  // A positive reading counts one up and a reading of 0 counts one down: four up and one down
  // leave 3. Two more positive readings make 5, which moves the cue by one position and sets the
  // counter back to 0.
  EXPECT_EQ(control->knobCounter(), 3);
  EXPECT_EQ(currentIndex(), 10);
  knob.setValue(std::int32_t{1});
  knob.setValue(std::int32_t{2});
  EXPECT_EQ(control->knobCounter(), 0);
  EXPECT_EQ(currentIndex(), 11) << "five steps move the current cue by one";
  setCurrentIndex(39);
  for (std::int32_t value = 1; value <= 5; ++value)
    knob.setValue(value);
  // The counter is emptied even though the cue could not move. Otherwise the dropped steps would
  // pile up at the end of the list.
  EXPECT_EQ(control->knobCounter(), 0);
  EXPECT_EQ(currentIndex(), 39) << "at the end of the list the steps are dropped";
}

TEST_F(CueListControlTest, ARealCommentBlinksInTheStatusOverview) {
  zelk::Attribute& display = cueListValue("Display Cue Comments In Status Overview");
  zelk::Attribute& comment = cueListValue("Selected Cue Comment");
  // With no cue in the list there is nothing a comment could belong to, so even a real text does
  // not start the blink.
  comment.setValue(std::wstring(L"with no cue"));
  EXPECT_EQ(display.getValueAsLong(), 0);
  cues({1, 2});
  comment.setValue(std::wstring(L"Band on stage"));
  EXPECT_EQ(display.getValueAsLong(), 1);
  std::vector<std::int32_t> shown;
  for (int i = 0; i < 3; ++i) {
    // The display changes over every 2000 ms. It starts at 1, so three periods show 0, 1 and 0.
    timers.advance(2000);
    shown.push_back(display.getValueAsLong());
  }
  EXPECT_EQ(shown, (std::vector<std::int32_t>{0, 1, 0}));
  // This text is the placeholder that a converted show also gives its cues. It counts as no
  // comment and ends the blink at once.
  comment.setValue(std::wstring(L"please enter comments here"));
  EXPECT_EQ(display.getValueAsLong(), 0);
  timers.advance(4000);
  EXPECT_EQ(display.getValueAsLong(), 0);
  // A load stops the blink; its end starts it again for a real comment.
  comment.setValue(std::wstring(L"Encore"));
  zelk::Attribute& loading = status("Show", "Current Show", "IsLoading");
  loading.setValue(std::int32_t{1});
  EXPECT_FALSE(control->commentBlinks());
  EXPECT_EQ(display.getValueAsLong(), 0);
  loading.setValue(std::int32_t{0});
  EXPECT_TRUE(control->commentBlinks());
  EXPECT_EQ(display.getValueAsLong(), 1);
  // Models without comments in the overview have no blink.
  status("System Information", "Product Information", "Name").setValue(std::wstring(L"Di6"));
  // The existing control was made for a model that has the blink, so a new one is made after the
  // product name has changed.
  make();
  comment.setValue(std::wstring(L"Interval"));
  EXPECT_FALSE(control->commentBlinks());
}

TEST_F(CueListControlTest, ListenersAreToldOnceInTheOrderTheyCame) {
  // The three sinks write into one shared journal, since separate journals would not show who was
  // told first.
  struct Ordered final : staticautomation::CueListControlEventSink {
    Ordered(CueJournal& shared, std::string tag) : shared(shared), tag(std::move(tag)) {}
    void cueListChanged() override { shared.push_back(tag); }
    void currentCueChanged() override {}
    void cueRecalled(CueControl*) override {}
    void cueListLoaded() override {}
    CueJournal& shared;
    std::string tag;
  };
  control->removeEventSink(&listener);
  CueJournal order;
  Ordered first(order, "first"), second(order, "second"), third(order, "third");
  // "third" is added twice, before and after "first". The second time has no effect: it is told
  // once and keeps its first place, ahead of "first" and "second".
  for (Ordered* sink : {&third, &first, &third, &second})
    control->addEventSink(sink);
  control->removeEventSink(nullptr);
  control->midiEventsChanged(1);
  control->midiEventsChanged(7);  // no such kind
  EXPECT_EQ(order, (CueJournal{"third", "first", "second"}));
  control->removeEventSink(&first);
  control->midiEventsChanged(0);
  EXPECT_EQ(order, (CueJournal{"third", "first", "second", "third", "second"}));
  // These sinks are locals of the test, while the control lives on until TearDown. They have to be
  // taken off before they go out of scope, or the control would keep pointers to dead objects.
  control->removeEventSink(&third);
  control->removeEventSink(&second);
}

TEST_F(CueListControlTest, ACueWithoutItsEventsLeavesTheModel) {
  cues({1});
  // An entry made directly in the collection lacks the events that a cue added through the cue
  // list gets. The table does not take it in, and the control posts one error that names it.
  cueList->cues().create("bare");
  EXPECT_EQ(control->cues().size(), 1u);
  ASSERT_EQ(posted.size(), 1u);
  // Just the beginning of the message is compared: the type, the category and the item's name.
  EXPECT_EQ(posted.front().rfind(std::to_string(messagelog::kSysError) + " StaticAutomation: The cue bare", 0), 0u)
      << posted.front();
  // Advancing by zero runs what is already due without letting time pass. The check that the entry
  // has left the model comes after this step.
  timers.advance(0);
  EXPECT_FALSE(cueList->cues().contains("bare"));
  expectInvariants();
}

TEST_F(CueListControlTest, TheScopeAndApplyKeys) {
  zelk::Attribute& filter = globalValue("Start Filter Mode");
  press("CueListBase - Switch Scope Mode");
  EXPECT_EQ(filter.getValueAsLong(), 0) << "no cue: nothing";
  cues({1, 2, 3}, L"Snapshot     1");
  // The middle cue has no snapshot, and both the confirmation and the scope checks below need one
  // such cue among others that do.
  control->cueAt(1)->setSnapshotName(L"notAvailable");
  setCurrentIndex(0);
  press("CueListBase - Switch Scope Mode");
  EXPECT_EQ(filter.getValueAsLong(), 1);
  // This is set beforehand so that the 0 read after the key press shows it was cleared by the
  // press.
  globalValue("Reset Scope").setValue(std::int32_t{1});
  press("CueListBase - Switch Scope Mode");
  EXPECT_EQ(filter.getValueAsLong(), 0);
  EXPECT_EQ(controlBay->getAttributes().find("TactronixMappingMode").getValueAsString(), L"CueListTactronix");
  EXPECT_EQ(globalValue("Reset Scope").getValueAsLong(), 0);

  // Apply changes asks for confirmation only for cues with snapshots.
  zelk::Attribute& apply = globalValue("Apply Changes");
  control->setSelection({1});
  press("CueListBase - Apply Changes");
  EXPECT_EQ(apply.getValueAsLong(), 0);
  // One selected cue with a snapshot is enough to ask for confirmation, even though the other has
  // none.
  control->setSelection({2, 1});
  key("CueListBase - Apply Changes").setValue(std::int32_t{1});
  // The flag follows the key: it is 1 while the key is down and 0 after its release.
  EXPECT_EQ(apply.getValueAsLong(), 1);
  key("CueListBase - Apply Changes").setValue(std::int32_t{0});
  EXPECT_EQ(apply.getValueAsLong(), 0);

  // A scope flag goes to every selected cue when the current one is among
  // them; refreshing the scopes gives a cue without VCA flags all three.
  zelk::Attribute& flag = control->cueAt(0)->snapshotScopeEvent().getAttributes().find("VCA VCA FADER");
  control->setSelection({0, 2});
  zelk::Attribute& other = control->cueAt(2)->snapshotScopeEvent().getAttributes().find("VCA VCA FADER");
  flag.setValue(std::int32_t{0});
  // The current cue 0 is part of the selection {0, 2}, so its flag is copied to cue 2.
  control->applyScopeAttributeToSelection(flag);
  EXPECT_EQ(other.getValueAsLong(), 0);
  for (const auto& cue : control->cues()) {
    for (const char* name : {"VCA VCA LABEL", "VCA VCA FADER", "VCA VCA ASSIGN"})
      cue->snapshotScopeEvent().getAttributes().find(name).setValue(std::int32_t{0});
  }
  // A single flag is enough for a cue to count as having VCA flags. Cue 1 therefore keeps its
  // FADER flag at 0, while cue 2, with none of the three, gets them set.
  control->cueAt(1)->snapshotScopeEvent().getAttributes().find("VCA VCA LABEL").setValue(std::int32_t{1});
  control->refreshCueScopes();
  EXPECT_EQ(other.getValueAsLong(), 1);
  EXPECT_EQ(control->cueAt(1)->snapshotScopeEvent().getAttributes().find("VCA VCA FADER").getValueAsLong(), 0);
}

// --- the touch screen's operations ------------------------------------------------

TEST_F(CueListControlTest, TheSelectionModesAndTheShiftSelection) {
  zelk::Attribute& shift = cueListValue("Touch Shift");
  // The published attribute is read again on each call, so the checks see what the touch screen
  // would be told and not the control's inner selection.
  const auto selected = [&] { return cueListValue("Selected Cues").getValueAsLongArray(); };
  control->select(1);
  EXPECT_TRUE(selected().empty()) << "an empty list selects nothing";
  cues({1, 2, 3, 4, 5});
  // Mode 1 selects the whole list, or clears it when the whole list is selected. Mode 0 adds or
  // removes the current cue, and mode 2 switches the shift selection on and off.
  control->select(1);
  EXPECT_EQ(selected(), (zelk::LongArray{0, 1, 2, 3, 4}));
  control->select(1);
  EXPECT_TRUE(selected().empty());
  // The current cue in and out.
  setCurrentIndex(2);
  control->select(0);
  EXPECT_EQ(selected(), zelk::LongArray{2});
  control->select(0);
  EXPECT_TRUE(selected().empty());

  // Shift at 3, down, down, up: 3 and 4, the current cue 4.
  cues({6});
  // Position 3 becomes the anchor. Two steps down select 3, 4 and 5, and the step back up drops 5,
  // because the selection spans from the anchor to the current cue.
  setCurrentIndex(3);
  control->select(2);
  EXPECT_EQ(shift.getValueAsLong(), 1);
  control->step(1);
  control->step(1);
  EXPECT_EQ(selected(), (zelk::LongArray{3, 4, 5}));
  control->step(0);
  EXPECT_EQ(selected(), (zelk::LongArray{3, 4}));
  EXPECT_EQ(currentIndex(), 4);
  // Shift off where it began takes the anchor out; all touch ends shift.
  setCurrentIndex(3);
  control->select(2);
  EXPECT_EQ(shift.getValueAsLong(), 0);
  EXPECT_EQ(selected(), zelk::LongArray{4});
  control->select(2);
  control->select(1);
  EXPECT_EQ(shift.getValueAsLong(), 0);
  // No shift selection while "Touch Move" is set; nothing at all in move mode.
  cueListValue("Touch Move").setValue(std::int32_t{1});
  control->select(2);
  EXPECT_EQ(shift.getValueAsLong(), 0);
  cueListValue("Touch Move").setValue(std::int32_t{0});
  // Taking the selection before and after a call that would otherwise select the whole list shows
  // that move mode protects the block being moved.
  control->toggleMoveMode();
  const zelk::LongArray before = selected();
  control->select(1);
  EXPECT_EQ(selected(), before);
  control->toggleMoveMode();
}

// For the last recalled cue at 4, both deleted positions lie below it, so it becomes 4 - 2 = 2. At
// 0 nothing below it goes, and at 3 the cue itself is deleted.
TEST_F(CueListControlTest, DeletingSelectedCuesDeletesTheirSnapshots) {
  // Current cue 0, the positions 1 and 3 of five deleted; the last recalled
  // cue follows: 4 becomes 2, 3 goes (-1), 0 stays.
  for (const auto& [recalled, after] : {std::pair{4, 2}, std::pair{3, -1}, std::pair{0, 0}}) {
    clearAll();
    for (int i = 0; i < 5; ++i) {
      cueList->addCue(i + 1.0, L"S" + std::to_wstring(i));
      control->cueAt(i)->setName(L"C" + std::to_wstring(i));
    }
    control->cueAt(3)->setInputPin(5);
    setCurrentIndex(0);
    cueListValue("Last Recalled Cue").setValue(std::int32_t{recalled});
    control->setSelection({3, 1});
    snapshots.journal.clear();
    control->deleteSelectedCues();
    EXPECT_EQ(names(), (std::vector<std::string>{"C0", "C2", "C4"}));
    EXPECT_EQ(lastRecalled(), after) << "recalled " << recalled;
    expectInvariants();
    // The higher position goes first, so removing it does not shift the lower one. The list is
    // stored once, after both snapshots are deleted.
    EXPECT_EQ(snapshots.journal, (CueJournal{"deleteSnapshot S3", "deleteSnapshot S1", "storeCueList"}));
    EXPECT_EQ(control->gpio().ownerOf(5), nullptr) << "the deleted cue's pin is free";
    EXPECT_TRUE(control->selection().empty());
    EXPECT_EQ(cueListValue("Cue Snapshot Names").getValueAsStringArray(), (zelk::StringArray{L"S0", L"S2", L"S4"}));
  }
  // Without a selection the current cue goes; a cue without a snapshot
  // deletes no file.
  control->cueAt(2)->setSnapshotName(L"notAvailable");
  setCurrentIndex(2);
  snapshots.journal.clear();
  // The selection was cleared by the round before, so the current cue at position 2 is taken. It
  // was the last, and the current index therefore falls back to 1.
  control->deleteSelectedCues();
  EXPECT_EQ(names(), (std::vector<std::string>{"C0", "C2"}));
  EXPECT_EQ(snapshots.journal, CueJournal{"storeCueList"});
  EXPECT_EQ(currentIndex(), 1);
  expectInvariants();
}

TEST_F(CueListControlTest, DuplicatingACueCopiesItAndItsSnapshot) {
  cues({1, 2, 3});
  CueControl& source = *control->cueAt(1);
  source.setSnapshotName(L"Intro");
  source.setComment(L"loud");
  source.setLumnetEnable(1);
  source.setLumnetVenue(12);
  source.setCrossfadeEnable(1);
  source.setCrossfadeTime(1500);
  setCurrentIndex(1);
  snapshots.journal.clear();
  // The copy goes in after the current cue and takes the middle of 2 and 3 as its number. Its name
  // gets "D_" in front, and it points to a snapshot file of its own, so changing the copy's
  // snapshot leaves the source's alone.
  control->duplicateSelectedCues();
  ASSERT_EQ(control->cues().size(), 4u);
  const CueControl& copy = *control->cueAt(2);
  EXPECT_EQ(copy.cueNumber(), 2.5);
  EXPECT_EQ(copy.name(), L"D_C1");
  EXPECT_EQ(copy.snapshotName(), L"Intro copy1");
  EXPECT_EQ(copy.comment(), L"loud");
  EXPECT_TRUE(copy.lumnetEnable());
  EXPECT_EQ(copy.lumnetVenue(), 12);
  EXPECT_EQ(copy.crossfadeTime(), 1500);
  EXPECT_EQ(names(), (std::vector<std::string>{"C0", "C1", "D_C1", "C2"}));
  EXPECT_EQ(std::count(snapshots.journal.begin(), snapshots.journal.end(), "copySnapshot Intro"), 1);
  // The store has to come last. A store made when the empty cue was inserted would not yet hold
  // the copied comment, venue and times.
  EXPECT_EQ(snapshots.journal.back(), "storeCueList") << "the copy's content is stored";
  std::vector<std::wstring> texts;
  control->lumnetVenueTexts(texts);
  // One text per position. It is empty for cues whose Lumnet recall is off, while the copy shows
  // the same 12 as its source.
  EXPECT_EQ(texts, (std::vector<std::wstring>{L"", L"12", L"12", L""}));
  expectInvariants();

  // Two selected: both copies after the selection's last, in order; a cue
  // without a snapshot copies none.
  control->setSelection({3, 0});
  control->duplicateSelectedCues();
  EXPECT_EQ(names(), (std::vector<std::string>{"C0", "C1", "D_C1", "C2", "D_C0", "D_C2"}));
  EXPECT_EQ(control->cueAt(4)->snapshotName(), L"notAvailable");
  expectInvariants();
  // With "Auto Create Cues" not 1 nothing is made and no cue changes.
  cueListValue("Auto Create Cues").setValue(std::int32_t{0});
  setCurrentIndex(1);
  snapshots.journal.clear();
  control->duplicateSelectedCues();
  EXPECT_EQ(control->cues().size(), 6u);
  EXPECT_EQ(names(), (std::vector<std::string>{"C0", "C1", "D_C1", "C2", "D_C0", "D_C2"}));
  EXPECT_EQ(std::count(snapshots.journal.begin(), snapshots.journal.end(), "copySnapshot Intro"), 0);
}

TEST_F(CueListControlTest, MovedBlocksAreRenumberedBetweenTheirNeighbours) {
  struct Case {
    std::vector<double> numbers;
    std::vector<std::int32_t> block;
    std::int32_t direction;
    std::vector<double> after;
  };
  // Whole numbers are used where enough of them fit: 3 and 4 between 2 and 6. Otherwise the gap is
  // split evenly and cut to two decimals: between 2 and 3 two cues get 2.33 and 2.66. At the top
  // the gap starts from 0, which gives 0.33 and 0.66 below 1.
  const Case cases[] = {
      {{1, 2, 6, 10, 11}, {3, 4}, 0, {1, 2, 3, 4, 6}},
      {{1, 2, 3, 10, 11}, {3, 4}, 0, {1, 2, 2.33, 2.66, 3}},
      {{1, 2.5, 4.5, 10, 11}, {3, 4}, 0, {1, 2.5, 3, 4, 4.5}},
      {{1, 5, 6, 7}, {1, 2}, 1, {1, 7, 8, 9}},  // to the end: whole numbers after the last
      {{1, 2, 3}, {1, 2}, 0, {0.33, 0.66, 1}},  // to the top: below the first
  };
  for (const Case& c : cases) {
    clearAll();
    cues(c.numbers);
    setCurrentIndex(c.block.front());
    control->setSelection(c.block);
    control->toggleMoveMode();
    control->step(c.direction);
    // The current cue is the first of the block and moves along with it, one position up for
    // direction 0 and one down otherwise.
    EXPECT_EQ(currentIndex(), c.block.front() + (c.direction == 0 ? -1 : 1));
    EXPECT_EQ(globalValue("SelectionIsMoved").getValueAsLong(), 1);
    snapshots.journal.clear();
    // Numbers are given when move mode ends, not during the steps, so a block moved several times
    // is renumbered and stored once.
    control->toggleMoveMode();
    EXPECT_EQ(numbers(), c.after);
    EXPECT_EQ(snapshots.journal, CueJournal{"storeCueList"});
    EXPECT_TRUE(control->selection().empty());
    EXPECT_EQ(globalValue("SelectionIsMoved").getValueAsLong(), 0);
    expectInvariants();
  }

  // Step up in move mode with 2 and 3 selected: both go to 1 and 2, the
  // current cue and the last recalled one follow.
  clearAll();
  cues({1, 2, 3, 4, 5});
  setCurrentIndex(2);
  cueListValue("Last Recalled Cue").setValue(std::int32_t{3});
  control->setSelection({2, 3});
  control->toggleMoveMode();
  control->step(0);
  // The block at 2 and 3 moves up as a whole, and the displaced C1 goes to position 3 behind it.
  // The last recalled cue, C3, is followed from position 3 to 2.
  EXPECT_EQ(names(), (std::vector<std::string>{"C0", "C2", "C3", "C1", "C4"}));
  EXPECT_EQ(control->selection(), (std::vector<std::int32_t>{1, 2}));
  EXPECT_EQ(currentIndex(), 1);
  EXPECT_EQ(lastRecalled(), 2);
  // At the top the block stays; the current cue cannot go further.
  control->step(0);
  control->step(0);
  EXPECT_EQ(names(), (std::vector<std::string>{"C2", "C3", "C0", "C1", "C4"}));
  EXPECT_EQ(currentIndex(), 0);
  // Back where move mode began: no renumbering, the selection goes.
  control->step(1);
  control->step(1);
  control->toggleMoveMode();
  EXPECT_EQ(numbers(), (std::vector<double>{1, 2, 3, 4, 5}));
  EXPECT_TRUE(control->selection().empty());
  expectInvariants();
}

TEST_F(CueListControlTest, UpdatingTheSelectedSnapshotRewritesIt) {
  cues({1, 2}, L"Song");
  control->cueAt(1)->setSnapshotName(L"notAvailable");
  setCurrentIndex(0);
  control->setSelection({0, 1});
  snapshots.journal.clear();
  // The selection holds two cues, but just one snapshot is rewritten, because the second cue has
  // none.
  control->updateSelectedSnapshot();
  EXPECT_EQ(snapshots.journal, CueJournal{"updateSnapshot Song"});
  EXPECT_TRUE(control->selection().empty());
  setCurrentIndex(1);
  snapshots.journal.clear();
  control->updateSelectedSnapshot();
  EXPECT_TRUE(snapshots.journal.empty());
}

// --- apply changes and the engine's reports ------------------------------------------

TEST_F(CueListControlTest, ApplyChangesRewritesEachSelectedSnapshotAndRestoresTheDesk) {
  snapshots.show = L"X:\\Shows\\A";
  const auto file = [](const std::wstring& name) { return L"X:\\Shows\\A\\Snapshots\\" + name + L".snp_v3"; };
  cues({1, 2, 3, 4}, L"Song");
  control->cueAt(1)->setSnapshotName(L"Song1");
  control->cueAt(2)->setSnapshotName(L"notAvailable");
  control->cueAt(3)->setSnapshotName(L"Song12");
  zelk::Attribute& progress = status("Files", "Progress", "Value");
  zelk::Attribute& operation = status("Files", "File Operation", "Value");
  std::vector<double> steps;
  control->setSelection({3, 2, 1, 0});
  key("CueListBase - Apply Changes").setValue(std::int32_t{1});
  key("CueListBase - Apply Changes").setValue(std::int32_t{0});
  // The selection was given backwards, yet the list follows the order of the cues: positions 0, 1
  // and 3.
  EXPECT_EQ(control->applyChangesList(), (std::vector<std::wstring>{L"Song", L"Song1", L"Song12"}))
      << "the cue without a snapshot is left out";
  snapshots.journal.clear();
  // Writing this action to the bay is the confirmation. Until then the list is only prepared, and
  // no snapshot is stored or recalled.
  controlBay->getAttributes().find("ConfirmedAction").setValue(std::wstring(L"RecallSelectedSnapshot"));
  EXPECT_EQ(snapshots.journal, CueJournal{"storeSnapshot"});
  EXPECT_EQ(control->temporarySnapshot(), L"Temp");
  EXPECT_TRUE(control->selection().empty());

  // The desk's snapshot is written: the first is recalled, then rewritten.
  control->snapshotWritten("Snapshot", file(L"Temp"));
  EXPECT_EQ(globalValue("Start Apply Changes").getValueAsLong(), 1);
  EXPECT_EQ(operation.getValueAsString(), L"false");
  // Progress is the share of snapshots finished. Four readings are taken, one before the first
  // snapshot and one after each of the three: 0, 1/3, 2/3 and 1.
  steps.push_back(progress.getValueAsDouble());
  for (const wchar_t* name : {L"Song", L"Song1", L"Song12"}) {
    EXPECT_EQ(snapshots.journal.back(), "recallSnapshot " + plat::toUtf8(name));
    control->snapshotRead("Snapshot", file(name));
    EXPECT_EQ(snapshots.journal.back(), "updateSnapshot " + plat::toUtf8(name));
    // "Song" is not "Song1": the write of another name moves nothing.
    control->snapshotWritten("Snapshot", file(L"Other"));
    control->snapshotWritten("Snapshot", file(name));
    steps.push_back(progress.getValueAsDouble());
  }
  ASSERT_EQ(steps.size(), 4u);
  EXPECT_DOUBLE_EQ(steps[0], 0.0);
  EXPECT_NEAR(steps[1], 1.0 / 3, 1e-9);
  EXPECT_NEAR(steps[2], 2.0 / 3, 1e-9);
  EXPECT_DOUBLE_EQ(steps[3], 1.0);
  EXPECT_EQ(operation.getValueAsString(), L"done");
  EXPECT_EQ(snapshots.journal.back(), "recallSnapshot Temp") << "the desk as it was";
  // The desk's snapshot read back: it goes, and apply changes ends.
  control->snapshotRead("Snapshot", file(L"Temp"));
  EXPECT_EQ(snapshots.journal.back(), "deleteSnapshot Temp");
  EXPECT_EQ(control->temporarySnapshot(), L"");
  EXPECT_EQ(globalValue("Start Apply Changes").getValueAsLong(), 0);

  // An unreadable snapshot counts as done; a write of a name only
  // containing the temporary one starts nothing.
  control->setSelection({0, 1});
  key("CueListBase - Apply Changes").setValue(std::int32_t{1});
  key("CueListBase - Apply Changes").setValue(std::int32_t{0});
  controlBay->getAttributes().find("ConfirmedAction").setValue(std::wstring(L"RecallSelectedSnapshot"));
  control->snapshotWritten("Snapshot", file(L"Temp x"));
  EXPECT_EQ(globalValue("Start Apply Changes").getValueAsLong(), 0);
  control->snapshotWritten("Snapshot", file(L"Temp"));
  // "Song" could not be read, so rewriting it is left out. It is dropped from the list and the
  // next one is recalled, which keeps one bad file from stopping the run.
  control->snapshotReadFailed("Snapshot", file(L"Song"), false);
  EXPECT_EQ(snapshots.journal.back(), "recallSnapshot Song1");
  EXPECT_EQ(control->applyChangesList(), std::vector<std::wstring>{L"Song1"});
}

TEST_F(CueListControlTest, AStartSnapshotReadEndsTheLoadByWholeName) {
  const zelktest::ScratchFolder scratch("cue-show-load");
  const std::wstring show = plat::fromUtf8((scratch.path() / "Gala").string());
  std::filesystem::create_directories(scratch.path() / "Gala" / "Snapshots");
  // One file has the ending .snp_v3 and the other .snp, and both count as present. "Gone" has no
  // file with either ending.
  for (const char* file : {"A.snp_v3", "B.snp"})
    std::ofstream(scratch.path() / "Gala" / "Snapshots" / file) << "x";
  snapshots.show = show;
  cues({1, 2, 3}, L"A");
  control->cueAt(1)->setSnapshotName(L"B");
  control->cueAt(2)->setSnapshotName(L"Gone");
  // The stored order comes back from the cues' "Index".
  control->cueAt(0)->setIndex(2);
  control->cueAt(2)->setIndex(0);
  setCurrentIndex(1);
  // Both values are set away from their resting state, so the checks after the load can see them
  // being reset.
  cueListValue("Last Recalled Cue").setValue(std::int32_t{2});
  cueListValue("Touch Shift").setValue(std::int32_t{1});
  listener.journal.clear();
  // A snapshot named "StartSnapshot x", or a start snapshot of another
  // folder, ends nothing.
  control->snapshotRead("Snapshot", show + L"\\Snapshots\\StartSnapshot x.snp_v3");
  control->snapshotRead("Snapshot", L"X:\\Shows\\Other\\StartSnapshot.snp_v3");
  EXPECT_EQ(lastRecalled(), 2);
  // This is the one path that counts: the file lies directly in the show's folder and its whole
  // name is "StartSnapshot". The ending .snp_v3 also marks a show that needs no conversion.
  control->snapshotRead("Snapshot", show + L"\\StartSnapshot.snp_v3");
  EXPECT_EQ(names(), (std::vector<std::string>{"C2", "C1", "C0"}));
  EXPECT_EQ(lastRecalled(), -1);
  EXPECT_EQ(cueListValue("Touch Shift").getValueAsLong(), 0);
  EXPECT_EQ(currentIndex(), 1) << "a show of this version keeps its current cue";
  EXPECT_EQ(std::count(listener.journal.begin(), listener.journal.end(), "cueListLoaded"), 1);
  // The cue whose file is gone shows "notAvailable".
  EXPECT_EQ(cueListValue("Cue Snapshot Names").getValueAsStringArray(),
            (zelk::StringArray{L"notAvailable", L"B", L"A"}));
  expectInvariants();
}

TEST_F(CueListControlTest, AnOldShowIsConvertedWhenItsStartSnapshotIsRead) {
  const zelktest::ScratchFolder scratch("cue-old-show");
  const std::wstring show = plat::fromUtf8((scratch.path() / "Old").string());
  std::filesystem::create_directories(scratch.path() / "Old" / "Snapshots");
  for (const char* file : {"Shared.snp", "Intro.snp"})
    std::ofstream(scratch.path() / "Old" / "Snapshots" / file) << "x";
  snapshots.show = show;
  cues({1, 2, 3}, L"Shared");
  // These values differ from what a converted cue is expected to have, so the checks at the end
  // show a real reset.
  for (const auto& cue : control->cues()) {
    cue->setBlackout(1);
    cue->setLumnetVenue(9);
    cue->setComment(L"old");
    cue->snapshotScopeEvent().getAttributes().find("VCA VCA FADER").setValue(std::int32_t{0});
  }
  setCurrentIndex(2);
  snapshots.journal.clear();
  // The ending .snp is what sets this apart from the load in the test before and starts the
  // conversion. After it, cues no longer share a snapshot: the first keeps "Shared" and the others
  // get copies.
  control->snapshotRead("Snapshot", show + L"\\StartSnapshot.snp");
  // The unreferenced snapshot got a cue at the end; the second and third
  // cue got copies of the shared one.
  ASSERT_EQ(control->cues().size(), 4u);
  EXPECT_EQ(cueListValue("Cue Snapshot Names").getValueAsStringArray(),
            (zelk::StringArray{L"Shared", L"Shared copy1", L"Shared copy2", L"Intro"}));
  EXPECT_EQ(std::count(snapshots.journal.begin(), snapshots.journal.end(), "copySnapshot Shared"), 2);
  EXPECT_NE(std::find(snapshots.journal.begin(), snapshots.journal.end(), "storeCueList"), snapshots.journal.end());
  EXPECT_EQ(currentIndex(), 0) << "the first cue of a converted show";
  for (const auto& cue : control->cues()) {
    EXPECT_EQ(cue->comment(), L"please enter comments here");
    EXPECT_EQ(cue->lumnetVenue(), 1);
    EXPECT_FALSE(cue->blackout());
    EXPECT_EQ(cue->snapshotScopeEvent().getAttributes().find("VCA VCA FADER").getValueAsLong(), 1);
    EXPECT_FALSE(cue->cue().midiRXEvents().find("MIDIRXEvent").enabled());
    EXPECT_EQ(cue->cue().midiRXEvents().find("MIDIRXEvent").messageType(), "-----");
    EXPECT_TRUE(cue->cue().getAttributes().find("MIDITXEventNumbers").getValueAsLongArray().empty());
  }
  expectInvariants();

  // A copy that fails in a writable show leaves the cue on the shared
  // snapshot, which still exists.
  clearAll();
  cues({1, 2}, L"Shared");
  // The copy now returns "notAvailable". Were that taken over as the snapshot name, the cue would
  // lose a snapshot that is still on disk.
  snapshots.copiesFail = true;
  setCurrentIndex(0);
  control->snapshotRead("Snapshot", show + L"\\StartSnapshot.snp");
  EXPECT_EQ(control->cueAt(1)->snapshotName(), L"Shared");
}

}  // namespace
