// The program StartZelk itself, the built one on the configuration tree the
// build writes, started for a Di6 beside the simulated DSP core in the
// private network namespace of scripts/netns, where the core's address of the
// shipped hardware settings (127.0.0.2) is local. The core sees what the
// program does on the wire; the program is seen through what it writes: its
// developer trace (ZELK_TRACE), its start and stop log and its message-log
// file. Then the README's run command with the simulated core.

#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <memory>

#include "KnownWords.h"
#include "coresim/CoreSimulator.h"
#include "zelktest/network_namespace.h"
#include "zelktest/program_process.h"
#include "zelktest/scratch_folder.h"

using namespace zelktest;
using coresim::CoreSimulator;

namespace {

using namespace std::chrono_literals;

const std::uint8_t kTcpServices[] = {coresim::systemStatus, coresim::parameter, coresim::meter,
                                     coresim::q47,          coresim::download,  coresim::q47Back};

// A full start under the sanitizers takes some seconds; these limits only
// guard against a hang.
constexpr auto kStartLimit = 120s;
constexpr int kStartLimitMs = static_cast<int>(std::chrono::milliseconds(kStartLimit).count());

// The version a core reports when it runs none of the shipped code, so the
// program downloads it.
constexpr std::int32_t kNoCode = 0;

stdfs::path outFolder() { return std::getenv("ZELK_OUT_DIR"); }

bool everyTcpServiceAccepted(const CoreSimulator& core) {
  return std::all_of(std::begin(kTcpServices), std::end(kTcpServices),
                     [&](std::uint8_t service) { return core.connectionsAccepted(service) >= 1; });
}

bool noConnectionOpen(const CoreSimulator& core) {
  return std::all_of(std::begin(kTcpServices), std::end(kTcpServices),
                     [&](std::uint8_t service) { return core.openConnections(service) == 0; });
}

std::vector<std::uint8_t> bytesOf(const stdfs::path& file) {
  const std::string text = fileText(file);
  return std::vector<std::uint8_t>(text.begin(), text.end());
}

// StartZelk run from the build's program folder.
class ProgramBesideTheCore : public testing::Test {
 protected:
  void SetUp() override {
    ZELK_REQUIRE_NETNS();
    environment_ = programEnvironment(scratch_.path());
    environment_.push_back("ZELK_TRACE=" + tracePath().string());
  }
  void TearDown() override {
    program_.reset();
    simulator_.reset();
    if (HasFailure()) {
      std::cout << "StartZelk's output:\n" << fileText(outputPath()) << "\nIts trace:\n" << trace()
                << "\nIts message log:\n" << messageLog() << std::endl;
    }
  }

  // A core that runs none of the shipped code.
  bool startCore() {
    CoreSimulator::Options options;
    options.codeVersion = kNoCode;
    simulator_ = std::make_unique<CoreSimulator>(options);
    std::string why;
    const bool started = simulator_->start(&why);
    EXPECT_TRUE(started) << why;
    return started;
  }
  void startProgram() {
    program_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{(outFolder() / "StartZelk").string(), "/splash", "di6"}, environment_, outputPath());
    ASSERT_TRUE(program_->started());
  }

  // The core sees the whole conversation: the address announcement, each
  // TCP service in turn, the code download, then the parameter images.
  void expectTheCoreConnectedAndLoaded() {
    ASSERT_TRUE(simulator_->waitUntil(everyTcpServiceAccepted, kStartLimitMs)) << "not every service connected";
    const auto own = zelktest::privateNetworkNamespace();
    ASSERT_TRUE(own.has_value());
    const auto announced = simulator_->announcedAddresses();
    EXPECT_NE(std::find(announced.begin(), announced.end(), own->own), announced.end());
    EXPECT_EQ(std::find(announced.begin(), announced.end(), 0x7F000001U), announced.end());

    const std::vector<std::uint8_t> code = simulator_->downloadedCode();
    const std::vector<std::uint8_t> setup = simulator_->downloadedSetup();
    bool shipped = false;
    for (const auto& file : stdfs::directory_iterator(outFolder() / "system" / "Core")) {
      const std::string name = file.path().filename().string();
      if (!name.starts_with("Core") || file.path().extension() != ".cor" || bytesOf(file.path()) != code) continue;
      shipped = true;
      const std::string configuration = name.substr(4, name.size() - 8);
      EXPECT_EQ(setup, bytesOf(file.path().parent_path() / ("core" + configuration + ".bcf"))) << name;
    }
    EXPECT_TRUE(shipped) << "the core received " << code.size() << " bytes of code, not a shipped code file";
    EXPECT_NE(simulator_->codeVersion(), kNoCode);

    EXPECT_TRUE(simulator_->waitUntil(
        [&](const CoreSimulator& c) {
          return c.imagesReceived() >= 1 && c.image().size() == static_cast<std::size_t>(tcptest::kDi6Words);
        },
        kStartLimitMs))
        << "the image holds " << simulator_->image().size() << " words, the Di6's layout " << tcptest::kDi6Words;
  }

