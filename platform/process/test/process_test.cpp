// Child processes: by absolute path only, with an empty signal mask and no
// inherited descriptors beyond the standard ones; output captured in chunks;
// a time limit after which the caller goes on and the child is still
// collected when it ends.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string>
#include <vector>

#include "platform/messages.h"
#include "platform/process.h"

namespace plat {
namespace {

struct Captured {
    std::vector<std::string> chunks;
    std::function<void(std::string_view)> sink() {
        return [this](std::string_view chunk) { chunks.emplace_back(chunk); };
    }
    std::string all() const {
        std::string text;
        for (const std::string& chunk : chunks) {
            text += chunk;
        }
        return text;
    }
};

RunResult runShell(const std::wstring& script, Captured& captured, std::uint32_t limitMs = 10000) {
    return runWithOutput(L"/bin/sh", {L"-c", script}, captured.sink(), limitMs);
}

TEST(Process, LongOutputArrivesInChunksAndTheExitStatusIsKept) {
    Captured captured;
    RunResult result = runShell(L"head -c 10000 /dev/zero | tr '\\0' x; exit 3", captured);
    EXPECT_EQ(result.error, 0);
    EXPECT_EQ(result.exitStatus, 3);
    for (const std::string& chunk : captured.chunks) {
        EXPECT_LE(chunk.size(), 4095U);
    }
    EXPECT_EQ(captured.all(), std::string(10000, 'x'));
}

TEST(Process, OnlyAnAbsolutePathIsStarted) {
    struct Case {
        std::wstring program;
        int error;
    };
    const Case cases[] = {{L"sh", ENOENT}, {L"", ENOENT}, {L"bin/sh", ENOENT}, {L"/no/such/program", ENOENT}};
    for (const Case& c : cases) {
        Captured captured;
        RunResult result = runWithOutput(c.program, {L"-c", L"echo started"}, captured.sink(), 1000);
        EXPECT_EQ(result.error, c.error) << std::string(c.program.begin(), c.program.end());
        EXPECT_FALSE(result.exitStatus.has_value());
        EXPECT_TRUE(captured.chunks.empty());
    }
}

TEST(Process, AnArgumentIsNeverReadByAShell) {
    Captured captured;
    RunResult result = runWithOutput(L"/bin/echo", {L"$HOME; echo injected", L"Café"}, captured.sink(), 10000);
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(captured.all(), "$HOME; echo injected Caf\xC3\xA9\n");
}

TEST(Process, AChildGetsAnEmptySignalMaskAndOnlyTheStandardDescriptors) {
    sigset_t blocked;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGTERM);
    sigset_t previous;
    pthread_sigmask(SIG_BLOCK, &blocked, &previous);
    const int inherited = ::open("/dev/null", O_RDONLY);  // no O_CLOEXEC
    ASSERT_GE(inherited, 0);
    Captured captured;
    const std::wstring script = L"grep SigBlk /proc/self/status; test -e /proc/self/fd/" + std::to_wstring(inherited) +
                                L" && echo inherited || echo closed";
    RunResult result = runShell(script, captured);
    ::close(inherited);
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(captured.all(), "SigBlk:\t0000000000000000\nclosed\n");
}

TEST(Process, AStartedChildRunsInItsFolderWithInputFromNull) {
    int pipeFds[2];
    ASSERT_EQ(::pipe2(pipeFds, O_CLOEXEC), 0);
    StartOptions options;
    options.workingFolder = L"/tmp";
    options.inputFromNull = true;
    options.outputFd = pipeFds[1];
    pid_t pid = 0;
    ASSERT_EQ(startProcess(L"/bin/sh", {L"-c", L"pwd; cat; echo end"}, options, pid), 0);
    ::close(pipeFds[1]);
    EXPECT_EQ(waitForExit(pid, INFINITE), 0);
    char buffer[64] = {};
    ssize_t got = ::read(pipeFds[0], buffer, sizeof buffer - 1);
    ::close(pipeFds[0]);
    EXPECT_EQ(std::string(buffer, got > 0 ? static_cast<std::size_t>(got) : 0), "/tmp\nend\n");
}

TEST(Process, WaitForExitGivesTheSignalOrNothingWhileTheChildRuns) {
    pid_t pid = 0;
    ASSERT_EQ(startProcess(L"/bin/sleep", {L"30"}, StartOptions{}, pid), 0);
    EXPECT_FALSE(waitForExit(pid, 0).has_value());
    ::kill(pid, SIGKILL);
    EXPECT_EQ(waitForExit(pid, INFINITE), 128 + SIGKILL);
    EXPECT_FALSE(waitForExit(pid, 0).has_value());  // collected: no child any more
}

// A child left after the limit must not stay behind as a dead entry once it ends.
TEST(Process, AChildLeftAfterTheLimitIsCollectedWhenItEnds) {
    Captured captured;
    RunResult result = runShell(L"echo $$; sleep 1", captured, 200);
    EXPECT_EQ(result.error, 0);
    ASSERT_FALSE(result.exitStatus.has_value());
    const pid_t child = static_cast<pid_t>(std::stol(captured.all()));
    // Looks at the process table without collecting: a dead child nobody
    // collected stays visible to waitid with WNOWAIT.
    bool collected = false;
    for (int attempt = 0; attempt < 600 && !collected; ++attempt) {
        siginfo_t info{};
        collected = ::waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) != 0 &&
                    errno == ECHILD;
        if (!collected) {
            ::usleep(5000);
        }
    }
    EXPECT_TRUE(collected);
    if (!collected) {
        ::waitpid(child, nullptr, 0);
    }
}

}  // namespace
}  // namespace plat
