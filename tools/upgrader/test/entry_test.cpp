// The upgrader from start to exit with fakes for the package search, the
// write filter, the restart and the bays: its options, its window's place and
// every exit code.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "MainFrame.h"
#include "ScriptedWriteFilter.h"
#include "SurfaceBay.h"
#include "UpdateDescription.h"
#include "UpgraderEntry.h"
#include "platform/version.h"
#include "platform/window.h"
#include "platform/window/messages.h"
#include "recording_sink.h"
#include "surfacesim/SimulatedSurface.h"
#include "upgrader_fixture.h"

using namespace upgradertest;
using surfacesim::SimulatedSurface;

namespace {

// The options are searched for as plain pieces of the command line, with case counting and no
// splitting into words. Text around an option doesn't hide it, and two options without a space
// between them both count.
TEST(UpgraderOptions, AreFoundAsPiecesOfTheWholeText) {
  struct Case {
    std::wstring line;
    bool only, offline, dontReboot, reinstall;
  };
  // Two different spellings, "-onlyDeskUpdater" and "-onlyZelkUpgrader", set the same flag.
  const Case cases[] = {
      {L"", false, false, false, false},
      {L"-offlineeditor", false, true, false, false},
      {L"x-offlineeditorY", false, true, false, false},
      {L"-OfflineEditor", false, false, false, false},
      {L"-onlyDeskUpdater", true, false, false, false},
      {L"-onlyZelkUpgrader -dontReboot", true, false, true, false},
      {L"-prepareReinstall-dontReboot", false, false, true, true},
  };
  for (const Case& c : cases) {
    const UpgraderOptions options = parseUpgraderOptions(c.line);
    EXPECT_EQ(options.onlyUpgrader, c.only) << plat::toUtf8(c.line);
    EXPECT_EQ(options.offline, c.offline) << plat::toUtf8(c.line);
    EXPECT_EQ(options.dontReboot, c.dontReboot) << plat::toUtf8(c.line);
    EXPECT_EQ(options.prepareReinstall, c.reinstall) << plat::toUtf8(c.line);
  }
}

TEST(UpgraderWindowRect, OfflineCentredConsoleAcrossTheTop) {
  // The primary display is deliberately second in the list and the other one lies at negative
  // coordinates, so picking the first display or the leftmost one would give a different
  // rectangle.
  const std::vector<plat::gui::DisplayInfo> displays{{{-1024, 0, 0, 768}, false, L"side"},
                                                     {{0, 0, 1920, 1081}, true, L"main"}};
  // The offline window is 800 by 330 and centred: (1920 - 800) / 2 = 560 and (1081 - 330) / 2 =
  // 375, with the half dropped. The right and bottom edges follow as 560 + 800 = 1360 and 375 +
  // 330 = 705.
  EXPECT_EQ(upgraderWindowRect(true, L"Di6", displays), (plat::draw::Rect{560, 375, 1360, 705}));
  // On a console the window starts at the top left and takes the full width. Its height depends on
  // the model, 310 for Di6 and 540 for Ke1.
  EXPECT_EQ(upgraderWindowRect(false, L"Di6", displays), (plat::draw::Rect{0, 0, 1920, 310}));
  EXPECT_EQ(upgraderWindowRect(false, L"Ke1", displays), (plat::draw::Rect{0, 0, 1920, 540}));
  // An X server that marks no output primary: its first display.
  EXPECT_EQ(upgraderWindowRect(true, L"Di6", {{{0, 0, 1024, 768}, false, L"x"}, {{1024, 0, 2048, 768}, false, L"y"}}),
            (plat::draw::Rect{112, 219, 912, 549}));
  // With no display at all the answer is an empty rectangle, not an error.
  EXPECT_EQ(upgraderWindowRect(true, L"Di6", {}), (plat::draw::Rect{}));
}

// The test keeps the scripted filter to look at after the run.
class SharedFilter : public WriteFilter {
 public:
  explicit SharedFilter(std::shared_ptr<ScriptedWriteFilter> filter) : filter_(std::move(filter)) {}
  bool allVolumesProtected() override { return filter_->allVolumesProtected(); }
  bool revoActive() override { return filter_->revoActive(); }
  bool activateRevo() override { return filter_->activateRevo(); }
  bool deactivateRevo() override { return filter_->deactivateRevo(); }
  bool commit() override { return filter_->commit(); }
  void close() override { filter_->close(); }

