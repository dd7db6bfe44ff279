// The plug-ins "Tables" and "Files" as the host runs them: discovered with
// their neighbours in a program folder over the built configuration,
// started in dependency order, self-tested, and the file service's worker
// carrying a folder copy through the real events, status tree and message log.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "files/Files.h"
#include "messagelog/MessageLog.h"
#include "platform/text.h"
#include "platform/thread.h"
#include "recording_sink.h"
#include "tables/Tables.h"
#include "zelk/Attribute.h"
#include "zelkhost/InProcessHost.h"
#include "zelktest/message_pump.h"
#include "zelktest/program_folder.h"

namespace {

namespace stdfs = std::filesystem;
using zelktest::pumpUntil;

class ServicesInTheHost : public testing::Test {
 protected:
  void SetUp() override {
    host_ = std::make_unique<zelkhost::InProcessHost>(program_.mainDirectory(), L"Zo4", program_.appDataFolder());
  }
  void TearDown() override { host_->stop([] { zelktest::pumpMessages(); }); }

  zelktest::ProgramFolder program_;
  const stdfs::path scratch_ = program_.appDataFolder();
  std::unique_ptr<zelkhost::InProcessHost> host_;
};

TEST_F(ServicesInTheHost, BothStartAndPassTheirSelfTests) {
  ASSERT_NE(host_->getPlugin(L"Tables"), nullptr);
  ASSERT_NE(host_->getPlugin(L"Files"), nullptr);
  auto& tables = dynamic_cast<tables::ZelkTables&>(*host_->getPlugin(L"Tables")).tables();
  EXPECT_EQ(tables.getTable("Gain")->getStringValue(-90.0), "Mute");
  const zelkhost::SelfTestRun run = host_->testAll();
  EXPECT_EQ(run.counts.at(L"Tables").failed, 0) << plat::toUtf8(run.text);
  EXPECT_EQ(run.counts.at(L"Tables").succeeded, 27);
  EXPECT_EQ(run.counts.at(L"Files").failed, 0);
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
