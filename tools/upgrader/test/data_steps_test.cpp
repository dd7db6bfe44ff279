// The desk software and data steps of an update run, and the restores after
// a failure: what each folder holds afterwards.

#include <gtest/gtest.h>

#include <functional>
#include <new>

#include "FileOperation.h"
#include "ScriptedWriteFilter.h"
#include "UpdateDescription.h"
#include "UpdateHandler.h"
#include "platform/version.h"
#include "recording_sink.h"
#include "upgrader_fixture.h"

namespace {

using namespace upgradertest;

// An ELF image that carries the version text is enough, since the desk software's version is read
// from the file and the file is never started.
std::string deskProgram(const std::wstring& version) {
  plat::FileVersionTexts texts;
  texts.fileVersion = version;
  return plat::versionedElfImage(texts);
}

// A package reader that fails to take out the folders that begin with a text.
class FailingArchive : public CompressedFile {
 public:
  // The wrapper hands each call on to the real reader, so the package looks complete and the
  // failure shows up during extraction, when the run is already under way.
  FailingArchive(std::unique_ptr<CompressedFile> real, std::wstring failing, bool outOfMemory = false)
      : real_(std::move(real)), failing_(std::move(failing)), outOfMemory_(outOfMemory) {}
  bool open(const std::wstring& path, CompressedFileEventSink* sink) override { return real_->open(path, sink); }
  bool contains(const std::wstring& name) const override { return real_->contains(name); }
  std::optional<std::uint64_t> fileSize(const std::wstring& name) const override { return real_->fileSize(name); }
  void extractFile(const std::wstring& name, const std::wstring& target) override { real_->extractFile(name, target); }
  void extractDirectory(const std::wstring& folder, const std::wstring& target, bool progress) override {
    // The name is compared as a prefix, so "Shows" also hits Shows/Di6. An empty text is a prefix
    // of every name, so it is tested first and means that nothing fails.
    if (!failing_.empty() && folder.rfind(failing_, 0) == 0) {
      // Both exceptions leave at the same point, which lets the tests compare how the handler
      // reports a lack of memory and a broken package.
      if (outOfMemory_) throw std::bad_alloc();
      throw deskupdater::CompressedFileExceptionImpl(L"broken entry in " + folder);
    }
    real_->extractDirectory(folder, target, progress);
  }
  wchar_t pathSeparator() const override { return real_->pathSeparator(); }
  std::vector<std::wstring> entryNames() const override { return real_->entryNames(); }

 private:
  std::unique_ptr<CompressedFile> real_;
  std::wstring failing_;
  bool outOfMemory_;
};

// The desk software has no Version element; its new version is that of the packaged program. The
// three data entries name a target folder for Di6 alone. There is no CoreSoftware entry, so no
// core is updated.
const std::string kDescription = R"(<Update>
  <TargetProducts>Di6,Ke1k,De2d,Ru2r,Ke3k,Ze4v,Ke5k,Ta6r,Ke7k</TargetProducts>
  <IpAddress>127.0.0.2</IpAddress>
  <DeskSoftware><Name>Desk</Name><SourcePath>Desk</SourcePath><MainFileName>ZelkDesk</MainFileName>
    <TargetPath>C:\Program\Zelk</TargetPath></DeskSoftware>
  <DefaultShows><Name>Shows</Name><SourcePath>Shows</SourcePath><Version>2.0</Version>
    <TargetPath ProductName="Di6">D:\Shows</TargetPath></DefaultShows>
  <DefaultClipboardLibraries><Name>Libraries</Name><SourcePath>Libraries</SourcePath><Version>2.0</Version>
    <TargetPath ProductName="Di6">D:\Libraries</TargetPath></DefaultClipboardLibraries>
  <DB><Name>DB</Name><SourcePath>DB</SourcePath><Version>2.0</Version>
    <TargetPath ProductName="Di6">D:\DB</TargetPath></DB>
</Update>)";

// Tests read the folders c, d and unpack after run() to see what a console would be left with.
// What lies in them stays between two runs in the same test, which is how a next run after a cut
// or an update is played.
class DataSteps : public UpgraderTest {
 protected:
  void SetUp() override {
    UpgraderTest::SetUp();
    stdfs::create_directories(at("unpack"));
  }

