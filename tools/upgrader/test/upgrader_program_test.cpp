// The built upgrader program as the installer starts it on a PC: a copy of it
// beside a package, with "-offlineeditor", its window on a private X server,
// worked with the keyboard; home, data, temporary and drive folders in a
// scratch folder.

#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <list>
#include <optional>

#include "UpdateDescription.h"
#include "platform/messages.h"
#include "platform/process.h"
#include "platform/text.h"
#include "platform/version.h"
#include "upgrader_fixture.h"
#include "zelk_test_env.h"
#include "zelktest/x_display.h"

using namespace upgradertest;
using zelktest::XDisplay;

namespace {

const char kDescription[] = R"(<Update>
  <TargetProducts>Ke5k</TargetProducts>
  <DeskSoftware><Name>Desk Software</Name><SourcePath>DeskSoftware</SourcePath><MainFileName>StartZelk</MainFileName>
    <TargetPath>%PROGRAM_FILES%\Tallowmere Virtual Ke000</TargetPath></DeskSoftware>
</Update>)";

class UpgraderProgram : public UpgraderTest {
 protected:
  void SetUp() override {
    UpgraderTest::SetUp();
    for (const char* folder : {"home", "data", "tmp", "registry", "programs", "bin"}) {
      stdfs::create_directories(at(folder));
    }
    env_.emplace_back("HOME", at("home").string());
    env_.emplace_back("XDG_DATA_HOME", at("data").string());
    env_.emplace_back("TMPDIR", at("tmp").string());
    env_.emplace_back("ZELK_REGISTRY_ROOT", at("registry").string());
    env_.emplace_back("DISPLAY", std::nullopt);
    stdfs::copy_file(stdfs::path(zelktest::declared("ZELK_OUT_DIR")) / "ZelkUpgrader", at("bin/ZelkUpgrader"));
    write("bin/ZelkUpgrader.ini", "ProgramFiles=" + at("programs").string() + "\n");
  }

  pid_t start() {
    pid_t pid = 0;
    plat::StartOptions options;
    options.inputFromNull = true;
    EXPECT_EQ(plat::startProcess(wide("bin/ZelkUpgrader"), {L"-offlineeditor"}, options, pid), 0);
    return pid;
  }

  std::list<EnvGuard> env_;
};

TEST_F(UpgraderProgram, InstallsThePackageBesideItOnEnterAndEndsThroughTheButton) {
  const auto xvfb = XDisplay::findXvfb();
  if (xvfb.empty()) GTEST_SKIP() << "Xvfb is not installed";
  XDisplay display;
  const std::string name = display.start(xvfb);
  ASSERT_FALSE(name.empty()) << "Xvfb did not start";
  const EnvGuard shown("DISPLAY", name);

  plat::FileVersionTexts texts;
  texts.fileVersion = L"6.4.8.360";
  package("bin/V6.4.8.360_Update_OfflineEditor.7z",
          {fileItem("UpdateDescription5.xml", kDescription), folderItem("DeskSoftware"),
           fileItem("DeskSoftware/StartZelk", plat::versionedElfImage(texts), 0755), folderItem("DeskSoftware/bin_release"),
           fileItem("DeskSoftware/bin_release/ZelkMixer.so", "plug-in")});
  const pid_t pid = start();
  ASSERT_GT(pid, 0);

  // The window is centred on the screen; Enter installs, and once the run has
  // finished Enter ends the program through the button.
  std::optional<int> status;
  int presses = 0;
  for (int i = 0; i < 600 && !status; ++i) {
    if (display.windowAt(512, 384)) {
      display.press(XK_Return);
      ++presses;
    }
    status = plat::waitForExit(pid, 100);
  }
  if (!status) {
    ::kill(pid, SIGKILL);
    (void)plat::waitForExit(pid, plat::INFINITE);
  }
  ASSERT_TRUE(status.has_value()) << "the upgrader did not end; Enter pressed " << presses << " times";
  EXPECT_EQ(*status, 1);
  const std::string program = "programs/Tallowmere Virtual Ke000/";
  EXPECT_EQ(fileVersionText(wide(program + "StartZelk")), L"6.4.8.360");
  EXPECT_EQ(stdfs::status(at(program + "StartZelk")).permissions() & stdfs::perms::owner_exec, stdfs::perms::owner_exec);
  EXPECT_EQ(read(program + "bin_release/ZelkMixer.so"), "plug-in");
  EXPECT_FALSE(exists("tmp/Tallowmere Ke"));  // the unpack folder is gone
}

TEST_F(UpgraderProgram, WithoutAPackageBesideItEndsWithZeroAndNoWindow) {
  // No display: a window would be headless and wait for ever.
  const pid_t pid = start();
  ASSERT_GT(pid, 0);
  std::optional<int> status = plat::waitForExit(pid, 60000);
  if (!status) {
    ::kill(pid, SIGKILL);
    (void)plat::waitForExit(pid, plat::INFINITE);
  }
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(stdfs::is_empty(at("programs")));
}

}  // namespace
