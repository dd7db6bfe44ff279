// The line-limited log: where it lives, the line format, the 8-bit text, the
// trimming to the newer half, a log that cannot be opened, and writes from
// two threads.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "logfile/LogFile.h"
#include "platform/text.h"
#include "zelktest/reset_hooks.h"
#include "zelktest/scratch_folder.h"

namespace {

class LogFileTest : public testing::Test {
 protected:
  void SetUp() override {
    // Hooks run last-added first: the time zone is read again once TZ is back.
    zelktest::addResetHook(tzset);
    zelktest::setEnvironmentForTest("TZ", "UTC");
    tzset();
  }

  std::wstring dataDirectory() const { return plat::fromUtf8((folder_ / "data" / "Tallowmere").string()); }
  std::string content(const char* name = "Test.log") const {
    std::ostringstream bytes;
    bytes << std::ifstream(folder_ / "data" / "Tallowmere" / "Logfiles" / name, std::ios::binary).rdbuf();
    return bytes.str();
  }
  static std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
      result.push_back(line);
    }
    return result;
  }

  // 7 March 2024, 09:05:01 UTC.
  static std::chrono::system_clock::time_point seventhOfMarch() {
    return std::chrono::system_clock::from_time_t(1709802301);
  }

  zelktest::ScratchFolder scratch_{"zelklog"};
  const std::filesystem::path& folder_ = scratch_.path();
};

TEST_F(LogFileTest, OpenCreatesTheMissingFoldersAndWritesStampedLines) {
  LogFile log([] { return seventhOfMarch(); });
  // Folders come out read-only under this mask; each level must be made
  // writable before the next can be created in it.
  const mode_t mask = ::umask(0222);
  log.open(dataDirectory(), L"Test.log", 0);
  ::umask(mask);
  ASSERT_TRUE(log.isOpen());
  log.writeLine(L"Fan failed");
  log.write("\xE9t\xE9");
  log.writeLine(L"caf\u00E9 \u20AC");
  EXPECT_EQ(content(),
            "07.03.2024 09:05:01    Fan failed\r\n"
            "07.03.2024 09:05:01    \xE9t\xE9\r\n"
            "07.03.2024 09:05:01    caf\xE9 ?\r\n");
  const auto logFolder = std::filesystem::status(folder_ / "data" / "Tallowmere" / "Logfiles").permissions();
  EXPECT_NE(logFolder & std::filesystem::perms::owner_write, std::filesystem::perms::none);
  EXPECT_EQ(log.path(), dataDirectory() + L"\\Logfiles\\Test.log");
}

TEST_F(LogFileTest, EveryOpenStartsAnEmptyLog) {
  LogFile log;
  log.open(dataDirectory(), L"Test.log", 0);
  log.writeLine(L"before");
  log.close();
  EXPECT_FALSE(log.isOpen());
  log.writeLine(L"while closed");
  log.open(dataDirectory(), L"Test.log", 0);
  log.writeLine(L"after");
  EXPECT_EQ(lines(content()).size(), 1U);
  EXPECT_NE(content().find("after"), std::string::npos);
}

// A start keeps the log of the session before beside it, ".1" after its
// name, in place of an older one: a session that ended in a crash or a power
// cut still has its record after the next start. An empty log is no record
// and replaces nothing; a reopen without keeping (the resume) keeps nothing.
TEST_F(LogFileTest, AStartKeepsTheLogOfTheSessionBefore) {
  {
    LogFile first;
    first.open(dataDirectory(), L"Test.log", 0, LogFile::Earlier::keep);
    first.writeLine(L"first session");
    // No close: the process is killed.
  }
  LogFile log;
  log.open(dataDirectory(), L"Test.log", 0, LogFile::Earlier::keep);
  EXPECT_EQ(content(), "");
  EXPECT_NE(content("Test.log.1").find("first session"), std::string::npos);
  log.close();
  log.open(dataDirectory(), L"Test.log", 0, LogFile::Earlier::keep);
  EXPECT_NE(content("Test.log.1").find("first session"), std::string::npos) << "an empty log replaced it";
  log.writeLine(L"third session");
  log.open(dataDirectory(), L"Test.log", 0, LogFile::Earlier::keep);
  EXPECT_EQ(lines(content("Test.log.1")).size(), 1U);
  EXPECT_NE(content("Test.log.1").find("third session"), std::string::npos);
  log.writeLine(L"before the resume");
  log.open(dataDirectory(), L"Test.log", 0);
  EXPECT_NE(content("Test.log.1").find("third session"), std::string::npos);
  EXPECT_EQ(content(), "");
}

struct Trim {
  std::uint32_t limit;
  int written;
  std::size_t kept;
  int firstKept;
};

class LogFileTrimTest : public LogFileTest, public testing::WithParamInterface<Trim> {};

TEST_P(LogFileTrimTest, ReachingTheLimitKeepsTheNewerHalf) {
  LogFile log;
  log.open(dataDirectory(), L"Test.log", GetParam().limit);
  for (int i = 1; i <= GetParam().written; ++i) {
    log.writeLine(L"line " + std::to_wstring(i));
  }
  const auto kept = lines(content());
  ASSERT_EQ(kept.size(), GetParam().kept);
  EXPECT_EQ(kept.front().substr(23), "line " + std::to_string(GetParam().firstKept) + "\r");
  EXPECT_EQ(kept.back().substr(23), "line " + std::to_string(GetParam().written) + "\r");
  EXPECT_EQ(log.lineCount(), GetParam().kept);
}

INSTANTIATE_TEST_SUITE_P(Limits, LogFileTrimTest,
                         testing::Values(Trim{250, 250, 250, 1}, Trim{250, 251, 126, 126}, Trim{3, 4, 3, 2},
                                         Trim{4, 9, 3, 7}, Trim{0, 600, 600, 1}));

TEST_F(LogFileTest, ALogThatCannotBeOpenedWritesNothing) {
  std::filesystem::create_directories(folder_ / "data");
  std::ofstream(folder_ / "data" / "Tallowmere") << "a file where the folder should be";
  LogFile log;
  log.open(dataDirectory(), L"Test.log", 10);
  EXPECT_FALSE(log.isOpen());
  log.writeLine(L"lost");
  EXPECT_FALSE(log.isOpen());
  log.open(L"", L"Test.log", 0);
  EXPECT_FALSE(log.isOpen());
}

TEST_F(LogFileTest, LinesFromTwoThreadsDoNotInterleave) {
  LogFile log;
  log.open(dataDirectory(), L"Test.log", 100);
  auto writer = [&log](const std::wstring& text) {
    for (int i = 0; i < 300; ++i) {
      log.writeLine(text);
    }
  };
  std::thread first(writer, L"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa");
  std::thread second(writer, L"bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb");
  first.join();
  second.join();
  for (const std::string& line : lines(content())) {
    const std::string text = line.substr(23);
    EXPECT_TRUE(text == std::string(40, 'a') + "\r" || text == std::string(40, 'b') + "\r") << line;
  }
}

}  // namespace