  // What the console had before the run.
  void installOld() {
    // The installed version is found in two ways: for the desk software in the program file, for
    // the other three in the name of an empty marker file such as 1.0.version.
    write("c/Program/Zelk/ZelkDesk", deskProgram(L"1.0.0.0"));
    write("d/Shows/1.0.version");
    write("d/Shows/Show A/show.xml", "user modified");
    write("d/Libraries/1.0.version");
    // This name also occurs in the package, with other contents, while mine.xml does not. The pair
    // shows whether an update replaces single entries or the whole library.
    write("d/Libraries/Lib1/_a.xml", "old package entry");
    write("d/Libraries/Lib1/mine.xml", "user entry");
    write("d/DB/1.0.version");
    write("d/DB/db.xml", "old db");
  }

  std::wstring makePackage(const std::string& description = kDescription) {
    // Shows and libraries lie in a folder per model, the database does not. There are shows for
    // Di6 and Ke5k but libraries for Di6 alone, so a Ke5k finds no libraries.
    return package("pkg/p.7z", {fileItem("UpdateDescription5.xml", description),
                                fileItem("Desk/ZelkDesk", deskProgram(L"2.0.0.0"), 0755),
                                fileItem("Shows/Di6/Show A/show.xml", "package show"),
                                fileItem("Shows/Ke5k/Show K/show.xml", "package show"),
                                fileItem("Libraries/Di6/Lib1/_a.xml", "new package entry"),
                                fileItem("DB/db.xml", "new db")});
  }

  // Runs the package on a console (or offline) with the reader failing at the folder.
  bool run(const std::wstring& failing, const std::wstring& model = L"Di6", bool offline = false,
           const std::string& description = kDescription) {
    const std::wstring path = makePackage(description);
    description_ = std::make_unique<UpdateDescription>(path, sevenZipArchive, wide("unpack"), 0, model, L"", false,
                                                       UpgraderSettings{});
    UpdateEnvironment environment;
    environment.pinger = &pinger_;
    environment.pause = [](std::uint32_t) {};
    // The handler opens the package through this function, which is where the failing reader gets
    // in. The folder name is captured by value because the handler, and this function with it,
    // outlives the call of run().
    environment.openArchive = [failing, this](int kind,
                                              const std::wstring& password) -> std::unique_ptr<CompressedFile> {
      return std::make_unique<FailingArchive>(createCompressedFile(kind, password), failing, outOfMemory_);
    };
    // The function is copied here, so a test has to set boundary_ before it calls run(). It is
    // empty except during runCutShortAt().
    environment.stepBoundary = boundary_;
    handler_ = std::make_unique<UpdateHandler>(*description_, nullptr, false, offline, environment);
    // The sink is used directly with window 0; these tests need no window thread.
    handler_->setSink(&sink_, 0);
    return handler_->update();
  }

  std::wstring deskVersion() const { return fileVersionText(wide("c/Program/Zelk/ZelkDesk")); }

  // Runs the package with the run ended at its cut-th step boundary, as a
  // kill or a power cut ends it (nothing after that point runs, no restore);
  // false when the run ended by itself before.
  bool runCutShortAt(int cut) {
    // The type does not derive from std::exception, so a handler for ordinary errors does not take
    // it for a failed step and start a restore.
    struct CutShort {};
    int passed = 0;
    // With a cut of 3 the first two boundaries pass and the third throws. The counter is a local
    // variable captured by reference, so the function must not be called after this method has
    // returned.
    boundary_ = [&passed, cut] {
      if (++passed == cut) throw CutShort{};
    };
    bool cutShort = false;
    try {
      run(L"");
    } catch (const CutShort&) {
      cutShort = true;
    }
    // The next run() must go through to its end, and the function refers to a local variable that
    // is about to disappear.
    boundary_ = nullptr;
    // The handler holds a reference to the description, so it is destroyed first.
    handler_.reset();
    description_.reset();
    return cutShort;
  }

