// The cue list control over the real cue list, status and desk trees, a GPIO
// root of the test's own, a control bay of the test's own ("Rovudivado 1"
// with the cue keys, the scope and apply keys and the scroll knob), timers
// the test advances by hand and a recording snapshot control: the table and
// its numbering, removal, recall, follow-on cues, the keys, the knob, a held
// key, the name and number texts and the comment blink.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "cue_fixture.h"
#include "gpio/GPIOService.h"
#include "messagelog/MessageLog.h"
#include "staticautomation/CueGpioControlImpl.h"
#include "staticautomation/CueListControlImpl.h"
#include "staticautomation/SnapshotControl.h"
#include "virtualdesk/VirtualDesk.h"
#include "xml/ZelkXml.h"
#include "zelktest/manual_events.h"

namespace {

using CueJournal = std::vector<std::string>;
using staticautomation::CueControl;
using staticautomation::CueListControlImpl;

// One line per call: "recallSnapshot <name>", "storeCueList", "renameSnapshot
// <name as made unique>". A name of "Taken" is made "Taken1".
class JournalingSnapshots final : public staticautomation::SnapshotControl {
 public:
  void recallSnapshot(const std::wstring& name, bool, std::int32_t, std::int32_t, bool, bool) override {
    journal.push_back("recallSnapshot " + plat::toUtf8(name));
  }
  void deleteSnapshot(const std::wstring&) override {}
  void updateSnapshot(const std::wstring&) override {}
  bool renameSnapshot(std::wstring& newName) override {
    if (newName == L"Taken") newName += L"1";
    journal.push_back("renameSnapshot " + plat::toUtf8(newName));
    return true;
  }
  bool uaSnapshotExists(const std::wstring&) override { return false; }
  std::wstring copySnapshot(const std::wstring&) override { return L"notAvailable"; }
  std::wstring storeSnapshot() override { return {}; }
  void showFolder(std::wstring& folder) override { folder.clear(); }
  void storeCueSnapshot() override {}
  void storeCueList() override { journal.push_back("storeCueList"); }

  CueJournal journal;
};

// "cueListChanged", "currentCueChanged", "cueRecalled <cue name>" (or
// "cueRecalled none"), "cueListLoaded".
class CueListListener final : public staticautomation::CueListControlEventSink {
 public:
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
    std::copy_if(journal.begin(), journal.end(), std::back_inserter(found),
                 [](const std::string& line) { return line.rfind("cueRecalled", 0) == 0; });
    return found;
  }

  CueJournal journal;

 private:
  std::string tag_;
};

class CueListControlTest : public testing::Test {
 protected:
  void SetUp() override {
    host.product = L"Ke7k";
    host.mainDirectory = program.mainDirectory();
    host.add(timers);
    host.startTestPlugins();
    cueList = cuelist::findCueList(host);
    ASSERT_NE(cueList, nullptr);
    virtualdesk::Bay& bay = virtualdesk::findVirtualDesk(host)->bays().add("Rovudivado 1");
    bay.getAttributes().add("Bay Type", std::wstring(L"Rovudivado"));
    bay.getAttributes().add("TactronixMode", std::wstring());
    bay.getAttributes().add("TactronixMappingMode", std::wstring());
    for (const char* name :
         {"Recall Cue", "Last Cue", "Next Cue", "Cue Up", "Cue Down", "CueListBase - Switch Scope Mode",
          "CueListBase - Apply Changes", "SnapScope - Show Scope", "CueListBase - Confirm Apply Changes"})
      bay.buttons().add(name).getAttributes().add("Value", std::int32_t{0});
    bay.leds().add("Recall Cue").getAttributes().add("Value", std::int32_t{0});
    bay.knobs().add("CueList - Scroll Cue List").getAttributes().add("Value", std::int32_t{0});
    controlBay = &bay;
    gpioRoot = gpio::createGPIORoot(*xml::findXml(host), program.mainDirectory() + L"\\system\\gpio\\");
    for (const char* kind : {"Pin In ", "Pin Out "}) {
      for (int pin = 1; pin <= 80; ++pin)
        gpioRoot->assignables().create(kind + std::to_string(pin));
    }
    status("System Information", "Product Information", "Name").setValue(std::wstring(L"Ke7k"));
    status("Snapshot", "Cue List", "Auto Create Cues").setValue(std::int32_t{1});
    make();
  }
  void TearDown() override {
    control.reset();
    gpioRoot.reset();
    host.releaseAll();
  }

