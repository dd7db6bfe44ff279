// The cue list page over the real cue list, status and desk trees, a control
// bay of the test's own with the page's keys, scope channels of the test's
// own, timers advanced by hand, a journaling snapshot control and a
// recording snapshot engine: the page's keys and questions, the selected
// cue's fields, the recall scope of the cues, preview mode and the global
// commands (reorder by time code, renumber, the update question).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cuelist/CueList.h"
#include "gpio/GPIOService.h"
#include "platform/fs.h"
#include "platform/text.h"
#include "snapshots/Snapshots.h"
#include "staticautomation/CueListControlImpl.h"
#include "staticautomation/CueListLogic.h"
#include "staticautomation/CueListScreen.h"
#include "staticautomation/PreviewMode.h"
#include "staticautomation/SelectedCueControls.h"
#include "staticautomation/SnapshotControl.h"
#include "staticautomation/SnapshotScopeControl.h"
#include "status/Status.h"
#include "virtualdesk/VirtualDesk.h"
#include "xml/ZelkXml.h"
#include "zelk/CollectionImpl.h"
#include "zelktest/manual_events.h"
#include "zelktest/program_folder.h"
#include "zelktest/scratch_folder.h"
#include "zelktest/test_host.h"

namespace {

using Journal = std::vector<std::string>;
using staticautomation::CueControl;
using staticautomation::CueListControlImpl;

// "storeCueSnapshot", "deleteSnapshot <name>", "updateSnapshot <name>",
// "storeCueList" and the other requests by name.
class PageSnapshots final : public staticautomation::SnapshotControl {
 public:
  // Of the six arguments the name alone is journaled, so a test on this journal cannot tell a
  // crossfaded or partial recall from a plain one.
  void recallSnapshot(const std::wstring& name, bool, std::int32_t, std::int32_t, bool, bool) override {
    journal.push_back("recallSnapshot " + plat::toUtf8(name));
  }
  void deleteSnapshot(const std::wstring& name) override { journal.push_back("deleteSnapshot " + plat::toUtf8(name)); }
  void updateSnapshot(const std::wstring& name) override { journal.push_back("updateSnapshot " + plat::toUtf8(name)); }
  bool renameSnapshot(std::wstring&) override { return true; }
  bool uaSnapshotExists(const std::wstring&) override { return false; }
  // Gives back a name without adding a cue or a file, so a duplicate shows in the returned text
  // and not in the journal.
  std::wstring copySnapshot(const std::wstring& source) override { return source + L" copy"; }
  std::wstring storeSnapshot() override { return L"Temp"; }
  void showFolder(std::wstring& folder) override { folder.clear(); }
  void storeCueSnapshot() override { journal.push_back("storeCueSnapshot"); }
  void storeCueList() override {}
  bool uaStorePending() const override { return uaPending; }

  Journal journal;
  // Set to true by a test to play a device store still under way. The New Cue key must then store
  // nothing.
  bool uaPending = false;
};

// "make <level> <path>", "apply <level> <path>", "remove <level> <path>";
// exists answers for the files in present.
class PageEngine final : public snapshots::Snapshots {
 public:
  // The path must match an entry of present character for character. No file system is asked, so a
  // test decides by that list whether a snapshot file exists.
  bool exists(const std::wstring& path) override {
    return std::find(present.begin(), present.end(), path) != present.end();
  }
  bool isCached(const std::string&, const std::wstring&) override { return false; }
  void apply(const std::string& level, const std::wstring& path, bool) override { note("apply", level, path); }
  void make(const std::string& level, const std::wstring& path, bool, bool) override { note("make", level, path); }
  void update(const std::string&, const std::wstring&, bool) override {}
  void undo(const std::string&) override {}
  void renameCached(const std::string&, const std::wstring&, const std::wstring&) override {}
  void removeCached(const std::string& level, const std::wstring& path) override { note("remove", level, path); }
  void dumpCached(const std::string&, const std::wstring&) override {}
  // Sinks are kept but no method here calls them, so no read completes by itself. A test plays the
  // end of a read by calling the preview's read or readFailed, which lets it look at the state in
  // between.
  void addEventSink(snapshots::SnapshotsEventSink* sink) override { sinks.push_back(sink); }
  void removeEventSink(snapshots::SnapshotsEventSink* sink) override { std::erase(sinks, sink); }
  void makeShort(const std::string&, const std::wstring&) override {}
  void updateShort(const std::string&, const std::wstring&) override {}
  void setUAThread(std::uint32_t) override {}
  void connectUA(const std::wstring&, const std::wstring&) override {}
  void setUAEnabled(bool) override {}
  void setUAIdentity(const std::wstring&) override {}
  void disconnectUA(const std::wstring&, const std::wstring&) override {}
  bool waitForWrites(std::uint32_t) override { return true; }

  // The line built here is compared as a whole by the tests, for example "apply Snapshot <path>",
  // so a change of the wording or the spaces must be made in their expectations too.
  void note(const char* what, const std::string& level, const std::wstring& path) {
    journal.push_back(std::string(what) + " " + level + " " + plat::toUtf8(path));
  }