  // The names below d/ of the backups that a run still holds or left unfinished.
  std::vector<std::string> backupsInUse() const {
    std::vector<std::string> names;
    // Just the top level of d is searched, because the backups stand beside the folders they were
    // made from.
    for (const auto& item : stdfs::directory_iterator(at("d"))) {
      const std::string name = item.path().filename().string();
      if (name.find(" (update running)") != std::string::npos || name.find(" (incomplete)") != std::string::npos) {
        names.push_back(name);
      }
    }
    return names;
  }

  std::function<void()> boundary_;
  bool outOfMemory_ = false;  // the failing folder runs out of memory
  FakePinger pinger_;
  RecordingSink sink_;
  std::unique_ptr<UpdateDescription> description_;
  std::unique_ptr<UpdateHandler> handler_;
};

TEST_F(DataSteps, ASuccessfulRunInstallsEverythingAndKeepsWhatTheUserHad) {
  installOld();
  ASSERT_TRUE(run(L"")) << testing::PrintToString(sink_.texts());
  EXPECT_EQ(deskVersion(), L"2.0.0.0");
  // The previous program folder is kept as ZelkOld. ZelkNew must be gone once the new program is
  // in place.
  EXPECT_EQ(fileVersionText(wide("c/Program/ZelkOld/ZelkDesk")), L"1.0.0.0");
  EXPECT_FALSE(exists("c/Program/ZelkNew"));
  // The package's show replaces the user's changed one of the same name. The changed one survives
  // in the backup checked below, whose name carries the version that was installed before.
  EXPECT_EQ(read("d/Shows/Show A/show.xml"), "package show");
  EXPECT_TRUE(exists("d/Shows/2.0.version"));
  EXPECT_FALSE(exists("d/Shows/1.0.version"));
  // The package's library entries are replaced, the user's stay.
  EXPECT_EQ(read("d/Libraries/Lib1/_a.xml"), "new package entry");
  EXPECT_EQ(read("d/Libraries/Lib1/mine.xml"), "user entry");
  EXPECT_EQ(read("d/DB/db.xml"), "new db");
  EXPECT_TRUE(exists("d/DB/2.0.version"));
  // The user's show and library tree outlive the unpack folder.
  EXPECT_EQ(read("d/Shows backup 1.0/Show A/show.xml"), "user modified");
  EXPECT_EQ(read("d/Libraries backup 1.0/Lib1/mine.xml"), "user entry");
  EXPECT_EQ(sink_.last(), L"Update succeeded. REMOVE STICK, POWERCYCLE core and press RECALL to continue.");
  // The element type is spelled out so that the pointers to the different entries are converted to
  // the one type that has the state and the versions.
  for (const PackageInformation* entry : std::initializer_list<const PackageInformation*>{
           description_->deskSoftware(), description_->defaultShows(), description_->defaultClipboardLibraries(),
           description_->database()}) {
    EXPECT_EQ(entry->getState(), PackageInformation::installed) << entry->getName();
    EXPECT_EQ(entry->getDisplayedVersion(), entry->getNewVersion());
  }
}