  stdfs::path outputPath() const { return scratch_.path() / "output.txt"; }
  stdfs::path tracePath() const { return scratch_.path() / "trace.txt"; }
  std::string trace() const { return fileText(tracePath()); }
  // Started as a console, StartZelk keeps its data on the drive D:\ (the
  // program environment's folder "d").
  stdfs::path messageLogPath() const { return scratch_.path() / "d" / "Logfiles" / "Zelk.log"; }
  std::string messageLog() const { return fileText(messageLogPath()); }

  zelktest::ScratchFolder scratch_{"coredrivertcp-program"};
  std::vector<std::string> environment_;
  std::unique_ptr<CoreSimulator> simulator_;
  std::unique_ptr<ChildProcess> program_;
};

// One start of the program serves the whole conversation: the first core,
// a core killed and started again, the end.
TEST_F(ProgramBesideTheCore, ConnectsEveryServiceLoadsTheCodeReconnectsAKilledCoreAndEndsCleanlyOnSigterm) {
  ASSERT_TRUE(startCore());
  startProgram();
  expectTheCoreConnectedAndLoaded();
  EXPECT_TRUE(eventually([&] { return trace().find("Active core connection services : 7\n") != std::string::npos; },
                         kStartLimit));
  EXPECT_NE(trace().find("Firmware loaded successfully to DSPs"), std::string::npos);
  EXPECT_NE(fileText(outputPath()).find("\nCoreDriverTCP : ok ("), std::string::npos);
  // Nothing went wrong on the way that the driver would tell the user of.
  ASSERT_TRUE(stdfs::exists(messageLogPath()));
  EXPECT_EQ(messageLog().find("    Core" + std::string(24, ' ')), std::string::npos) << messageLog();

  // The core goes away as a killed one does: its connections close (reset
  // when the killed core left bytes unread) and nothing listens on its
  // ports. The program notices, and its next announcement is refused.
  simulator_.reset();
  EXPECT_TRUE(eventually(
      [&] {
        const std::string text = trace();
        return (text.find("connection closed by the core") != std::string::npos ||
                text.find("Connection reset by peer") != std::string::npos) &&
               text.find("UdpSystemStatusService Connection refused") != std::string::npos;
      },
      30s));
  ASSERT_TRUE(program_->running());

  // A fresh core, without the code again.
  ASSERT_TRUE(startCore());
  expectTheCoreConnectedAndLoaded();
  EXPECT_EQ(occurrences(trace(), "Start Core Services.\n"), 1U) << "the services reconnect on their own";

  // What the end writes: the trace after the signal (the lost core wrote its own lines before).
  const std::size_t before = trace().size();
  EXPECT_EQ(program_->end(SIGTERM, 60s), 0);
  EXPECT_TRUE(simulator_->waitUntil(noConnectionOpen, 30000)) << "the program ended, its connections stayed open";
  const std::string ending = trace().substr(before);
  EXPECT_NE(ending.find("Stop Core Services.\n"), std::string::npos) << ending;
  EXPECT_NE(ending.find("Active core connection services : 0\n"), std::string::npos) << ending;
}

// A copy of the run script beside a program folder made from the build's
// with the programs named, as on a machine where the build is done.
stdfs::path runTree(const stdfs::path& scratch, const std::vector<std::string>& programs) {
  const stdfs::path tree = scratch / "tree";
  stdfs::create_directories(tree / "scripts");
  stdfs::copy_file(stdfs::path(std::getenv("ZELK_SOURCE_DIR")) / "scripts" / "run", tree / "scripts" / "run");
  makeProgramFolder(outFolder(), tree / "build" / "out", programs);
  return tree;
}

// The README's run command with the simulated core, "scripts/run
// --with-core di6", as on a machine where the build is done (a copy of the
// script beside a program folder made from the build's, nothing installed or
// built); inside this namespace it makes none of its own. Once with the
// shipped core address, once with one that the script has to make local.
class RunCommand : public testing::TestWithParam<const char*> {
 protected:
  void TearDown() override {
    if (std::string(GetParam()) != kShippedAddress) {
      static_cast<void>(std::system(("ip addr del " + std::string(GetParam()) + "/32 dev lo 2>/dev/null").c_str()));
    }
    if (HasFailure()) {
      std::cout << "The run command's output:\n" << fileText(output()) << "\nStartZelk's trace:\n"
                << fileText(trace()) << std::endl;
    }
  }
  stdfs::path output() const { return scratch_.path() / "output.txt"; }
  stdfs::path trace() const { return scratch_.path() / "trace.txt"; }

