// The simulated I/O racks as a program beside a console run in-process on
// the built program folder, in the private network namespace of
// scripts/netns: a Di6 whose racks answer through the simulated core
// ZelkCoreSim. With "First Snapshot Applied" set, as a connected console's
// show handling sets it, the racks' cards appear in the IO tree and the
// "Local I/O" row; the rack's program ended, the log says "Lost Connection"
// once; the program started again, the cards come back.

#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "ProgramProcess.h"
#include "io/IO.h"
#include "messagelog/MessageLog.h"
#include "platform/text.h"
#include "q47simulation_default_cards.h"
#include "zelk/Attribute.h"
#include "zelkhost/InProcessHost.h"
#include "zelktest/message_pump.h"
#include "zelktest/network_namespace.h"
#include "zelktest/scratch_folder.h"

namespace {

using namespace std::chrono_literals;
using tcptest::ChildProcess;
using tcptest::fileText;

// A full start under the sanitizers takes some seconds (a TCP core's code
// download among them); the limits only guard against a hang.
constexpr auto kConnectLimit = 120s;
constexpr auto kLossLimit = 30s;

tcptest::stdfs::path outFolder() { return std::getenv("ZELK_OUT_DIR"); }

class RacksBesideTheConsole : public testing::Test {
 protected:
  void SetUp() override { ZELK_REQUIRE_NETNS(); }
  void TearDown() override {
    const bool failed = HasFailure();
    if (host_) host_->stop([] { zelktest::pumpMessages(); });
    host_.reset();
    rack_.reset();
    if (failed) {
      std::cout << "The rack's output:\n" << fileText(rackOutput()) << std::endl;
    }
  }

  tcptest::stdfs::path rackOutput() const { return scratch_.path() / "rack.txt"; }

  // The rack's program, started anew (its output file too).
  void startRack(std::vector<std::string> arguments) {
    rack_.reset();
    arguments.insert(arguments.begin(), (outFolder() / program_).string());
    rack_ = std::make_unique<ChildProcess>(arguments, tcptest::programEnvironment(scratch_.path()), rackOutput());
    ASSERT_TRUE(rack_->started());
  }

  void startHost(const wchar_t* model) {
    host_ = std::make_unique<zelkhost::InProcessHost>(plat::fromUtf8(outFolder().string()), model,
                                                      scratch_.path() / "appdata");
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
    for (std::int32_t id : localRow("Card Ids").getValueAsLongArray()) text += " " + std::to_string(id);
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
  // the program started anew by `restart`.
  void cardsComeAndGoWithTheRack(const std::function<void()>& restart) {
    localRow("Card Ids");
    zelk::Attribute* first =
        host_->getAttribute("Status\\Categories\\Snapshot\\Parameters\\First Snapshot Applied\\Attributes\\Value");
    ASSERT_NE(first, nullptr);
    first->setValue(std::int32_t{1});
    ASSERT_TRUE(zelktest::pumpUntil([&] { return cardsShown(); }, kConnectLimit))
        << shown();
    EXPECT_EQ(lostConnections(), 0U);

    ASSERT_EQ(rack_->end(SIGTERM, 10s), 0);
    EXPECT_TRUE(zelktest::pumpUntil([&] { return lostConnections() >= 1; }, kLossLimit));
    EXPECT_EQ(localRow("Communication").getValueAsLong(), 0);

    restart();
    EXPECT_TRUE(zelktest::pumpUntil([&] { return cardsShown(); }, kConnectLimit))
        << shown();
    EXPECT_EQ(lostConnections(), 1U) << "the loss is logged once";
  }

  zelktest::ScratchFolder scratch_{"q47simulation-racks"};
  std::string program_;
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
  ASSERT_TRUE(tcptest::eventually([&] { return fileText(rackOutput()).find("listening") != std::string::npos; }, 10s))
      << fileText(rackOutput());
  startHost(L"Di6");
  cardsComeAndGoWithTheRack([&] { startRack({"--model", "di6"}); });
}

}  // namespace