 private:
  // Shared with the fixture's list. The program owns and destroys the wrapper, while the scripted
  // filter and its recorded calls live on.
  std::shared_ptr<ScriptedWriteFilter> filter_;
};

// The package is meant for Di6, Ke1k and Ke1, but its second database path is for Ke5k. That lets
// a test see whether the folder of another model is written. Paths on D: end up in the folder "d"
// of the test.
const std::string kThreeModelPackage = R"(<Update>
  <TargetProducts>Di6,Ke1k,Ke1</TargetProducts>
  <DB><Name>DB</Name><SourcePath>DB</SourcePath><Version>2.0</Version>
    <TargetPath>D:\DB</TargetPath><TargetPath ProductName="Ke5k">D:\DB5</TargetPath></DB>
</Update>)";

// Replaces everything runUpgrader() would ask of the machine with recorders and fakes. A test sets
// the console, the package and the drive function, calls run(), and then looks at the exit code
// and the recorded lists.
class Entry : public UpgraderTest {
 protected:
  void SetUp() override {
    UpgraderTest::SetUp();
    // Has to happen before a run makes its window, so that no real display is needed.
    plat::gui::setDefaultBackend(plat::gui::Backend::Headless);
    tmp_.emplace("TMPDIR", at("tmp").string() + "/");
    stdfs::create_directories(at("tmp"));
    environment.console.ProductName = L"Di6";
    // The location is read at the time of the call. Until usePackage() fills it, it stands for "no
    // package found".
    environment.findPackage = [this](bool, bool) { return location; };
    // Each opening makes a new scripted filter with the current protectsAll and revo values. A
    // test can therefore change those members between runs, and filters.back() is the filter of
    // the latest opening.
    environment.openWriteFilter = [this](const std::wstring&) -> std::unique_ptr<WriteFilter> {
      ++filtersOpened;
      filters.push_back(std::make_shared<ScriptedWriteFilter>());
      filters.back()->protectsAll = protectsAll;
      filters.back()->revo = revo;
      return std::make_unique<SharedFilter>(filters.back());
    };
    environment.revoUpdateInProgress = [] { return false; };
    // A restart is only written down. The entry is the powerOff argument, so false means a restart
    // and true a switch-off.
    environment.restartMachine = [this](bool powerOff) { restarts.push_back(powerOff); };
    environment.debugText = [this](const std::wstring& text) { debug.push_back(text); };
    environment.update.pinger = &pinger;
    environment.update.pause = [](std::uint32_t) {};
    // The update itself gets a filter of its own, which is not counted. filtersOpened therefore
    // covers only the openings made through the environment's own function.
    environment.update.openWriteFilter = [](const std::wstring&) -> std::unique_ptr<WriteFilter> {
      return std::make_unique<ScriptedWriteFilter>();
    };
    // Runs once per window and counts it. A test that expects no window leaves drive empty, so it
    // is checked before the call.
    environment.windowStarted = [this](MainFrame& frame) {
      ++windows;
      if (drive) drive(frame);
    };
  }