  static constexpr const char* kShippedAddress = "127.0.0.2";
  zelktest::ScratchFolder scratch_{"coredrivertcp-run"};
};

TEST_P(RunCommand, StartsTheProgramBesideTheSimulatedCoreAndEndsWithIt) {
  ZELK_REQUIRE_NETNS();
  const stdfs::path tree = runTree(scratch_.path(), {"StartZelk", "ZelkCoreSim"});
  const std::string address = GetParam();
  if (address != kShippedAddress) {
    replaceFile(tree / "build" / "out" / "system" / "Core" / "HardwareSettings.xml",
                "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<HardwareSettings>\n  <IP-Address>" + address +
                    "</IP-Address>\n  <TryConnectTime>1500</TryConnectTime>\n</HardwareSettings>\n");
  }
  std::vector<std::string> environment = programEnvironment(scratch_.path());
  environment.push_back("ZELK_TRACE=" + trace().string());
  environment.push_back("ZELK_RUN_OUT=" + (tree / "build" / "out").string());
  ChildProcess run({(tree / "scripts" / "run").string(), "--with-core", "di6"}, environment, output());
  ASSERT_TRUE(run.started());

  // The simulated core prints what it sees: the program's announcement
  // answered, then every TCP service.
  const char* const seen[] = {"udp: addresses announced by",      "service 2: connection accepted",
                              "service 3: connection accepted",   "service 4: connection accepted",
                              "service 5: connection accepted",   "service 6: connection accepted",
                              "service 9: connection accepted"};
  EXPECT_TRUE(eventually(
      [&] {
        const std::string text = fileText(output());
        return std::all_of(std::begin(seen), std::end(seen),
                           [&](const char* line) { return text.find(line) != std::string::npos; });
      },
      kStartLimit));
  // The core prints its side of a connection before the program traces its
  // own, which a busy machine can delay.
  EXPECT_TRUE(
      eventually([&] { return fileText(trace()).find("Active core connection services : 7\n") != std::string::npos; },
                 kStartLimit));

  // Ending the program ends the command, with the program's status, and the
  // simulated core with it.
  const pid_t program = childRunning(run.pid(), "StartZelk");
  const pid_t core = childRunning(run.pid(), "ZelkCoreSim");
  ASSERT_NE(program, 0);
  ASSERT_NE(core, 0);
  ::kill(program, SIGTERM);
  EXPECT_EQ(run.waitForEnd(60s), 0);
  EXPECT_FALSE(stdfs::exists("/proc/" + std::to_string(core))) << "the simulated core still runs";
}

INSTANTIATE_TEST_SUITE_P(CoreAddresses, RunCommand, testing::Values("127.0.0.2", "10.77.5.2"),
                         [](const testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param) == "127.0.0.2" ? "Shipped" : "MadeLocal";
                         });

// The live probe beside the simulated core and racks, the racks' model word
// given or left to the console's ("--with-iorack --live di6": the word after
// --with-iorack is an option, not a model). The racks hold Di6's cards and
// the probe, not StartZelk, runs; its input ends at once, so it ends, and
// the command with it.
class RunWithRacks : public testing::TestWithParam<const char*> {
 protected:
  void TearDown() override {
    if (HasFailure()) std::cout << "The run command's output:\n" << fileText(output()) << std::endl;
  }
  stdfs::path output() const { return scratch_.path() / "output.txt"; }

  zelktest::ScratchFolder scratch_{"coredrivertcp-racks"};
};

TEST_P(RunWithRacks, StartsTheProbeBesideTheModelsRacks) {
  ZELK_REQUIRE_NETNS();
  const stdfs::path tree = runTree(scratch_.path(), {"StartZelk", "ZelkCoreSim", "ZelkTreeDump"});
  std::vector<std::string> environment = programEnvironment(scratch_.path());
  environment.push_back("ZELK_TRACE=off");
  environment.push_back("ZELK_RUN_OUT=" + (tree / "build" / "out").string());
  ChildProcess run({"/bin/sh", "-c", std::string("exec \"$0\" --with-core ") + GetParam() + " </dev/null",
                    (tree / "scripts" / "run").string()},
                   environment, output());
  ASSERT_TRUE(run.started());
  EXPECT_EQ(run.waitForEnd(2 * kStartLimit), 0);
  const std::string text = fileText(output());
  EXPECT_NE(text.find("ZelkCoreSim: racks of Di6: 0 5\n"), std::string::npos);
  EXPECT_NE(text.find("\nready\n"), std::string::npos) << "the probe did not run";
}

INSTANTIATE_TEST_SUITE_P(RackModelWords, RunWithRacks,
                         testing::Values("--with-iorack --live di6", "--with-iorack di6 --live di6"),
                         [](const testing::TestParamInfo<const char*>& info) {
                           return info.index == 0 ? std::string("TheConsoles") : std::string("Given");
                         });

}  // namespace
