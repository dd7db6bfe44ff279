// The static automation on a Di6's (and a Ta6r's) shipped trees, started by
// the host with every plug-in of the program folder on a fresh data folder:
// the first start's configuration, a show saved through the service and
// loaded back by "Current Show", the configuration recall of the next start;
// then the snapshot control's tables over the real engine, each on a
// snapshot control of the test's own (the plug-in's own stopped first) with
// the recording cue list as its cue list control.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "clipboard/Clipboard.h"
#include "events/ZelkEvents.h"
#include "messagelog/MessageLog.h"
#include "platform/fs.h"
#include "platform/text.h"
#include "q47simulation/ZelkQ47Simulation.h"
#include "snapshots/Snapshots.h"
#include "staticautomation/ShowFolders.h"
#include "staticautomation/SnapshotControl.h"
#include "staticautomation/SnapshotControlImpl.h"
#include "staticautomation/StaticAutomation.h"
#include "xml/ZelkXml.h"
#include "zelk/Attribute.h"
#include "zelk/Plugins.h"
#include "zelktest/message_pump.h"
#include "zelktest/recording_cue_list.h"
#include "zelktest/scratch_folder.h"
#include "zelktest/started_host.h"

namespace {

namespace fs = std::filesystem;
using staticautomation::appendPath;
using staticautomation::SnapshotControlImpl;

// Channel 1's fader level is the probe of the save and recall tests: it is set before a store,
// moved away, and must return with the recall. The fader() helper dereferences the lookup
// unchecked, so this path has to exist in every tree a test using it is run on.
constexpr char kFader[] = "Mixer\\Channels\\1\\Functions\\Fader\\Parameters\\Level\\Attributes\\AudioValue";

// Every value a long or double attribute takes.
class Values final : public zelk::AttributeEventSink {
 public:
  // The sink registers itself by address and keeps a reference, so the attribute must outlive it
  // and the sink must stay where it was built. Tests that compare "seen" with an exact list such
  // as {1, 0} count on registration itself recording nothing.
  explicit Values(zelk::Attribute& attribute) : attribute_(attribute) { attribute_.addEventSink(this); }
  ~Values() { attribute_.removeEventSink(this); }
  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) override {
    // The getter follows the attribute's type, and both branches end as a double. Switches and
    // counters can therefore be compared with plain numbers in the same vector that holds levels.
    seen.push_back(attribute.getType() == zelk::kTypeDouble ? attribute.getValueAsDouble()
                                                            : attribute.getValueAsLong());
  }
  std::vector<double> seen;

 private:
  zelk::Attribute& attribute_;
};

// Every text a string attribute takes.
class Texts final : public zelk::AttributeEventSink {
 public:
  explicit Texts(zelk::Attribute& attribute) : attribute_(attribute) { attribute_.addEventSink(this); }
  ~Texts() { attribute_.removeEventSink(this); }
  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) override {
    seen.push_back(attribute.getValueAsString());
  }
  // Looks through the whole history, not the value now held: a marker text may be replaced by a
  // show folder before the test gets to look.
  bool saw(const std::wstring& text) const { return std::find(seen.begin(), seen.end(), text) != seen.end(); }
  std::vector<std::wstring> seen;

 private:
  zelk::Attribute& attribute_;
};

// The parameter is the product name handed to the host. Each test gets a host and a scratch folder
// of its own, so files written by one test are not found by the next. Derived fixtures call this
// SetUp first and wrap it in ASSERT_NO_FATAL_FAILURE, because a failed ASSERT only leaves the
// function it stands in.
class StaticAutomationTest : public testing::TestWithParam<const wchar_t*> {
 protected:
  void SetUp() override {
    host_ = zelktest::startedHost(programFolder(), GetParam(), appData());
    ASSERT_NE(host_->getPlugin(L"StaticAutomation"), nullptr) << "the plug-in did not start";
  }
  void TearDown() override {
    // googletest runs TearDown after a failed SetUp too, so the host may not be there. The
    // callback lets messages be handled while the plug-ins stop.
    if (host_) host_->stop([] { zelktest::pumpMessages(); });
  }
  // The same data folder again, as the next start of the console.
  void restart() {
    // The stop has to come first: the assignment below builds the new host before it destroys the
    // old one, and both use the same data folder. Attribute references taken before a restart
    // belong to the old host. The accessors of this class look their attribute up on every call,
    // so they are right again afterwards.
    host_->stop([] { zelktest::pumpMessages(); });
    host_ = zelktest::startedHost(programFolder(), GetParam(), appData());
  }
  fs::path appData() const { return scratch_.path() / "appdata"; }
  // The program folder of the build.
  static std::wstring programFolder() { return plat::fromUtf8(std::getenv("ZELK_OUT_DIR")); }

  zelk::Plugins& host() { return host_->plugins(); }
  zelk::Attribute& status(const std::string& category, const std::string& parameter, const std::string& name) {
    zelk::Attribute* attribute =
        host_->getAttribute("Status\\Categories\\" + category + "\\Parameters\\" + parameter + "\\Attributes\\" + name);
    // The exception ends the test with the name of the absent attribute, where a null dereference
    // would end the whole test program.
    if (attribute == nullptr) throw std::runtime_error("no status attribute " + parameter + " " + name);
    return *attribute;
  }
  zelk::Attribute& currentShow() { return status("Show", "Current Show", "Value"); }
  zelk::Attribute& isLoading() { return status("Show", "Current Show", "IsLoading"); }
  zelk::Attribute& saving() { return status("Show", "Show Save In Progress", "Value"); }
  zelk::Attribute& firstSnapshotApplied() { return status("Snapshot", "First Snapshot Applied", "Value"); }
  zelk::Attribute& fader() { return *host_->getAttribute(kFader); }
  zelk::Attribute& scope(const char* name) {
    return *host_->getAttribute(std::string("Isolation\\Trees\\Snapshot\\Attributes\\") + name);
  }

  std::wstring data() { return host().getValue(L"DataDirectory"); }
  std::wstring shows() { return appendPath(data(), L"Shows"); }
  std::wstring show(const std::wstring& name) { return appendPath(shows(), name); }
  // The plug-in's paths are wide strings with backslashes. They have to be mapped to the
  // platform's form before std::filesystem may touch them, while exists() hands them to the
  // platform layer as they are.
  static fs::path native(const std::wstring& path) { return fs::path(plat::toUtf8(plat::fs::mapPath(path))); }
  static bool exists(const std::wstring& path) { return plat::fs::exists(path); }

