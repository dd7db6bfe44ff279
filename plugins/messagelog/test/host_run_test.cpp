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
#include "platform/message_queue.h"
#include "platform/text.h"
#include "self_test_output.h"
#include "zelk/Attribute.h"

namespace {

namespace fs = std::filesystem;

class HostRunTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "zelkhostrun-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    const fs::path program = folder_ / "program";
    fs::create_directories(program / "bin_release");
    for (const char* module : {ZELK_XML_PLUGIN, ZELK_STATUS_PLUGIN, ZELK_EVENTS_PLUGIN, ZELK_MESSAGELOG_PLUGIN}) {
      fs::copy_file(module, program / "bin_release" / fs::path(module).filename());
    }
    fs::create_directory_symlink(ZELK_LIB_FOLDER, program / "lib");
    const fs::path shipped = fs::path(std::getenv("ZELK_SOURCE_DIR")) / "system";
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
    fs::remove_all(folder_);
  }

  host::HostEnvironment environment() {
    host::HostEnvironment env;
    env.readFile = [](const std::wstring& path) -> std::optional<std::string> {
      auto bytes = plat::fs::readFile(path);
      return bytes ? std::optional<std::string>(*bytes) : std::nullopt;
    };
    env.writeFileAtomically = [](const std::wstring& path, const std::string& bytes) {
      return plat::fs::writeFileAtomically(path, bytes).ok();
    };
    env.directoryExists = [](const std::wstring& path) { return plat::fs::isFolder(path); };
    env.isConsole = [] { return false; };
    env.appDataFolder = [this] { return plat::fromUtf8((folder_ / "appdata").string()); };
    return env;
  }

  host::Plugins& startHost() {
    host_ = std::make_unique<host::Plugins>(environment(), [](std::int32_t) {});
    const std::wstring program = plat::fromUtf8((folder_ / "program").string());
    host_->initialise(program, 1, L"Ta2", 2);
    host_->loadLibraries(program + L"\\bin_release", L"*.so");
    host_->registerPlugins();
    host_->startAll();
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

  fs::path folder_;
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
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (messages->getValueAsStringList().empty() && std::chrono::steady_clock::now() < end) {
    plat::Msg msg;
    while (plat::peekMessage(msg, plat::PM_REMOVE)) {
      plat::dispatchMessage(msg);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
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
