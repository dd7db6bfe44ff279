// Runs StartZelk headless on the built program folder and measures the time
// from the process start until the host has started every plug-in and enters
// its main loop (it reports "Total start-up time" just before). The program
// is then asked to end with SIGTERM.

#include <benchmark/benchmark.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Child {
    pid_t pid = 0;
    int output = -1;
};

Child launch(const std::filesystem::path& scratch) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        return {};
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", 0, 0);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::vector<std::string> environment{
        "XDG_DATA_HOME=" + (scratch / "data").string(), "ZELK_DATA_ROOT=" + (scratch / "root").string(),
        "ZELK_REGISTRY_ROOT=" + (scratch / "registry").string(), "HOME=" + scratch.string()};
    std::vector<char*> envp;
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    char program[] = START_ZELK;
    char* argv[] = {program, nullptr};
    Child child;
    if (posix_spawn(&child.pid, program, &actions, nullptr, argv, envp.data()) != 0) {
        child.pid = 0;
    }
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    child.output = pipeFds[0];
    return child;
}

// Reads the program's diagnostics until the start-up total appears.
bool waitForMainLoop(int output) {
    std::string seen;
    char buffer[4096];
    pollfd fd{output, POLLIN, 0};
    while (poll(&fd, 1, 30000) > 0) {
        const ssize_t count = read(output, buffer, sizeof buffer);
        if (count <= 0) {
            return false;
        }
        seen.append(buffer, static_cast<std::size_t>(count));
        if (seen.find("Total start-up time") != std::string::npos) {
            return true;
        }
    }
    return false;
}

void StartUpToMainLoop(benchmark::State& state) {
    const auto scratch = std::filesystem::temp_directory_path() / ("host-bench-" + std::to_string(getpid()));
    for (auto _ : state) {
        const auto began = std::chrono::steady_clock::now();
        Child child = launch(scratch);
        if (child.pid == 0 || !waitForMainLoop(child.output)) {
            state.SkipWithError("StartZelk did not reach its main loop");
            break;
        }
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count());
        kill(child.pid, SIGTERM);
        waitpid(child.pid, nullptr, 0);
        close(child.output);
    }
    std::filesystem::remove_all(scratch);
}

BENCHMARK(StartUpToMainLoop)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
