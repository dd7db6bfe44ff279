// The host object of StartZelk over the four service plug-ins, in-process: it
// starts Xml, Status, Events and MessageLog in dependency order, a message
// posted on another thread reaches Zelk.log and the status list, the host's
// self-test run passes for the log and the tree, and a broken status
// configuration fails those two starts while the host goes on.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "messagelog/MessageLog.h"
#include "platform/fs.h"
#include "platform/text.h"
#include "zelk/Attribute.h"
#include "zelkhost/InProcessHost.h"
#include "zelktest/message_pump.h"
#include "zelktest/program_folder.h"
#include "zelktest/status_table.h"

namespace {

namespace fs = std::filesystem;

using zelkhost::PluginState;

// Each test gets its own program folder and starts the host itself. The host is declared after the
// folder and so is destroyed before it.
class HostRunTest : public testing::Test {
 protected:
  // Not done in SetUp, so that a test can change the configuration in the folder before the host
  // reads it.
  zelkhost::InProcessHost& startHost() {
    host_ = std::make_unique<zelkhost::InProcessHost>(program_.mainDirectory(), L"Ta2", program_.appDataFolder());
    return *host_;
  }

  std::vector<std::string> zelkLog() {
    std::vector<std::string> lines;
    // The host's path is in Windows form and is resolved to a real one first. A file that does not
    // exist gives an empty path, the stream fails to open and the result is no lines.
    const auto path = plat::fs::realPath(host_->plugins().getValue(L"DataDirectory") + L"\\Logfiles\\Zelk.log");
    // Binary, so the carriage return at the end of each line stays visible to the checks.
    std::ifstream in(plat::toUtf8(path ? *path : std::wstring()), std::ios::binary);
    for (std::string line; std::getline(in, line);) {
      lines.push_back(line);
    }
    return lines;
  }

  zelktest::ProgramFolder program_;
  std::unique_ptr<zelkhost::InProcessHost> host_;
};

TEST_F(HostRunTest, ServicesStartAndAMessageFromAnotherThreadIsLoggedAndListed) {
  zelkhost::InProcessHost& host = startHost();
  EXPECT_EQ(host.loadedPlugins(), (std::vector<std::wstring>{L"Xml", L"Status", L"Events", L"MessageLog"}));
  for (const wchar_t* name : {L"Xml", L"Status", L"Events", L"MessageLog"}) {
    EXPECT_EQ(host.stateOf(name), PluginState::loaded) << plat::toUtf8(name);
  }
  auto& log = dynamic_cast<messagelog::ZelkMessageLog&>(*host.getPlugin(L"MessageLog")).messageLog();
  // After the join the message only waits in the log's queue; nothing has been delivered yet.
  std::thread([&log] { log.postMessage(messagelog::kWarning, L"Core", L"Fan failed"); }).join();

  const zelk::Attribute* messages =
      host.getAttribute("Status\\Categories\\System Information\\Parameters\\MessageLog\\Attributes\\Messages");
  ASSERT_NE(messages, nullptr);
  // Pumping lets the log's window drain its queue on this thread. The file is written before the
  // list, so once the list has an entry the line is in Zelk.log too.
  zelktest::pumpUntil([messages] { return !messages->getValueAsStringList().empty(); });
  ASSERT_EQ(messages->getValueAsStringList().size(), 1U);
  // Compares the end only, as the time in front differs from run to run.
  EXPECT_TRUE(messages->getValueAsStringList().front().ends_with(L"%cat%Core%typ%WARNING%msg%Fan failed"));
  ASSERT_EQ(zelkLog().size(), 1U);
  // Skips the 19 characters of the stamp, date and time with a blank between. The category fills
  // 24 columns and the type 12, each followed by four blanks.
  EXPECT_EQ(zelkLog()[0].substr(19), "    Core                        WARNING         Fan failed\r");
}

TEST_F(HostRunTest, TheHostsSelfTestRunPassesForTheLogAndTheTree) {
  const zelkhost::SelfTestRun run = startHost().testAll();
  // One for each startTest and stopTest pair in the log's self-test, so a case added there changes
  // this number.
  EXPECT_EQ(run.counts.at(L"MessageLog").succeeded, 4);
  EXPECT_EQ(run.counts.at(L"MessageLog").failed, 0);
  EXPECT_EQ(run.counts.at(L"Status").succeeded, 1);
  EXPECT_EQ(run.counts.at(L"Status").failed, 0) << plat::toUtf8(run.text);
}

TEST_F(HostRunTest, ABrokenStatusConfigurationFailsItsStartAndTheHostGoesOn) {
  // Must come before startHost. The type word "Number" is one the status configuration does not
  // know.
  zelktest::writeStatusTable(program_.path(), {{"Gui", "A", "Value", "Number", {"1"}}});
  testing::internal::CaptureStderr();
  zelkhost::InProcessHost& host = startHost();
  const std::string trace = testing::internal::GetCapturedStderr();
  EXPECT_EQ(host.stateOf(L"Xml"), PluginState::loaded);
  EXPECT_EQ(host.stateOf(L"Status"), PluginState::failed);
  // MessageLog names Status as a needed plug-in, so its start is not tried at all; hence this
  // state and not failed.
  EXPECT_EQ(host.stateOf(L"MessageLog"), PluginState::missingDependencies);
  EXPECT_NE(trace.find("category 'Gui', parameter 'A', attribute 'Value': unknown type word 'Number'"),
            std::string::npos)
      << trace;
}

}  // namespace