  void make() {
    control.reset();
    staticautomation::CueListControlParts parts;
    parts.cueList = cueList;
    parts.events = &timers.events();
    parts.snapshots = &snapshots;
    parts.gpio = gpioRoot.get();
    parts.post = [this](std::int32_t type, const std::wstring& category, const std::wstring& text) {
      posted.push_back(std::to_string(type) + " " + plat::toUtf8(category) + ": " + plat::toUtf8(text));
    };
    control = std::make_unique<CueListControlImpl>(host, parts);
    control->addEventSink(&listener);
  }

  zelk::Attribute& status(const char* category, const char* item, const char* name) {
    return status::findStatus(host)->categories().find(category).parameters().find(item).getAttributes().find(name);
  }
  // An empty list, no current and no recalled cue.
  void clearAll() {
    cueList->removeAllCues();
    setCurrentIndex(-1);
    cueListValue("Last Recalled Cue").setValue(std::int32_t{-1});
    listener.journal.clear();
  }
  zelk::Attribute& cueListValue(const char* name) { return status("Snapshot", "Cue List", name); }
  zelk::Attribute& globalValue(const char* name) { return status("Snapshot", "Cue Global Controls", name); }
  zelk::Attribute& key(const char* name) { return controlBay->buttons().find(name).getAttributes().find("Value"); }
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
    for (double number : numbers) {
      cueList->addCue(number, snapshot);
      CueControl& cue = *control->cueAt(static_cast<std::int32_t>(control->cues().size()) - 1);
      cue.setName(L"C" + std::to_wstring(control->cues().size() - 1));
    }
    control->cueListChanged(0);
  }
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
    std::vector<std::string> model;
    std::unique_ptr<zelk::DynamicCollectionIterator<cuelist::Cue>> it(cueList->cues().iterator());
    for (; !it->atEnd(); it->next())
      model.push_back(it->current()->getName());
    std::vector<std::string> table;
    for (std::size_t i = 0; i < control->cues().size(); ++i) {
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
  std::unique_ptr<CueListControlImpl> control;
};

TEST_F(CueListControlTest, NewCuesAreNumberedAfterTheCurrentOne) {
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
    control->insertCue(L"Snap", false);
    EXPECT_EQ(numbers(), c.after) << "current " << c.current;
    EXPECT_EQ(currentIndex(), c.newPosition);
    EXPECT_EQ(lastRecalled(), c.newPosition);
    EXPECT_EQ(snapshots.journal, CueJournal{"storeCueList"});
    EXPECT_EQ(cueListValue("Cue Numbers").getValueAsDoubleArray(), c.after) << "change 0 published";
    expectInvariants();
  }
  // The new cue sits right after the current one, those after it move on.
  clearAll();
  cues({1, 2, 3});
  setCurrentIndex(0);
  control->insertCue(L"Between", false);
  EXPECT_EQ(control->cueAt(1)->snapshotName(), L"Between");
  EXPECT_EQ(names(), (std::vector<std::string>{"C0", "Cue 1.5", "C1", "C2"}));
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
  last.setSnapshotEnable(0);
  last.setTargetCueNumber(9.0);
  last.setTimeEventActive(1);
  CueControl& second = *control->cueAt(1);
  second.setComment(L"keep me");
  second.setTargetCueNumber(3.0);
  second.setAfterSeconds(2.5);
  second.setUARecallEnable(0);
  second.setInputPin(7);
  const std::string secondItem = second.cueItemName();
  setCurrentIndex(1);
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
  EXPECT_EQ(control->gpio().ownerOf(7), &carried);
  EXPECT_EQ(currentIndex(), 1);

  // The current cue removed as the last one: the current index moves back.
  setCurrentIndex(3);
  cueList->removeLastCue(0);
  EXPECT_EQ(currentIndex(), 2);
  expectInvariants();
  // The only cue removed: the current cue texts empty.
  cueList->removeAllCues();
  cues({7});
  setCurrentIndex(0);
  EXPECT_EQ(cueListValue("Selected Cue Name").getValueAsString(), L"C0");
  cueList->removeLastCue(0);
  EXPECT_TRUE(control->cues().empty());
  EXPECT_EQ(currentIndex(), -1);
  EXPECT_EQ(cueListValue("Selected Cue Name").getValueAsString(), L"");
  EXPECT_EQ(cueListValue("Selected Cue Number").getValueAsString(), L"");
  EXPECT_TRUE(cueListValue("Cue Numbers").getValueAsDoubleArray().empty());
}

