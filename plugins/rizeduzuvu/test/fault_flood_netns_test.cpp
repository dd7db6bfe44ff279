// A bay that floods the console with faults, as StartZelk runs it for a Di6
// beside ZelkSurfaceSim, inside the private network namespace of
// scripts/netns: for 20 s the third bay sends a report a millisecond of
// twenty status records whose faults come and go (what one USB interrupt
// endpoint carries). Meanwhile every other bay's keys still answer (each
// "1/ON" press toggles its lamp), the program's memory stays where it was,
// Zelk.log stays small and tells the flood in a few summed lines, and
// SIGTERM still ends the program at once. The figures are printed.
//
// The memory is measured with a small quarantine of the address sanitizer:
// with its default one (256 MB) the freed blocks of any busy minute grow the
// resident set whatever the program does.

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "zelktest/network_namespace.h"
#include "zelktest/program_process.h"
#include "zelktest/scratch_folder.h"
#include "zelktest/surface_simulator.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
namespace stdfs = std::filesystem;

constexpr auto kStartLimit = 180s;
constexpr auto kFlood = 20s;
// What the figures are held to. A key's answer and the end after SIGTERM
// are waited for on generous deadlines, so a loaded machine cannot fail the
// case; before the mend no key answered within the flood's 20 s, and the
// program did not end within 20 s of SIGTERM.
constexpr auto kKeyLimit = 5s;
constexpr auto kEndLimit = 15s;
constexpr long kRssGrowthLimitKb = 10 * 1024;
constexpr std::uintmax_t kLogLimitBytes = 1024 * 1024;

long residentKb(pid_t pid) {
  const std::string status = zelktest::fileText("/proc/" + std::to_string(pid) + "/status");
  const std::size_t at = status.find("VmRSS:");
  return at == std::string::npos ? -1 : std::strtol(status.c_str() + at + 6, nullptr, 10);
}

class FaultFlood : public testing::Test {
 protected:
  void SetUp() override {
    ZELK_REQUIRE_NETNS();
    zelktest::makeProgramFolder(std::getenv("ZELK_OUT_DIR"), program(), {"StartZelk", "ZelkHooks.so"});
  }
  void TearDown() override {
    process_.reset();
    if (HasFailure()) {
      std::cout << "StartZelk's output:\n" << zelktest::fileText(outputPath()) << std::endl;
      if (surface_) std::cout << "ZelkSurfaceSim's output (end):\n" << tail(surface_->output()) << std::endl;
    }
    surface_.reset();
  }

  static std::string tail(const std::string& text) {
    return text.size() > 4000 ? text.substr(text.size() - 4000) : text;
  }
  stdfs::path program() const { return scratch_.path() / "program"; }
  stdfs::path outputPath() const { return scratch_.path() / "output.txt"; }
  stdfs::path zelkLog() const { return scratch_.path() / "data" / "Tallowmere Ke" / "Di6" / "Logfiles" / "Zelk.log"; }

  void launch() {
    surface_ = std::make_unique<zelktest::SurfaceSimulator>(std::getenv("ZELK_OUT_DIR"), scratch_.path(), "di6");
    ASSERT_TRUE(surface_->started()) << surface_->output();
    std::vector<std::string> environment = zelktest::programEnvironment(scratch_.path());
    environment.push_back(std::string("ZELK_SURFACE_SIMULATOR=") + std::getenv("ZELK_SURFACE_SIMULATOR"));
    const auto options = std::find_if(environment.begin(), environment.end(),
                                      [](const std::string& entry) { return entry.rfind("ASAN_OPTIONS=", 0) == 0; });
    if (options != environment.end())
      *options += ":quarantine_size_mb=4";
    else
      environment.push_back("ASAN_OPTIONS=quarantine_size_mb=4");
    process_ = std::make_unique<zelktest::ChildProcess>(
        std::vector<std::string>{(program() / "StartZelk").string(), "di6"}, environment, outputPath());
    ASSERT_TRUE(process_->started());
    ASSERT_TRUE(zelktest::eventually(
        [&] {
          return zelktest::fileText(outputPath()).find("Total start-up time") != std::string::npos ||
                 !process_->running();
        },
        kStartLimit))
        << "the start did not end";
    ASSERT_TRUE(process_->running()) << "the program ended";
  }

