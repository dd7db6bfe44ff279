// The automatic show backup over the real snapshot engine (six levels of the
// tests' own, one long attribute each, its worker writing the files into a scratch data folder,
// its reports crossing to this thread through the real events service), the
// real status tree, and a timer the test ticks by hand (ManualEvents).

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "automation/Automation.h"
#include "events/ZelkEvents.h"
#include "platform/text.h"
#include "snapshots/FileAsync.h"
#include "staticautomation/AutoBackups.h"
#include "status/Status.h"
#include "xml/Document.h"
#include "xml/XmlService.h"
#include "zelk/ExceptionImpl.h"
#include "zelktest/attribute_item.h"
#include "zelktest/manual_events.h"
#include "zelktest/no_hash_lookup.h"
#include "zelktest/program_folder.h"
#include "zelktest/test_host.h"

namespace {

namespace fs = std::filesystem;
using staticautomation::AutoBackups;
using Names = std::vector<std::string>;

const Names kLevels = {"Config", "Show", "Product", "Snapshot", "CueList", "GlobalFilter"};

// A stored long attribute: each level has it to store (a level with nothing
// to store writes no file).
class StoredLong final : public automation::AutomationAttribute {
 public:
  explicit StoredLong(zelk::Attribute& value) : value_(value) {}
  void setIsolationState(std::int32_t) override {}
  void setCrossfade(std::int32_t) override {}
  void setSwitchPosition(std::int32_t) override {}
  void applyStringArray(const zelk::StringArray&) override {}
  void applyDoubleArray(const zelk::DoubleArray&) override {}
  void applyLongArray(const zelk::LongArray&) override {}
  void applyItemReference(const zelk::ItemReference&) override {}
  void applyString(const std::wstring&) override {}
  void applyDouble(double) override {}
  void applyLong(std::int32_t value) override { value_.setValue(value); }
  zelk::Attribute* attribute() const override { return &value_; }
  void setState(std::int32_t state) override { state_ = state; }
  std::int32_t state() const override { return state_; }
  void swapStored() override {}
  void storeCurrent() override {}
  bool isDynamicUpdate() const override { return false; }
  bool isRecallable() const override { return true; }
  bool isStored() const override { return true; }

 private:
  zelk::Attribute& value_;
  std::int32_t state_ = 1;  // a long's record code
};

// A table of that one attribute under the key 1.
template <class Interface, class Key>
class OneAttributeTable final : public Interface {
 public:
  explicit OneAttributeTable(automation::AutomationAttribute& attribute) : attribute_(&attribute) {
    entries_.append(attribute_);
  }
  const automation::AutomationAttributeEntries& entries() const override { return entries_; }
  bool contains(Key key) const override { return key == 1; }
  bool belongs(const automation::AutomationAttribute* attribute) const override { return attribute == attribute_; }
  automation::AutomationAttribute* get(Key key) const override {
    if (key != 1) throw ExceptionImpl<automation::NotFoundInAutomationTable>(L"key");
    return attribute_;
  }
  Key keyOf(const automation::AutomationAttribute* attribute) const override {
    if (attribute != attribute_) throw ExceptionImpl<automation::NotFoundInAutomationTable>(L"attribute");
    return 1;
  }
  void addEventSink(automation::AutomationAttributeTableEventSink*) override {}
  void removeEventSink(automation::AutomationAttributeTableEventSink*) override {}
  Key mappedKey(Key) const override { return 0; }

 private:
  automation::AutomationAttribute* attribute_;
  automation::AutomationAttributeEntries entries_;
};

// The engine as the plug-in offers it, and what its sinks were told of
// the files written and failed.
class Engine final : public snapshots::Snapshots, public snapshots::SnapshotsEventSink {
 public:
  explicit Engine(snapshots::FileAsync& engine) : engine_(engine) { engine_.addEventSink(this); }
  ~Engine() { engine_.removeEventSink(this); }

