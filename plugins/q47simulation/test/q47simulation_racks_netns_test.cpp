// The simulated I/O racks as programs beside a console run in-process on
// the built program folder, in the private network namespace of
// scripts/netns: a Di6 whose racks answer through the simulated core
// ZelkCoreSim, and a Ke1 whose rack ZelkIoRack answers on a pseudo-terminal
// published under a fixed link. With "First Snapshot Applied" set, as a
// connected console's show handling sets it, the racks' cards appear in the
// IO tree and the "Local I/O" row; the rack's program ended, the log says
// "Lost Connection" once; with the program started anew, the cards come back.

#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "io/IO.h"
#include "messagelog/MessageLog.h"
#include "platform/text.h"
#include "q47simulation_default_cards.h"
#include "zelk/Attribute.h"
#include "zelkhost/InProcessHost.h"
#include "zelktest/message_pump.h"
#include "zelktest/network_namespace.h"
#include "zelktest/program_process.h"
#include "zelktest/scratch_folder.h"

namespace {

using namespace std::chrono_literals;
using zelktest::ChildProcess;
using zelktest::fileText;

// A full start under the sanitizers takes some seconds (a TCP core's code
// download among them); the limits only guard against a hang.
constexpr auto kConnectLimit = 120s;
constexpr auto kLossLimit = 30s;

zelktest::stdfs::path outFolder() { return std::getenv("ZELK_OUT_DIR"); }

class RacksBesideTheConsole : public testing::Test {
 protected:
  void SetUp() override { ZELK_REQUIRE_NETNS(); }
  void TearDown() override {
    const bool failed = HasFailure();
    if (host_) host_->stop([] { zelktest::pumpMessages(); });
    host_.reset();
    rack_.reset();
    core_.reset();
    if (failed) {
      for (int rack = 1; rack <= racks_; ++rack)
        std::cout << "Rack " << rack << "'s output:\n"
                  << fileText(scratch_.path() / ("rack" + std::to_string(rack) + ".txt")) << "\n";
      std::cout << "The core's output:\n" << fileText(scratch_.path() / "core.txt") << std::endl;
    }
  }

  zelktest::stdfs::path rackOutput() const { return scratch_.path() / ("rack" + std::to_string(racks_) + ".txt"); }

  // The rack's program, started anew with an output file of its own.
  void startRack(std::vector<std::string> arguments) {
    rack_.reset();
    ++racks_;
    arguments.insert(arguments.begin(), (outFolder() / program_).string());
    rack_ = std::make_unique<ChildProcess>(arguments, zelktest::programEnvironment(scratch_.path()), rackOutput());
    ASSERT_TRUE(rack_->started());
  }

  void startHost(const wchar_t* model) {
    host_ = std::make_unique<zelkhost::InProcessHost>(plat::fromUtf8(outFolder().string()), model,
                                                      scratch_.path() / "appdata", zelkhost::HostLog{},
                                                      zelkhost::PluginStarted{}, zelkhost::StartSwitch::splash);
    io_ = io::findIO(host_->plugins());
    log_ = messagelog::findMessageLog(host_->plugins());
    ASSERT_TRUE(io_ != nullptr && log_ != nullptr);
    expected_ = q47simulation::defaultCardsOf(plat::fromUtf8(outFolder().string()), model).at(0);
  }

  zelk::Attribute& localRow(const std::string& name) {
    zelk::Attribute* found =
        host_->getAttribute("Status\\Categories\\System Information\\Parameters\\Local I/O\\Attributes\\" + name);
    if (found == nullptr) throw std::runtime_error("no value " + name + " in the row \"Local I/O\"");
    return *found;
  }

  // The local unit's row holds the default file's card types, and the IO
  // tree holds cards.
  bool cardsShown() {
    std::vector<std::int32_t> ids(12, 0);
    for (const auto& [slot, card] : expected_)
      if (slot < 12) ids[static_cast<std::size_t>(slot)] = card[0];
    return localRow("Communication").getValueAsLong() == 1 && localRow("Card Ids").getValueAsLongArray() == ids &&
           io_->cards().size() > 0;
  }

  std::string shown() {
    std::string text = "the row \"Local I/O\" holds the card types";
    for (std::int32_t id : localRow("Card Ids").getValueAsLongArray())
      text += " " + std::to_string(id);
    return text + ", communication " + std::to_string(localRow("Communication").getValueAsLong()) + "; the IO tree " +
           std::to_string(io_->cards().size()) + " cards";
  }

  std::size_t lostConnections() {
    std::size_t count = 0;
    for (const auto& message : log_->getLogmessages({L"Local I/O", -1}))
      if (message.text == L"Lost Connection") ++count;
    return count;
  }

