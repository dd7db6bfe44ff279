// The plug-ins "Tables" and "Files" as the host runs them: discovered with
// their neighbours in a program folder over the shipped configuration,
// started in dependency order, self-tested, and the file service's worker
// carrying a folder copy through the real events, status tree and message log.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "files/Files.h"
#include "host_object.h"
#include "messagelog/MessageLog.h"
#include "platform/fs.h"
#include "platform/message_queue.h"
#include "platform/text.h"
#include "platform/thread.h"
#include "recording_sink.h"
#include "self_test_output.h"
#include "tables/Tables.h"
#include "zelk/Attribute.h"

namespace {

namespace stdfs = std::filesystem;
using namespace std::chrono_literals;

class ServicesInTheHost : public testing::Test {
 protected:
  void SetUp() override {
    stdfs::remove_all(scratch_);
    stdfs::create_directories(scratch_);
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
    env.appDataFolder = [this] { return plat::fromUtf8((scratch_ / "appdata").string()); };
    host_ = std::make_unique<host::Plugins>(env, [](std::int32_t) {});
    const std::wstring program = plat::fromUtf8(ZELK_FILES_HOST_PROGRAM);
    host_->initialise(program, plat::currentThreadId(), L"Zo4", 2);
    host_->loadLibraries(program + L"\\bin_release", L"*.so");
    host_->registerPlugins();
    host_->startAll();
  }
  void TearDown() override {
    host_->stopAll([this] { pump(); });
    host_->clearPlugins();
    host_.reset();
    stdfs::remove_all(scratch_);
  }

  void pump() {
    plat::Msg msg;
    while (plat::peekMessage(msg, plat::PM_REMOVE)) {
      plat::dispatchMessage(msg);
    }
  }
  bool pumpUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      pump();
      plat::msgWaitForMultipleObjects({}, 5, plat::QS_ALLEVENTS);
    }
    return done();
  }

  stdfs::path scratch_ = stdfs::temp_directory_path() / ("files-host-" + std::to_string(::getpid()));
  std::unique_ptr<host::Plugins> host_;
};

TEST_F(ServicesInTheHost, BothStartAndPassTheirSelfTests) {
  ASSERT_NE(host_->getPlugin(L"Tables"), nullptr);
  ASSERT_NE(host_->getPlugin(L"Files"), nullptr);
  auto& tables = dynamic_cast<tables::ZelkTables&>(*host_->getPlugin(L"Tables")).tables();
  EXPECT_EQ(tables.getTable("Gain")->getStringValue(-90.0), "Mute");
  std::wostringstream text;
  host::SelfTestLogfileOutput output(text);
  host_->testAllPlugins(output);
  EXPECT_EQ(output.failedCount(L"Tables"), 0) << plat::toUtf8(text.str());
  EXPECT_EQ(output.succeededCount(L"Tables"), 27);
  EXPECT_EQ(output.failedCount(L"Files"), 0);
}

TEST_F(ServicesInTheHost, FolderCopyRunsThroughTheWorker) {
  ASSERT_NE(host_->getPlugin(L"Files"), nullptr);
  auto& files = dynamic_cast<files::ZelkFiles&>(*host_->getPlugin(L"Files")).files();
  const std::wstring source = plat::fromUtf8((scratch_ / "show").string());
  const std::wstring target = plat::fromUtf8((scratch_ / "copy").string());
  stdfs::create_directories(scratch_ / "show" / "Snapshots");
  std::ofstream(scratch_ / "show" / "Snapshots" / "1.snp") << "snapshot";
  stdfs::create_directories(scratch_ / "copy");
  RecordingSink sink;
  files.copyDirectoryAsync(source, target, L"*", false, &sink, false);
  ASSERT_TRUE(pumpUntil([&] { return !sink.heard.empty(); }));
  EXPECT_EQ(sink.heard, (std::vector<std::wstring>{L"copyFinished " + source + L" " + target + L" * [] rw"}));
  EXPECT_TRUE(stdfs::exists(scratch_ / "copy" / "Snapshots" / "1.snp"));
  zelk::Attribute* operation = host_->getAttribute("Status\\Categories\\Files\\Parameters\\File Operation\\Attributes\\Value");
  ASSERT_NE(operation, nullptr);
  EXPECT_TRUE(pumpUntil([&] { return operation->getValueAsString().empty(); }));
  auto& log = dynamic_cast<messagelog::ZelkMessageLog&>(*host_->getPlugin(L"MessageLog")).messageLog();
  std::vector<std::wstring> texts;
  for (const auto& message : log.getLogmessages({L"Files", -1})) {
    texts.push_back(message.text);
  }
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.back(), L"Copy directory async finished.");
}

}  // namespace
