// The host object of StartZelk over the four service plug-ins, in-process: it
// starts Xml, Status, Events and MessageLog in dependency order, a message
// posted on another thread reaches Zelk.log and the status list, the host's
// self-test run passes for the log and the tree, and a broken status
// configuration fails those two starts while the host goes on.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "host_object.h"
#include "messagelog/MessageLog.h"
#include "platform/fs.h"
#include "platform/text.h"
#include "self_test_output.h"
#include "zelk/Attribute.h"
#include "zelktest/host_environment.h"
#include "zelktest/message_pump.h"
#include "zelktest/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

class HostRunTest : public testing::Test {
 protected:
  void SetUp() override {
    const fs::path program = folder_ / "program";
    fs::create_directories(program / "bin_release");
    for (const char* module : {ZELK_XML_PLUGIN, ZELK_STATUS_PLUGIN, ZELK_EVENTS_PLUGIN, ZELK_MESSAGELOG_PLUGIN}) {
      fs::copy_file(module, program / "bin_release" / fs::path(module).filename());
    }
    fs::create_directory_symlink(ZELK_LIB_FOLDER, program / "lib");
    const fs::path shipped = fs::path(std::getenv("ZELK_OUT_DIR")) / "system";
    fs::create_directories(program / "system");
    fs::create_directory_symlink(shipped / "xml", program / "system" / "xml");
    fs::create_directory_symlink(shipped / "events", program / "system" / "events");
    fs::copy(shipped / "status", program / "system" / "status");
  }
  void TearDown() override {
    if (host_) {
      host_->stopAll([] {});
      host_->clearPlugins();
      host_.reset();
    }
  }

  host::Plugins& startHost() {
    host_ = zelktest::startedHost(plat::fromUtf8((folder_ / "program").string()), L"Ta2", 1, folder_ / "appdata");
    return *host_;
  }

  std::vector<std::string> zelkLog() {
    std::vector<std::string> lines;
    const auto path = plat::fs::realPath(host_->getValue(L"DataDirectory") + L"\\Logfiles\\Zelk.log");
    std::ifstream in(plat::toUtf8(path ? *path : std::wstring()), std::ios::binary);
    for (std::string line; std::getline(in, line);) {
      lines.push_back(line);
    }
    return lines;
  }

  zelktest::ScratchFolder scratch_{"zelkhostrun"};
  const fs::path& folder_ = scratch_.path();
  std::unique_ptr<host::Plugins> host_;
};

TEST_F(HostRunTest, ServicesStartAndAMessageFromAnotherThreadIsLoggedAndListed) {
  host::Plugins& host = startHost();
  EXPECT_EQ(host.getLoadedPlugins(), (std::vector<std::wstring>{L"Xml", L"Status", L"Events", L"MessageLog"}));
  for (const wchar_t* name : {L"Xml", L"Status", L"Events", L"MessageLog"}) {
    EXPECT_EQ(host.stateOf(name), host::StateLoaded) << plat::toUtf8(name);
  }
  auto& log = dynamic_cast<messagelog::ZelkMessageLog&>(*host.getPlugin(L"MessageLog")).messageLog();
  std::thread([&log] { log.postMessage(messagelog::kWarning, L"Core", L"Fan failed"); }).join();

  const zelk::Attribute* messages =
      host.getAttribute("Status\\Categories\\System Information\\Parameters\\MessageLog\\Attributes\\Messages");
  ASSERT_NE(messages, nullptr);
  zelktest::pumpUntil([messages] { return !messages->getValueAsStringList().empty(); });
  ASSERT_EQ(messages->getValueAsStringList().size(), 1U);
  EXPECT_TRUE(messages->getValueAsStringList().front().ends_with(L"%cat%Core%typ%WARNING%msg%Fan failed"));
  ASSERT_EQ(zelkLog().size(), 1U);
  EXPECT_EQ(zelkLog()[0].substr(19), "    Core                        WARNING         Fan failed\r");
}

TEST_F(HostRunTest, TheHostsSelfTestRunPassesForTheLogAndTheTree) {
  host::Plugins& host = startHost();
  std::wostringstream text;
  host::SelfTestLogfileOutput output(text);
  host.testAllPlugins(output);
  output.writeSummary();
  EXPECT_EQ(output.succeededCount(L"MessageLog"), 4);
  EXPECT_EQ(output.failedCount(L"MessageLog"), 0);
  EXPECT_EQ(output.succeededCount(L"Status"), 1);
  EXPECT_EQ(output.failedCount(L"Status"), 0) << plat::toUtf8(text.str());
}

TEST_F(HostRunTest, ABrokenStatusConfigurationFailsItsStartAndTheHostGoesOn) {
  std::ofstream(folder_ / "program" / "system" / "status" / "Status.xml", std::ios::trunc)
      << "<Status><Categories><Category><Name>Gui</Name><Parameters><Parameter><Name>A</Name><Attributes>"
         "<Attribute><Name>Value</Name><Type>Number</Type><InitialValue>1</InitialValue></Attribute>"
         "</Attributes></Parameter></Parameters></Category></Categories></Status>";
  testing::internal::CaptureStderr();
  host::Plugins& host = startHost();
  const std::string trace = testing::internal::GetCapturedStderr();
  EXPECT_EQ(host.stateOf(L"Xml"), host::StateLoaded);
  EXPECT_EQ(host.stateOf(L"Status"), host::StateFailed);
  EXPECT_EQ(host.stateOf(L"MessageLog"), host::StateMissingDependencies);
  EXPECT_NE(trace.find("category 'Gui', parameter 'A', attribute 'Value': unknown type word 'Number'"),
            std::string::npos)
      << trace;
}

}  // namespace