TEST_F(DataSteps, AFailureRestoresWhatTheRunReplacedAndNothingElse) {
  struct Case {
    const wchar_t* failing;
    std::wstring error;
    std::vector<int> states;  // desk, shows, libraries, db
  };
  const int R = PackageInformation::restored, N = PackageInformation::notRun, F = PackageInformation::failed;
  // The steps run in the order desk, shows, libraries, database. The failing step and those before
  // it end as restored, the ones after it as not run: a failure at Libraries gives R, R, R, N.
  const Case cases[] = {
      {L"Desk", L"Failed to update Desk. Invalid update file. Press RECALL to continue.", {R, N, N, N}},
      {L"Shows", L"Failed to update Shows. Invalid update file. Press RECALL to continue.", {R, R, N, N}},
      {L"Libraries", L"Failed to update Libraries. Invalid update file. Press RECALL to continue.", {R, R, R, N}},
      {L"DB", L"Failed to update db. Press RECALL to continue.", {R, R, R, R}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failing);
    TearDown();
    SetUp();
    installOld();
    EXPECT_FALSE(run(c.failing));
    // Every folder as it was before the run.
    EXPECT_EQ(deskVersion(), L"1.0.0.0");
    EXPECT_FALSE(exists("c/Program/ZelkNew"));
    // The restore moves the old program back, so no ZelkOld is left over either.
    EXPECT_FALSE(exists("c/Program/ZelkOld"));
    EXPECT_EQ(read("d/Shows/Show A/show.xml"), "user modified");
    EXPECT_TRUE(exists("d/Shows/1.0.version"));
    EXPECT_FALSE(exists("d/Shows/2.0.version"));
    EXPECT_EQ(read("d/Libraries/Lib1/_a.xml"), "old package entry");
    EXPECT_EQ(read("d/Libraries/Lib1/mine.xml"), "user entry");
    EXPECT_TRUE(exists("d/Libraries/1.0.version"));
    EXPECT_EQ(read("d/DB/db.xml"), "old db");
    EXPECT_TRUE(exists("d/DB/1.0.version"));
    EXPECT_FALSE(exists("d/DB/2.0.version"));
    // The failure text is the last one shown after the restore.
    EXPECT_EQ(sink_.errors().back(), c.error);
    // The sink notes the restore after the error, so the failure text has to be read from errors()
    // and not from last().
    EXPECT_EQ(sink_.last(), L"(restore)");
    const std::vector<int> states{description_->deskSoftware()->getState(), description_->defaultShows()->getState(),
                                  description_->defaultClipboardLibraries()->getState(),
                                  description_->database()->getState()};
    EXPECT_EQ(states, c.states);
    (void)F;
  }
}

TEST_F(DataSteps, ARunCutShortAtAnyPointLeavesTheUsersFilesToTheNextRun) {
  // The next run after the cut either completes or fails at the database and restores.
  for (const bool nextFails : {false, true}) {
    // The loop has no fixed end. It moves the cut one boundary further each time, until a run
    // finishes before reaching it.
    for (int cut = 1;; ++cut) {
      SCOPED_TRACE(testing::Message() << "cut at boundary " << cut << (nextFails ? ", next run fails" : ""));
      TearDown();
      SetUp();
      installOld();
      if (!runCutShortAt(cut)) {
        // At least ten boundaries must have been cut. Without this check the test would pass with
        // nothing tried if the handler stopped reporting its boundaries.
        EXPECT_GT(cut, 10);
        break;
      }
      // This second run starts from whatever the cut left behind, with no boundary function set.
      // If it is to fail, it does so at the database, after shows and libraries were replaced, so
      // that it has something to restore.
      EXPECT_EQ(run(nextFails ? L"DB" : L""), !nextFails) << testing::PrintToString(sink_.texts());
      // The user's show is in its folder or in the backup beside it, never lost
      // nor overwritten by the package's.
      const std::string show = read("d/Shows/Show A/show.xml");
      if (show != "user modified") {
        EXPECT_EQ(read("d/Shows backup 1.0/Show A/show.xml"), "user modified");
      }
      // After a failed second run the show may be in either place, so the exact contents are
      // checked just for the run that completes.
      if (!nextFails) {
        EXPECT_EQ(show, "package show");
        EXPECT_EQ(read("d/Libraries/Lib1/_a.xml"), "new package entry");
        EXPECT_EQ(read("d/Libraries backup 1.0/Lib1/_a.xml"), "old package entry");
        EXPECT_TRUE(exists("d/Shows/2.0.version"));
      }
      // The user's own library entry has to be in both places at every cut, whether the second run
      // succeeds or restores.
      EXPECT_EQ(read("d/Libraries/Lib1/mine.xml"), "user entry");
      EXPECT_EQ(read("d/Libraries backup 1.0/Lib1/mine.xml"), "user entry");
      // Each kept backup was made once, from what the user had.
      EXPECT_FALSE(exists("d/Shows backup 1.0 (2)"));
      EXPECT_FALSE(exists("d/Libraries backup 1.0 (2)"));
      // A backup carries one of the two endings while it is being made or still needed, so none
      // may be left when the next run has ended.
      EXPECT_EQ(backupsInUse(), std::vector<std::string>{});
    }
  }
}