TEST_F(CueListControlTest, LookUpsByNumberPositionAndName) {
  EXPECT_EQ(control->cueByNumber(0.0), nullptr);
  cues({1, 2.5, 2.5});
  EXPECT_EQ(control->cueByNumber(0.0), control->cueAt(0)) << "0.0 without a cue 0 gives the first cue";
  EXPECT_EQ(control->cueByNumber(2.5), control->cueAt(1));
  EXPECT_EQ(control->cueByNumber(3.0), nullptr);
  EXPECT_EQ(control->cueAt(-1), nullptr);
  EXPECT_EQ(control->cueAt(3), nullptr);
  EXPECT_EQ(control->cueNumberByName(control->cueAt(1)->cueItemName()), 2.5);
  EXPECT_EQ(control->cueNumberByName("none"), 0.0);
}

TEST_F(CueListControlTest, TheKeysRecallTheCurrentTheLastAndTheNextEnabledCue) {
  cues({1, 2, 3, 4, 5, 6, 7});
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
    cueListValue("Last Recalled Cue").setValue(c.lastRecalled);
    setCurrentIndex(c.current);
    listener.journal.clear();
    press(c.key);
    const std::string what = std::string(c.key) + " from " + std::to_string(c.lastRecalled);
    if (c.recalled < 0) {
      EXPECT_TRUE(listener.recalls().empty()) << what;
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
  EXPECT_TRUE(listener.journal.empty());
  EXPECT_EQ(currentIndex(), 1);
}

TEST_F(CueListControlTest, ARecallWithASnapshotWaitsForItsRead) {
  cues({1, 2}, L"Snapshot     1");
  snapshots.journal.clear();
  setCurrentIndex(0);
  listener.journal.clear();
  press("Recall Cue");
  EXPECT_FALSE(control->idle());
  EXPECT_EQ(snapshots.journal, CueJournal{"recallSnapshot Snapshot     1"});
  EXPECT_TRUE(listener.recalls().empty()) << "not yet told of the recall";
  // Refused while it waits.
  press("Next Cue");
  EXPECT_EQ(currentIndex(), 0);
  listener.journal.clear();
  control->snapshotRead("Snapshot", L"X:\\Shows\\A\\Snapshots\\Snapshot     1.snp_v3");
  EXPECT_EQ(listener.journal, (CueJournal{"currentCueChanged", "cueRecalled C0"}));
  EXPECT_TRUE(control->idle());
  listener.journal.clear();
  control->snapshotRead("Snapshot", L"X:\\Shows\\A\\Snapshots\\Snapshot     1.snp_v3");
  EXPECT_TRUE(listener.journal.empty()) << "a second read tells nobody";

  // No read within 10 s: the next recall is taken again; a late read tells
  // nobody.
  press("Next Cue");
  EXPECT_FALSE(control->idle());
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
  control->cueAt(1)->setSnapshotEnable(0);
  press("Next Cue");
  EXPECT_TRUE(control->idle());
  globalValue("Desk Snap Global").setValue(std::int32_t{0});
  press("Last Cue");
  EXPECT_TRUE(control->idle());
}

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
    leading.setTargetCueNumber(3.0);
    leading.setTimeEventActive(1);
    leading.setAfterSeconds(c.seconds);
    setCurrentIndex(0);
    listener.journal.clear();
    press("Recall Cue");
    const std::string what = plat::toUtf8(c.snapshot) + " " + std::to_string(c.seconds);
    if (c.seconds > 0) {
      EXPECT_EQ(listener.recalls(), CueJournal{"cueRecalled C0"}) << what;
      timers.advance(2499);
      EXPECT_EQ(currentIndex(), 0) << what;
      timers.advance(1);
    } else if (c.afterRead) {
      EXPECT_EQ(control->immediateFollowOnCue(), control->cueAt(2)->cueItemName());
      EXPECT_EQ(currentIndex(), 0) << what;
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
  EXPECT_EQ(control->cueAt(0)->cueNumber(), 12345.67);
  EXPECT_EQ(cueListValue("Selected Cue Name").getValueAsString(), L"C0");

  setCurrentIndex(1);
  const struct {
    const wchar_t* text;
    double number;
  } numbers[] = {{L"12a", 2.0}, {L"3.456", 3.45}, {L"1.236", 1.23}, {L"-1", 1.23}, {L".", 0.0}};
  for (const auto& c : numbers) {
    cueListValue("Selected Cue Number").setValue(std::wstring(c.text));
    EXPECT_EQ(control->cueAt(1)->cueNumber(), c.number) << plat::toUtf8(c.text);
  }
  EXPECT_EQ(cueListValue("Cue Numbers").getValueAsDoubleArray()[1], 0.0);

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
    EXPECT_EQ(snapshots.journal, (CueJournal{"renameSnapshot " + std::string(c.snapshot), "storeCueList"}));
    EXPECT_EQ(plat::toUtf8(control->cueAt(1)->snapshotName()), c.snapshot);
  }
  EXPECT_EQ(cueListValue("Cue Names").getValueAsStringArray()[1], L"Taken");
  // A long name is cut to 120 characters.
  cueListValue("Selected Cue Name").setValue(std::wstring(130, L'n'));
  EXPECT_EQ(control->cueAt(1)->name().size(), 120u);
}

