// Runs StartZelk headless on the built program folder and measures the time
// from the process start until the host has started every plug-in and enters
// its main loop (it reports "Total start-up time" just before). The program
// is then asked to end with SIGTERM.
//
// The anchor is a program that only loads the same plug-in libraries
// (load_only_anchor.cpp), timed the same way up to its report; the ratio
// start-up / load-only is printed at the end. A second program does the same
// while linked with StartZelk's own libraries (the platform and the exception
// handler; the window and drawing layer is loaded only with a window, which a
// start without a screen never opens): the ratio against it shows how much of
// the start-up is the host's code rather than what it links.

#include <benchmark/benchmark.h>
#include "zelk_test_env.h"
#include "zelkbench/Ratios.h"
#include "zelkbench/Smoke.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Child {
  pid_t pid = 0;
  int output = -1;
};

Child launch(const std::filesystem::path& scratch, std::vector<std::string> arguments) {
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
  std::vector<char*> argv;
  for (std::string& argument : arguments)
    argv.push_back(argument.data());
  argv.push_back(nullptr);
  Child child;
  if (posix_spawn(&child.pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) {
    child.pid = 0;
  }
  posix_spawn_file_actions_destroy(&actions);
  close(pipeFds[1]);
  child.output = pipeFds[0];
  return child;
}

// Reads the program's diagnostics until the marker appears.
bool waitFor(int output, const char* marker) {
  std::string seen;
  char buffer[4096];
  pollfd fd{output, POLLIN, 0};
  while (poll(&fd, 1, 30000) > 0) {
    const ssize_t count = read(output, buffer, sizeof buffer);
    if (count <= 0) {
      return false;
    }
    seen.append(buffer, static_cast<std::size_t>(count));
    if (seen.find(marker) != std::string::npos) {
      return true;
    }
  }
  return false;
}

// One "Vm..." line of /proc/<pid>/status in kB (0 when it cannot be read).
double statusKilobytes(pid_t pid, const std::string& key) {
  FILE* status = std::fopen(("/proc/" + std::to_string(pid) + "/status").c_str(), "r");
  if (status == nullptr) {
    return 0.0;
  }
  char line[256];
  double kilobytes = 0.0;
  while (std::fgets(line, sizeof line, status) != nullptr) {
    if (std::strncmp(line, key.c_str(), key.size()) == 0 && line[key.size()] == ':') {
      kilobytes = std::strtod(line + key.size() + 1, nullptr);
      break;
    }
  }
  std::fclose(status);
  return kilobytes;
}

// What to read of the program once it reported its marker.
enum class Memory { no, atRest };

// Each iteration starts the program and stops the clock at its marker. With
// Memory::atRest the program is then left alone for half a second and its
// resident set (VmRSS) and peak resident set so far (VmHWM) are reported in
// MiB, the largest of the iterations (a program that has ended by then
// reports the peak of its whole life).
void timeUntilMarker(benchmark::State& state, std::vector<std::string> arguments, const char* marker,
                     Memory memory = Memory::no) {
  const auto scratch = std::filesystem::temp_directory_path() / ("host-bench-" + std::to_string(getpid()));
  double peakKilobytes = 0.0;
  double restKilobytes = 0.0;
  for (auto _ : state) {
    const auto began = std::chrono::steady_clock::now();
    Child child = launch(scratch, arguments);
    if (child.pid == 0 || !waitFor(child.output, marker)) {
      state.SkipWithError((arguments[0] + " did not report '" + marker + "'").c_str());
      if (child.pid != 0) {
        kill(child.pid, SIGKILL);
        waitpid(child.pid, nullptr, 0);
      }
      close(child.output);
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count());
    double peak = 0.0;
    if (memory == Memory::atRest) {
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
      restKilobytes = std::max(restKilobytes, statusKilobytes(child.pid, "VmRSS"));
      peak = statusKilobytes(child.pid, "VmHWM");
    }
    kill(child.pid, SIGTERM);
    rusage usage{};
    wait4(child.pid, nullptr, 0, &usage);
    // A program that ended by itself (the anchor) has no status left to
    // read: its peak is the one the kernel kept for its whole life.
    if (memory == Memory::atRest) {
      peakKilobytes = std::max(peakKilobytes, peak > 0.0 ? peak : static_cast<double>(usage.ru_maxrss));
    }
    close(child.output);
  }
  if (memory == Memory::atRest) {
    state.counters["peak_MiB"] = peakKilobytes / 1024.0;
    if (restKilobytes > 0.0) state.counters["rest_MiB"] = restKilobytes / 1024.0;
  }
  std::filesystem::remove_all(scratch);
}

void StartUpToMainLoop(benchmark::State& state) {
  timeUntilMarker(state, {std::string(zelktest::declared("ZELK_OUT_DIR")) + "/StartZelk"}, "Total start-up time");
}

// The largest model, headless as above.
void StartKe7kToMainLoop(benchmark::State& state) {
  timeUntilMarker(state, {std::string(zelktest::declared("ZELK_OUT_DIR")) + "/StartZelk", "ke7k"},
                  "Total start-up time");
}

// The largest model at rest: its peak and resident memory half a second
// after it entered its main loop, beside the peak of the program that only
// loads the same libraries.
void Ke7kAtRest(benchmark::State& state) {
  timeUntilMarker(state, {std::string(zelktest::declared("ZELK_OUT_DIR")) + "/StartZelk", "ke7k"},
                  "Total start-up time", Memory::atRest);
}

void LoadOnlyAtRest(benchmark::State& state) {
  timeUntilMarker(state, {zelktest::declared("ZELK_LOAD_ONLY_ANCHOR"), zelktest::declared("ZELK_PLUGIN_DIR")},
                  "Libraries loaded", Memory::atRest);
}

void LoadOnlyAnchor(benchmark::State& state) {
  timeUntilMarker(state, {zelktest::declared("ZELK_LOAD_ONLY_ANCHOR"), zelktest::declared("ZELK_PLUGIN_DIR")},
                  "Libraries loaded");
}

void LoadWithHostLibraries(benchmark::State& state) {
  timeUntilMarker(state, {zelktest::declared("ZELK_LIBRARIES_ANCHOR"), zelktest::declared("ZELK_PLUGIN_DIR")},
                  "Libraries loaded");
}

BENCHMARK(LoadOnlyAnchor)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(zelkbench::count(10))->Repetitions(zelkbench::count(5))->ReportAggregatesOnly(true);
BENCHMARK(LoadWithHostLibraries)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(zelkbench::count(10))->Repetitions(zelkbench::count(5))->ReportAggregatesOnly(true);
BENCHMARK(StartUpToMainLoop)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(zelkbench::count(10))->Repetitions(zelkbench::count(5))->ReportAggregatesOnly(true);
BENCHMARK(StartKe7kToMainLoop)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(zelkbench::count(10))
    ->Repetitions(zelkbench::count(5))
    ->ReportAggregatesOnly(true);
BENCHMARK(Ke7kAtRest)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(zelkbench::count(3));
BENCHMARK(LoadOnlyAtRest)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(zelkbench::count(3));

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  zelkbench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.printRatios({{"StartUpToMainLoop", "LoadOnlyAnchor", 1.5},
                        {"StartKe7kToMainLoop", "LoadOnlyAnchor", 1.5},
                        {"LoadWithHostLibraries", "LoadOnlyAnchor"},
                        {"StartUpToMainLoop", "LoadWithHostLibraries"}});
  benchmark::Shutdown();
  return 0;
}