  bool exists(const std::wstring& path) override { return engine_.exists(path); }
  bool isCached(const std::string& level, const std::wstring& path) override { return engine_.isCached(level, path); }
  void apply(const std::string& level, const std::wstring& path, bool isUA) override {
    engine_.apply(level, path, isUA);
  }
  void make(const std::string& level, const std::wstring& path, bool readable, bool isUA) override {
    ++made;
    engine_.make(level, path, readable, isUA);
  }
  void update(const std::string& level, const std::wstring& path, bool isUA) override {
    engine_.update(level, path, isUA);
  }
  void undo(const std::string& level) override { engine_.undo(level); }
  void renameCached(const std::string& level, const std::wstring& oldPath, const std::wstring& newPath) override {
    engine_.renameCached(level, oldPath, newPath);
  }
  void removeCached(const std::string& level, const std::wstring& path) override { engine_.removeCached(level, path); }
  void dumpCached(const std::string& level, const std::wstring& path) override { engine_.dumpCached(level, path); }
  void addEventSink(snapshots::SnapshotsEventSink* sink) override { engine_.addEventSink(sink); }
  void removeEventSink(snapshots::SnapshotsEventSink* sink) override { engine_.removeEventSink(sink); }
  void makeShort(const std::string& level, const std::wstring& path) override { engine_.makeShort(level, path); }
  void updateShort(const std::string& level, const std::wstring& path) override { engine_.makeShort(level, path); }
  void setUAThread(std::uint32_t threadId) override { engine_.setUAThread(threadId); }
  void connectUA(const std::wstring& address, const std::wstring& text) override { engine_.connectUA(address, text); }
  void setUAEnabled(bool enabled) override { engine_.setUAEnabled(enabled); }
  void setUAIdentity(const std::wstring& identity) override { engine_.setUAIdentity(identity); }
  void disconnectUA(const std::wstring& address, const std::wstring& text) override {
    engine_.disconnectUA(address, text);
  }
  bool waitForWrites(std::uint32_t milliseconds) override { return engine_.waitForWrites(milliseconds); }

  void read(const std::string&, const std::wstring&, bool) override {}
  void written(const std::string&, const std::wstring&, bool) override { ++writes; }
  void readFailed(const std::string&, const std::wstring&, bool) override {}
  void writeFailed(const std::string&, const std::wstring&, bool) override { ++failures; }

  int made = 0;
  int writes = 0;
  int failures = 0;

 private:
  snapshots::FileAsync& engine_;
};

class AutoBackupTest : public ::testing::Test {
 protected:
  AutoBackupTest() {
    host.mainDirectory = program.mainDirectory();
    host.startTestPlugins();
    fs::create_directories(main() / "system" / "snapshots");  // the level caches' lists
    std::string levels;
    for (const std::string& level : kLevels)
      levels += "<Level><Name>" + level + "</Name><CacheSize>5</CacheSize></Level>";
    std::ofstream(main() / "Snapshots.xml")
        << "<Snapshots><AccessViolation><WaitTime>10</WaitTime><TrialCount>1</TrialCount></AccessViolation><Levels>"
        << levels << "</Levels></Snapshots>";
    settings_->load(wide(main() / "Snapshots.xml"));

    snapshots::EngineParts parts;
    parts.mainDirectory = program.mainDirectory();
    for (const std::string& level : kLevels) {
      tables_.push_back(std::make_unique<Tables>(values_.getAttributes().add(level, std::int32_t{0})));
      parts.trees.push_back({level, &tables_.back()->shortTable, &tables_.back()->longTable});
    }
    parts.lookups = &lookups_;
    parts.events = events::findEvents(host);
    parts.status = snapshots::findLevelStatus(status::findStatus(host));
    fileAsync_ = std::make_unique<snapshots::FileAsync>(std::move(parts), *settings_);
    EXPECT_TRUE(fileAsync_->start());
    engine = std::make_unique<Engine>(*fileAsync_);
    fs::create_directories(config());
    fs::create_directories(show());
  }
  ~AutoBackupTest() override {
    backups.reset();
    engine.reset();
    fileAsync_.reset();
    host.releaseAll();
  }

  fs::path main() const { return program.mainDirectory(); }
  fs::path config() const { return program.appDataFolder() / "Shows"; }
  fs::path show(const std::string& name = "Gala") const { return config() / name; }
  static std::wstring wide(const fs::path& path) { return plat::fromUtf8(path.string()); }

