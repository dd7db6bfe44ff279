// The level folders and product file names of the shipped files, the
// failures of a level file of the test's own, and the file-name rules, on a
// scratch program folder and data folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/text.h"
#include "snapshots/Snapshots.h"
#include "staticautomation/ShowFolders.h"
#include "xml/XmlService.h"
#include "zelk/Exception.h"
#include "zelktest/program_folder.h"
#include "zelktest/test_host.h"

namespace {

namespace fs = std::filesystem;
using staticautomation::SnapshotPool;

class ShowFoldersTest : public ::testing::Test {
 protected:
  ShowFoldersTest() {
    host.mainDirectory = program.mainDirectory();
    host.dataDirectory = wide(data());
  }

  fs::path data() const { return program.appDataFolder(); }
  static std::wstring wide(const fs::path& path) { return plat::fromUtf8(path.string()); }
  // The level file of the test's own in place of the shipped one.
  void writeLevels(const std::string& levels) const {
    program.write("system/staticautomation/Directories.xml",
                  "<FileStructure><Levels>" + levels + "</Levels></FileStructure>");
  }
  static std::string level(const std::string& name, const std::string& directory) {
    return "<Level><Name>" + name + "</Name><Directory>" + directory + "</Directory></Level>";
  }
  static void touch(const fs::path& path) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "x";
  }

  zelktest::ProgramFolder program;
  zelktest::TestHost host;
  std::unique_ptr<xml::XmlService> xml = xml::createXmlService();
};

// The file lies in system/staticautomation and is asked for as
// "staticAutomation": the one folder serves both spellings.
TEST_F(ShowFoldersTest, TheShippedLevelsLieBelowTheDataFolderAndTheConfigFolderIsMade) {
  const SnapshotPool pool(host, *xml);
  EXPECT_EQ(pool.directory(L"Config"), host.dataDirectory + L"\\Shows");
  EXPECT_EQ(pool.directory(L"Show"), host.dataDirectory + L"\\Shows\\Show1");
  EXPECT_EQ(pool.directory(L"Snapshot"), host.dataDirectory + L"\\Shows\\Show1\\Snapshots");
  EXPECT_EQ(pool.directory(L"SnapshotScope"), host.dataDirectory + L"\\Shows\\Show1\\Snapshots");
  EXPECT_TRUE(fs::is_directory(data() / "Shows"));
  EXPECT_FALSE(fs::exists(data() / "Shows" / "Show1"));  // only the Config folder is made
  try {
    (void)pool.directory(L"config");
    ADD_FAILURE() << "an unknown level has a folder";
  } catch (const zelk::NotFoundException& error) {
    EXPECT_EQ(error.getMessage(), L"");
  }
}

TEST_F(ShowFoldersTest, ALevelFileOfItsOwn) {
  // A level named twice keeps its first folder; separators at the seams are one.
  host.dataDirectory += L"\\";
  writeLevels(level("Config", "\\Configs\\Here") + level("Config", "Other") + level("Show", "Shows"));
  const SnapshotPool pool(host, *xml);
  EXPECT_EQ(pool.directory(L"Config"), wide(data()) + L"\\Configs\\Here");
  EXPECT_TRUE(fs::is_directory(data() / "Configs" / "Here"));
  EXPECT_FALSE(fs::exists(data() / "Other"));

  // No Config level fails the pool; so does a level without its folder and a missing file.
  writeLevels(level("Show", "Shows"));
  EXPECT_THROW(SnapshotPool(host, *xml), zelk::NotFoundException);
  writeLevels("<Level><Name>Config</Name></Level>");
  EXPECT_THROW(SnapshotPool(host, *xml), zelk::Exception);
  fs::remove(program.system("staticautomation") / "Directories.xml");
  EXPECT_THROW(SnapshotPool(host, *xml), zelk::Exception);
}