  // Packs the description with one database file whose content is "new", so that a finished
  // installation can be recognised on disk. A test can pass a description of its own to get a
  // refused package.
  void usePackage(const std::string& description = kThreeModelPackage) {
    location.path = package("pkg/p.7z", {fileItem("UpdateDescription5.xml", description), folderItem("DB"),
                                         fileItem("DB/db.xml", "new")});
    location.archiveKind = sevenZipArchive;
  }
  int run(const std::wstring& line) { return runUpgrader(line, environment); }
  // Posts keys to the window from another thread once it may take them.
  static void press(MainFrame& frame, std::uint32_t key) {
    (void)plat::postMessage(frame.hwnd(), plat::WM_KEYDOWN, key, 0);
  }
  // Starts the update, and ends the program through the button once it finished.
  void installThenEnd() {
    drive = [this](MainFrame& frame) {
      // On a console Return alone keeps the current version, so Down first moves the selection to
      // the update. Offline the same two keys also lead to an installation.
      press(frame, plat::gui::VK_DOWN);
      press(frame, plat::gui::VK_RETURN);
      // The second Return must not come before the update has finished, and waiting here would
      // hold up the window, so another thread polls the flag. Assigning to waiter while it still
      // holds an unjoined thread ends the process, so a test that calls this repeatedly has to
      // join between runs.
      waiter = std::thread([&frame] {
        while (!frame.finishedFlag()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        press(frame, plat::gui::VK_RETURN);
      });
    };
  }
  void TearDown() override {
    // Joined before the fixture goes away, since destroying a thread that is still joinable
    // terminates the program.
    if (waiter.joinable()) waiter.join();
    UpgraderTest::TearDown();
  }

  UpgraderEnvironment environment;
  PackageLocation location;
  FakePinger pinger;
  bool protectsAll = true;
  bool revo = false;
  int filtersOpened = 0;
  std::vector<std::shared_ptr<ScriptedWriteFilter>> filters;
  std::vector<bool> restarts;
  std::vector<std::wstring> debug;
  int windows = 0;
  std::function<void(MainFrame&)> drive;
  std::thread waiter;

 private:
  // Optional so that it can be filled in SetUp(), where the test's folder is known.
  std::optional<EnvGuard> tmp_;
};

TEST_F(Entry, NoPackageShowsNoWindowAndAnswersWithTheWriteFilter) {
  // Offline there is no write filter to ask about, so the code is 0.
  EXPECT_EQ(run(L"-offlineeditor"), 0);
  EXPECT_EQ(windows, 0);
  EXPECT_EQ(filtersOpened, 0);
  ASSERT_FALSE(debug.empty());
  EXPECT_EQ(debug[0], L"Exit ZelkUpgrader - reason: no package found or package with incompatible version!\n");

  // From here on the console names a protected volume, and a run without a package opens the
  // filter to find its exit code.
  environment.console.EwfVolumeName = L"\\Device\\Harddisk0\\Partition1";
  EXPECT_EQ(run(L""), 3);  // REVO switched on
  revo = true;
  EXPECT_EQ(run(L""), 3);
  // Preparing a reinstall with REVO active switches it off and answers 2. The calls must include
  // deactivateRevo, and closing the filter must be the last one.
  EXPECT_EQ(run(L"-prepareReinstall"), 2);
  const std::vector<std::string>& calls = filters.back()->calls;
  EXPECT_EQ(calls.back(), "close");
  EXPECT_NE(std::find(calls.begin(), calls.end(), "deactivateRevo"), calls.end());
  EXPECT_FALSE(filters.back()->revo);
  protectsAll = false;
  // When not all volumes are protected the code is 4, whatever revo says; it is still true here.
  EXPECT_EQ(run(L""), 4);
  EXPECT_EQ(run(L"-onlyZelkUpgrader"), 0);  // no write-filter check for an upgrader run
  // One opening for each of the four console runs without an option that skips the check. The
  // offline run and the upgrader run add none.
  EXPECT_EQ(filtersOpened, 4);
}

TEST_F(Entry, APackageNotForThisConsoleEndsBeforeAnyWindow) {
  usePackage();
  // Ta6r is not among the package's target products. The volume name is set as well, to show that
  // this exit comes without a write-filter check, unlike the one for a missing package.
  environment.console.ProductName = L"Ta6r";
  environment.console.EwfVolumeName = L"\\Device\\Harddisk0\\Partition1";
  EXPECT_EQ(run(L""), 0);
  EXPECT_EQ(windows, 0);
  EXPECT_EQ(filtersOpened, 0);
  EXPECT_EQ(debug.back(), L"Exit ZelkUpgrader - reason: package not for this console type!\n");
  EXPECT_FALSE(exists("tmp/Tallowmere Ke"));
  EXPECT_FALSE(exists("d/TempZip"));
}

TEST_F(Entry, AnUnreadableDescriptionEndsWithZeroAndChangesNothing) {
  // The XML breaks off inside a closing tag, so the parser fails. The reason in the debug text is
  // the message of that error, compared only by its beginning.
  usePackage("<Update><TargetProducts>Di6</Tar");
  environment.console.EwfVolumeName = L"\\Device\\Harddisk0\\Partition1";
  EXPECT_EQ(run(L"-offlineeditor"), 0);
  EXPECT_EQ(windows, 0);
  EXPECT_EQ(filtersOpened, 0);
  EXPECT_EQ(debug.back().rfind(L"Exit ZelkUpgrader - reason: Error while parsing", 0), 0U);
  EXPECT_FALSE(exists("tmp/Tallowmere Ke"));
}

TEST_F(Entry, OfflineInstallsOnEnterAndEndsThroughTheButton) {
  usePackage();
  installThenEnd();
  // A copy is needed because drive is replaced below. The new function looks at the window before
  // any key is sent and then hands over to the copied one.
  auto started = drive;
  int selected = -1;
  std::wstring version;
  drive = [&](MainFrame& frame) {
    selected = frame.view().selectedButton();
    version = frame.view().versionText();
    started(frame);
  };
  EXPECT_EQ(run(L"-offlineeditor"), 1);
  // Offline the window starts with button 1 selected.
  EXPECT_EQ(selected, 1);
  // The version shown is the running program's own, from its version block.
  const auto block = plat::readFileVersionBlock(L"/proc/self/exe");
  ASSERT_TRUE(block && block->productVersion);
  // The file version shown begins with the product version and goes on with a further part after a
  // dot. This keeps the check useful even if fileVersionText() gave only a fallback.
  EXPECT_EQ(version.rfind(L"System Installer\n" + *block->productVersion + L".", 0), 0U) << plat::toUtf8(version);
  EXPECT_EQ(version, L"System Installer\n" + fileVersionText(L"/proc/self/exe"));
  // The console is a Di6, yet the folder meant for Ke5k has the new file: an offline run also
  // installs into the paths of other models.
  EXPECT_EQ(read("d/DB5/db.xml"), "new");
  EXPECT_TRUE(restarts.empty());
  EXPECT_FALSE(exists("tmp/Tallowmere Ke"));
}

TEST_F(Entry, KeepingTheCurrentVersionAndTheCloseBox) {
  usePackage();
  drive = [](MainFrame& frame) { press(frame, plat::gui::VK_RETURN); };  // "keep current version"
  // Keeping the current version also answers 1, the same code as the offline installation, so the
  // missing file is what shows that nothing was installed.
  EXPECT_EQ(run(L""), 1);
  EXPECT_FALSE(exists("d/DB/db.xml"));
  // Closing the window and pressing X both end with 0.
  drive = [](MainFrame& frame) { (void)plat::postMessage(frame.hwnd(), plat::WM_CLOSE, 0, 0); };
  EXPECT_EQ(run(L"-offlineeditor"), 0);
  drive = [](MainFrame& frame) { press(frame, 'X'); };
  EXPECT_EQ(run(L""), 0);
}

TEST_F(Entry, F8EndsWithFourAndLeavesTheSnapshotLedsLit) {
  usePackage();
  SimulatedSurface surface;
  surface.addBay(0, SimulatedSurface::description(L"rovudivado", 2, 1, 1, 7));
  // The environment keeps only a pointer, so the surface has to live through both runs.
  environment.driver = &surface;
  environment.console.EwfVolumeName = L"\\Device\\Harddisk0\\Partition1";
  // 0x77 is the key code of F8.
  drive = [](MainFrame& frame) { press(frame, 0x77); };
  EXPECT_EQ(run(L""), 4);
  // The volume name is set, so an ordinary console run could ask the write filter. F8 gives its 4
  // without doing so.
  EXPECT_EQ(filtersOpened, 0);
  EXPECT_TRUE(restarts.empty());
  const auto reports = surface.record(0).outputReports;
  ASSERT_FALSE(reports.empty());
  // Only the last report counts, since it decides what the LEDs show after the program has ended.
  EXPECT_EQ(reports.back(), surfacebay::snapshotLedReport(surfacebay::BayKind::control, true));

  // Ended otherwise, the LEDs go dark.
  environment.console.EwfVolumeName.clear();
  drive = [](MainFrame& frame) { press(frame, 'X'); };
  EXPECT_EQ(run(L"-onlyZelkUpgrader"), 0);
  EXPECT_EQ(surface.record(0).outputReports.back(), surfacebay::snapshotLedReport(surfacebay::BayKind::control, false));
}

TEST_F(Entry, ARequiredRestartRestartsOnlyWhereItMay) {
  usePackage();
  environment.console.EwfVolumeName = L"\\Device\\Harddisk0\\Partition1";
  struct Case {
    std::wstring model;
    std::wstring line;
    bool restarted;
  };
  // The same installation on three consoles or command lines. Ke1 never gets the restart call, Di6
  // gets it unless "-dontReboot" is given, and the exit code is 2 in each case.
  const Case cases[] = {{L"Ke1", L"", false}, {L"Di6", L"-dontReboot", false}, {L"Di6", L"", true}};
  for (const Case& c : cases) {
    environment.console.ProductName = c.model;
    restarts.clear();
    filtersOpened = 0;
    installThenEnd();
    EXPECT_EQ(run(c.line), 2) << plat::toUtf8(c.model);
    // The thread has to be joined before the next round assigns a new one to waiter. TearDown()
    // would only join the last.
    if (waiter.joinable()) waiter.join();
    // The expected list holds a single false, meaning one restart and no switch-off.
    EXPECT_EQ(restarts, c.restarted ? std::vector<bool>{false} : std::vector<bool>{}) << plat::toUtf8(c.model);
    EXPECT_EQ(filtersOpened, 0);  // no write-filter check after a restart request
  }
}

}  // namespace