  zelk::Attribute& snapshotStatus(const char* parameter, const char* attribute) {
    return status::findStatus(host)
        ->categories()
        .find("Snapshot")
        .parameters()
        .find(parameter)
        .getAttributes()
        .find(attribute);
  }
  zelk::Attribute& enabled() { return snapshotStatus("Auto Backup Enabled", "Value"); }
  zelk::Attribute& interval() { return snapshotStatus("Auto Backup", "Timeout"); }

  // The backups made, both folders set (the show "Gala"), started.
  AutoBackups& started() {
    backups = std::make_unique<AutoBackups>(*engine, timers.events(), host, L"Di6");
    backups->setConfigDirectory(wide(config()));
    backups->setShowDirectory(wide(show()), false);
    backups->start();
    return *backups;
  }
  // The engine reads each level (a file of its own, stored and recalled).
  void read(const Names& levels) {
    for (const std::string& level : levels) {
      const std::wstring path = wide(main() / (level + ".snp_v3"));
      engine->make(level, path, false, false);
      ASSERT_TRUE(engine->waitForWrites(30000));
      engine->apply(level, path, false);
    }
  }
  // One tick, and every store it asked for written or failed.
  void tick() {
    ASSERT_TRUE(timers.tick("AutoBackup"));
    ASSERT_TRUE(engine->waitForWrites(30000));
  }
  // The files of the folder, in name order.
  static Names filesIn(const fs::path& folder) {
    Names names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
      if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  static void touch(const fs::path& path) { std::ofstream(path) << "x"; }

  zelktest::ProgramFolder program;
  zelktest::TestHost host;
  zelktest::ManualEvents timers;
  std::unique_ptr<Engine> engine;
  std::unique_ptr<AutoBackups> backups;

 private:
  struct Tables {
    explicit Tables(zelk::Attribute& value) : stored(value), shortTable(stored), longTable(stored) {}
    StoredLong stored;
    OneAttributeTable<automation::ShortAutomationAttributeTable, std::uint32_t> shortTable;
    OneAttributeTable<automation::LongAutomationAttributeTable, std::uint64_t> longTable;
  };
  zelktest::AttributeItem values_{"Values"};
  std::unique_ptr<xml::XmlService> xml_ = xml::createXmlService();
  std::unique_ptr<xml::Document> settings_ = xml_->createDocument();
  zelktest::NoHashLookup lookups_;  // the levels store no item reference
  std::vector<std::unique_ptr<Tables>> tables_;
  std::unique_ptr<snapshots::FileAsync> fileAsync_;
};

// The generations take turns; only the levels the engine has read are backed
// up, each file's marker gone once it was written.
TEST_F(AutoBackupTest, TicksTakeTurnsOverTheLevelsRead) {
  started();
  read({"Config", "Show", "Snapshot"});
  tick();
  EXPECT_EQ(filesIn(config()), (Names{"Config.bk1"}));
  EXPECT_EQ(filesIn(show()), (Names{"Show.bk1", "StartSnapshot.bk1"}));
  read({"Product", "CueList", "GlobalFilter"});
  tick();
  EXPECT_EQ(filesIn(config()), (Names{"Config.bk1", "Config.bk2"}));
  EXPECT_EQ(filesIn(show()), (Names{"CueList.bk2", "Di6.bk2", "GlobalFilter.bk2", "Show.bk1", "Show.bk2",
                                    "StartSnapshot.bk1", "StartSnapshot.bk2"}));
  fs::remove(config() / "Config.bk1");
  tick();  // the first generation's turn again
  EXPECT_TRUE(fs::exists(config() / "Config.bk1"));
  EXPECT_TRUE(fs::exists(show() / "Di6.bk1"));
  EXPECT_EQ(engine->failures, 0);
}

// Another show: the old one's backups go first. With the show levels
// forgotten, only the configuration goes on until the engine reads them again.
TEST_F(AutoBackupTest, ANewShowFolderDeletesTheOldBackupsAndForgetsTheShowLevels) {
  zelk::Attribute* hide = status::findStatus(host)
                              ->categories()
                              .find("Show")
                              .parameters()
                              .find("Current Show")
                              .getAttributes()
                              .lookup("HideShowname");
  ASSERT_NE(hide, nullptr);
  started();
  read({"Config", "Show"});
  tick();
  tick();
  hide->setValue(std::int32_t{1});
  fs::create_directories(show("Tour"));
  backups->setShowDirectory(wide(show("Tour")), true);
  EXPECT_EQ(hide->getValueAsLong(), 0);
  EXPECT_EQ(filesIn(show()), Names{});
  tick();
  EXPECT_EQ(filesIn(show("Tour")), Names{});
  EXPECT_EQ(filesIn(config()), (Names{"Config.bk1", "Config.bk2"}));
  read({"Show"});
  tick();
  EXPECT_EQ(filesIn(show("Tour")), Names{"Show.bk2"});
  // Kept: the show levels are counted as read again without forgetting.
  backups->setShowDirectory(wide(show()), false);
  tick();
  EXPECT_EQ(filesIn(show()), Names{"Show.bk1"});
  EXPECT_EQ(filesIn(show("Tour")), Names{});
}

// The file a load takes in place of Show.snp_v3, by what the show folder holds.
TEST_F(AutoBackupTest, BackupForTakesTheNewestWholeGeneration) {
  enum Age { none, older, newer, same };
  struct Case {
    const char* name;
    Age first;
    Age second;
    bool firstMarked = false;
    bool secondMarked = false;
    std::int32_t enabledValue = 1;
    const char* answer;
  };
  const std::vector<Case> cases = {
      {"no backup", none, none, false, false, 1, "Show.snp_v3"},
      {"only the first", newer, none, false, false, 1, "Show.bk1"},
      {"only the second", none, newer, false, false, 1, "Show.bk2"},
      {"the second newer", older, newer, false, false, 1, "Show.bk2"},
      {"the first newer", newer, older, false, false, 1, "Show.bk1"},
      {"equal times", same, same, false, false, 1, "Show.bk1"},
      {"the newer one being written", older, newer, false, true, 1, "Show.bk1"},
      {"the only one being written", newer, none, true, false, 1, "Show.snp_v3"},
      {"both being written", older, newer, true, true, 1, "Show.snp_v3"},
      {"disabled", older, newer, false, false, 0, "Show.snp_v3"},
      {"enabled 2", older, newer, false, false, 2, "Show.snp_v3"},
  };
  started();
  const auto now = fs::file_time_type::clock::now();
  const auto at = [&](Age age) { return age == older ? now - std::chrono::seconds(30) : now; };
  for (const Case& c : cases) {
    fs::remove_all(show());
    fs::create_directories(show());
    const auto place = [&](const char* name, Age age, bool marked) {
      if (age == none) return;
      touch(show() / name);
      fs::last_write_time(show() / name, at(age));
      if (marked) touch(show() / (std::string(name) + "BackupInProgress"));
    };
    place("Show.bk1", c.first, c.firstMarked);
    place("Show.bk2", c.second, c.secondMarked);
    enabled().setValue(c.enabledValue);
    EXPECT_EQ(backups->backupFor(wide(show() / "Show.snp_v3")), wide(show() / c.answer)) << c.name;
  }
  // Enabled 2 runs the backups all the same.
  EXPECT_TRUE(backups->running());
}

TEST_F(AutoBackupTest, BackupFileNamesOfTheLevelFiles) {
  started();
  struct Case {
    const char* path;
    const char* backup;
  };
  // Each extension's first occurrence; the cue list's two files share one backup.
  for (const Case& c : {Case{"CueList.snp_v4_8", "CueList.bk1"}, Case{"CueList.snp_v3", "CueList.bk1"},
                        Case{"StartSnapshot.snp", "StartSnapshot.bk1"}, Case{"A.snp.snp_v3", "A.snp.bk1"},
                        Case{"Notes.txt", "Notes.txt"}}) {
    touch(show() / c.backup);
    EXPECT_EQ(backups->backupFor(wide(show() / c.path)), wide(show() / c.backup)) << c.path;
  }
  // A path without the extensions is its own backup only while it exists unmarked.
  touch(show() / "Notes.txtBackupInProgress");
  EXPECT_EQ(backups->backupFor(wide(show() / "Notes.txt")), wide(show() / "Notes.txt"));
  fs::remove(show() / "Notes.txt");
  EXPECT_EQ(backups->backupFor(wide(show() / "Absent.txt")), wide(show() / "Absent.txt"));
}

// A write the engine reports failed keeps its marker: the backup stays
// invalid until the next good write of the file.
TEST_F(AutoBackupTest, AFailedWriteKeepsItsMarkerUntilTheNextGoodOne) {
  started();
  read({"Show"});
  fs::create_directories(show() / "Show.bk1");  // a folder in the file's way
  tick();
  EXPECT_EQ(engine->failures, 1);
  EXPECT_TRUE(fs::exists(show() / "Show.bk1BackupInProgress"));
  tick();
  EXPECT_EQ(backups->backupFor(wide(show() / "Show.snp_v3")), wide(show() / "Show.bk2"));
  fs::remove(show() / "Show.bk1");
  tick();
  EXPECT_EQ(filesIn(show()), (Names{"Show.bk1", "Show.bk2"}));
}

// A marker left by an earlier run keeps its backup invalid; deleting the
// backup leaves the marker (not started here); the next good write ends it.
// A store of the same file not asked for here leaves the marker too.
TEST_F(AutoBackupTest, AMarkerOfAnEarlierRunGoesOnlyWithTheNextBackup) {
  touch(show() / "Show.bk1");
  touch(show() / "Show.bk1BackupInProgress");
  started();
  EXPECT_EQ(backups->backupFor(wide(show() / "Show.snp_v3")), wide(show() / "Show.snp_v3"));
  engine->make("Show", wide(show() / "Show.bk1"), false, false);
  ASSERT_TRUE(engine->waitForWrites(30000));
  EXPECT_TRUE(fs::exists(show() / "Show.bk1BackupInProgress"));
  backups->deleteShowBackups();
  EXPECT_EQ(filesIn(show()), Names{"Show.bk1BackupInProgress"});
  read({"Show"});
  tick();
  EXPECT_EQ(filesIn(show()), Names{"Show.bk1"});
}

// The status switches the backups on and off; the interval is the timer's
// period while running, and one changed while stopped counts from the start.
TEST_F(AutoBackupTest, TheStatusStartsStopsAndTimesTheBackups) {
  started();
  read({"Config"});
  interval().setValue(std::int32_t{1000});
  timers.advance(1000);
  ASSERT_TRUE(engine->waitForWrites(30000));
  EXPECT_EQ(engine->made, 2);  // the level's own file, then one backup

  enabled().setValue(std::int32_t{0});
  EXPECT_FALSE(backups->running());
  interval().setValue(std::int32_t{500});  // not followed while stopped
  timers.advance(5000);
  EXPECT_EQ(engine->made, 2);
  EXPECT_EQ(backups->backupFor(wide(config() / "Config.snp_v3")), wide(config() / "Config.snp_v3"));

  enabled().setValue(std::int32_t{2});
  EXPECT_TRUE(backups->running());
  timers.advance(500);
  ASSERT_TRUE(engine->waitForWrites(30000));
  EXPECT_EQ(engine->made, 3);
  EXPECT_EQ(filesIn(config()), (Names{"Config.bk1", "Config.bk2"}));
}

// The end deletes the show backups; the configuration's only once its last
// store was seen written (since the last start), else they are there for
// the next start.
TEST_F(AutoBackupTest, TheConfigurationBackupsGoOnlyAfterItsStoreWasSeen) {
  struct Case {
    const char* name;
    bool stored;
    bool startedAgain;  // a start after the store was seen
    bool viaDeleteAll;
    Names left;
  };
  for (const Case& c : {Case{"end, store seen", true, false, false, {}},
                        Case{"end, store not seen", false, false, false, {"Config.bk1", "Config.bk2"}},
                        Case{"end, started since", true, true, false, {"Config.bk1", "Config.bk2"}},
                        Case{"delete all, store seen", true, false, true, {}},
                        Case{"delete all, not seen", false, false, true, {"Config.bk1", "Config.bk2"}}}) {
    fs::remove_all(config());
    fs::create_directories(show());
    started();
    read({"Config", "Show"});
    tick();
    tick();
    if (c.stored) backups->configurationStored();
    if (c.startedAgain) {
      backups->stop();
      backups->start();
    }
    if (c.viaDeleteAll) {
      backups->deleteAllBackups();
      EXPECT_FALSE(backups->running()) << c.name;
    } else {
      backups.reset();
    }
    EXPECT_EQ(filesIn(config()), c.left) << c.name;
    EXPECT_EQ(filesIn(show()), Names{}) << c.name;
    backups.reset();
  }
}

}  // namespace
