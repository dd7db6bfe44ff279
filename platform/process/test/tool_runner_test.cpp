// Console tools: by full path only, their output in chunks of at most 4095
// bytes, their exit status, and a limit after which the host goes on. How a
// child is started and collected is tested with platform/process.

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <string>

#include "platform/tool_runner.h"

namespace plat {
namespace {

struct Traced {
    std::vector<std::wstring> lines;
    std::function<void(const std::wstring&)> sink() {
        return [this](const std::wstring& line) { lines.push_back(line); };
    }
};

TEST(ToolRunner, LongOutputArrivesInChunksAfterTheCommandLine) {
    Traced traced;
    const ToolResult result = runTool("/bin/sh", {"-c", "head -c 10000 /dev/zero | tr '\\0' x; exit 3"}, traced.sink());
    EXPECT_EQ(result.error, 0);
    EXPECT_EQ(result.exitStatus, 3);
    ASSERT_GE(traced.lines.size(), 4U);
    EXPECT_EQ(traced.lines[0], L"/bin/sh -c head -c 10000 /dev/zero | tr '\\0' x; exit 3");
    std::size_t total = 0;
    for (std::size_t i = 1; i < traced.lines.size(); ++i) {
        EXPECT_LE(traced.lines[i].size(), 4095U);
        EXPECT_EQ(traced.lines[i].find_first_not_of(L'x'), std::wstring::npos);
        total += traced.lines[i].size();
    }
    EXPECT_EQ(total, 10000U);
}

TEST(ToolRunner, ARelativeNameIsNeverStarted) {
    Traced traced;
    const ToolResult result = runTool("sh", {"-c", "echo started"}, traced.sink());
    EXPECT_EQ(result.error, ENOENT);
    EXPECT_FALSE(result.exitStatus.has_value());
    EXPECT_EQ(traced.lines, std::vector<std::wstring>{L"sh -c echo started"});
}

TEST(ToolRunner, ALongRunningToolIsLeftAfterTheLimit) {
    Traced traced;
    const auto begin = std::chrono::steady_clock::now();
    const ToolResult result = runTool("/bin/sleep", {"3"}, traced.sink(), 200);
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(2));
    EXPECT_EQ(result.error, 0);
    EXPECT_FALSE(result.exitStatus.has_value());
}

}  // namespace
}  // namespace plat