  // The types are a bit mask, as in kError | kSysError, and the default of -1 has all bits set.
  // Without a message log the answer is an empty list.
  std::vector<events::LogmessageData> messages(const std::wstring& category, std::int32_t types = -1) {
    auto* log = messagelog::findMessageLog(host());
    return log != nullptr ? log->getLogmessages(messagelog::LogmessageFilter{category, types})
                          : std::vector<events::LogmessageData>{};
  }
  // Compares the whole text, so an expected message has to be spelled to the last character,
  // "Loading show done." with its full stop. Tests that know only a part of the text search
  // messages() themselves.
  bool logged(const std::wstring& text, std::int32_t types = -1) {
    const auto kept = messages(L"StaticAutomation", types);
    return std::any_of(kept.begin(), kept.end(),
                       [&](const events::LogmessageData& message) { return message.text == text; });
  }

  // The flag must be 1 as soon as the call returns. This is what gives the wait for 0 its meaning:
  // without it the wait could end before the save had begun.
  void saveAndWait(staticautomation::StaticAutomation& service, const std::wstring& folder) {
    service.saveShowAs(folder);
    EXPECT_EQ(saving().getValueAsLong(), 1);
    ASSERT_TRUE(zelktest::pumpUntil([&] { return saving().getValueAsLong() == 0; }, std::chrono::seconds(20)));
  }
  // Relies on IsLoading being raised while setValue runs, otherwise the wait would end at once. To
  // load the folder that "Current Show" already holds, callers first set another value, so that
  // the assignment is a change.
  void loadAndWait(const std::wstring& folder) {
    currentShow().setValue(folder);
    ASSERT_TRUE(zelktest::pumpUntil([&] { return isLoading().getValueAsLong() == 0; }, std::chrono::seconds(20)));
  }
  staticautomation::StaticAutomation& service() { return *staticautomation::findStaticAutomation(host()); }

  // Declared before the host, and so destroyed after it: the folder is still there while the host
  // object goes away.
  zelktest::ScratchFolder scratch_{"staticautomation-plugin"};
  std::unique_ptr<zelkhost::InProcessHost> host_;
};

// --- the plug-in ------------------------------------------------------------

// Without a default show the show menu saves the state in force as "Empty
// Show" and makes it current: the tests begin once it is loaded.
class ThePlugin : public StaticAutomationTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(StaticAutomationTest::SetUp());
    // All three conditions are needed together. "Current Show" names the folder while its load may
    // still be running, and a test that starts then would see its own values overwritten by the
    // rest of the load.
    ASSERT_TRUE(zelktest::pumpUntil(
        [&] {
          return currentShow().getValueAsString() == show(L"Empty Show") && isLoading().getValueAsLong() == 0 &&
                 saving().getValueAsLong() == 0;
        },
        std::chrono::seconds(20)));
  }
};

TEST_P(ThePlugin, StartsAfterItsDependenciesAndWritesTheFirstConfiguration) {
  const std::vector<std::wstring> started = host_->loadedPlugins();
  // Gives the position in the start order. A plug-in that did not start gets the list's size,
  // which is greater than any real position, so the comparison below fails for an absent
  // dependency as well as for a late one.
  const auto at = [&](const wchar_t* name) {
    return std::find(started.begin(), started.end(), name) - started.begin();
  };
  for (const wchar_t* first : {L"Snapshots", L"CueList", L"Isolation", L"Files", L"Q47Simulation", L"Clipboard",
                               L"Status", L"MessageLog", L"GPIO", L"Mixer"})
    EXPECT_LT(at(first), at(L"StaticAutomation")) << plat::toUtf8(first);

  const std::wstring config = appendPath(shows(), L"Config");
  // The configuration is written in two layouts, and the files may appear one after the other, so
  // the wait asks for both.
  ASSERT_TRUE(zelktest::pumpUntil([&] { return exists(config + L".snp_v3") && exists(config + L".snp"); },
                                  std::chrono::seconds(10)));
  EXPECT_EQ(firstSnapshotApplied().getValueAsLong(), 1);
  ASSERT_NE(service().cueListControl(), nullptr);
  EXPECT_EQ(service().cueListControl()->cueAt(0), nullptr) << "a fresh console has no cue";
  // Only the show menu's load of "Empty Show" is told.
  for (const auto& message : messages(L"StaticAutomation"))
    EXPECT_EQ(message.type, messagelog::kSysInfo) << plat::toUtf8(message.text);
}