  Journal journal;
  std::vector<std::wstring> present;
  std::vector<snapshots::SnapshotsEventSink*> sinks;
};

// Fixture that builds host, cue list, bay, GPIO root and scope channels once in SetUp, then the
// three objects under test in make. Tests reach the status and desk trees through the small
// accessors, and those trees are how they talk to the page: they write a value as the desk would
// and read back what the page, the control or the preview did with it.
class CuePageTest : public testing::Test {
 protected:
  // The order matters: the host gets its product, folder and timers before the plugins start, the
  // trees are looked up after that, and make comes last because it hands over the cue list, the
  // GPIO root and the channels. A failed assertion leaves SetUp early. GoogleTest then skips the
  // test body but still runs TearDown, which copes with the pointers that are still empty.
  void SetUp() override {
    host.product = L"Ke7k";
    host.mainDirectory = program.mainDirectory();
    host.add(timers);
    host.startTestPlugins();
    cueList = cuelist::findCueList(host);
    ASSERT_NE(cueList, nullptr);
    if (withControlBay) {
      // In the other branch bay stays null, so a test without a control bay must not use answer,
      // nor key or press without a bay of its own.
      bay = &addControlBay("Rovudivado 1");
    } else {
      // A fader bay of the control bay's name (the cue GPIO page reads its
      // mode): no bay of the desk is a control bay.
      virtualdesk::Bay& other = virtualdesk::findVirtualDesk(host)->bays().add("Rovudivado 1");
      // The type decides and not the name: this bay is called like the control bay, yet the page
      // must not serve it.
      other.getAttributes().add("Bay Type", std::wstring(L"Dazedazo"));
      other.getAttributes().add("TactronixMode", std::wstring());
    }
    gpioRoot = gpio::createGPIORoot(*xml::findXml(host), program.mainDirectory() + L"\\system\\gpio\\");
    // Creates 160 assignables, "Pin In 1" to "Pin In 80" and "Pin Out 1" to "Pin Out 80", before
    // make passes the root on.
    for (const char* kind : {"Pin In ", "Pin Out "}) {
      for (int pin = 1; pin <= 80; ++pin)
        gpioRoot->assignables().create(kind + std::to_string(pin));
    }
    // Index 0 is channel "1", index 1 is "2" and index 2 is "1 Bus". A cue keeps the same switches
    // under the names "Channel 1", "Channel 2" and "Channel 1 Bus".
    for (const char* name : {"1", "2", "1 Bus"})
      channelScope.push_back(&scopeChannels.add(name, std::int32_t{0}));
    status("System Information", "Product Information", "Name").setValue(std::wstring(L"Ke7k"));
    global("Auto Create Cues", "Cue List").setValue(std::int32_t{1});
    make();
  }
  // Takes down in the reverse order of construction: preview and page were given the control by
  // reference, and the control was given the raw pointer of the GPIO root. The host goes last,
  // since the trees used by all of them live there.
  void TearDown() override {
    preview.reset();
    page.reset();
    control.reset();
    gpioRoot.reset();
    host.releaseAll();
  }

  // Adds a bay with the attributes, buttons and knobs under the names by which the tests find
  // them. The page picks its bay when it is made, so after adding a second one a test has to call
  // make again.
  virtualdesk::Bay& addControlBay(const char* name) {
    virtualdesk::Bay& added = virtualdesk::findVirtualDesk(host)->bays().add(name);
    added.getAttributes().add("Bay Type", std::wstring(L"Rovudivado"));
    for (const char* attribute :
         {"TactronixMode", "TactronixMappingMode", "ConfirmedAction", "VirtualStripTouchMappingMode"})
      added.getAttributes().add(attribute, std::wstring());
    for (const char* key : {"Recall Cue",
                            "Last Cue",
                            "Next Cue",
                            "Cue Up",
                            "Cue Down",
                            "CueListBase - Switch Scope Mode",
                            "CueListBase - Apply Changes",
                            "SnapScope - Show Scope",
                            "CueListBase - Confirm Apply Changes",
                            "CueListBase - Reorder By Timecode",
                            "CueListBase - Confirm Reorder By Timecode",
                            "CueListBase - Renumber Cue List",
                            "CueListBase - Confirm Renumber Cue List",
                            "CueList - Cue Up",
                            "CueList - Cue Down",
                            "CueList - Delete Cue",
                            "CueList - Update Cue",
                            "CueList - Confirm Delete Cue",
                            "CueList - Confirm Update Cue",
                            "Update Snapshot",
                            "Confirm Update Snapshot",
                            "CueList - Cue Comments Touch",
                            "CueList - New Cue",
                            "CueList - Dublicate Cue",
                            "CueList - Move Cue",
                            "CueList - Control Touch",
                            "CueList - All Touch",
                            "CueList - Shift Touch"})
      added.buttons().add(key).getAttributes().add("Value", std::int32_t{0});
    // Knobs sit in a collection of their own, so key and press cannot reach them. The test of the
    // go-to knob looks its value up by hand.
    for (const char* knob : {"CueList - Scroll Cue List", "CueList - Go To Cue"})
      added.knobs().add(knob).getAttributes().add("Value", std::int32_t{0});
    return added;
  }

  // May be called again in the middle of a test. The old objects are destroyed first, dependents
  // before the control, so that two pages never react to the same keys. The cue list, the trees
  // and the channels are kept.
  void make() {
    preview.reset();
    page.reset();
    control.reset();
    staticautomation::CueListControlParts parts;
    parts.cueList = cueList;
    parts.events = &timers.events();
    parts.snapshots = &snapshots;
    parts.gpio = gpioRoot.get();
    // The control gets pointers to the test's own attributes, so what it writes into the desk's
    // channel scope can be read directly from channelScope.
    for (std::size_t i = 0; i < channelScope.size(); ++i)
      parts.scopeChannels.push_back({channelScope[i]->getName(), channelScope[i]});
    control = std::make_unique<CueListControlImpl>(host, parts);
    page = std::make_unique<staticautomation::CueListScreen>(host, timers.events(), *control, snapshots);
    preview = std::make_unique<staticautomation::PreviewMode>(host, *control, engine);
  }

  // Walks category, item and attribute and returns the live attribute, so setting a value on the
  // result changes the tree itself and triggers whoever listens there.
  zelk::Attribute& status(const char* category, const char* item, const char* name) {
    return status::findStatus(host)->categories().find(category).parameters().find(item).getAttributes().find(name);
  }
  // The second argument selects another item of the "Snapshot" category. SetUp uses it for "Auto
  // Create Cues", which is kept under "Cue List".
  zelk::Attribute& global(const char* name, const char* item = "Cue Global Controls") {
    return status("Snapshot", item, name);
  }
  zelk::Attribute& cueListValue(const char* name) { return status("Snapshot", "Cue List", name); }
  zelk::Attribute& key(const char* name, virtualdesk::Bay* on = nullptr) {
    return (on != nullptr ? on : bay)->buttons().find(name).getAttributes().find("Value");
  }
  // A full press is 1 followed by 0. A held key is a different value, 2, and is set by hand in the
  // scrolling test.
  void press(const char* name, virtualdesk::Bay* on = nullptr) {
    key(name, on).setValue(std::int32_t{1});
    key(name, on).setValue(std::int32_t{0});
  }
  // Counts the key's presses (its value becoming 1).
  struct PressCounter final : zelk::AttributeEventSink {
    // The release to 0 is not counted, so one press gives one count. A counter lives on the test's
    // stack while the attribute lives on in the desk, which is why tests remove it before they
    // return.
    void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) override {
      if (attribute.getValueAsLong() == 1) ++count;
    }
    int count = 0;
  };
  // Plays the reply of the question dialog: the word written into this attribute selects the
  // command, and no check is made here that a question was asked before.
  void answer(const wchar_t* word) { bay->getAttributes().find("ConfirmedAction").setValue(std::wstring(word)); }
  std::int32_t currentIndex() { return cueListValue("Current Index").getValueAsLong(); }
  void setCurrentIndex(std::int32_t position) { cueListValue("Current Index").setValue(position); }

