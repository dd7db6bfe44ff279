// The power-off confirmation on the running program: the built StartZelk,
// started for a Di6 as the PC edition on a program folder made from the
// build's (every plug-in, the shipped configuration tree) plus the test
// double "PowerOffScreenDouble", which stands in for the touch screen's
// power-off confirmation and answers "PowerOff" in the control bay's
// "ConfirmedAction" when the Return key goes down. The key is typed on the
// program's terminal, the PC keyboard the host reads, once the start is over;
// the program must then end by itself, in order, with the exit code 2.
// Inside the private network namespace of scripts/netns: the program's core
// driver and online mode touch no network of the machine.

#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "zelk_test_env.h"
#include "zelktest/network_namespace.h"
#include "zelktest/program_process.h"
#include "zelktest/scratch_folder.h"

namespace {

using namespace std::chrono_literals;
using zelktest::fileText;
namespace stdfs = std::filesystem;

// A full start under the sanitizers takes some seconds; the limits only guard
// against a hang.
constexpr auto kStartLimit = 180s;
constexpr auto kEndLimit = 120s;

// The plug-ins the host's log names with a state: "Name : ok (" after a start,
// "Name : stopping..." at the stop.
std::set<std::string> pluginsLogged(const std::string& log, const std::string& state) {
  std::set<std::string> names;
  const std::regex line("\n([A-Za-z0-9]+) : " + state);
  for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator(); ++it)
    names.insert((*it)[1].str());
  return names;
}

class PowerOffRoad : public testing::Test {
 protected:
  void SetUp() override {
    ZELK_REQUIRE_NETNS();
    zelktest::makeProgramFolder(std::getenv("ZELK_OUT_DIR"), program(), {"StartZelk", "ZelkHooks.so"});
    const stdfs::path double_ = zelktest::declared("ZELK_POWER_OFF_SCREEN_DOUBLE");
    stdfs::copy_file(double_, program() / "bin_release" / double_.filename());
  }

  void TearDown() override {
    process_.reset();
    if (HasFailure()) std::cout << "StartZelk's output:\n" << output() << std::endl;
  }

  // StartZelk for the Di6 with a pseudo terminal as its standard input (the
  // keyboard the host reads) and its output in a file.
  void launch() {
    process_ =
        std::make_unique<zelktest::ChildProcess>(std::vector<std::string>{(program() / "StartZelk").string(), "di6"},
                                                 zelktest::programEnvironment(scratch_.path()), outputPath(), true);
    ASSERT_TRUE(process_->started());
  }

  stdfs::path program() const { return scratch_.path() / "program"; }
  stdfs::path outputPath() const { return scratch_.path() / "output.txt"; }
  std::string output() const { return fileText(outputPath()); }

  zelktest::ScratchFolder scratch_{"menulogic-power-off"};
  std::unique_ptr<zelktest::ChildProcess> process_;
};

TEST_F(PowerOffRoad, ConfirmingPowerOffEndsTheProgramInOrderWithExitCodeTwo) {
  launch();
  ASSERT_TRUE(zelktest::eventually(
      [&] { return output().find("Total start-up time") != std::string::npos || !process_->running(); }, kStartLimit))
      << "the start did not end";
  ASSERT_TRUE(process_->running()) << "the program ended before the power-off was confirmed";
  const std::string started = output();
  for (const char* plugin : {"MenuLogic", "PowerOffScreenDouble", "Keyboard", "TactronixEmulation"})
    EXPECT_TRUE(pluginsLogged(started, "ok \\(").count(plugin)) << plugin << " did not start";

  ASSERT_TRUE(process_->type("\r"));
  EXPECT_EQ(process_->waitForEnd(kEndLimit), 2);

  // In order: every plug-in that started was stopped, and the stop was over.
  const std::string log = output();
  const std::set<std::string> stopped = pluginsLogged(log, "stopping\\.\\.\\.");
  for (const std::string& plugin : pluginsLogged(started, "ok \\("))
    EXPECT_TRUE(stopped.count(plugin)) << plugin << " was not stopped";
  EXPECT_NE(log.find("Total shutdown time"), std::string::npos);
  for (const char* fault : {"AddressSanitizer", "runtime error:", "LeakSanitizer", "window thread ended"})
    EXPECT_EQ(log.find(fault), std::string::npos) << fault;
}

}  // namespace
