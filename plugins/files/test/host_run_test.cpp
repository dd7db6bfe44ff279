// The plug-ins "Tables" and "Files" as the host runs them: discovered with
// their neighbours in a program folder over the shipped configuration,
// started in dependency order, self-tested, and the file service's worker
// carrying a folder copy through the real events, status tree and message log.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "files/Files.h"
#include "host_object.h"
#include "messagelog/MessageLog.h"
#include "platform/text.h"
#include "platform/thread.h"
#include "recording_sink.h"
#include "self_test_output.h"
#include "tables/Tables.h"
#include "zelk/Attribute.h"
#include "zelktest/host_environment.h"
#include "zelktest/message_pump.h"
#include "zelktest/scratch_folder.h"

namespace {

namespace stdfs = std::filesystem;
using zelktest::pumpUntil;

class ServicesInTheHost : public testing::Test {
 protected:
  void SetUp() override {
    host_ = zelktest::startedHost(plat::fromUtf8(ZELK_FILES_HOST_PROGRAM), L"Zo4", plat::currentThreadId(),
                                  scratch_ / "appdata");
  }
  void TearDown() override {
    host_->stopAll([] { zelktest::pumpMessages(); });
    host_->clearPlugins();
    host_.reset();
  }

  zelktest::ScratchFolder scratchFolder_{"files-host"};
  const stdfs::path& scratch_ = scratchFolder_.path();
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