  // Cues of those numbers, named "C<position>", with snapshots "S<position>".
  void cues(const std::vector<double>& numbers) {
    // The position is taken before the cue is added, so names count from 0 while numbers are free:
    // cues({1, 2, 3}) gives C0, C1 and C2 with the numbers 1, 2 and 3 and the snapshots S0 to S2.
    // A second call would go on counting. A name stays with its cue, so after a deletion or a
    // reorder it tells where the cue came from.
    for (double number : numbers) {
      const std::size_t position = control->cues().size();
      cueList->addCue(number, L"S" + std::to_wstring(position));
      control->cueAt(static_cast<std::int32_t>(position))->setName(L"C" + std::to_wstring(position));
    }
    control->cueListChanged(0);
  }
  std::vector<std::string> names() {
    std::vector<std::string> found;
    for (const auto& cue : control->cues())
      found.push_back(plat::toUtf8(cue->name()));
    return found;
  }
  std::vector<double> numbers() {
    std::vector<double> found;
    for (const auto& cue : control->cues())
      found.push_back(cue->cueNumber());
    return found;
  }
  // Looks up by present position. After a reorder or a deletion the same position can mean another
  // cue, so a reference should not be taken across such a step.
  staticautomation::CueControlImpl& entry(std::size_t position) { return *control->cues()[position]; }
  // The flag stored in the cue itself, in contrast to group and channelScope, which are the desk's
  // present scope. The scope tests compare the two sides.
  zelk::Attribute& scopeFlag(std::size_t position, const char* name) {
    return entry(position).cue().events().find("SnapshotScope").getAttributes().find(name);
  }
  zelk::Attribute& group(const char* name) { return status("Snapshot", "Snapshot Scope", name); }
  // Writes the four parts separately. A part of -1 leaves the time code incomplete, which the
  // reorder test uses.
  void setTimecode(std::size_t position, std::int32_t h, std::int32_t m, std::int32_t s, std::int32_t f) {
    zelk::Attributes& receive = entry(position).receiveEvents().find("MIDIRXEvent").getAttributes();
    receive.find("TCHours").setValue(h);
    receive.find("TCMinutes").setValue(m);
    receive.find("TCSeconds").setValue(s);
    receive.find("TCFrames").setValue(f);
  }

  // Read in SetUp, so it has to be changed in a constructor. Changing it in a test body comes too
  // late.
  bool withControlBay = true;
  zelktest::ProgramFolder program;
  zelktest::ManualEvents timers;
  zelktest::TestHost host;
  cuelist::CueList* cueList = nullptr;
  virtualdesk::Bay* bay = nullptr;
  gpio::OwnedGPIO gpioRoot;
  AttributesImpl<1> scopeChannels;
  // Points into scopeChannels, in the order in which SetUp added the names.
  std::vector<zelk::Attribute*> channelScope;
  PageSnapshots snapshots;
  PageEngine engine;
  // These three are declared after the objects they refer to, so they would be destroyed before
  // them even without the resets in TearDown.
  std::unique_ptr<CueListControlImpl> control;
  std::unique_ptr<staticautomation::CueListScreen> page;
  std::unique_ptr<staticautomation::PreviewMode> preview;
};

// --- the page's keys and questions -------------------------------------------------

TEST_F(CuePageTest, FilterModeStopsNewDuplicateMoveAndTheQuestionsButNotTheSelection) {
  // One counter listens on three question keys, so its count is the sum. With the filter on, six
  // keys are pressed and it has to stay 0, while selecting all and moving down still work.
  cues({1, 2, 3});
  setCurrentIndex(0);
  PressCounter asked;
  for (const char* question :
       {"CueList - Confirm Delete Cue", "CueList - Confirm Update Cue", "Confirm Update Snapshot"})
    key(question).addEventSink(&asked);
  global("Start Filter Mode").setValue(std::int32_t{1});
  EXPECT_TRUE(page->filterMode());
  for (const char* name : {"CueList - New Cue", "CueList - Dublicate Cue", "CueList - Move Cue", "CueList - Delete Cue",
                           "Update Snapshot", "CueList - Update Cue"})
    press(name);
  EXPECT_EQ(asked.count, 0);
  EXPECT_TRUE(snapshots.journal.empty());
  EXPECT_EQ(control->cues().size(), 3u);
  EXPECT_FALSE(control->moveMode());
  press("CueList - All Touch");
  EXPECT_EQ(control->selection().size(), 3u);
  press("CueList - Cue Down");
  EXPECT_EQ(currentIndex(), 1);

  global("Start Filter Mode").setValue(std::int32_t{0});
  // All Touch has left three cues selected. The selection is emptied so that the keys below work
  // on the current cue alone.
  control->setSelection({});
  for (const char* name : {"CueList - Delete Cue", "Update Snapshot", "CueList - Update Cue"})
    press(name);
  // Three different keys were pressed once, and each one asked its own question: 1 + 1 + 1.
  EXPECT_EQ(asked.count, 3);
  press("CueList - New Cue");
  // From here on a device store is pending. New Cue is pressed twice in all, but the journal must
  // hold one store, the one from before.
  snapshots.uaPending = true;
  press("CueList - New Cue");
  EXPECT_EQ(snapshots.journal, (Journal{"storeCueSnapshot"}));
  press("CueList - Move Cue");
  EXPECT_TRUE(control->moveMode());
  EXPECT_EQ(cueListValue("Touch Move").getValueAsLong(), 1);
  for (const char* question :
       {"CueList - Confirm Delete Cue", "CueList - Confirm Update Cue", "Confirm Update Snapshot"})
    key(question).removeEventSink(&asked);
}