// Without racks no card is in the I/O trees, so the product level has
// nothing to store: the save leaves no product file (and takes away the one
// of an earlier save), and neither the load nor the next start's recall of
// the show reports a failure.
TEST_P(ThePlugin, ASavedShowLoadsBackAndTheNextStartRecallsIt) {
  const std::wstring gala = show(L"Gala");
  fs::create_directories(native(gala));
  for (const wchar_t* stale : {L"Di6.snp_v3", L"Di6.snp"})
    std::ofstream(native(appendPath(gala, stale))) << "from a save with cards";
  // -10 is the value the save has to keep. The fader is moved to 0 before the load, so finding -10
  // again proves that the file was read and applied.
  fader().setValue(-10.0);
  ASSERT_NO_FATAL_FAILURE(saveAndWait(service(), gala));
  for (const wchar_t* file : {L"Show.snp_v3", L"CueList.snp_v4_8", L"CueList.snp_v3", L"StartSnapshot.snp_v3",
                              L"GlobalFilter.snp_v3", L"Show.snp", L"StartSnapshot.snp"})
    EXPECT_TRUE(exists(appendPath(gala, file))) << plat::toUtf8(file);
  for (const wchar_t* file : {L"Di6.snp_v3", L"Di6.snp"})
    EXPECT_FALSE(exists(appendPath(gala, file))) << plat::toUtf8(file);
  // Collects the errors of the snapshot engine and of this plug-in as texts. Comparing them with
  // an empty list, not just counting them, makes a failed check print what was reported.
  const auto failures = [&] {
    std::vector<std::string> told;
    for (const wchar_t* category : {L"Snapshots", L"StaticAutomation"})
      for (const auto& message : messages(category, messagelog::kError | messagelog::kSysError))
        told.push_back(plat::toUtf8(message.text));
    return told;
  };
  EXPECT_TRUE(fs::is_directory(native(appendPath(gala, L"Snapshots"))));
  EXPECT_TRUE(fs::is_directory(native(appendPath(gala, L"UA_Snapshots"))));
  EXPECT_EQ(currentShow().getValueAsString(), show(L"Empty Show")) << "a save selects no show";

  fader().setValue(0.0);
  {
    // The sinks live in a block of their own because the restart below replaces the host. Their
    // destructors unregister from attributes of the old host and have to run before it is gone.
    Values loading(isLoading());
    Values progress(status("Files", "Progress", "Value"));
    ASSERT_NO_FATAL_FAILURE(loadAndWait(gala));
    EXPECT_NEAR(fader().getValueAsDouble(), -10.0, 0.01);
    ASSERT_FALSE(loading.seen.empty());
    EXPECT_EQ(loading.seen.front(), 1);
    EXPECT_EQ(loading.seen.back(), 0);
    // The progress has to start below 1, never step back and end at exactly 1. Two values are the
    // least that can show a start and an end.
    ASSERT_GE(progress.seen.size(), 2u);
    EXPECT_LT(progress.seen.front(), 1.0);
    EXPECT_DOUBLE_EQ(progress.seen.back(), 1.0);
    EXPECT_TRUE(std::is_sorted(progress.seen.begin(), progress.seen.end()));
    EXPECT_TRUE(logged(L"Loading show " + gala, messagelog::kSysInfo));
    EXPECT_TRUE(logged(L"Loading show done.", messagelog::kSysInfo));
    std::wstring folder;
    service().snapshotControl().showFolder(folder);
    EXPECT_EQ(folder, gala);
    EXPECT_EQ(failures(), std::vector<std::string>{});
  }

  // The stop stores the configuration; the next start recalls it, and with
  // it the show.
  restart();
  // The folder name alone would be too early a sign, since it stands in "Current Show" before the
  // levels are applied. The fader is read only when the load has ended too.
  ASSERT_TRUE(
      zelktest::pumpUntil([&] { return currentShow().getValueAsString() == gala && isLoading().getValueAsLong() == 0; },
                          std::chrono::seconds(20)));
  EXPECT_NEAR(fader().getValueAsDouble(), -10.0, 0.01);
  EXPECT_TRUE(logged(L"Loading show " + gala, messagelog::kSysInfo));
  EXPECT_EQ(failures(), std::vector<std::string>{});
}

// A show of short-layout files only (the engine's short writer: show, start
// snapshot, cue list and three snapshots, two cues sharing one and one no cue
// names) loads converted: four cues, none sharing a file, the first current;
// a snapshot file deleted and the show loaded again marks its cue.
TEST_P(ThePlugin, AShowOfShortFilesLoadsConvertedAndMissingSnapshotsAreMarked) {
  staticautomation::CueListControl& cueList = *service().cueListControl();
  const std::wstring old = show(L"Old");
  const auto snapshot = [&](const std::wstring& name) { return appendPath(appendPath(old, L"Snapshots"), name); };
  // The show is saved to create its folder and files, then loaded so that it is the current one
  // when the cue list is stored further down.
  ASSERT_NO_FATAL_FAILURE(saveAndWait(service(), old));
  ASSERT_NO_FATAL_FAILURE(loadAndWait(old));
  cueList.clearCues();
  for (const wchar_t* name : {L"Shared", L"Shared", L"Solo"})
    cueList.insertCue(name, true);
  ASSERT_NE(cueList.cueAt(2), nullptr);
  service().snapshotControl().storeCueList();
  // The writes must have ended before files are copied and removed by hand. A write still under
  // way could put a long file back after its removal, and the show would no longer consist of
  // short files only.
  ASSERT_TRUE(snapshots::findSnapshots(host())->waitForWrites(10000));
  // Each snapshot file is a copy of the start snapshot, which is a valid short file. Their content
  // does not matter here, only which names exist: two are used by cues, and "Intro" by none.
  for (const wchar_t* name : {L"Shared", L"Solo", L"Intro"})
    fs::copy_file(native(appendPath(old, L"StartSnapshot.snp")), native(snapshot(name) + L".snp"));
  // Takes away the long layouts of the show's own folder. The iterator does not enter "Snapshots",
  // and need not: the test put only short files there.
  for (const auto& entry : fs::directory_iterator(native(old))) {
    const std::string name = entry.path().filename().string();
    if (name.ends_with(".snp_v3") || name.ends_with(".snp_v4_8")) fs::remove(entry.path());
  }
  ASSERT_TRUE(exists(appendPath(old, L"CueList.snp")));
  // With the list emptied, cues found later can only come from the load. "Current Show" is emptied
  // as well, because it still holds this folder and the next assignment has to change it.
  cueList.clearCues();
  currentShow().setValue(std::wstring());
  ASSERT_NO_FATAL_FAILURE(loadAndWait(old));
  zelk::Attribute& names = status("Snapshot", "Cue List", "Cue Snapshot Names");
  // Four is the three stored cues, Shared, Shared and Solo, plus one made for Intro. The names are
  // polled because they may be complete only after IsLoading has dropped.
  ASSERT_TRUE(zelktest::pumpUntil([&] { return names.getValueAsStringArray().size() == 4; }, std::chrono::seconds(10)))
      << names.getValueAsStringArray().size() << " cues";
  const zelk::StringArray loaded = names.getValueAsStringArray();
  EXPECT_EQ(loaded[0], L"Shared");
  // The name of the copy is left open. What counts is that it differs from "Shared" and that a
  // file of that name exists, so that changing one cue's snapshot leaves the other's alone.
  EXPECT_NE(loaded[1], L"Shared") << "the second cue has a copy";
  EXPECT_EQ(loaded[2], L"Solo");
  EXPECT_EQ(loaded[3], L"Intro") << "the snapshot no cue named";
  EXPECT_TRUE(exists(snapshot(loaded[1]) + L".snp"));
  EXPECT_EQ(status("Snapshot", "Cue List", "Current Index").getValueAsLong(), 0);

  // Its file gone, the cue shows "notAvailable" after the next load.
  fs::remove(native(snapshot(L"Solo") + L".snp"));
  currentShow().setValue(std::wstring());
  ASSERT_NO_FATAL_FAILURE(loadAndWait(old));
  // The size is checked before the third entry is read, since the list may be shorter while it is
  // being filled. The cue keeps its place, and only its name changes.
  EXPECT_TRUE(zelktest::pumpUntil(
      [&] {
        const zelk::StringArray now = names.getValueAsStringArray();
        return now.size() == 4 && now[2] == L"notAvailable";
      },
      std::chrono::seconds(10)));
}

