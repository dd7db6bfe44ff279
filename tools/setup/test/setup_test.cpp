// The installer and the uninstaller as a user runs them, in a scratch folder
// that stands for the home, desktop, data, temporary and key-store folders:
// what an installation writes, over an earlier one too, and what the
// uninstaller removes and keeps.

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "PcEdition.h"
#include "platform/messages.h"
#include "platform/process.h"
#include "platform/registry.h"
#include "platform/text.h"
#include "platform/version.h"
#include "upgrader/PackageWriter.h"

// Last: the X headers define Status.
#include "zelk_test_env.h"
#include "zelktest/x_display.h"

namespace stdfs = std::filesystem;
using namespace pcedition;

namespace {

// One backslash in the path comes out as four, and a quote, dollar or backquote gets two in front
// of it, because quoteExec escapes first for the quoted argument and then for the file. A percent
// sign is only doubled.
TEST(DesktopEntries, ExecLinesQuoteTheProgram) {
  const std::pair<std::string, std::string> cases[] = {
      {"/opt/StartZelk", "\"/opt/StartZelk\""},
      {"/a b/Tallowmere Virtual Ke000/StartZelk", "\"/a b/Tallowmere Virtual Ke000/StartZelk\""},
      {"/a\"$`/x", "\"/a\\\\\"\\\\$\\\\`/x\""},
      {"/a\\b", "\"/a\\\\\\\\b\""},
      {"/100%/x", "\"/100%%/x\""},
  };
  for (const auto& [program, quoted] : cases) {
    EXPECT_EQ(quoteExec(program), quoted) << program;
  }
}

// A file that cannot be opened reads as an empty string, so a missing file shows up as a failed
// comparison.
std::string readAll(const stdfs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Gives each test its own scratch root, points the environment at folders in it and puts a small
// payload there. The programs under test run as child processes, so the variables must be set
// before run or install is called.
class Setup : public ::testing::Test {
 protected:
  void SetUp() override {
    // Taken before TMPDIR is changed, so the root lies in the usual temporary folder and root/tmp
    // starts empty. The tests rely on that when they check that the installer left nothing behind.
    std::string pattern = (stdfs::temp_directory_path() / "zelk-setup-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root = pattern;
    for (const char* folder : {"home", "desktop", "data", "tmp", "registry", "prefix", "bin"}) {
      stdfs::create_directories(root / folder);
    }
    set("HOME", root / "home");
    set("XDG_DESKTOP_DIR", root / "desktop");
    set("XDG_DATA_HOME", root / "data");
    set("TMPDIR", root / "tmp");
    set("ZELK_REGISTRY_ROOT", root / "registry");
    makePayload();
  }
  void TearDown() override {
    // An empty saved value stands for a variable that was not set, so it is unset again instead of
    // being set to an empty string.
    for (const auto& [name, value] : saved_) {
      if (value.empty()) {
        ::unsetenv(name.c_str());
      } else {
        ::setenv(name.c_str(), value.c_str(), 1);
      }
    }
    std::error_code ignored;
    stdfs::remove_all(root, ignored);
  }
  void set(const char* name, const stdfs::path& value) {
    const char* old = ::getenv(name);
    // emplace keeps the first value saved, so setting one variable twice in a test still restores
    // the value from before the test.
    saved_.emplace(name, old != nullptr ? old : "");
    ::setenv(name, value.c_str(), 1);
  }

  // The payload: the read-me, an update package, an upgrader that records how
  // it was started and makes the program folder, and the real uninstaller.
  // Packed at the fastest level, as the build packs a test build's payload:
  // the unoptimised uninstaller is large.
  void makePayload() {
    // Turns its own start into text the tests can read: StartZelk receives the command line, then
    // the mode of the folder the script ran from, then "package" if the update package was
    // unpacked beside it. The prefix comes from the ini file KeSetup writes, so without that file
    // the program folder would not appear where the tests look.
    const std::string upgrader =
        "#!/bin/sh\n"
        "here=$(dirname \"$0\")\n"
        "prefix=$(sed -n 's/^ProgramFiles=//p' \"$here/ZelkUpgrader.ini\")\n"
        "mkdir -p \"$prefix/Tallowmere Virtual Ke000\"\n"
        "echo \"$0 $*\" > \"$prefix/Tallowmere Virtual Ke000/StartZelk\"\n"
        "stat -c %a \"$here\" >> \"$prefix/Tallowmere Virtual Ke000/StartZelk\"\n"
        "test -f \"$here/V6.4.8.360_Update_OfflineEditor.7z\" && echo package >> \"$prefix/Tallowmere Virtual Ke000/StartZelk\"\n";
    PackageOptions options;
    options.compressionLevel = 1;
    const auto writer = createPackageWriter(plat::fromUtf8((root / "bin" / "KeSetup.7z").string()), options);
    writer->addFile("All About Tallowmere Ke.txt", "read me", 0644);
    writer->addFile("V6.4.8.360_Update_OfflineEditor.7z", "package", 0644);
    writer->addFile("ZelkUpgrader", upgrader, 0755);
    writer->addFile("Uninstall", readAll(stdfs::path(zelktest::declared("ZELK_OUT_DIR")) / "Uninstall"), 0755);
    // KeSetup unpacks this like the other entries but does not start it; it only prints that it
    // was skipped.
    writer->addFile("vcredist_x86.exe", "not for this system", 0644);
    writer->finish();
  }

  int run(const stdfs::path& program, std::vector<std::string> arguments) {
    std::vector<std::wstring> wide;
    for (const std::string& argument : arguments) wide.push_back(plat::fromUtf8(argument));
    // Cleared on each run, so a failure message shows the text of the last run only.
    output.clear();
    const plat::RunResult result = plat::runWithOutput(plat::fromUtf8(program.string()), wide,
                                                       [this](std::string_view chunk) { output += chunk; }, 60000);
    EXPECT_EQ(result.error, 0);
    // No test expects -1, so a program that ended without an exit status fails the caller's check.
    return result.exitStatus.value_or(-1);
  }
  int install() {
    // --silent leaves out the pages, which would wait for answers on the terminal. --payload is
    // needed because KeSetup would otherwise take the archive beside itself, which is the build's
    // and not the small one.
    return run(
        stdfs::path(zelktest::declared("ZELK_OUT_DIR")) / "KeSetup",
        {"--prefix", (root / "prefix").string(), "--silent", "--payload", (root / "bin" / "KeSetup.7z").string()});
  }
  stdfs::path program() const { return root / "prefix" / kProgramFolder; }
  stdfs::path menu() const { return root / "data" / "applications" / kMenuFolder; }
  std::string execLine(const stdfs::path& entry) const {
    std::istringstream lines(readAll(entry));
    for (std::string line; std::getline(lines, line);) {
      // A match at position 0 accepts only a line that begins with the key, and 5 is the length of
      // "Exec=". An entry without such a line gives an empty string.
      if (line.rfind("Exec=", 0) == 0) return line.substr(5);
    }
    return {};
  }

  stdfs::path root;
  std::string output;

 private:
  std::map<std::string, std::string> saved_;
};

TEST_F(Setup, InstallsProgramFolderEntriesAndTheUninstallEntry) {
  ASSERT_EQ(install(), 0) << output;
  // The upgrader ran by full path from a private temporary folder that is gone now.
  const std::string started = readAll(program() / "StartZelk");
  // rfind limited to position 0 tests whether the text starts with the given path.
  EXPECT_EQ(started.rfind((root / "tmp").string() + "/kesetup-", 0), 0U) << started;
  // Checks the script's record in one go: the end of its full path with the one argument, then 700
  // as the folder's mode, then the package found beside it.
  EXPECT_NE(started.find("/ZelkUpgrader -offlineeditor\n700\npackage\n"), std::string::npos) << started;
  EXPECT_TRUE(stdfs::is_empty(root / "tmp"));
  EXPECT_NE(output.find("Skipped vcredist_x86.exe"), std::string::npos);
  EXPECT_EQ(readAll(program() / "All About Tallowmere Ke.txt"), "read me");
  EXPECT_TRUE(stdfs::exists(program() / "Uninstall"));

  // The program folder's name holds spaces but nothing quoteExec escapes, so plain quotes around
  // the path are enough as long as the temporary folder's path is as simple.
  const std::string host = "\"" + (program() / "StartZelk").string() + "\"";
  // Written out instead of read from kModels, so a change to that table has to be repeated here on
  // purpose.
  const std::pair<const char*, const char*> models[] = {
      {"Ke1000", "Ke1k"},          {"Ke2000", "De2d"},          {"Ke3000", "Ke3k"},
      {"Ke5000", "Ke5k L3"},       {"Ke7000", "Ke7k L3"},       {"Ke200 3DSP cards", "Ru2r L1"},
      {"Ke200 4DSP cards", "Ru2r L2"}, {"Ke400 3DSP cards", "Ze4v L1"}, {"Ke400 4DSP cards", "Ze4v L2"},
      {"Ke600 3DSP cards", "Ta6r L1"}, {"Ke600 4DSP cards", "Ta6r L2"}};
  for (const auto& [name, arguments] : models) {
    const std::string file = std::string(name) + ".desktop";
    EXPECT_EQ(execLine(root / "desktop" / file), host + " " + arguments) << name;
    EXPECT_EQ(execLine(menu() / file), host + " " + arguments) << name;
  }
  EXPECT_NE(readAll(menu() / "Tallowmere on the Web.desktop").find("Type=Link\n"), std::string::npos);
  EXPECT_NE(readAll(menu() / "All About Tallowmere Ke.desktop").find("URL=file://"), std::string::npos);
  // With empty arguments applicationEntry adds no space after the closing quote, so the line ends
  // there.
  EXPECT_EQ(execLine(menu() / "Uninstall Virtual Ke.desktop"), "\"" + (program() / "Uninstall").string() + "\"");
  EXPECT_TRUE(stdfs::exists(root / "desktop" / "All About Tallowmere Virtual Ke000.desktop"));

  const std::pair<const wchar_t*, std::wstring> values[] = {
      {L"DisplayName", L"Tallowmere Virtual Kex000 6.4.8"}, {L"DisplayVersion", L"6.4.8"},
      {L"NoModify", L"1"}, {L"NoRepair", L"1"}, {L"Publisher", L"Tallowmere"},
      {L"UninstallString", plat::fromUtf8((program() / "Uninstall").string())}};
  for (const auto& [name, value] : values) {
    const auto read = plat::registry::readString(kUninstallKey, name);
    // Ends the test on a failed read, because value() is taken next.
    ASSERT_TRUE(read.ok()) << plat::toUtf8(name);
    EXPECT_EQ(read.value(), value);
  }
}

// The payload the build makes, as a user installs it: the real upgrader shows
// its window (on a private X server) and installs the program folder on Enter.
TEST_F(Setup, TheBuiltPayloadInstallsTheProgramFolder) {
  const auto xvfb = zelktest::XDisplay::findXvfb();
  if (xvfb.empty()) GTEST_SKIP() << "Xvfb is not installed";
  zelktest::XDisplay display;
  const std::string name = display.start(xvfb);
  ASSERT_FALSE(name.empty()) << "Xvfb did not start";
  set("DISPLAY", name);
  const stdfs::path out(zelktest::declared("ZELK_OUT_DIR"));
  pid_t pid = 0;
  plat::StartOptions options;
  options.inputFromNull = true;
  // Without --payload KeSetup takes the KeSetup.7z beside itself in the output folder. It is
  // started without waiting for its end, because the test has to press keys while KeSetup waits
  // for the upgrader.
  ASSERT_EQ(plat::startProcess(plat::fromUtf8((out / "KeSetup").string()),
                               {L"--prefix", plat::fromUtf8((root / "prefix").string()), L"--silent"}, options, pid),
            0);
  // Enter installs; once the run has finished, Enter ends the upgrader.
  std::optional<int> status;
  // At most 3000 rounds, each waiting a short while for KeSetup to end. Enter is pressed in every
  // round that finds a window at that point, so the test need not know which of the two presses is
  // due.
  for (int i = 0; i < 3000 && !status; ++i) {
    if (display.windowAt(512, 384)) display.press(XK_Return);
    status = plat::waitForExit(pid, 100);
  }
  // After a kill the status stays empty, and an empty optional does not equal 0, so the check
  // below fails the test.
  if (!status) {
    ::kill(pid, SIGKILL);
    (void)plat::waitForExit(pid, plat::INFINITE);
  }
  ASSERT_EQ(status, 0);
  const auto installed = plat::readFileVersionBlock(plat::fromUtf8((program() / "StartZelk").string()));
  const auto built = plat::readFileVersionBlock(plat::fromUtf8((out / "StartZelk").string()));
  // The version itself must be present too, or two files without one would compare as equal.
  ASSERT_TRUE(installed && built && built->fileVersion);
  EXPECT_EQ(installed->fileVersion, built->fileVersion);
  EXPECT_EQ(stdfs::file_size(program() / "bin_release" / "ZelkMixer.so"),
            stdfs::file_size(out / "bin_release" / "ZelkMixer.so"));
  EXPECT_TRUE(stdfs::is_directory(program() / "system"));
  EXPECT_EQ(
      readAll(program() / "All About Tallowmere Ke.txt"),
      readAll(stdfs::path(zelktest::declared("ZELK_SOURCE_DIR")) / "tools/setup/payload/All About Tallowmere Ke.txt"));
  EXPECT_TRUE(stdfs::exists(program() / "Uninstall"));
  EXPECT_FALSE(stdfs::exists(program() / "ZelkUpgrader"));  // it ran from the temporary folder, now gone
  EXPECT_TRUE(stdfs::is_empty(root / "tmp"));
  EXPECT_NE(execLine(root / "desktop" / "Ke5000.desktop").find("/StartZelk\" Ke5k L3"), std::string::npos);
}

TEST_F(Setup, AnInstallationOverAnEarlierOneReplacesItsEntriesAndTheOldFolder) {
  // The subfolder makes the old folder non-empty, so it goes only if it is removed with its
  // contents.
  stdfs::create_directories(root / "prefix" / kOldProgramFolder / "x");
  std::ofstream(root / "desktop" / "Ke5000.desktop") << "old";
  ASSERT_EQ(install(), 0) << output;
  // The second run meets the first one's files, so the uninstaller and read-me copies must
  // overwrite and the entries must be rewritten.
  ASSERT_EQ(install(), 0) << output;
  EXPECT_FALSE(stdfs::exists(root / "prefix" / kOldProgramFolder));
  EXPECT_EQ(execLine(root / "desktop" / "Ke5000.desktop"), "\"" + (program() / "StartZelk").string() + "\" Ke5k L3");
}

TEST_F(Setup, APayloadThatCannotBeUnpackedEndsWithOne) {
  // Replaces the payload from SetUp. KeSetup gives up before it starts the upgrader, so no program
  // folder appears, and it removes its temporary folder on the way out.
  std::ofstream(root / "bin" / "KeSetup.7z", std::ios::trunc) << "not an archive";
  EXPECT_EQ(install(), 1);
  EXPECT_FALSE(stdfs::exists(program()));
  EXPECT_TRUE(stdfs::is_empty(root / "tmp"));
}

TEST_F(Setup, UninstallRemovesWhatWasInstalledAndKeepsTheUsersShows) {
  ASSERT_EQ(install(), 0) << output;
  stdfs::create_directories(root / "data" / kUserDataFolder / "Shows");
  std::ofstream(root / "desktop" / "mine.txt") << "mine";
  // The uninstaller's exit codes differ from the installer's: 1 is a completed removal, 2 a
  // refusal or a missing menu folder, 0 an answer of no.
  EXPECT_EQ(run(program() / "Uninstall", {"--yes"}), 1) << output;
  EXPECT_FALSE(stdfs::exists(program()));
  EXPECT_FALSE(stdfs::exists(menu()));
  EXPECT_FALSE(stdfs::exists(root / "desktop" / "Ke1000.desktop"));
  EXPECT_FALSE(stdfs::exists(root / "desktop" / "All About Tallowmere Virtual Ke000.desktop"));
  // Shares the desktop with the installed entries but is not one of them, so it has to survive.
  EXPECT_TRUE(stdfs::exists(root / "desktop" / "mine.txt"));
  EXPECT_FALSE(plat::registry::keyExists(kUninstallKey));
  EXPECT_TRUE(stdfs::exists(root / "data" / kUserDataFolder / "Shows"));

  // Installed again because the first removal took the uninstaller with it. The shows folder is
  // still there from above, so --remove-shows has something to remove.
  ASSERT_EQ(install(), 0) << output;
  EXPECT_EQ(run(program() / "Uninstall", {"--yes", "--remove-shows"}), 1) << output;
  EXPECT_FALSE(stdfs::exists(root / "data" / kUserDataFolder));
}

TEST_F(Setup, UninstallWithoutAMenuFolderAnswersTwoAndDoesTheRest) {
  ASSERT_EQ(install(), 0) << output;
  // Only the menu folder is missing; the checks below show that the 2 does not stop the rest of
  // the removal.
  stdfs::remove_all(menu());
  EXPECT_EQ(run(program() / "Uninstall", {"--yes"}), 2);
  EXPECT_FALSE(stdfs::exists(program()));
  EXPECT_FALSE(stdfs::exists(root / "desktop" / "Ke1000.desktop"));
  EXPECT_FALSE(plat::registry::keyExists(kUninstallKey));
}

TEST_F(Setup, UninstallRefusesWhileTheConsoleSoftwareRuns) {
  ASSERT_EQ(install(), 0) << output;
  // The mixed case and the place outside the program folder show that a running program is
  // recognised by its name, whatever its case or path.
  const stdfs::path running = root / "bin" / "sTaRtZeLk";
  stdfs::copy_file("/bin/sleep", running);
  pid_t pid = 0;
  // The sleep has to outlast the uninstaller's run; it is killed right after it.
  ASSERT_EQ(plat::startProcess(plat::fromUtf8(running.string()), {L"30"}, plat::StartOptions{}, pid), 0);
  EXPECT_EQ(run(program() / "Uninstall", {"--yes"}), 2);
  ::kill(pid, SIGKILL);
  (void)plat::waitForExit(pid, plat::INFINITE);
  // A missing menu folder also gives 2, so these checks are what shows that the uninstaller
  // stopped before removing anything.
  EXPECT_TRUE(stdfs::exists(program() / "Uninstall"));
  EXPECT_TRUE(stdfs::exists(menu()));
  EXPECT_TRUE(plat::registry::keyExists(kUninstallKey));
  // Answering no removes nothing.
  EXPECT_EQ(run(program() / "Uninstall", {}), 0);
  EXPECT_TRUE(stdfs::exists(program()));
}

}  // namespace