TEST_F(CuePageTest, WithoutStoredCuesNothingIsAskedAndMoveDoesNothing) {
  PressCounter asked;
  key("CueList - Confirm Delete Cue").addEventSink(&asked);
  // An assertion rather than an expectation, because the rest of the test means nothing if the
  // list already holds cues.
  ASSERT_EQ(cueListValue("Stored Cues").getValueAsLong(), 0);
  press("CueList - Delete Cue");
  press("CueList - Move Cue");
  EXPECT_EQ(asked.count, 0);
  EXPECT_FALSE(control->moveMode());
  EXPECT_EQ(cueListValue("Touch Move").getValueAsLong(), 0);
  key("CueList - Confirm Delete Cue").removeEventSink(&asked);
}

TEST_F(CuePageTest, EachDeleteAnswerDeletesTheSelectionAgainAndOtherWordsDoNothing) {
  cues({1, 2, 3, 4});
  setCurrentIndex(0);
  // Two words that are not commands, one of them close to looking like one: a word has to match as
  // a whole, not by its beginning.
  answer(L"SomethingElse");
  answer(L"RecallSelectedSnapshotX");
  EXPECT_EQ(control->cues().size(), 4u);
  press("CueList - All Touch");
  // Narrows the selection from four cues to the positions 0 and 1, so the answer deletes C0 and C1
  // and leaves C2 and C3.
  control->setSelection({0, 1});
  answer(L"DeleteSelectedCue");
  EXPECT_EQ(names(), (std::vector<std::string>{"C2", "C3"}));
  // The same word is written twice in a row and must act both times, so the reaction may not
  // depend on the attribute's text being different. The selection went with its cues, so C2 alone
  // is deleted.
  answer(L"DeleteSelectedCue");  // the current cue alone now
  EXPECT_EQ(names(), (std::vector<std::string>{"C3"}));
  answer(L"UpdateSelectedSnapshot");
  // C3 is at position 0 by now but keeps its own snapshot, so S3 is updated and not S0.
  EXPECT_EQ(snapshots.journal.back(), "updateSnapshot S3");
}

TEST_F(CuePageTest, AHeldPageKeyScrollsAndTheOtherKeyTurnsTheDirection) {
  // Thirty cues leave room to scroll both ways from position 10 without meeting an end of the
  // list. Their equal numbers do no harm, since scrolling goes by position.
  cues(std::vector<double>(30, 1.0));
  setCurrentIndex(10);
  // The value 2 means held. It moves nothing by itself: the steps come from the timer, 10 - 1 = 9
  // on the first tick and 9 - 2 = 7 on the second.
  key("CueList - Cue Up").setValue(std::int32_t{2});
  timers.tick("AutoScroll::Update");
  timers.tick("AutoScroll::Update");
  EXPECT_EQ(currentIndex(), 7);  // 1, then 2
  // Cue Up is still held here. The newer key takes over the direction and the step starts at 1
  // again, so 7 becomes 8 and not 10.
  key("CueList - Cue Down").setValue(std::int32_t{2});
  timers.tick("AutoScroll::Update");
  EXPECT_EQ(currentIndex(), 8);
  // Releasing the second key ends the scrolling altogether. The first key still has the value 2,
  // but the direction does not go back to it.
  key("CueList - Cue Down").setValue(std::int32_t{0});
  timers.tick("AutoScroll::Update");
  EXPECT_EQ(currentIndex(), 8);
}

TEST_F(CuePageTest, ThePageServesTheLastControlBayAndADeskWithoutOneReactsToNothing) {
  virtualdesk::Bay& second = addControlBay("Rovudivado 2");
  // The page from SetUp was made when there was one control bay. It has to be built again to
  // choose between two.
  make();
  cues({1, 2});
  setCurrentIndex(0);
  PressCounter first;
  PressCounter last;
  key("CueList - Confirm Delete Cue").addEventSink(&first);
  key("CueList - Confirm Delete Cue", &second).addEventSink(&last);
  // The same key is pressed on both bays, with one counter for each: the first bay stays at 0 and
  // the last one asks.
  press("CueList - Delete Cue");
  press("CueList - Delete Cue", &second);
  EXPECT_EQ(first.count, 0);
  EXPECT_EQ(last.count, 1);
  press("CueList - All Touch");
  EXPECT_TRUE(control->selection().empty());
  press("CueList - All Touch", &second);
  EXPECT_EQ(control->selection().size(), 2u);
  key("CueList - Confirm Delete Cue").removeEventSink(&first);
  key("CueList - Confirm Delete Cue", &second).removeEventSink(&last);
}

class CuePageWithoutControlBay : public CuePageTest {
 protected:
  // GoogleTest constructs the fixture before it calls SetUp, so the flag is already false when the
  // bay is chosen.
  CuePageWithoutControlBay() { withControlBay = false; }
};

TEST_F(CuePageWithoutControlBay, ThePageIsMadeAndReactsToNothing) {
  EXPECT_FALSE(page->servesABay());
  // Cues and the filter switch still exist in the trees without a bay. The page must simply not
  // follow them, so filterMode stays false although the switch is 1.
  cues({1, 2});
  status("Snapshot", "Cue Global Controls", "Start Filter Mode").setValue(std::int32_t{1});
  EXPECT_FALSE(page->filterMode());
  EXPECT_FALSE(control->logic().watching());
}

// --- the selected cue's fields --------------------------------------------------------