// The last argument builds the readable end of the test name from the parameter. googletest takes
// only letters, digits and underscores there, so a product name with other characters would need
// converting.
INSTANTIATE_TEST_SUITE_P(Di6, ThePlugin, testing::Values(L"Di6"),
                         [](const testing::TestParamInfo<const wchar_t*>& info) { return plat::toUtf8(info.param); });

// --- the snapshot control's tables -------------------------------------------

class TheSnapshotControl : public StaticAutomationTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(StaticAutomationTest::SetUp());
    // The plug-in's own control, once its configuration is recalled, stores
    // it and goes; one of the test's own takes its place.
    ASSERT_TRUE(zelktest::pumpUntil([&] { return currentShow().getValueAsString() != L"__Uninitialized"; }));
    // The show menu, which selects shows through "Current Show", goes first,
    // and with it the "Empty Show" it made current: the test's control starts
    // without a show.
    host_->getPlugin(L"ShowManagement")->stop();
    host_->getPlugin(L"StaticAutomation")->stop();
    // The show menu's save left this folder behind. Removing it leaves the show folder without a
    // show the test did not make.
    fs::remove_all(native(show(L"Empty Show")));
    makeControl();
  }
  void TearDown() override {
    // The control goes before the pool it points to, and both go before the base class stops the
    // host whose services they use.
    control.reset();
    pool.reset();
    StaticAutomationTest::TearDown();
  }

  // Replaces the control and its pool, and serves as a restart of the control within a running
  // host. The old control must go first: it holds a plain pointer to the old pool, and its
  // destruction still stores the configuration.
  void makeControl() {
    control.reset();
    pool = std::make_unique<staticautomation::SnapshotPool>(host(), *xml::findXml(host()));
    staticautomation::SnapshotControlParts parts;
    parts.pool = pool.get();
    parts.engine = snapshots::findSnapshots(host());
    parts.events = events::findEvents(host());
    parts.simulation = q47simulation::findQ47Simulation(host());
    parts.xml = xml::findXml(host());
    parts.post = messagelog::posterFor(host());
    control = std::make_unique<SnapshotControlImpl>(host(), parts);
    // The recording cue list takes the real one's place here, so the calls the control makes can
    // be read as texts. It belongs to the fixture and is declared before the control, which
    // therefore never outlives it.
    control->setCueListControl(&cues);
    // "__Uninitialized" stands in "Current Show" until the recall of the configuration is through.
    // A test that went on earlier could have its own show replaced by that recall.
    ASSERT_TRUE(zelktest::pumpUntil([&] { return currentShow().getValueAsString() != L"__Uninitialized"; }));
  }

  // A show saved and loaded.
  void openShow(const std::wstring& folder) {
    // Saving and loading both leave calls in the recording cue list. They are cleared at the end,
    // so the counts of a test cover only what it does itself.
    control->saveShowAs(folder);
    ASSERT_TRUE(zelktest::pumpUntil([&] { return saving().getValueAsLong() == 0; }, std::chrono::seconds(20)));
    ASSERT_NO_FATAL_FAILURE(loadAndWait(folder));
    ASSERT_EQ(control->currentShowFolder(), folder);
    cues.calls.clear();
  }
  // Gives the path without an extension. Callers add ".snp_v3" or ".snp", as a snapshot has one
  // file of each layout.
  std::wstring snapshotFile(const std::wstring& folder, const std::wstring& name) {
    return appendPath(appendPath(folder, L"Snapshots"), name);
  }
  // Plays the cue list's part: the control picks the next free name from this attribute, and the
  // recording cue list does not fill it. Until a test sets it again, the same name is given out
  // again, as with the two copies that are both called "Snapshot     2".
  void names(const std::vector<std::wstring>& list) {
    status("Snapshot", "Cue List", "Cue Snapshot Names").setValue(list);
  }
  std::size_t count(const std::string& call) { return std::count(cues.calls.begin(), cues.calls.end(), call); }

  zelktest::RecordingCueList cues;
  std::unique_ptr<staticautomation::SnapshotPool> pool;
  std::unique_ptr<SnapshotControlImpl> control;
};

