#include "tool_runner.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "platform/text.h"
#include "spawn_child.h"

namespace host {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kChunk = 4095;

int spawnWithOutputPipe(const std::string& program, const std::vector<std::string>& arguments, int outputFd,
                        pid_t& pid) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outputFd, STDOUT_FILENO);
    const int result = spawnChild(program, arguments, actions, pid);
    posix_spawn_file_actions_destroy(&actions);
    return result;
}

// Copies the output until the tool closes it or the deadline passes.
void copyOutput(int fd, Clock::time_point deadline, const std::function<void(const std::wstring&)>& trace) {
    char buffer[kChunk];
    while (Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        pollfd ready{fd, POLLIN, 0};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (::poll(&ready, 1, static_cast<int>(std::max<std::int64_t>(0, left.count()))) <= 0) {
            return;
        }
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got <= 0) {
            return;
        }
        trace(plat::widenBytes(std::string_view(buffer, static_cast<std::size_t>(got))));
    }
}

std::optional<int> waitUntil(pid_t pid, Clock::time_point deadline) {
    for (;;) {
        int status = 0;
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        if (done < 0 || Clock::now() >= deadline) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

}  // namespace

ToolResult runTool(const std::string& program, const std::vector<std::string>& arguments,
                   const std::function<void(const std::wstring&)>& trace, std::uint32_t limitMs) {
    std::string line = program;
    for (const std::string& argument : arguments) {
        line += " " + argument;
    }
    trace(plat::fromUtf8(line));
    ToolResult result;
    if (program.empty() || program.front() != '/') {
        result.error = ENOENT;
        return result;
    }
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        result.error = errno;
        return result;
    }
    pid_t pid = 0;
    result.error = spawnWithOutputPipe(program, arguments, pipeFds[1], pid);
    ::close(pipeFds[1]);
    if (result.error == 0) {
        const auto deadline = Clock::now() + std::chrono::milliseconds(limitMs);
        copyOutput(pipeFds[0], deadline, trace);
        result.exitStatus = waitUntil(pid, deadline);
        if (!result.exitStatus) {
            collectWhenEnded(pid);
        }
    }
    ::close(pipeFds[0]);
    return result;
}

}  // namespace host