TEST_F(ShowFoldersTest, EachModelNamesTheProductFileOfTheShippedMap) {
  const std::map<std::wstring, std::wstring> names = staticautomation::readProductNames(host, *xml);
  // A model without an entry keeps its own name: a Di6 show holds Di6.snp_v3.
  const std::map<std::wstring, std::wstring> expected = {{L"Ke1", L"Ke1"},   {L"Ke1k", L"Ke1"},  {L"De2d", L"Ke1"},
                                                         {L"Ke3k", L"Ke3k"}, {L"Ke5k", L"Ke3k"}, {L"Di6", L"Di6"},
                                                         {L"Ta2", L"Di6"},   {L"Ru2r", L"Di6"},  {L"Zo4", L"Di6"},
                                                         {L"Ta6r", L"Di6"},  {L"Ke7k", L"Di6"},  {L"Ze4v", L"Zo4"}};
  for (const auto& [model, product] : expected) {
    host.product = model;
    EXPECT_EQ(staticautomation::productFileName(names, host), product) << plat::toUtf8(model);
  }
}

TEST_F(ShowFoldersTest, CreateDirectoriesMakesEveryMissingLevelAndStopsAtAFile) {
  const std::wstring root = wide(data());
  EXPECT_TRUE(staticautomation::createDirectories(root + L"\\Shows\\A\\Snapshots"));
  EXPECT_TRUE(fs::is_directory(data() / "Shows" / "A" / "Snapshots"));
  EXPECT_TRUE(staticautomation::createDirectories(root + L"\\Shows\\A"));  // there already

  touch(data() / "Shows" / "B");
  EXPECT_FALSE(staticautomation::createDirectories(root + L"\\Shows\\B\\Snapshots"));
  EXPECT_TRUE(fs::is_regular_file(data() / "Shows" / "B"));
  EXPECT_FALSE(staticautomation::createDirectories(L""));
}

// Save as makes the show's two folders before the save writes into it; an
// empty folder saves nothing, a folder in the way of one is not reported.
TEST_F(ShowFoldersTest, SaveAsMakesTheShowsFoldersBeforeTheSave) {
  std::vector<std::wstring> saved;
  const auto save = [&](const std::wstring& folder) {
    // The folders are there when the save begins.
    EXPECT_TRUE(fs::is_directory(data() / "Shows" / "Gala" / "Snapshots"));
    saved.push_back(folder);
  };
  staticautomation::saveShowAs(L"", save);
  EXPECT_TRUE(saved.empty());
  EXPECT_FALSE(fs::exists(data() / "Shows"));

  const std::wstring gala = wide(data() / "Shows" / "Gala");
  staticautomation::saveShowAs(gala, save);
  EXPECT_TRUE(fs::is_directory(data() / "Shows" / "Gala" / "UA_Snapshots"));
  staticautomation::saveShowAs(gala, save);  // over a show saved before

  fs::remove_all(data() / "Shows" / "Gala" / "UA_Snapshots");
  touch(data() / "Shows" / "Gala" / "UA_Snapshots");
  staticautomation::saveShowAs(gala, save);
  EXPECT_TRUE(fs::is_regular_file(data() / "Shows" / "Gala" / "UA_Snapshots"));
  EXPECT_EQ(saved, (std::vector<std::wstring>{gala, gala, gala}));
}

TEST_F(ShowFoldersTest, TheLongLayoutIsTakenWhereItsFileExists) {
  const std::wstring base = wide(data() / "Show");
  struct Case {
    const char* present;
    std::wstring snapshot;
    std::wstring device;
  };
  for (const Case& c : {Case{"", L".snp", L".ua"}, Case{".snp", L".snp", L".ua"}, Case{".ua", L".snp", L".ua"},
                        Case{".snp_v3", L".snp_v3", L".ua"}, Case{".ua_v3", L".snp", L".ua_v3"}}) {
    fs::remove_all(data());
    if (*c.present != '\0') touch(data() / (std::string("Show") + c.present));
    EXPECT_EQ(staticautomation::snapshotFileName(base), base + c.snapshot) << c.present;
    EXPECT_EQ(staticautomation::uaFileName(base), base + c.device) << c.present;
  }
}