TEST_P(TheSnapshotControl, StoresNewSnapshotsUnderTheNextNameAndTellsTheCueList) {
  const std::wstring gala = show(L"Gala");
  // Without a show there is no folder to store into, and the answer is an empty name, not
  // "notAvailable".
  EXPECT_EQ(control->storeSnapshot(), L"") << "no show loaded";
  ASSERT_NO_FATAL_FAILURE(openShow(gala));
  names({});
  const std::wstring first = control->storeSnapshot();
  EXPECT_EQ(first, L"Snapshot     1");
  // The cue gets "Snapshot     1" again, since the list of names is still empty. The key press
  // further down gives number 2 only because the test has entered the first name by then.
  control->storeCueSnapshot();
  const std::wstring cue = snapshotFile(gala, L"Snapshot     1");
  ASSERT_TRUE(zelktest::pumpUntil([&] { return exists(cue + L".snp_v3") && exists(cue + L".snp"); }));
  EXPECT_EQ(count("insertCue Snapshot     1"), 1u);
  EXPECT_TRUE(
      zelktest::pumpUntil([&] { return count("snapshotWritten Snapshot " + plat::toUtf8(cue) + ".snp") == 1; }));

  // The "Store Snapshot" key of the control bay stores as the cue list
  // does, its LED lit while it is held; "Desk Snap Global" 0 gives a cue
  // without a snapshot; a read-only show stores nothing.
  names({L"Snapshot     1"});
  ASSERT_EQ(control->keys(), 2u);
  zelk::Attribute* key =
      host_->getAttribute("VirtualDesk\\Bays\\Rovudivado 1\\Buttons\\Store Snapshot\\Attributes\\Value");
  zelk::Attribute* led =
      host_->getAttribute("VirtualDesk\\Bays\\Rovudivado 1\\Leds\\Store Snapshot\\Attributes\\Value");
  ASSERT_NE(key, nullptr);
  ASSERT_NE(led, nullptr);
  // The cue is expected as soon as setValue returns, without pumping messages: the key is handled
  // within the call.
  key->setValue(std::int32_t{1});
  EXPECT_EQ(count("insertCue Snapshot     2"), 1u);
  EXPECT_EQ(led->getValueAsLong(), 1);
  key->setValue(std::int32_t{0});
  control->pressed(2, 1);
  EXPECT_EQ(count("insertCue Snapshot     2"), 1u) << "a release or another key stores nothing";
  status("Snapshot", "Cue Global Controls", "Desk Snap Global").setValue(std::int32_t{0});
  control->storeCueSnapshot();
  EXPECT_EQ(count("insertCue notAvailable"), 1u);
  status("Snapshot", "Cue Global Controls", "Desk Snap Global").setValue(std::int32_t{1});
  status("Show", "Current Show", "IsReadOnly").setValue(std::int32_t{1});
  // The number of calls before the three refused actions. It must be unchanged after them, as a
  // read-only show may not get so much as a cue without a snapshot. The refused store answers with
  // an empty name, the refused copy with "notAvailable".
  const std::size_t calls = cues.calls.size();
  control->storeCueSnapshot();
  EXPECT_EQ(control->storeSnapshot(), L"");
  EXPECT_EQ(control->copySnapshot(L"Snapshot     1"), L"notAvailable");
  EXPECT_EQ(cues.calls.size(), calls);
}

TEST_P(TheSnapshotControl, RecallsThroughTheSnapshotScopeOnlyWhileAGlobalSwitchIsOn) {
  const std::wstring gala = show(L"Gala");
  ASSERT_NO_FATAL_FAILURE(openShow(gala));
  names({});
  fader().setValue(-10.0);
  const std::wstring name = control->storeSnapshot();
  // The recalls below read the long file, so it has to exist before the first of them.
  ASSERT_TRUE(zelktest::pumpUntil([&] { return exists(snapshotFile(gala, name) + L".snp_v3"); }));
  fader().setValue(0.0);

  // Which parts of a channel the scope leaves alone is the isolation
  // client's: without protection every value is recalled.
  status("Snapshot", "Protection Enabled", "Value").setValue(std::int32_t{0});
  zelk::Attribute& desk = status("Snapshot", "Cue Global Controls", "Desk Snap Global");
  zelk::Attribute& apply = status("Snapshot", "Cue Global Controls", "Start Apply Changes");
  // With both switches off the recall must have no effect at all: the crossfade keeps its 300
  // although 500 is asked for, the scope stays unused and the file is not read.
  desk.setValue(std::int32_t{0});
  apply.setValue(std::int32_t{0});
  scope("Crossfade").setValue(std::int32_t{300});
  control->recallSnapshot(name, false, 2, 500, true, true);
  // There is no event to wait for when nothing is to happen, so the test gives a wrong recall a
  // fixed time to show itself.
  zelktest::pumpFor(std::chrono::milliseconds(300));
  EXPECT_EQ(scope("Crossfade").getValueAsLong(), 300);
  EXPECT_EQ(scope("Use Scope").getValueAsLong(), 0);
  EXPECT_EQ(fader().getValueAsDouble(), 0.0);
  EXPECT_EQ(count("snapshotRead Snapshot " + plat::toUtf8(snapshotFile(gala, name)) + ".snp_v3"), 0u);

  // "current" is the crossfade before the recall, "asked" the time passed to it and "set" what the
  // attribute must hold afterwards.
  struct Case {
    std::int32_t current;
    std::int32_t asked;
    std::int32_t set;
  };
  apply.setValue(std::int32_t{1});
  // A time that differs from the current one is set as it is: 300 becomes 0, and 0 becomes 250.
  // Asking for the 500 that is already there sets 501, so the attribute takes a new value in this
  // case too.
  for (const Case test : {Case{300, 0, 0}, Case{500, 500, 501}, Case{0, 250, 250}}) {
    scope("Crossfade").setValue(test.current);
    // Built anew in each round, so it holds only this recall's values. The scope is switched on
    // for the recall and off once the file is read, and a missing 0 would leave it on for whatever
    // is applied next.
    Values use(scope("Use Scope"));
    control->recallSnapshot(name, false, 3, test.asked, true, false);
    EXPECT_EQ(scope("Crossfade").getValueAsLong(), test.set) << test.current << " " << test.asked;
    EXPECT_EQ(scope("SwitchPosition").getValueAsLong(), 3);
    ASSERT_TRUE(zelktest::pumpUntil([&] { return use.seen.size() >= 2; })) << "set, then cleared by the read";
    EXPECT_EQ(use.seen, (std::vector<double>{1, 0}));
  }
  EXPECT_TRUE(zelktest::pumpUntil([&] { return std::abs(fader().getValueAsDouble() + 10.0) < 0.01; }));
  // Here the second argument is true, and the scope's automatic mode switch follows the same
  // pattern: on for this recall, then off again.
  Values autoMode(scope("Use AutoMode from Scope"));
  control->recallSnapshot(name, true, 0, 0, true, false);
  EXPECT_TRUE(zelktest::pumpUntil([&] { return autoMode.seen == std::vector<double>{1, 0}; }));

  // "Undo Snapshot" gives back the values before the last recall at once.
  fader().setValue(-20.0);
  control->recallSnapshot(name, false, 0, 0, true, false);
  ASSERT_TRUE(zelktest::pumpUntil([&] { return std::abs(fader().getValueAsDouble() + 10.0) < 0.01; }));
  host_->getAttribute("VirtualDesk\\Bays\\Rovudivado 1\\Buttons\\Undo Snapshot\\Attributes\\Value")
      ->setValue(std::int32_t{1});
  EXPECT_NEAR(fader().getValueAsDouble(), -20.0, 0.01);
}