TEST_F(DataSteps, AFirstInstallationCutShortKeepsNoBackupOfThePackagesFiles) {
  for (int cut = 1;; ++cut) {
    SCOPED_TRACE(testing::Message() << "cut at boundary " << cut);
    TearDown();
    SetUp();
    // Here the run was not interrupted any more, so every boundary has had its turn.
    if (!runCutShortAt(cut)) {
      break;
    }
    // There is no user data at the start. What the second run finds comes from the package and the
    // cut run, and must not be kept as if it were the user's.
    EXPECT_TRUE(run(L"")) << testing::PrintToString(sink_.texts());
    EXPECT_EQ(read("d/Shows/Show A/show.xml"), "package show");
    EXPECT_EQ(read("d/Libraries/Lib1/_a.xml"), "new package entry");
    EXPECT_FALSE(exists("d/Shows backup -.-"));
    EXPECT_FALSE(exists("d/Libraries backup -.-"));
    EXPECT_EQ(backupsInUse(), std::vector<std::string>{});
  }
}

TEST_F(DataSteps, ALaterRunNeverOverwritesAFinishedBackup) {
  installOld();
  ASSERT_TRUE(run(L""));
  // The same version installed again, with new user data, and updated again.
  write("d/Shows/Show A/show.xml", "user modified again");
  // Exchanging the marker makes the console look like version 1.0 again. The next run therefore
  // updates the shows and wants the same backup name a second time; it has to take the name with
  // (2) and leave the first backup as it is.
  stdfs::remove(at("d/Shows/2.0.version"));
  write("d/Shows/1.0.version");
  ASSERT_TRUE(run(L""));
  EXPECT_EQ(read("d/Shows backup 1.0/Show A/show.xml"), "user modified");
  EXPECT_EQ(read("d/Shows backup 1.0 (2)/Show A/show.xml"), "user modified again");
}

TEST_F(DataSteps, RunningOutOfMemoryFailsTheRunWithItsTextAndRestores) {
  installOld();
  outOfMemory_ = true;
  // The memory runs out in the third step. The text names the lack of memory where the entry's
  // name would otherwise stand, and the two steps before are restored as after other failures.
  EXPECT_FALSE(run(L"Libraries"));
  EXPECT_EQ(sink_.errors().back(), L"Failed to update not enough memory. Press RECALL to continue.");
  EXPECT_EQ(sink_.last(), L"(restore)");
  EXPECT_EQ(deskVersion(), L"1.0.0.0");
  EXPECT_EQ(read("d/Shows/Show A/show.xml"), "user modified");
  EXPECT_TRUE(exists("d/Shows/1.0.version"));
}

TEST_F(DataSteps, AStaleOldFolderNeverReplacesANewerInstallation) {
  // The desk software is already the package's; an earlier run left its Old.
  write("c/Program/Zelk/ZelkDesk", deskProgram(L"2.0.0.0"));
  write("c/Program/ZelkOld/ZelkDesk", deskProgram(L"0.9.0.0"));
  write("d/DB/1.0.version");
  write("d/DB/db.xml", "old db");
  EXPECT_FALSE(run(L"DB"));
  EXPECT_EQ(deskVersion(), L"2.0.0.0");
  EXPECT_EQ(fileVersionText(wide("c/Program/ZelkOld/ZelkDesk")), L"0.9.0.0");
  EXPECT_EQ(read("d/DB/db.xml"), "old db");
}

TEST_F(DataSteps, AFirstInstallationStaysAfterALaterFailure) {
  write("d/DB/1.0.version");
  write("d/DB/db.xml", "old db");
  // No desk software was there before, so the restore has nothing to return to. The new program
  // stays although the run as a whole has failed.
  EXPECT_FALSE(run(L"DB"));
  EXPECT_EQ(deskVersion(), L"2.0.0.0");
  EXPECT_FALSE(exists("c/Program/ZelkOld"));
  EXPECT_FALSE(exists("c/Program/ZelkNew"));
}