  // Presses and releases the bay's "1/ON" key; how long until its lamp
  // changed, or nothing within the limit.
  std::optional<std::chrono::milliseconds> probe(int bay) {
    const std::string lamp = "bay " + std::to_string(bay) + " LED 1/ON green ";
    const std::size_t before = surface_->output().size();
    const auto pressed = Clock::now();
    if (!surface_->type("press " + std::to_string(bay) + " 1/ON") ||
        !surface_->type("release " + std::to_string(bay) + " 1/ON"))
      return std::nullopt;
    for (;;) {
      if (surface_->output().find(lamp, before) != std::string::npos)
        return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - pressed);
      if (Clock::now() - pressed > kKeyLimit) return std::nullopt;
      std::this_thread::sleep_for(2ms);
    }
  }

  zelktest::ScratchFolder scratch_{"rizeduzuvu-flood"};
  std::unique_ptr<zelktest::SurfaceSimulator> surface_;
  std::unique_ptr<zelktest::ChildProcess> process_;
};

TEST_F(FaultFlood, TheOtherBaysAnswerMemoryAndLogStayAndSigtermEndsTheProgram) {
  ASSERT_NO_FATAL_FAILURE(launch());
  // The bays settled, and each probed key known to answer.
  std::this_thread::sleep_for(3s);
  const int probed[] = {1, 2, 5};
  for (int bay : probed)
    ASSERT_TRUE(probe(bay)) << "bay " << bay << "'s key does not answer before the flood";
  const long rssBefore = residentKb(process_->pid());

  ASSERT_TRUE(surface_->type("flood 3 " + std::to_string(kFlood.count()) + " 0x114 0"));
  const auto flooding = Clock::now();
  std::vector<std::string> answers;
  int answered = 0;
  int probes = 0;
  for (int n = 0; Clock::now() - flooding < kFlood - 2s; ++n) {
    std::this_thread::sleep_for(2s);
    const int bay = probed[n % 3];
    const std::optional<std::chrono::milliseconds> took = probe(bay);
    ++probes;
    answered += took ? 1 : 0;
    answers.push_back("bay " + std::to_string(bay) + ": " + (took ? std::to_string(took->count()) + " ms" : "none"));
  }
  ASSERT_TRUE(
      zelktest::eventually([&] { return surface_->output().find("bay 3 flood over") != std::string::npos; }, kFlood));
  const long rssAfter = residentKb(process_->pid());
  std::error_code error;
  const std::uintmax_t logBytes = stdfs::file_size(zelkLog(), error);
  const std::string log = zelktest::fileText(zelkLog());

  const auto ending = Clock::now();
  const std::optional<int> ended = process_->end(SIGTERM, kEndLimit);
  const auto endMs = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - ending).count();

  std::cout << "keys during the flood:";
  for (const std::string& answer : answers)
    std::cout << " " << answer << ";";
  std::cout << "\nresident set " << rssBefore / 1024 << " MB before, " << rssAfter / 1024 << " MB after ("
            << (rssAfter - rssBefore) / 1024.0 << " MB)\nZelk.log " << logBytes << " bytes, "
            << zelktest::occurrences(log, "fault records in") << " summed lines\nSIGTERM: ended after " << endMs
            << " ms" << std::endl;

  EXPECT_EQ(answered, probes) << "keys of the other bays did not answer during the flood";
  EXPECT_LT(rssAfter - rssBefore, kRssGrowthLimitKb);
  EXPECT_LT(logBytes, kLogLimitBytes);
  EXPECT_NE(log.find("RizeDuzuvu                  ERROR           bay 3: "), std::string::npos)
      << "the flood is not summed up";
  EXPECT_EQ(log.find("asynchronous sets or fires were refused"), std::string::npos);
  ASSERT_TRUE(ended) << "SIGTERM did not end the program within " << kEndLimit.count() << " s";
  EXPECT_EQ(*ended, 0);
}

}  // namespace