TEST_F(CuePageTest, TheCommentTheRecallSwitchesAndTheDeviceReportFollowTheCurrentCue) {
  cues({1, 2});
  setCurrentIndex(1);
  zelk::Attribute& comment = cueListValue("Selected Cue Comment");
  // The text holds an umlaut and a character outside Latin-1, so a conversion through a narrow
  // code page on the way to the cue would show.
  comment.setValue(std::wstring(L"Sänger \u263a kommt"));
  EXPECT_EQ(entry(1).comment(), L"Sänger \u263a kommt");  // every character kept
  comment.setValue(std::wstring());
  // An empty comment is replaced by the prompt text, and all three places must agree: the field,
  // the cue and the published list of comments.
  EXPECT_EQ(comment.getValueAsString(), L"please enter comments here");
  EXPECT_EQ(entry(1).comment(), L"please enter comments here");
  EXPECT_EQ(cueListValue("Cue Comments").getValueAsStringArray()[1], L"please enter comments here");

  // No device snapshot attached: the recall switch stays off.
  cueListValue("UA Recall Enable").setValue(std::int32_t{1});
  // The control takes the switch back in the field itself, so the desk does not show a recall as
  // enabled that the cue refuses.
  EXPECT_EQ(cueListValue("UA Recall Enable").getValueAsLong(), 0);
  EXPECT_FALSE(entry(1).uaRecallEnable());
  EXPECT_EQ(cueListValue("UA Snapshot Recall Enable Events").getValueAsLongArray()[1], 0);

  // A report without a device identity changes nothing.
  status("UA Info", "UA Device", "Identity").setValue(std::wstring());
  cueListValue("UA Snapshot Completed OK").setValue(std::int32_t{1});
  EXPECT_FALSE(entry(1).uaSnapshotAttached());
  status("UA Info", "UA Device", "Identity").setValue(std::wstring(L"Rack 7"));
  // The report is set back to 0 first, so that the next 1 is a new report and not a repetition of
  // the one that was ignored for want of an identity.
  cueListValue("UA Snapshot Completed OK").setValue(std::int32_t{0});
  cueListValue("UA Snapshot Completed OK").setValue(std::int32_t{1});
  EXPECT_TRUE(entry(1).uaSnapshotAttached());
  EXPECT_EQ(entry(1).uaDeviceIdentity(), L"Rack 7");
  // Nobody switched the recall on again after it was refused above: attaching the device snapshot
  // turns it on.
  EXPECT_EQ(cueListValue("UA Recall Enable").getValueAsLong(), 1);

  cueListValue("Snapshot Enable").setValue(std::int32_t{0});
  EXPECT_FALSE(entry(1).snapshotEnable());
  cueListValue("Snapshot Crossfade Time").setValue(std::int32_t{2500});
  EXPECT_EQ(entry(1).crossfadeTime(), 2500);

  // No current cue once the list is empty: the comment empties.
  control->clearCues();
  ASSERT_EQ(currentIndex(), -1);
  // Without a current cue the field is truly empty. The prompt text is for a cue whose comment was
  // cleared.
  EXPECT_EQ(comment.getValueAsString(), L"");
}

TEST_F(CuePageTest, TheGoToKnobStepsEveryFifthDetentAndSkipsTheCuesOwnNumber) {
  // The current cue is at position 1 and has the number 2, so the targets that can be reached are
  // 1 and 3.
  cues({1, 2, 3});
  setCurrentIndex(1);
  zelk::Attribute& knob = bay->knobs().find("CueList - Go To Cue").getAttributes().find("Value");
  zelk::Attribute& goToCue = global("GoToCue");
  // Each detent is one write of 1 or -1. The same value is written several times in a row, and
  // each write has to count.
  const auto turn = [&](std::int32_t value, int detents) {
    for (int i = 0; i < detents; ++i)
      knob.setValue(value);
  };
  // Four detents do nothing and the fifth selects the first number, 1. Five more step over 2, the
  // cue's own number, to 3, and another five stay at 3 because it is the last.
  turn(1, 4);
  EXPECT_EQ(goToCue.getValueAsString(), L"");
  turn(1, 1);
  EXPECT_EQ(goToCue.getValueAsString(), L"1");
  EXPECT_EQ(entry(1).targetCueNumber(), 1.0);
  turn(1, 5);
  EXPECT_EQ(goToCue.getValueAsString(), L"3");  // 2 is the cue's own
  turn(1, 5);
  EXPECT_EQ(goToCue.getValueAsString(), L"3");
  // On the way back the first five detents still show 3, and it takes five more to reach 1.
  turn(-1, 5);
  EXPECT_EQ(goToCue.getValueAsString(), L"3");
  turn(-1, 5);
  EXPECT_EQ(goToCue.getValueAsString(), L"1");
  turn(-1, 5);  // left from the first number: no target
  EXPECT_EQ(goToCue.getValueAsString(), L"");
  // No target is stored as the number 0, the same value that goToCueText turns into an empty text.
  EXPECT_EQ(entry(1).targetCueNumber(), 0.0);

  // Whole numbers lose the decimal point, fractions keep the digits they need, and zero or a
  // negative number gives no text.
  for (const auto& [number, text] : std::vector<std::pair<double, std::wstring>>{
           {10.25, L"10.25"}, {12.0, L"12"}, {1.5, L"1.5"}, {0.0, L""}, {-3.0, L""}})
    EXPECT_EQ(staticautomation::goToCueText(number), text);
  // The target is put into a cue that is not the current one, so the field can get its text only
  // from the change of the current cue that follows.
  entry(0).setTargetCueNumber(10.25);
  setCurrentIndex(0);
  EXPECT_EQ(goToCue.getValueAsString(), L"10.25");
}

TEST_F(CuePageTest, TheTimeCodeSwitchShowsTheCuesReceiveEvent) {
  cues({1, 2});
  // The receive event keeps this switch as the text "true", while the field shown for the cue is
  // the number 1.
  entry(1).receiveEvents().find("MIDIRXEvent").getAttributes().find("TCEnabled").setValue(std::wstring(L"true"));
  setCurrentIndex(1);
  EXPECT_EQ(cueListValue("Time Code Enabled").getValueAsLong(), 1);
  setCurrentIndex(0);
  EXPECT_EQ(cueListValue("Time Code Enabled").getValueAsLong(), 0);
  // Position 0 is current here, so the global switch turns off that cue, and the published list of
  // active cues has to follow at the same position.
  global("Cue Enable").setValue(std::int32_t{0});
  EXPECT_EQ(entry(0).enabled(), 0);
  EXPECT_EQ(cueListValue("Active Cues").getValueAsLongArray()[0], 0);
}

// --- the recall scope ------------------------------------------------------------------

