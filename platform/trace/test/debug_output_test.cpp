// The developer trace: captured whole by a test, written as UTF-8 to a file
// or standard error as the destination says, and silent when it is off.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/debug_output.h"
#include "platform/process.h"
#include "platform/standard_error.h"
#include "platform/text.h"

namespace plat {
namespace {

std::string fileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct TraceFile {
    std::filesystem::path path = std::filesystem::temp_directory_path() /
                                 ("zelk-trace-" + std::to_string(::getpid()) + ".txt");
    ~TraceFile() {
        setDebugOutputDestination(L"stderr");
        std::filesystem::remove(path);
    }
};

TEST(DebugOutput, ACaptureTakesTheTextsAsWrittenAndTheNewestCaptureWins) {
    DebugOutputCapture outer;
    debugOutput(L"REVO: Preparing Phase 1\n");
    {
        DebugOutputCapture inner;
        debugOutput(L"Status: started\n");
        EXPECT_EQ(inner.text(), L"Status: started\n");
    }
    debugOutput(L"Deleted file d:\\RevoUpdateInProgress.exists\n");
    EXPECT_EQ(outer.text(), L"REVO: Preparing Phase 1\nDeleted file d:\\RevoUpdateInProgress.exists\n");
}

TEST(DebugOutput, TextsFromManyThreadsArriveWhole) {
    DebugOutputCapture capture;
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i) {
        threads.emplace_back([i] {
            for (int n = 0; n < 100; ++n) {
                debugOutput(std::wstring(20, static_cast<wchar_t>(L'a' + i)) + L"\n");
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    std::wistringstream lines(capture.text());
    std::wstring line;
    int count = 0;
    while (std::getline(lines, line)) {
        ++count;
        ASSERT_EQ(line.size(), 20U);
        EXPECT_EQ(line.find_first_not_of(line[0]), std::wstring::npos) << toUtf8(line);
    }
    EXPECT_EQ(count, 400);
}

TEST(DebugOutput, AFileDestinationGetsUtf8AndOffWritesNothing) {
    TraceFile file;
    ASSERT_TRUE(setDebugOutputDestination(file.path.wstring()));
    debugOutput(L"BaseBoardProduct is 'Café'\n");
    ASSERT_TRUE(setDebugOutputDestination(L"off"));
    debugOutput(L"never written\n");
    EXPECT_EQ(fileText(file.path), "BaseBoardProduct is 'Caf\xC3\xA9'\n");
    EXPECT_FALSE(setDebugOutputDestination(L"/no/such/folder/trace.txt"));
}

// The destination of a fresh process comes from ZELK_TRACE: the test runs
// itself as the child, which writes one text.
TEST(DebugOutput, ZelkTraceChoosesTheDestinationOfAFreshProcess) {
    if (std::getenv("ZELK_TRACE_TEST_CHILD") != nullptr) {
        debugOutput(L"REVO: Resumed from Hibernate\n");
        return;
    }
    TraceFile file;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
    ::setenv("ZELK_TRACE", file.path.c_str(), 1);
    ::setenv("ZELK_TRACE_TEST_CHILD", "1", 1);
    RunResult result = runWithOutput(self.wstring(), {L"--gtest_filter=DebugOutput.ZelkTrace*"},
                                     [](std::string_view) {}, 60000);
    ::unsetenv("ZELK_TRACE_TEST_CHILD");
    ::unsetenv("ZELK_TRACE");
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(fileText(file.path), "REVO: Resumed from Hibernate\n");
}

TEST(DebugOutput, StandardErrorIsTheDefault) {
    ASSERT_TRUE(setDebugOutputDestination(L""));
    testing::internal::CaptureStderr();
    debugOutput(L"Could not set timer accuracy to '1' msec\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Could not set timer accuracy to '1' msec\n");
}

// The program's own lines and the trace texts of other threads share
// standard error: each arrives whole on its own line, none runs into another
// (a start line and a driver's trace once ran together as
// "CoreDriverTCP : ok (238 ms)Active core connection services : 7").
TEST(DebugOutput, StandardErrorLinesAndTracesOfManyThreadsStayApart) {
    ASSERT_TRUE(setDebugOutputDestination(L""));
    testing::internal::CaptureStderr();
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i) {
        threads.emplace_back([i] {
            const std::string line(30, static_cast<char>('a' + i));
            for (int n = 0; n < 500; ++n) {
                if (i % 2 == 0) {
                    standardErrorLine(line);
                } else {
                    debugOutput(fromUtf8(line) + L"\n");
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    std::istringstream lines(testing::internal::GetCapturedStderr());
    std::map<char, int> counts;
    for (std::string line; std::getline(lines, line);) {
        ASSERT_EQ(line.size(), 30U) << line;
        EXPECT_EQ(line.find_first_not_of(line[0]), std::string::npos) << line;
        ++counts[line[0]];
    }
    EXPECT_EQ(counts, (std::map<char, int>{{'a', 500}, {'b', 500}, {'c', 500}, {'d', 500}}));
}

}  // namespace
}  // namespace plat