  // The whole sequence on the started host: the cards with the first
  // snapshot, one loss when the rack's program ends, the cards again with
  // the program started anew by `startAnew`: after the end, or before it
  // for a rack whose console only looks for it again when its port fails.
  void cardsComeAndGoWithTheRack(const std::function<void()>& startAnew, bool anewBeforeTheEnd) {
    localRow("Card Ids");
    zelk::Attribute* first =
        host_->getAttribute("Status\\Categories\\Snapshot\\Parameters\\First Snapshot Applied\\Attributes\\Value");
    ASSERT_NE(first, nullptr);
    first->setValue(std::int32_t{1});
    ASSERT_TRUE(zelktest::pumpUntil([&] { return cardsShown(); }, kConnectLimit)) << shown();
    EXPECT_EQ(lostConnections(), 0U);

    std::unique_ptr<ChildProcess> ending = std::move(rack_);
    if (anewBeforeTheEnd) startAnew();
    ASSERT_EQ(ending->end(SIGTERM, 60s), 0);
    EXPECT_TRUE(zelktest::pumpUntil([&] { return lostConnections() >= 1; }, kLossLimit));
    if (!anewBeforeTheEnd) {
      EXPECT_EQ(localRow("Communication").getValueAsLong(), 0);
      startAnew();
    }
    EXPECT_TRUE(zelktest::pumpUntil([&] { return cardsShown(); }, kConnectLimit)) << shown();
    EXPECT_EQ(lostConnections(), 1U) << "the loss is logged once";
  }

  zelktest::ScratchFolder scratch_{"q47simulation-racks"};
  std::string program_;
  int racks_ = 0;
  std::unique_ptr<ChildProcess> core_;
  std::unique_ptr<ChildProcess> rack_;
  std::unique_ptr<zelkhost::InProcessHost> host_;
  io::IO* io_ = nullptr;
  messagelog::MessageLog* log_ = nullptr;
  q47simulation::DefaultModuleCards expected_;
};

// The Di6's racks stand behind its core: ZelkCoreSim is both, on the
// shipped core address.
TEST_F(RacksBesideTheConsole, Di6RacksThroughTheSimulatedCore) {
  program_ = "ZelkCoreSim";
  startRack({"--model", "di6"});
  ASSERT_TRUE(zelktest::eventually([&] { return fileText(rackOutput()).find("listening") != std::string::npos; }, 60s))
      << fileText(rackOutput());
  startHost(L"Di6");
  cardsComeAndGoWithTheRack([&] { startRack({"--model", "di6"}); }, false);
}

// The Ke1's rack on a pseudo-terminal, the console pointed at the link the
// rack publishes. The console opens its port again when a write fails (and
// when the core's link starts), not when a terminal appears: the rack
// started anew takes the link first, so the failing port of the ended rack
// leads the console to it.
TEST_F(RacksBesideTheConsole, Ke1RackOnAPseudoTerminalUnderAFixedLink) {
  const std::string socket = (scratch_.path() / "spicore").string();
  core_ = std::make_unique<ChildProcess>(std::vector<std::string>{(outFolder() / "ZelkSpiCoreSim").string(), "--socket",
                                                                  socket, "--dsps", "4", "--serial", "A"},
                                         zelktest::programEnvironment(scratch_.path()), scratch_.path() / "core.txt");
  ASSERT_TRUE(core_->started());
  ASSERT_TRUE(zelktest::eventually([&] { return zelktest::stdfs::exists(socket); }, 60s));

  const std::string link = (scratch_.path() / "iorack").string();
  program_ = "ZelkIoRack";
  const auto startIoRack = [&] {
    startRack({"--model", "ke1", "--link", link});
    ASSERT_TRUE(zelktest::eventually(
        [&] {
          return fileText(rackOutput()).find("Start the console with ZELK_SERIAL_B=" + link + "\n") !=
                 std::string::npos;
        },
        10s))
        << fileText(rackOutput());
  };
  startIoRack();
  const auto first = zelktest::stdfs::read_symlink(link);
  ::setenv("ZELK_FTDI_SIMULATOR", socket.c_str(), 1);
  ::setenv("ZELK_SERIAL_B", link.c_str(), 1);
  startHost(L"Ke1");
  cardsComeAndGoWithTheRack(startIoRack, true);
  // The ended rack left the link to the terminal of the one started anew.
  EXPECT_TRUE(zelktest::stdfs::is_symlink(link));
  EXPECT_NE(zelktest::stdfs::read_symlink(link), first);
  ::unsetenv("ZELK_SERIAL_B");
  ::unsetenv("ZELK_FTDI_SIMULATOR");
}

}  // namespace
