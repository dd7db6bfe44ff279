#include "report_writer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/fs.h"
#include "platform/text.h"

namespace host {
namespace {

std::tm at(int year, int month, int day, int hour, int minute, int second = 0) {
    std::tm time{};
    time.tm_year = year - 1900;
    time.tm_mon = month - 1;
    time.tm_mday = day;
    time.tm_hour = hour;
    time.tm_min = minute;
    time.tm_sec = second;
    return time;
}

// A description with two stack lines and one module.
class FakeDescription : public exceptionhandler::ExceptionHandler {
public:
    std::wstring getFirstCallStackLine() override { return next(); }
    std::wstring getNextCallStackLine() override { return next(); }
    std::wstring getDescription() const override { return L"StartZelk caused a crash"; }
    const std::vector<exceptionhandler::LoadedModule>& getModules() const override { return modules; }

    std::vector<exceptionhandler::LoadedModule> modules{{L"/opt/StartZelk", 0x400000, 0x1234}};

private:
    std::wstring next() {
        const wchar_t* lines[] = {L"frame one", L"frame two"};
        return cursor < 2 ? lines[cursor++] : L"";
    }
    int cursor = 0;
};

class ReportWriterTest : public testing::Test {
protected:
    void SetUp() override {
        root = std::filesystem::temp_directory_path() /
               ("host-report-" + std::to_string(::getpid()) + "-" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "d");
        std::filesystem::create_directories(root / "c");
        setenv("ZELK_DRIVE_D", (root / "d").c_str(), 1);
        setenv("ZELK_DRIVE_C", (root / "c").c_str(), 1);
    }
    void TearDown() override {
        unsetenv("ZELK_DRIVE_D");
        unsetenv("ZELK_DRIVE_C");
        std::filesystem::remove_all(root);
    }

    ReportEnvironment environment() {
        ReportEnvironment env;
        env.localTime = [this] { return now; };
        env.tickCount = [this] { return tick; };
        env.takeSample = [this] {
            MemorySample sample;
            sample.time = now;
            sample.commitLimit = 4194304;  // 16 GiB of 4 KiB pages
            sample.processHandles = ++samplesTaken;
            return sample;
        };
        env.isConsole = [] { return false; };
        return env;
    }

    std::string onlyFileIn(const std::filesystem::path& folder) {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            files.push_back(entry.path());
        }
        EXPECT_EQ(files.size(), 1U);
        return files.empty() ? std::string() : files[0].filename().string();
    }

