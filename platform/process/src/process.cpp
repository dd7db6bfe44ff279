/*
 * Starts child programs with posix_spawn, captures their output through a pipe and collects their
 * exit status. A captured run creates the pipe, starts the child on its write end, copies what
 * arrives, then waits with whatever time is left; a child that yields no status by then is handed
 * to a background thread. The functions share no state: the pid and a steady-clock deadline carry
 * a run from step to step. Once a pid has been collected it must not be waited for again.
 */
#include "platform/process.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <thread>

#include "platform/handle.h"
#include "platform/messages.h"
#include "platform/text.h"

namespace plat {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kChunk = 4095;

// The owner of posix_spawn's file actions.
class FileActions {
public:
    FileActions() { posix_spawn_file_actions_init(&actions_); }
    ~FileActions() { posix_spawn_file_actions_destroy(&actions_); }
    // A copy would destroy the same actions twice.
    FileActions(const FileActions&) = delete;
    FileActions& operator=(const FileActions&) = delete;
    posix_spawn_file_actions_t* get() { return &actions_; }

private:
    posix_spawn_file_actions_t actions_;
};

int remainingMs(Clock::time_point deadline) {
    // Rounded up, so 0.3 ms left polls for 1 ms instead of spinning on 0; the cap keeps the value
    // within an int.
    auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left <= 0 ? 0 : static_cast<int>(std::min<std::int64_t>(left, 1'000'000'000));
}

std::optional<int> exitStatusOf(int status) {
    // Exit code 3 gives 3, an end by signal 9 gives 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Copies the output until the program closes it or the deadline passes.
void copyOutput(int fd, Clock::time_point deadline, const std::function<void(std::string_view)>& output) {
    char buffer[kChunk];
    for (;;) {
        pollfd ready{fd, POLLIN, 0};
        int polled = ::poll(&ready, 1, remainingMs(deadline));
        if (polled < 0 && errno == EINTR) {
            continue;
        }
        if (polled <= 0) {
            return;
        }
        // A closed pipe also wakes the poll; the read then returns 0, which ends the copy.
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return;
        }
        output(std::string_view(buffer, static_cast<std::size_t>(got)));
    }
}

}  // namespace

int startProcess(const std::wstring& program, const std::vector<std::wstring>& arguments,
                 const StartOptions& options, pid_t& pid) {
    if (program.empty() || program.front() != L'/') {
        return ENOENT;
    }
    std::vector<std::string> argv{toUtf8(program)};
    for (const std::wstring& argument : arguments) {
        argv.push_back(toUtf8(argument));
    }
    // Taken only once argv is complete: growing it could move the strings and leave these pointers
    // dangling.
    std::vector<char*> pointers;
    for (std::string& argument : argv) {
        pointers.push_back(argument.data());
    }
    pointers.push_back(nullptr);

    FileActions actions;
    if (options.inputFromNull) {
        posix_spawn_file_actions_addopen(actions.get(), STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    }
    if (options.outputFd >= 0) {
        posix_spawn_file_actions_adddup2(actions.get(), options.outputFd, STDOUT_FILENO);
    }
    const std::string folder = toUtf8(options.workingFolder);
    if (!folder.empty()) {
        posix_spawn_file_actions_addchdir_np(actions.get(), folder.c_str());
    }
    // Last of the actions: closing earlier would take away outputFd before it is duplicated onto
    // standard output.
    posix_spawn_file_actions_addclosefrom_np(actions.get(), STDERR_FILENO + 1);

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    // Without this flag the empty mask set above is ignored.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
    // The error comes back as the result, not in errno.
    const int result = posix_spawn(&pid, argv.front().c_str(), actions.get(), &attributes, pointers.data(), environ);
    posix_spawnattr_destroy(&attributes);
    return result;
}

// A small thread per child collects it when it ends and then ends itself; a
// console that runs for days would otherwise gather one dead entry per
// command it started.
void collectWhenEnded(pid_t pid) {
    std::thread([pid] {
        while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

std::optional<int> waitForExit(pid_t pid, std::uint32_t timeoutMs) {
    // A pidfd wakes the wait when the child ends, without polling its state.
    UniqueFd pidFd(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)));
    if (!pidFd) {
        return std::nullopt;
    }
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        int status = 0;
        // Asked before any wait, so a child that has already ended is collected even with a
        // timeout of 0.
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            return exitStatusOf(status);
        }
        if (done < 0 && errno != EINTR) {
            return std::nullopt;
        }
        if (done == 0) {
            pollfd ended{pidFd.get(), POLLIN, 0};
            int wait = timeoutMs == INFINITE ? -1 : remainingMs(deadline);
            // An interrupted poll returns -1 and goes round again with the time recomputed.
            if (::poll(&ended, 1, wait) == 0) {
                return std::nullopt;
            }
        }
    }
}

RunResult runWithOutput(const std::wstring& program, const std::vector<std::wstring>& arguments,
                        const std::function<void(std::string_view)>& output, std::uint32_t limitMs) {
    RunResult result;
    int pipeFds[2];
    // Close-on-exec keeps a program started meanwhile by another thread from holding the write end
    // open.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        result.error = errno;
        return result;
    }
    UniqueFd readEnd(pipeFds[0]);
    UniqueFd writeEnd(pipeFds[1]);
    pid_t pid = 0;
    StartOptions options;
    options.outputFd = writeEnd.get();
    result.error = startProcess(program, arguments, options, pid);
    // While this process held its own write end, the read would never see the end of the output.
    writeEnd.reset();
    if (result.error != 0) {
        return result;
    }
    // One deadline for both steps: with a limit of 1000 ms and 700 spent on output, 300 remain for
    // the exit.
    const auto deadline = Clock::now() + std::chrono::milliseconds(limitMs);
    copyOutput(readEnd.get(), deadline, output);
    result.exitStatus = waitForExit(pid, static_cast<std::uint32_t>(remainingMs(deadline)));
    if (!result.exitStatus) {
        collectWhenEnded(pid);
    }
    return result;
}

}  // namespace plat