TEST_F(DataSteps, EqualVersionsCopyNothing) {
  installOld();
  write("d/DB/db.xml", "old db");
  // With the marker renamed, the database counts as version 2.0 while its contents are still the
  // old ones. Finding "old db" after the run proves that nothing was copied, and the missing
  // backup folder that the step did not even prepare to.
  stdfs::rename(at("d/DB/1.0.version"), at("d/DB/2.0.version"));
  ASSERT_TRUE(run(L""));
  EXPECT_EQ(read("d/DB/db.xml"), "old db");
  EXPECT_EQ(description_->database()->getState(), PackageInformation::installed);
  EXPECT_FALSE(exists("unpack/DBBackup Di6"));
}

TEST_F(DataSteps, APackageWithoutTheModelsShowsFailsWithItsText) {
  installOld();
  std::string description = kDescription;
  description.replace(description.find("ProductName=\"Di6\">D:\\Shows"), 17, "ProductName=\"Ke5k\">D:\\Shows");
  // The console is a Ke5k now: the package has its shows, but not its libraries.
  description.replace(description.find("ProductName=\"Di6\">D:\\Libraries"), 17, "ProductName=\"Ke5k\">D:\\Libraries");
  EXPECT_FALSE(run(L"", L"Ke5k", false, description));
  EXPECT_EQ(sink_.errors().back(),
            L"Update Failed: No default clibboard libraries in update package for this product. Press RECALL to "
            L"continue.");
  // The shows the run installed for the Ke5k are taken back out of its folder.
  EXPECT_EQ(read("d/Shows/Show A/show.xml"), "user modified");
}

TEST_F(DataSteps, OfflineEveryModelWithATargetFolderGetsItsOwnCopy) {
  std::string description = kDescription;
  // A replace of zero characters inserts: the two new target folders go in front of the one for
  // Di6, which stays.
  description.replace(description.find("<TargetPath ProductName=\"Di6\">D:\\DB</TargetPath>"), 0,
                      "<TargetPath ProductName=\"Ke1k\">D:\\DB Ke1k</TargetPath>"
                      "<TargetPath ProductName=\"Ke7k\">D:\\DB Ke7k</TargetPath>");
  // The marker alone makes Ke7k up to date. Its folder holds no db.xml, so one would appear if the
  // run copied there after all.
  write("d/DB Ke7k/2.0.version");
  ASSERT_TRUE(run(L"", L"Di6", true, description)) << testing::PrintToString(sink_.texts());
  EXPECT_EQ(read("d/DB Ke1k/db.xml"), "new db");
  EXPECT_TRUE(exists("unpack/DB Ke1k/db.xml"));
  EXPECT_TRUE(exists("unpack/DBBackup Ke1k") || !exists("d/DB Ke1k/1.0.version"));
  // Up to date already: nothing unpacked for it.
  EXPECT_FALSE(exists("unpack/DB Ke7k"));
  EXPECT_FALSE(exists("d/DB Ke7k/db.xml"));
  // Di6 is no model of the PC edition's list.
  EXPECT_FALSE(exists("d/DB/db.xml"));
  EXPECT_EQ(sink_.last(), L"Installation succeeded. Press 'Proceed' to continue.");
}