TEST_F(CuePageTest, TheCurrentCuesScopeIsTheDesksWhilePerCueScopeIsOn) {
  staticautomation::SnapshotScopeControl& scope = *control->scopeControl();
  cues({1, 2, 3});
  // The flags are written while the cue is not current yet, so the desk can have them only from
  // loading the cue below.
  scopeFlag(1, "Channel 2").setValue(std::int32_t{1});
  scopeFlag(1, "Input Input GAIN").setValue(std::int32_t{1});
  setCurrentIndex(1);
  EXPECT_EQ(channelScope[1]->getValueAsLong(), 1);
  EXPECT_EQ(group("Input Input GAIN").getValueAsLong(), 1);
  // The desk's switch goes into the current cue, and with a selection that
  // holds it into every selected cue.
  control->setSelection({1, 2});
  group("Bus MISC FADER").setValue(std::int32_t{1});
  EXPECT_EQ(scopeFlag(1, "Bus MISC FADER").getValueAsLong(), 1);
  EXPECT_EQ(scopeFlag(2, "Bus MISC FADER").getValueAsLong(), 1);
  EXPECT_EQ(scopeFlag(0, "Bus MISC FADER").getValueAsLong(), 0);
  // A channel switch of the desk is reported by hand with its channel name. The groups in the
  // status tree need no such call.
  channelScope[2]->setValue(std::int32_t{1});
  control->scopeChanged("1 Bus");
  EXPECT_EQ(scopeFlag(1, "Channel 1 Bus").getValueAsLong(), 1);
  EXPECT_EQ(scopeFlag(2, "Channel 1 Bus").getValueAsLong(), 1);
  // Loading a cue's scope into the desk writes into no other cue.
  setCurrentIndex(2);
  // The desk's gain switch fell from 1 to 0 when cue 2 was loaded. Were that change written back
  // like a user's, cue 1 would lose its flag.
  EXPECT_EQ(scopeFlag(1, "Input Input GAIN").getValueAsLong(), 1);
  EXPECT_EQ(scopeFlag(2, "Input Input GAIN").getValueAsLong(), 0);

  // "Scope All": every watched group 1, also in the cue.
  global("Scope All").setValue(std::int32_t{1});
  for (const std::string& name : scope.groupNames()) {
    EXPECT_EQ(status("Snapshot", "Snapshot Scope", name.c_str()).getValueAsLong(), 1) << name;
    EXPECT_EQ(scopeFlag(2, name.c_str()).getValueAsLong(), 1) << name;
  }
  // The page's own switches are never scope groups.
  for (const std::string& name : scope.groupNames()) {
    EXPECT_EQ(name.find("SnapScope"), std::string::npos);
    EXPECT_EQ(name.find("ParameterState"), std::string::npos);
  }
  // This switch belongs to the page and not to the recall scope, so it has to outlast "Scope
  // None", while the gain group goes to 0.
  group("SnapScope - Input").setValue(std::int32_t{1});
  global("Scope None").setValue(std::int32_t{1});
  EXPECT_EQ(group("SnapScope - Input").getValueAsLong(), 1);
  EXPECT_EQ(group("Input Input GAIN").getValueAsLong(), 0);

  // Off: the desk's scope empties; a cue made current meanwhile is not taken.
  scope.setActive(false);
  for (zelk::Attribute* channel : channelScope)
    EXPECT_EQ(channel->getValueAsLong(), 0);
  EXPECT_EQ(group("Input Input GAIN").getValueAsLong(), 0);
  // Cue 1 has the gain flag at 1 and cue 2 has had it at 0 since "Scope None". The 0 after
  // switching on again therefore proves that cue 2's scope came back and that cue 1 was not
  // loaded.
  setCurrentIndex(1);
  scope.setActive(true);
  EXPECT_EQ(group("Input Input GAIN").getValueAsLong(), 0);  // still cue 3's scope
  EXPECT_EQ(channelScope[1]->getValueAsLong(), scopeFlag(2, "Channel 2").getValueAsLong());
}

TEST_F(CuePageTest, ANewCueTakesTheDesksScopeAndCuesWithoutVcaScopeGetAllThree) {
  // The cue configuration starts a cue with both in scope.
  channelScope[0]->setValue(std::int32_t{0});
  // Both desk switches are put to 0 before the cues are added. A 0 in the new cue can then come
  // only from the desk, because the configuration alone would give 1.
  group("Effect FX 1").setValue(std::int32_t{0});
  cues({1, 2});
  EXPECT_EQ(scopeFlag(1, "Channel 1").getValueAsLong(), 0);
  EXPECT_EQ(scopeFlag(1, "Effect FX 1").getValueAsLong(), 0);
  // Clears the three flags in both cues and sets one again in the second. Cue 0 then has none and
  // gets all three, while cue 1 has the fader flag and keeps its other two at 0: a single flag
  // counts as a choice.
  for (const char* name : {"VCA VCA LABEL", "VCA VCA FADER", "VCA VCA ASSIGN"}) {
    scopeFlag(0, name).setValue(std::int32_t{0});
    scopeFlag(1, name).setValue(std::int32_t{0});
  }
  scopeFlag(1, "VCA VCA FADER").setValue(std::int32_t{1});
  control->refreshCueScopes();
  for (const char* name : {"VCA VCA LABEL", "VCA VCA FADER", "VCA VCA ASSIGN"})
    EXPECT_EQ(scopeFlag(0, name).getValueAsLong(), 1) << name;
  EXPECT_EQ(scopeFlag(1, "VCA VCA LABEL").getValueAsLong(), 0);
  EXPECT_EQ(scopeFlag(1, "VCA VCA ASSIGN").getValueAsLong(), 0);
}

// --- preview mode --------------------------------------------------------------------------

TEST_F(CuePageTest, PreviewStoresTheDeskAndLeavingRecallsItWithProtectionOff) {
  zelk::Attribute& state = status("Desk", "Preview Mode", "State");
  zelk::Attribute& protection = status("Snapshot", "Protection Enabled", "Value");
  zelk::Attribute& show = status("Show", "Current Show", "Value");
  show.setValue(std::wstring(L"D:\\Shows\\Gala"));
  // The file name is built from the current show's folder, so the show has to be set before the
  // preview is switched on.
  const std::wstring file = L"D:\\Shows\\Gala\\Snapshots\\PreviewMode.tmp";
  EXPECT_EQ(preview->previewFile(), file);
  cues({1, 2, 3});
  setCurrentIndex(2);
  protection.setValue(std::int32_t{1});
  state.setValue(std::wstring(L"On"));
  EXPECT_EQ(engine.journal, (Journal{"make Snapshot " + plat::toUtf8(file)}));
  // The number 3.0 is remembered and not the position 2, so the cue can be found again if the list
  // moves in the meantime.
  EXPECT_EQ(preview->savedCueNumber(), 3.0);
  setCurrentIndex(0);
  // Makes the engine answer that the file exists. The journal is emptied so that it holds just
  // what leaving the preview asks for.
  engine.present = {file};
  engine.journal.clear();
  state.setValue(std::wstring(L"Off"));
  EXPECT_EQ(engine.journal, (Journal{"apply Snapshot " + plat::toUtf8(file)}));
  // The protection goes off at once and stays off until the snapshot has been read, since it could
  // otherwise keep the recall from restoring the desk.
  EXPECT_EQ(protection.getValueAsLong(), 0);
  EXPECT_EQ(currentIndex(), 2);
  EXPECT_EQ(cueListValue("Last Recalled Cue").getValueAsLong(), 2);
  // Set by hand so that the 0 expected at the end shows that the finished read clears it.
  status("Desk", "Preview Mode", "Prevent Update").setValue(std::int32_t{1});
  // A file of another name is not the preview's.
  preview->read("Snapshot", file + L" x", false);
  EXPECT_EQ(protection.getValueAsLong(), 0);
  preview->read("Snapshot", file, true);
  EXPECT_EQ(protection.getValueAsLong(), 0);
  preview->read("Snapshot", file, false);
  EXPECT_EQ(protection.getValueAsLong(), 1);
  EXPECT_EQ(status("Desk", "Preview Mode", "Prevent Update").getValueAsLong(), 0);
  EXPECT_FALSE(preview->restoring());
}