TEST_P(TheSnapshotControl, CopiesRenamesUpdatesAndDeletesTheFilesOfANamedSnapshot) {
  const std::wstring gala = show(L"Gala");
  ASSERT_NO_FATAL_FAILURE(openShow(gala));
  names({});
  control->storeCueSnapshot();
  const std::wstring first = snapshotFile(gala, L"Snapshot     1");
  ASSERT_TRUE(zelktest::pumpUntil([&] { return exists(first + L".snp_v3") && exists(first + L".snp"); }));
  names({L"Snapshot     1"});

  // A copy without files still names a new snapshot.
  EXPECT_EQ(control->copySnapshot(L"Gone"), L"Snapshot     2");
  EXPECT_FALSE(exists(snapshotFile(gala, L"Snapshot     2") + L".snp_v3"));
  EXPECT_EQ(control->copySnapshot(L"Snapshot     1"), L"Snapshot     2");
  EXPECT_TRUE(exists(snapshotFile(gala, L"Snapshot     2") + L".snp_v3"));
  EXPECT_TRUE(exists(snapshotFile(gala, L"Snapshot     2") + L".snp"));
  // A copy that fails answers "notAvailable" and says why.
  names({L"Snapshot     1", L"Snapshot     2"});
  // A folder with something in it stands where the copy's long file would go. It makes the copy
  // fail without relying on file permissions, which would not stop a privileged user.
  fs::create_directories(native(snapshotFile(gala, L"Snapshot     3") + L".snp_v3") / "in the way");
  EXPECT_EQ(control->copySnapshot(L"Snapshot     1"), L"notAvailable");
  const auto errors = messages(L"StaticAutomation", messagelog::kError);
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors.back().text.find(L"Snapshot     1"), std::wstring::npos);
  fs::remove_all(native(snapshotFile(gala, L"Snapshot     3") + L".snp_v3"));

  // The rename of the current cue's snapshot, made unique.
  names({L"Snapshot     1", L"Snapshot     2", L"Song"});
  // The current index picks the snapshot to rename: 0 is "Snapshot     1". The wish "Song" is
  // taken by the third entry, so the files become "Song1", and the argument, passed by reference,
  // tells the caller the name really used.
  status("Snapshot", "Cue List", "Current Index").setValue(std::int32_t{0});
  std::wstring song = L"Song";
  EXPECT_TRUE(control->renameSnapshot(song));
  EXPECT_EQ(song, L"Song1");
  EXPECT_TRUE(exists(snapshotFile(gala, L"Song1") + L".snp_v3"));
  EXPECT_TRUE(exists(snapshotFile(gala, L"Song1") + L".snp"));
  EXPECT_FALSE(exists(first + L".snp_v3"));
  // Index 5 lies past the end of the three names, so there is nothing to rename. The call answers
  // false and creates no file.
  status("Snapshot", "Cue List", "Current Index").setValue(std::int32_t{5});
  std::wstring far = L"Far";
  EXPECT_FALSE(control->renameSnapshot(far));
  EXPECT_FALSE(exists(snapshotFile(gala, L"Far") + L".snp_v3")) << "no cue at the current index";

  // An update stores into the existing files only.
  names({L"Song1", L"Snapshot     2"});
  cues.calls.clear();
  control->updateSnapshot(L"Song1");
  control->updateSnapshot(L"Unknown");
  // Waits for the report of the short file and then expects the long file's report to be there
  // already, so the long one has to be written first. "Unknown" is checked after this wait, when a
  // wrongly started write would have had time to appear.
  EXPECT_TRUE(zelktest::pumpUntil(
      [&] { return count("snapshotWritten Snapshot " + plat::toUtf8(snapshotFile(gala, L"Song1")) + ".snp") == 1; }));
  EXPECT_EQ(count("snapshotWritten Snapshot " + plat::toUtf8(snapshotFile(gala, L"Song1")) + ".snp_v3"), 1u);
  EXPECT_FALSE(exists(snapshotFile(gala, L"Unknown") + L".snp_v3"));

  // A delete takes both files; one not in the list only its long file.
  control->deleteSnapshot(L"Song1");
  EXPECT_FALSE(exists(snapshotFile(gala, L"Song1") + L".snp_v3"));
  EXPECT_FALSE(exists(snapshotFile(gala, L"Song1") + L".snp"));
  // Takes "Snapshot     2" out of the list before deleting it, which is what makes the difference
  // to the delete above: its short file has to stay.
  names({L"Song1"});
  control->deleteSnapshot(L"Snapshot     2");
  EXPECT_FALSE(exists(snapshotFile(gala, L"Snapshot     2") + L".snp_v3"));
  EXPECT_TRUE(exists(snapshotFile(gala, L"Snapshot     2") + L".snp"));
}