TEST_F(CueListControlTest, AHeldKeyAndTheKnobMoveTheCurrentCue) {
  cues(std::vector<double>(40, 1.0));
  setCurrentIndex(0);
  key("Cue Down").setValue(std::int32_t{1});
  EXPECT_EQ(currentIndex(), 1);
  setCurrentIndex(0);
  key("Cue Down").setValue(std::int32_t{2});
  std::vector<std::int32_t> steps;
  for (int tick = 0; tick < 10; ++tick) {
    const std::int32_t before = currentIndex();
    timers.tick("AutoScroll::Update");
    steps.push_back(currentIndex() - before);
  }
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
  EXPECT_EQ(control->knobCounter(), 3);
  EXPECT_EQ(currentIndex(), 10);
  knob.setValue(std::int32_t{1});
  knob.setValue(std::int32_t{2});
  EXPECT_EQ(control->knobCounter(), 0);
  EXPECT_EQ(currentIndex(), 11) << "five steps move the current cue by one";
  setCurrentIndex(39);
  for (std::int32_t value = 1; value <= 5; ++value)
    knob.setValue(value);
  EXPECT_EQ(control->knobCounter(), 0);
  EXPECT_EQ(currentIndex(), 39) << "at the end of the list the steps are dropped";
}

TEST_F(CueListControlTest, ARealCommentBlinksInTheStatusOverview) {
  zelk::Attribute& display = cueListValue("Display Cue Comments In Status Overview");
  zelk::Attribute& comment = cueListValue("Selected Cue Comment");
  comment.setValue(std::wstring(L"with no cue"));
  EXPECT_EQ(display.getValueAsLong(), 0);
  cues({1, 2});
  comment.setValue(std::wstring(L"Band on stage"));
  EXPECT_EQ(display.getValueAsLong(), 1);
  std::vector<std::int32_t> shown;
  for (int i = 0; i < 3; ++i) {
    timers.advance(2000);
    shown.push_back(display.getValueAsLong());
  }
  EXPECT_EQ(shown, (std::vector<std::int32_t>{0, 1, 0}));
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
  make();
  comment.setValue(std::wstring(L"Interval"));
  EXPECT_FALSE(control->commentBlinks());
}