    std::filesystem::path root;
    std::tm now = at(2014, 2, 3, 9, 5, 7);
    std::uint32_t tick = 1000;
    std::uint32_t samplesTaken = 0;
};

TEST(ReportFormat, FileNamesAndTitles) {
    EXPECT_EQ(ReportWriter::reportFileName(L"exception", at(2014, 2, 3, 9, 5)),
              L"exception 2014.02.03 09.05.txt");
    EXPECT_EQ(groupTitle("Handles"), std::string(13, '=') + "  Handles  " + std::string(14, '='));
    EXPECT_EQ(groupTitle("Physical Memory").size(), 38U);
    EXPECT_EQ(formatDateTime(at(2024, 3, 7, 9, 5, 1)), "07.03.2024 09:05:01");
}

TEST(ReportFormat, MemoryColumnsLineUpAndBytesUseSixtyFourBits) {
    MemorySample sample;
    sample.time = at(2024, 3, 7, 9, 5, 1);
    sample.commitLimit = 4194304;
    sample.processCpuTime = (3600ULL + 2 * 60 + 3) * 10000000ULL;
    const std::string line = formatMemorySample(sample);
    EXPECT_NE(line.find(" 17179869184"), std::string::npos) << line;
    EXPECT_NE(line.find("   1:02:03"), std::string::npos) << line;
    const std::string header = memoryStatusHeader();
    const std::size_t titleLine = header.find('\n');
    // Every group starts after 23 characters of time column.
    EXPECT_EQ(header.substr(0, 23), std::string(23, ' '));
    EXPECT_EQ(header.substr(titleLine + 1, 33), std::string(23, ' ') + "     Total");
    EXPECT_EQ(titleLine, 23U + 38U * 5 + 4 * 4);
}

TEST_F(ReportWriterTest, ExceptionReportHasItsSectionsInOrder) {
    ReportWriter writer({L"Linux 6.1", L"", L"", L"", L"Board X", L"", L"", L""}, environment());
    writer.setVersion(L"6.4.8, special");
    writer.setProductName(L"Di6");
    writer.setDataDirectory(plat::fromUtf8((root / "data").string()));
    std::filesystem::create_directories(root / "data" / "Logfiles");
    std::FILE* log = std::fopen((root / "data" / "Logfiles" / "Zelk.log").c_str(), "w");
    std::fputs("line of the log\n", log);
    std::fclose(log);
    writer.sampleNow();
    FakeDescription description;
    writer.writeExceptionReport(description);

    const auto folder = root / "data" / "Exceptions";
    ASSERT_EQ(onlyFileIn(folder), "exception 2014.02.03 09.05.txt");
    const std::string text =
        *plat::fs::readFile(plat::fromUtf8((folder / "exception 2014.02.03 09.05.txt").string()));
    EXPECT_EQ(
        text.rfind("Di6 - 6.4.8, special\n\nStart time: 03.02.2014 09:05:07\n\nStartZelk caused a crash\n\n",
                   0),
        0U)
        << text;
    std::size_t last = 0;
    for (const char* part :
         {"[System Information]\nLinux 6.1\n\nBase board : Board X\n", "[Displays]\n",
          "[Modules]\n0x00400000 0x00001234 /opt/StartZelk\n", "[Call Stack]\nframe one\nframe two\n",
          "[Memory Status]\n", "[System Log]\nline of the log\n", "[States History]\n",
          "[Mirroring History]\n"}) {
        const std::size_t at = text.find(part);
        ASSERT_NE(at, std::string::npos) << part << "\n" << text;
        EXPECT_GT(at, last) << part;
        last = at;
    }
}

TEST_F(ReportWriterTest, ReportsGoToTheDataDriveElseTheSystemDrive) {
    ReportWriter writer({}, environment());
    writer.writeSystemReport();
    writer.writeStackOverflowReport(0xC00000FD);
    EXPECT_TRUE(std::filesystem::exists(root / "d" / "Exceptions" / "systemlog 2014.02.03 09.05.txt"));
    EXPECT_TRUE(std::filesystem::exists(root / "d" / "Exceptions" /
                                        "exception SE Exception 0xc00000fd 2014.02.03 09.05.txt"));
    EXPECT_FALSE(std::filesystem::exists(root / "d" / "check.exists"));

    std::filesystem::permissions(root / "d",
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    if (::geteuid() != 0) {  // root writes anyway
        writer.writeSystemReport();
        EXPECT_TRUE(std::filesystem::exists(root / "c" / "Exceptions" / "systemlog 2014.02.03 09.05.txt"));
    }
    std::filesystem::permissions(root / "d", std::filesystem::perms::owner_all);
}

TEST_F(ReportWriterTest, SystemReportOfTheSameMinuteReplacesTheEarlier) {
    ReportWriter writer({}, environment());
    writer.setDataDirectory(plat::fromUtf8((root / "data").string()));
    writer.writeSystemReport();
    writer.sampleNow();
    writer.writeSystemReport();
    const auto folder = root / "data" / "Exceptions";
    ASSERT_EQ(onlyFileIn(folder), "systemlog 2014.02.03 09.05.txt");
    const std::string text =
        *plat::fs::readFile(plat::fromUtf8((folder / "systemlog 2014.02.03 09.05.txt").string()));
    EXPECT_NE(text.find("03.02.2014 09:05:07"), std::string::npos);
    EXPECT_NE(text.find("17179869184"), std::string::npos);  // the sample of the later report
}

TEST_F(ReportWriterTest, SamplerThinsTheHistoryAndDoublesTheInterval) {
    ReportWriter writer({}, environment());
    writer.sampleNow();
    tick += 30000;
    writer.sampleNow();  // within the interval: nothing
    EXPECT_EQ(writer.sampleCount(), 1U);
    for (int i = 1; i < 50; ++i) {
        tick += 60001;
        writer.sampleNow();
    }
    EXPECT_EQ(writer.sampleCount(), 50U);
    tick += 60001;
    writer.sampleNow();
    EXPECT_EQ(writer.sampleCount(), 26U);
    EXPECT_EQ(writer.samplingInterval(), 120000U);
    tick = 5;  // the tick count wrapped: a sample is due
    writer.sampleNow();
    EXPECT_EQ(writer.sampleCount(), 27U);
    writer.restart();
    EXPECT_EQ(writer.sampleCount(), 0U);
    EXPECT_EQ(writer.samplingInterval(), 120000U);
}

}  // namespace
}  // namespace host