TEST(AppendPath, OneBackslashBetweenTheTwo) {
  for (const auto& [folder, name, joined] : std::initializer_list<std::tuple<std::wstring, std::wstring, std::wstring>>{
           {L"D:\\Data", L"Shows", L"D:\\Data\\Shows"},
           {L"D:\\Data\\", L"Shows", L"D:\\Data\\Shows"},
           {L"D:\\Data\\\\", L"\\\\Shows\\Show1", L"D:\\Data\\Shows\\Show1"},
           {L"D:\\Data", L"", L"D:\\Data\\"}}) {
    EXPECT_EQ(staticautomation::appendPath(folder, name), joined);
  }
}

// The engine's cache operations, as "rename <level> <old> -> <new>" and
// "remove <level> <path>"; nothing else is asked of it here.
class RecordingSnapshots final : public snapshots::Snapshots {
 public:
  std::vector<std::wstring> calls;

  void renameCached(const std::string& level, const std::wstring& oldPath, const std::wstring& newPath) override {
    calls.push_back(L"rename " + plat::fromUtf8(level) + L" " + oldPath + L" -> " + newPath);
  }
  void removeCached(const std::string& level, const std::wstring& path) override {
    calls.push_back(L"remove " + plat::fromUtf8(level) + L" " + path);
  }
  bool exists(const std::wstring&) override { return false; }
  bool isCached(const std::string&, const std::wstring&) override { return false; }
  void apply(const std::string&, const std::wstring&, bool) override { calls.push_back(L"apply"); }
  void make(const std::string&, const std::wstring&, bool, bool) override { calls.push_back(L"make"); }
  void update(const std::string&, const std::wstring&, bool) override { calls.push_back(L"update"); }
  void undo(const std::string&) override { calls.push_back(L"undo"); }
  void dumpCached(const std::string&, const std::wstring&) override { calls.push_back(L"dump"); }
  void addEventSink(snapshots::SnapshotsEventSink*) override {}
  void removeEventSink(snapshots::SnapshotsEventSink*) override {}
  void makeShort(const std::string&, const std::wstring&) override { calls.push_back(L"makeShort"); }
  void updateShort(const std::string&, const std::wstring&) override { calls.push_back(L"updateShort"); }
  void setUAThread(std::uint32_t) override {}
  void connectUA(const std::wstring&, const std::wstring&) override {}
  void setUAEnabled(bool) override {}
  void setUAIdentity(const std::wstring&) override {}
  void disconnectUA(const std::wstring&, const std::wstring&) override {}
  bool waitForWrites(std::uint32_t) override { return true; }
};

TEST(ShowOperations, RenamingTheCurrentShowTakesItsCachedSnapshotsAlong) {
  const std::wstring current = L"D:\\Data\\Shows\\Gala";
  const std::wstring renamed = L"D:\\Data\\Shows\\Gala 2";
  RecordingSnapshots engine;
  EXPECT_EQ(staticautomation::renameShow(engine, current, false, current, renamed), renamed);
  EXPECT_EQ(engine.calls,
            (std::vector<std::wstring>{
                L"rename Snapshot " + current + L"\\Snapshots\\* -> " + renamed + L"\\Snapshots\\*",
                L"rename Snapshot " + current + L"\\StartSnapshot.snp_v3 -> " + renamed + L"\\StartSnapshot.snp_v3"}));

  // Another show, or the current one read-only: the current folder and the cache stay.
  engine.calls.clear();
  EXPECT_EQ(staticautomation::renameShow(engine, current, false, L"D:\\Data\\Shows\\Other", renamed), current);
  EXPECT_EQ(staticautomation::renameShow(engine, current, true, current, renamed), current);
  EXPECT_TRUE(engine.calls.empty());
}

TEST(ShowOperations, ForgettingAShowDropsItsCachedSnapshots) {
  RecordingSnapshots engine;
  staticautomation::forgetShow(engine, L"D:\\Data\\Shows\\Gala\\");
  EXPECT_EQ(engine.calls, (std::vector<std::wstring>{L"remove Snapshot D:\\Data\\Shows\\Gala\\Snapshots\\*",
                                                     L"remove Snapshot D:\\Data\\Shows\\Gala\\StartSnapshot.snp_v3"}));
}

}  // namespace