TEST_F(DataSteps, TheWriteFilterIsCommittedWhenItProtectsTheVolume) {
  // The first three fields script the filter, the others say what the run must give.
  struct Case {
    bool protects, commitWorks, revo;
    bool result, committed;
    std::wstring last;
  };
  // A protected volume is committed and the console shut down; an unprotected one needs no commit
  // and the console is restarted. In the last case the commit fails: the run returns false and
  // restores, yet changesCommitted() is expected to be true.
  const Case cases[] = {
      {true, true, false, true, true,
       L"Update succeeded. REMOVE STICK, KEYBOARD and LUMNET connection and press RECALL to shut down the console.\n"
       L"Switch on console and do not touch console again until it has restarted and then switched itself OFF!"},
      {true, true, true, true, true, L""},
      {false, true, false, true, false, L"Update succeeded. REMOVE STICK and press RECALL to restart the console."},
      {true, false, false, false, true, L"(restore)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.protects << c.commitWorks << c.revo);
    TearDown();
    SetUp();
    // The description has no libraries, since the package holds none for a Ke5k and the run would
    // fail before it came to the filter.
    const std::wstring path = makePackage(R"(<Update><TargetProducts>Ke5k</TargetProducts>
      <DB><Name>DB</Name><SourcePath>DB</SourcePath><Version>2.0</Version>
      <TargetPath ProductName="Ke5k">D:\DB</TargetPath></DB>
      <DefaultShows><Name>Shows</Name><SourcePath>Shows</SourcePath><Version>2.0</Version>
      <TargetPath ProductName="Ke5k">D:\Shows</TargetPath></DefaultShows></Update>)");
    description_ = std::make_unique<UpdateDescription>(path, sevenZipArchive, wide("unpack"), 0, L"Ke5k", L"c:",
                                                       false, UpgraderSettings{});
    std::vector<std::string> calls;
    UpdateEnvironment environment;
    environment.pinger = &pinger_;
    environment.pause = [](std::uint32_t) {};
    environment.openWriteFilter = [&](const std::wstring&) {
      auto filter = std::make_unique<ScriptedWriteFilter>();
      filter->protectsAll = c.protects;
      filter->commitWorks = c.commitWorks;
      filter->revo = c.revo;
      // The handler owns the filter and destroys it, so the record of calls is copied out in the
      // destructor. Inside the struct, calls is the inherited member, not the local vector; a
      // local class cannot use that one directly, hence the pointer.
      struct Recorded : ScriptedWriteFilter {
        std::vector<std::string>* out;
        ~Recorded() override { *out = calls; }
      };
      auto recorded = std::make_unique<Recorded>();
      // This copies just the inherited part, the three scripted values among it; the pointer is
      // set separately afterwards.
      static_cast<ScriptedWriteFilter&>(*recorded) = *filter;
      recorded->out = &calls;
      return std::unique_ptr<WriteFilter>(std::move(recorded));
    };
    handler_ = std::make_unique<UpdateHandler>(*description_, nullptr, false, false, environment);
    handler_->setSink(&sink_, 0);
    EXPECT_EQ(handler_->update(), c.result);
    EXPECT_EQ(description_->changesCommitted(), c.committed);
    // A restart is required in all four cases, also without a filter to commit and after a failed
    // commit.
    EXPECT_TRUE(handler_->restartRequired());
    if (c.revo) {
      // The list is filled when the filter is destroyed, so this check also needs the handler to
      // have released it by the end of update().
      EXPECT_NE(std::find(calls.begin(), calls.end(), "deactivateRevo"), calls.end());
      EXPECT_EQ(sink_.last(),
                L"Update succeeded. REMOVE STICK, KEYBOARD and LUMNET connection and press RECALL to shut down the "
                L"console.\nSwitch on console and do not touch console again until it has restarted and then switched "
                L"itself OFF!");
    } else {
      EXPECT_EQ(sink_.last(), c.last);
    }
    if (!c.commitWorks) {
      EXPECT_EQ(sink_.errors().back(), L"Failed to commit EWF changes. Press RECALL to restart the console.");
    }
  }
}

TEST_F(DataSteps, APackageThatCannotBeOpenedIsReportedAndRestored) {
  const std::wstring path = makePackage();
  description_ = std::make_unique<UpdateDescription>(path, sevenZipArchive, wide("unpack"), 0, L"Di6", L"", false,
                                                     UpgraderSettings{});
  // The description has been read by now, so the missing file is first noticed when update() opens
  // the package. The run is an offline one, which is why the text asks for 'Proceed' and not for
  // RECALL.
  stdfs::remove(at("pkg/p.7z"));
  UpdateEnvironment environment;
  environment.pinger = &pinger_;
  handler_ = std::make_unique<UpdateHandler>(*description_, nullptr, false, true, environment);
  handler_->setSink(&sink_, 0);
  EXPECT_FALSE(handler_->update());
  EXPECT_EQ(sink_.errors(), std::vector<std::wstring>{L"Failed to update Uncompressing " + path +
                                                      L" failed.. Press 'Proceed' to continue."});
  // No step ran: nothing to restore.
  EXPECT_EQ(sink_.texts().back(), L"(restore)");
  // The restore is announced even though no step ran, and it must leave the entry's state as it
  // was.
  EXPECT_EQ(description_->deskSoftware()->getState(), PackageInformation::notRun);
}

}  // namespace