TEST_F(CuePageTest, PreviewEndsAtOnceWithoutItsFileAndAStrangeReadLeavesTheProtection) {
  zelk::Attribute& state = status("Desk", "Preview Mode", "State");
  zelk::Attribute& protection = status("Snapshot", "Protection Enabled", "Value");
  zelk::Attribute& show = status("Show", "Current Show", "Value");
  // A real folder is needed because the last part checks that a file on disk is deleted. The
  // recording engine knows nothing of the disk.
  zelktest::ScratchFolder scratch;
  const std::wstring folder = plat::fromUtf8(scratch.path().string());
  show.setValue(folder + L"\\Old");
  cues({1, 2, 3});
  setCurrentIndex(1);
  state.setValue(std::wstring(L"On"));
  // The show changes meanwhile: leaving looks in the new show, finds nothing.
  show.setValue(folder + L"\\New");
  // The path follows the show of the moment. The preview was stored under Old, but leaving looks
  // under New, where neither the engine nor the folder has the file.
  EXPECT_EQ(preview->previewFile(), folder + L"\\New\\Snapshots\\PreviewMode.tmp");
  // The selected cue's number is gone: the current cue stays.
  entry(1).setCueNumber(7.0);
  control->cueListChanged(1);
  setCurrentIndex(0);
  protection.setValue(std::int32_t{1});
  engine.journal.clear();
  state.setValue(std::wstring(L"Off"));
  EXPECT_TRUE(engine.journal.empty());
  EXPECT_EQ(currentIndex(), 0);
  // Nothing is being recalled, so the protection must not be touched: turned off here, it would
  // stay off, as no read would follow to restore it.
  EXPECT_EQ(protection.getValueAsLong(), 1);

  // A preview file read that this preview did not ask for: deleted, the
  // protection as it is.
  ASSERT_TRUE(plat::fs::createFolders(folder + L"\\New\\Snapshots"));
  const std::wstring other = folder + L"\\New\\Snapshots\\PreviewMode.tmp";
  ASSERT_TRUE(plat::fs::createFile(other, true));
  // Starts from 0, so that a wrong restoring of the earlier 1 would show at the end.
  protection.setValue(std::int32_t{0});
  preview->readFailed("Snapshot", other, false);
  EXPECT_FALSE(plat::fs::exists(other));
  // The file goes from the disk and also from the engine's cache, at the same level at which the
  // preview stores it.
  EXPECT_EQ(engine.journal, (Journal{"remove Snapshot " + plat::toUtf8(other)}));
  EXPECT_EQ(protection.getValueAsLong(), 0);
}

// --- the global commands ------------------------------------------------------------------

TEST_F(CuePageTest, ReorderByTimeCodeAsksFirstAndKeepsTheLastRecalledCue) {
  staticautomation::LogicImpl& logic = control->logic();
  ASSERT_TRUE(logic.watching());
  PressCounter asked;
  key("CueListBase - Confirm Reorder By Timecode").addEventSink(&asked);
  cues({1, 2, 3});
  // The times are 30, 10 and 20 seconds, so the order by time is C1, C2, C0.
  setTimecode(0, 0, 0, 30, 0);
  setTimecode(1, 0, 0, 10, 0);
  setTimecode(2, 0, 0, 20, 0);
  // While time codes are hidden the key does not even ask. With them shown the same key asks once
  // and raises the flag that stands for the open question.
  global("Show Time Code").setValue(std::int32_t{0});
  press("CueListBase - Reorder By Timecode");
  EXPECT_EQ(asked.count, 0);
  global("Show Time Code").setValue(std::int32_t{1});
  press("CueListBase - Reorder By Timecode");
  EXPECT_EQ(asked.count, 1);
  EXPECT_EQ(global("Reorder By Timecode").getValueAsLong(), 1);
  // C0 is the last recalled cue, at position 0. The reorder moves it to the end, so the index must
  // become 2 to mean the same cue.
  cueListValue("Last Recalled Cue").setValue(std::int32_t{0});
  answer(L"DiscardReorderByTimecode");
  EXPECT_EQ(names(), (std::vector<std::string>{"C0", "C1", "C2"}));
  EXPECT_EQ(global("Reorder By Timecode").getValueAsLong(), 0);
  // The confirming word works without a new key press, although the discard has already lowered
  // the flag.
  answer(L"ConfirmReorderByTimecode");
  EXPECT_EQ(names(), (std::vector<std::string>{"C1", "C2", "C0"}));
  EXPECT_EQ(cueListValue("Last Recalled Cue").getValueAsLong(), 2);
  EXPECT_EQ(cueListValue("Cue Names").getValueAsStringArray(), (zelk::StringArray{L"C1", L"C2", L"C0"}));
  for (std::size_t i = 0; i < 3; ++i)
    EXPECT_EQ(entry(i).cue().getAttributes().find("Index").getValueAsLong(), static_cast<std::int32_t>(i));
  key("CueListBase - Confirm Reorder By Timecode").removeEventSink(&asked);
}