TEST_P(TheSnapshotControl, LoadsAShowLevelByLevelAsItsFolderHoldsThem) {
  const std::wstring gala = show(L"Gala");
  // The show is only saved, not loaded, so "Current Show" does not hold it yet and the assignment
  // below is its first load.
  control->saveShowAs(gala);
  ASSERT_TRUE(zelktest::pumpUntil([&] { return saving().getValueAsLong() == 0; }, std::chrono::seconds(20)));
  zelk::Attribute& globalFilter = status("Snapshot", "Cue Global Controls", "Global Filter Load");

  // Every level the folder holds (the product level of a console without
  // cards wrote none), the cue list's newer file preferred, the global
  // filter only when asked for.
  globalFilter.setValue(std::int32_t{0});
  Values loading(isLoading());
  currentShow().setValue(gala);
  ASSERT_FALSE(loading.seen.empty());
  EXPECT_EQ(loading.seen.front(), 1);
  // The order counts as well: the show level first, then the cue list, then the start snapshot.
  // The folder also holds CueList.snp_v3, which must not be asked for beside the newer file.
  const std::vector<std::wstring> all = {appendPath(gala, L"Show.snp_v3"), appendPath(gala, L"CueList.snp_v4_8"),
                                         appendPath(gala, L"StartSnapshot.snp_v3")};
  EXPECT_EQ(control->pathsRequested(), all);
  ASSERT_TRUE(zelktest::pumpUntil([&] { return isLoading().getValueAsLong() == 0; }, std::chrono::seconds(20)));
  globalFilter.setValue(std::int32_t{1});
  // Emptied first, so that the same folder can be loaded a second time. With the filter switch on,
  // the three paths become four, and the filter is the last.
  currentShow().setValue(L"");
  currentShow().setValue(gala);
  ASSERT_EQ(control->pathsRequested().size(), 4u);
  EXPECT_EQ(control->pathsRequested().back(), appendPath(gala, L"GlobalFilter.snp_v3"));
  ASSERT_TRUE(zelktest::pumpUntil([&] { return isLoading().getValueAsLong() == 0; }, std::chrono::seconds(20)));

  // A folder with the show level alone: one file, and no start snapshot to
  // wait for.
  const std::wstring bare = show(L"Bare");
  fs::create_directories(native(bare));
  fs::copy_file(native(appendPath(gala, L"Show.snp_v3")), native(appendPath(bare, L"Show.snp_v3")));
  // Cleared by hand, so the 1 expected below must come from this load. It is checked without
  // pumping: with no start snapshot in the folder, the flag may not wait for a read that will
  // never come.
  firstSnapshotApplied().setValue(std::int32_t{0});
  currentShow().setValue(bare);
  EXPECT_EQ(firstSnapshotApplied().getValueAsLong(), 1);
  EXPECT_EQ(control->pathsRequested(), std::vector<std::wstring>{appendPath(bare, L"Show.snp_v3")});
  EXPECT_TRUE(zelktest::pumpUntil([&] { return isLoading().getValueAsLong() == 0; }));

  // A folder without a show file loads nothing.
  const std::size_t loads = messages(L"StaticAutomation", messagelog::kSysInfo).size();
  currentShow().setValue(show(L"Empty"));
  EXPECT_EQ(isLoading().getValueAsLong(), 0);
  EXPECT_EQ(control->currentShowFolder(), bare);
  EXPECT_EQ(messages(L"StaticAutomation", messagelog::kSysInfo).size(), loads);
}

TEST_P(TheSnapshotControl, TheConfigurationRecallLoadsTheLastShowEvenWhenCurrentShowHoldsIt) {
  const std::wstring gala = show(L"Gala");
  ASSERT_NO_FATAL_FAILURE(openShow(gala));
  control->saveConfiguration();
  // The recall reads the configuration back from disk, so the file has to be complete before it
  // starts.
  ASSERT_TRUE(snapshots::findSnapshots(host())->waitForWrites(5000));
  fader().setValue(0.0);
  status("Snapshot", "First Snapshot Applied", "Value").setValue(std::int32_t{0});
  Values loads(isLoading());
  Texts shows(currentShow());
  control->loadConfiguration(false);
  // IsLoading is 0 before the recall gets going. Only a recorded change together with a 0 tells
  // that a load has run and ended.
  ASSERT_TRUE(zelktest::pumpUntil([&] { return !loads.seen.empty() && isLoading().getValueAsLong() == 0; },
                                  std::chrono::seconds(20)));
  // The recall passes through "__Uninitialized" before it sets the folder. That step in between
  // makes the folder a new value, though it was there before.
  EXPECT_EQ(shows.seen, (std::vector<std::wstring>{L"__Uninitialized", gala}));
  EXPECT_EQ(loads.seen.front(), 1);
  EXPECT_EQ(firstSnapshotApplied().getValueAsLong(), 1) << "the start snapshot was read";
}

TEST_P(TheSnapshotControl, ASaveWritesEveryFileAndEmptiesAReadOnlyShowsCueListFirst) {
  const std::wstring gala = show(L"Gala");
  ASSERT_NO_FATAL_FAILURE(openShow(gala));
  status("Show", "Current Show", "IsReadOnly").setValue(std::int32_t{1});
  control->saveShow(gala);
  ASSERT_FALSE(cues.calls.empty());
  // The order is the point: cues cleared after the cue list was written would still be in the
  // saved file.
  EXPECT_EQ(cues.calls.front(), "clearCues");
  ASSERT_TRUE(zelktest::pumpUntil([&] { return saving().getValueAsLong() == 0; }, std::chrono::seconds(20)));
  const auto cueListWritten = std::find(cues.calls.begin(), cues.calls.end(),
                                        "snapshotWritten CueList " + plat::toUtf8(gala) + "\\CueList.snp_v4_8");
  EXPECT_NE(cueListWritten, cues.calls.end());
  // The short file of the start snapshot is the last one reported, and its report is what ends a
  // save.
  EXPECT_EQ(cues.calls.back(), "snapshotWritten Snapshot " + plat::toUtf8(gala) + "\\StartSnapshot.snp");
  EXPECT_EQ(control->currentShowFolder(), gala);
}

// The mends: whole file names, show folders below "Shows", default values
// that fail, the configuration's last store before its backups go.
TEST_P(TheSnapshotControl, PathsAreComparedByWholeNamesAndShowsStayBelowTheShowFolders) {
  const std::wstring gala = show(L"Gala");
  ASSERT_NO_FATAL_FAILURE(openShow(gala));
  firstSnapshotApplied().setValue(std::int32_t{0});
  // Calls the read handler directly with paths that hold the word "StartSnapshot" in the wrong
  // place: first in a cue snapshot's file name, then in the name of a show folder. Only the file
  // of exactly that name in the show's folder may set the flag.
  control->read("Snapshot", appendPath(gala, L"Snapshots\\StartSnapshot x.snp_v3"), false);
  control->read("Snapshot", show(L"Gala StartSnapshot\\Snapshots\\x.snp_v3"), false);
  EXPECT_EQ(firstSnapshotApplied().getValueAsLong(), 0);
  control->read("Snapshot", appendPath(gala, L"StartSnapshot.snp_v3"), false);
  EXPECT_EQ(firstSnapshotApplied().getValueAsLong(), 1);

  // Raised by hand to imitate a running save, so the handler can be tested without one. It is
  // lowered again because the checks below expect 0.
  saving().setValue(std::int32_t{1});
  control->written("Snapshot", appendPath(gala, L"Snapshots\\StartSnapshot.snp"), false);
  EXPECT_EQ(saving().getValueAsLong(), 1) << "a cue snapshot of that name ends no save";
  saving().setValue(std::int32_t{0});

  // Three ways to miss: climbing out with "..", an absolute path elsewhere, and the folder of all
  // shows itself, which is no show. For each of them the load and the save must be refused, and
  // the show in use must stay.
  for (const std::wstring& outside : {shows() + L"\\..\\Elsewhere", std::wstring(L"/tmp/Elsewhere"), shows()}) {
    currentShow().setValue(outside);
    EXPECT_EQ(control->currentShowFolder(), gala);
    EXPECT_TRUE(logged(L"Show folder outside the show folders: " + outside, messagelog::kError));
    control->saveShow(outside);
    EXPECT_EQ(saving().getValueAsLong(), 0);
  }
  // This is where the first of the three paths ends once its ".." is resolved, so a save that
  // followed it would have left its file here.
  EXPECT_FALSE(exists(appendPath(data(), L"Elsewhere\\Show.snp_v3")));
}