TEST_F(CueListControlTest, ListenersAreToldOnceInTheOrderTheyCame) {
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
  for (Ordered* sink : {&third, &first, &third, &second})
    control->addEventSink(sink);
  control->removeEventSink(nullptr);
  control->midiEventsChanged(1);
  control->midiEventsChanged(7);  // no such kind
  EXPECT_EQ(order, (CueJournal{"third", "first", "second"}));
  control->removeEventSink(&first);
  control->midiEventsChanged(0);
  EXPECT_EQ(order, (CueJournal{"third", "first", "second", "third", "second"}));
  control->removeEventSink(&third);
  control->removeEventSink(&second);
}

TEST_F(CueListControlTest, ACueWithoutItsEventsLeavesTheModel) {
  cues({1});
  cueList->cues().create("bare");
  EXPECT_EQ(control->cues().size(), 1u);
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted.front().rfind(std::to_string(messagelog::kSysError) + " StaticAutomation: The cue bare", 0), 0u)
      << posted.front();
  timers.advance(0);
  EXPECT_FALSE(cueList->cues().contains("bare"));
  expectInvariants();
}

TEST_F(CueListControlTest, TheScopeAndApplyKeys) {
  zelk::Attribute& filter = globalValue("Start Filter Mode");
  press("CueListBase - Switch Scope Mode");
  EXPECT_EQ(filter.getValueAsLong(), 0) << "no cue: nothing";
  cues({1, 2, 3}, L"Snapshot     1");
  control->cueAt(1)->setSnapshotName(L"notAvailable");
  setCurrentIndex(0);
  press("CueListBase - Switch Scope Mode");
  EXPECT_EQ(filter.getValueAsLong(), 1);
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
  control->setSelection({2, 1});
  key("CueListBase - Apply Changes").setValue(std::int32_t{1});
  EXPECT_EQ(apply.getValueAsLong(), 1);
  key("CueListBase - Apply Changes").setValue(std::int32_t{0});
  EXPECT_EQ(apply.getValueAsLong(), 0);

  // A scope flag goes to every selected cue when the current one is among
  // them; refreshing the scopes gives a cue without VCA flags all three.
  zelk::Attribute& flag = control->cueAt(0)->snapshotScopeEvent().getAttributes().find("VCA VCA FADER");
  control->setSelection({0, 2});
  zelk::Attribute& other = control->cueAt(2)->snapshotScopeEvent().getAttributes().find("VCA VCA FADER");
  flag.setValue(std::int32_t{0});
  control->applyScopeAttributeToSelection(flag);
  EXPECT_EQ(other.getValueAsLong(), 0);
  for (const auto& cue : control->cues()) {
    for (const char* name : {"VCA VCA LABEL", "VCA VCA FADER", "VCA VCA ASSIGN"})
      cue->snapshotScopeEvent().getAttributes().find(name).setValue(std::int32_t{0});
  }
  control->cueAt(1)->snapshotScopeEvent().getAttributes().find("VCA VCA LABEL").setValue(std::int32_t{1});
  control->refreshCueScopes();
  EXPECT_EQ(other.getValueAsLong(), 1);
  EXPECT_EQ(control->cueAt(1)->snapshotScopeEvent().getAttributes().find("VCA VCA FADER").getValueAsLong(), 0);
}

}  // namespace