TEST_F(CuePageTest, TheReorderIsTheExchangeSortsOrder) {
  // The largest 32-bit key, so an incomplete time code compares greater than the complete ones
  // used here.
  const std::uint32_t incomplete = 0xFFFFFFFFu;
  const struct {
    std::vector<std::uint32_t> keys;
    // The entry at place i is the old position of the cue that ends there. Keys {30, 10, 20} give
    // {1, 2, 0}: old position 1 comes first, then 2, then 0.
    std::vector<std::size_t> order;
  } cases[] = {
      {{30, 20, 10}, {2, 1, 0}},
      {{30, 10, 20}, {1, 2, 0}},
      {{5, 5, 5}, {0, 1, 2}},           // equal keys never exchanged with each other
      {{2, 2, 1}, {2, 1, 0}},           // but an exchange with a smaller one moves them
      {{incomplete, 7, 3}, {2, 1, 0}},  // an incomplete time code sorts last
      {{incomplete, 7, incomplete, 3}, {3, 1, 2, 0}},
      {{}, {}},
  };
  // The order among equal keys is part of the result. For {2, 2, 1} the first 2 changes places
  // with the 1 and lands behind the other 2, giving {2, 1, 0}. A stable sort would give {2, 0, 1},
  // so std::stable_sort cannot take its place.
  for (const auto& c : cases)
    EXPECT_EQ(staticautomation::exchangeSortOrder(c.keys), c.order);

  cues({1, 2, 3});
  setTimecode(0, 0, 0, 30, 0);
  setTimecode(1, 0, 0, 20, 0);
  // The hour of -1 makes this time code incomplete, so C2 stays last although its 10 seconds are
  // the smallest value.
  setTimecode(2, -1, 0, 10, 0);
  cueListValue("Last Recalled Cue").setValue(std::int32_t{1});
  // Called directly, without the question. C1 was last recalled at position 1 and moves to 0, and
  // the index goes with it.
  control->logic().reorderByTimecode();
  EXPECT_EQ(names(), (std::vector<std::string>{"C1", "C0", "C2"}));
  EXPECT_EQ(cueListValue("Last Recalled Cue").getValueAsLong(), 0);
}

TEST_F(CuePageTest, RenumberAsksFirstAndNumbersOneTwoThree) {
  PressCounter asked;
  key("CueListBase - Confirm Renumber Cue List").addEventSink(&asked);
  press("CueListBase - Renumber Cue List");
  EXPECT_EQ(asked.count, 0);  // no cues
  // Numbers with a fraction and with gaps, so that 1, 2, 3 cannot come out by chance.
  cues({1.5, 4, 10});
  press("CueListBase - Renumber Cue List");
  EXPECT_EQ(asked.count, 1);
  EXPECT_EQ(global("Renumber Cue List").getValueAsLong(), 1);
  answer(L"DiscardRenumberCue");
  EXPECT_EQ(numbers(), (std::vector<double>{1.5, 4, 10}));
  EXPECT_EQ(global("Renumber Cue List").getValueAsLong(), 0);
  // The question is asked a second time after the discard, so the flag is 1 again when the
  // confirmation has to lower it.
  press("CueListBase - Renumber Cue List");
  answer(L"ConfirmRenumberCue");
  EXPECT_EQ(numbers(), (std::vector<double>{1, 2, 3}));
  // The published list has to change together with the cues, since the desk shows the numbers from
  // there.
  EXPECT_EQ(cueListValue("Cue Numbers").getValueAsDoubleArray(), (std::vector<double>{1, 2, 3}));
  EXPECT_EQ(global("Renumber Cue List").getValueAsLong(), 0);
  key("CueListBase - Confirm Renumber Cue List").removeEventSink(&asked);
}

TEST_F(CuePageTest, TheUpdateQuestionTheScopePageAndTheMappingMode) {
  const std::wstring name41(41, L'n');
  cueListValue("Selected Cue Name").setValue(name41);
  // The attribute works both ways: the command word is written into it and the finished question
  // is read from the same place.
  cueListValue("Update String").setValue(std::wstring(L"SetUpdateName"));
  const std::wstring question = cueListValue("Update String").getValueAsString();
  EXPECT_EQ((L"Are you sure you want to update the snapshot in: " + name41).size(), 90u);
  // The fixed text has 49 characters and the name 41, together 90. The question is cut to 70,
  // which leaves 21 characters of the name, and " ..." makes it 74. With "Intro" it has 54 and
  // stays whole.
  EXPECT_EQ(question.size(), 74u);
  EXPECT_EQ(question, (L"Are you sure you want to update the snapshot in: " + name41).substr(0, 70) + L" ...");
  EXPECT_EQ(staticautomation::updateQuestion(L"Intro"), L"Are you sure you want to update the snapshot in: Intro");

  zelk::Attribute& mapping = bay->getAttributes().find("VirtualStripTouchMappingMode");
  // Switched on before the page is shown, to follow what happens to it: hiding the scope page
  // clears it, and showing the page again does not bring it back.
  group("SnapScope - Input").setValue(std::int32_t{1});
  press("SnapScope - Show Scope");
  EXPECT_EQ(global("Show Scope").getValueAsLong(), 1);
  EXPECT_EQ(mapping.getValueAsString(), L"CueList");
  press("SnapScope - Show Scope");
  EXPECT_EQ(global("Show Scope").getValueAsLong(), 0);
  EXPECT_EQ(mapping.getValueAsString(), L"CueListNoScope");
  EXPECT_EQ(group("SnapScope - Input").getValueAsLong(), 0);
  press("SnapScope - Show Scope");
  EXPECT_EQ(mapping.getValueAsString(), L"CueList");
  EXPECT_EQ(group("SnapScope - Input").getValueAsLong(), 0);

  global("Start Filter Mode").setValue(std::int32_t{1});
  // The switch is a request: the mapping mode is worked out once, here for the filter mode, and
  // the switch falls back to 0 so that it can be set again.
  global("Calculate Mapping Mode").setValue(std::int32_t{1});
  EXPECT_EQ(bay->getAttributes().find("TactronixMappingMode").getValueAsString(), L"RecallAndUpdateTactronix");
  EXPECT_EQ(global("Calculate Mapping Mode").getValueAsLong(), 0);
  // Another request that puts itself back to 0. The last press of Show Scope left the scope page
  // open, which is the state tested here.
  global("Reset Scope").setValue(std::int32_t{1});  // the scope page is shown
  EXPECT_EQ(global("Reset Scope").getValueAsLong(), 0);
}

}  // namespace