TEST_P(TheSnapshotControl, AMissingDefaultValueEntryIsReportedAndTheLoadGoesOn) {
  const std::wstring gala = show(L"Gala");
  control->saveShowAs(gala);
  ASSERT_TRUE(zelktest::pumpUntil([&] { return saving().getValueAsLong() == 0; }, std::chrono::seconds(20)));
  // Removed after the save and before the load, so that only the load misses it. Exactly one error
  // naming the entry is expected, and the show must still become the current one.
  clipboard::findClipboard(host())->entries().removeEntry("InputChannelDefaultValues");
  ASSERT_NO_FATAL_FAILURE(loadAndWait(gala));
  const auto errors = messages(L"StaticAutomation", messagelog::kError);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].text.find(L"InputChannelDefaultValues"), std::wstring::npos) << plat::toUtf8(errors[0].text);
  EXPECT_EQ(control->currentShowFolder(), gala);
}

TEST_P(TheSnapshotControl, TheConfigurationBackupGoesOnlyOnceTheLastStoreIsWritten) {
  const std::wstring config = appendPath(shows(), L"Config");
  std::ofstream(native(config + L".bk1")) << "backup";
  // Destroying the control stores the configuration and waits for the result, so the backup can be
  // checked directly after it.
  control.reset();
  EXPECT_FALSE(fs::exists(native(config + L".bk1"))) << "stored and written: the backup goes";

  makeControl();
  std::ofstream(native(config + L".bk1")) << "backup";
  // The file has to go first, as no folder can be created in its place. The folder with content
  // then makes the last store fail, and the backup is the only good copy left.
  fs::remove(native(config + L".snp_v3"));
  fs::create_directories(native(config + L".snp_v3") / "in the way");
  control.reset();
  EXPECT_TRUE(fs::exists(native(config + L".bk1"))) << "the last store failed: the backup stays";
  fs::remove_all(native(config + L".snp_v3"));
}

INSTANTIATE_TEST_SUITE_P(Di6, TheSnapshotControl, testing::Values(L"Di6"),
                         [](const testing::TestParamInfo<const wchar_t*>& info) { return plat::toUtf8(info.param); });

// --- hibernation --------------------------------------------------------------

class TheDeferredStart : public TheSnapshotControl {};

TEST_P(TheDeferredStart, WaitsWithTheDeskLockedUntilTheCoreIsReadyOrTheUserUnlocks) {
  zelk::Attribute& core = status("System Information", "Core", "Status");
  zelk::Attribute& lock = status("Desk", "Lock Desk", "Value");
  zelk::Attribute& capacitySet = status("System Information", "Core", "DSP Capacity Level Set");
  // This is the state that has to be waited out: the core is there, but its capacity level is not
  // set yet.
  core.setValue(std::int32_t{1});
  capacitySet.setValue(std::int32_t{0});

  control->resumeHibernate();
  EXPECT_TRUE(control->deferredStartPending());
  EXPECT_EQ(lock.getValueAsLong(), 1);
  // Created after the deferred start has begun, so it records only what the end of the wait sets
  // off.
  Texts shows(currentShow());
  // Setting the level ends the wait within the call. The pending state, the lock and the
  // protection switch are all checked without pumping.
  capacitySet.setValue(std::int32_t{1});
  EXPECT_FALSE(control->deferredStartPending());
  EXPECT_EQ(lock.getValueAsLong(), 0);
  EXPECT_EQ(status("Snapshot", "Protection Enabled", "Value").getValueAsLong(), 0);
  EXPECT_TRUE(shows.saw(L"__ResumeFromHibernate")) << "the configuration is recalled again";

  // Back to the waiting state for the second way out: this time the level stays 0 and only the
  // lock is opened.
  capacitySet.setValue(std::int32_t{0});
  control->resumeHibernate();
  ASSERT_TRUE(control->deferredStartPending());
  lock.setValue(std::int32_t{0});
  EXPECT_FALSE(control->deferredStartPending()) << "the user unlocked the desk";

  // The capacity level is still 0 here, so the core's status alone decides that there is nothing
  // to wait for.
  core.setValue(std::int32_t{-1});
  control->resumeHibernate();
  EXPECT_FALSE(control->deferredStartPending()) << "no core: at once";
}

TEST_P(TheDeferredStart, PrepareHibernateStoresTheConfigurationInPhaseOneOnly) {
  const std::wstring config = appendPath(shows(), L"Config.snp_v3");
  // The control's start writes the file too. The test waits for that write and removes its result,
  // so a file found later can only come from prepareHibernate.
  ASSERT_TRUE(zelktest::pumpUntil([&] { return exists(config); }));
  fs::remove(native(config));
  control->prepareHibernate(0);
  // Phase 0 must write nothing, which can only be seen by giving a wrong write some time. Phase 1
  // is checked without any wait, as the console may be gone soon after the call.
  zelktest::pumpFor(std::chrono::milliseconds(200));
  EXPECT_FALSE(exists(config));
  control->prepareHibernate(1);
  EXPECT_TRUE(exists(config)) << "written before the call returns";
}

INSTANTIATE_TEST_SUITE_P(Ta6r, TheDeferredStart, testing::Values(L"Ta6r"),
                         [](const testing::TestParamInfo<const wchar_t*>& info) { return plat::toUtf8(info.param); });

}  // namespace
