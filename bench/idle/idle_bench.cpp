// A console at rest: StartZelk started headless on the built program folder
// (ZELK_OUT_DIR) for a model, left alone once it reported its main loop, and
// watched for 30 s (2 s in a smoke run) through its /proc counters: the
// processor time and the wake-ups (context switches: each is a thread that
// slept and was woken, or was put off the processor) of every thread, by
// thread name. Nothing changes its input meanwhile: no core, no surface, no
// display. At the end, per model, the share of a core and the wake-ups a
// second against what a console at rest is held to: 0.2 % of a core and 50
// wake-ups a second.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "zelk_test_env.h"
#include "zelkbench/ChildRun.h"
#include "zelkbench/Ratios.h"
#include "zelkbench/Smoke.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct ThreadCounters {
  double cpuSeconds = 0;
  double wakeUps = 0;
};

std::string readFile(const fs::path& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Per thread name (threads of one name added up): utime + stime and the
// voluntary and involuntary context switches.
std::map<std::string, ThreadCounters> sample(pid_t pid) {
  std::map<std::string, ThreadCounters> threads;
  const double tick = static_cast<double>(sysconf(_SC_CLK_TCK));
  const fs::path tasks = "/proc/" + std::to_string(pid) + "/task";
  std::error_code error;
  for (const fs::directory_entry& task : fs::directory_iterator(tasks, error)) {
    std::string name = readFile(task.path() / "comm");
    while (!name.empty() && name.back() == '\n')
      name.pop_back();
    const std::string stat = readFile(task.path() / "stat");
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream fields(stat.substr(close + 2));
    std::vector<std::string> values(std::istream_iterator<std::string>(fields), {});
    // After the name: state is field 3; utime and stime are fields 14 and 15.
    if (values.size() < 13) continue;
    ThreadCounters& counters = threads[name];
    counters.cpuSeconds += (std::stod(values[11]) + std::stod(values[12])) / tick;
    std::istringstream status(readFile(task.path() / "status"));
    for (std::string line; std::getline(status, line);) {
      if (line.starts_with("voluntary_ctxt_switches:") || line.starts_with("nonvoluntary_ctxt_switches:"))
        counters.wakeUps += std::stod(line.substr(line.find(':') + 1));
    }
  }
  return threads;
}

bool contains(const fs::path& file, const char* marker) { return readFile(file).find(marker) != std::string::npos; }

void atRest(benchmark::State& state, const std::string& model) {
  const fs::path scratch = fs::temp_directory_path() / ("idle-bench-" + std::to_string(getpid()));
  fs::create_directories(scratch);
  const fs::path log = scratch / "startzelk.log";
  std::vector<std::string> arguments = {std::string(zelktest::declared("ZELK_OUT_DIR")) + "/StartZelk", model};
  std::vector<std::string> environment = {
      "XDG_DATA_HOME=" + (scratch / "data").string(), "ZELK_DATA_ROOT=" + (scratch / "root").string(),
      "ZELK_REGISTRY_ROOT=" + (scratch / "registry").string(), "HOME=" + scratch.string(), "PATH=/usr/bin:/bin"};
  for (const char* passed : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
    if (const char* value = std::getenv(passed)) environment.push_back(std::string(passed) + "=" + value);
  const double seconds = zelkbench::smokeRun() ? 2.0 : 30.0;
  for (auto _ : state) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    std::vector<char*> argv = zelkbench::spawnPointers(arguments);
    std::vector<char*> envp = zelkbench::spawnPointers(environment);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
      state.SkipWithError("StartZelk could not be started");
      break;
    }
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(180);
    while (!contains(log, "Total start-up time") && Clock::now() < deadline && waitpid(child, nullptr, WNOHANG) == 0)
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (!contains(log, "Total start-up time")) {
      kill(child, SIGKILL);
      waitpid(child, nullptr, 0);
      state.SkipWithError("StartZelk did not reach its main loop");
      break;
    }
    // What the start left to finish (deferred loads, the first refreshes).
    std::this_thread::sleep_for(std::chrono::seconds(zelkbench::smokeRun() ? 1 : 5));
    const std::map<std::string, ThreadCounters> before = sample(child);
    const Clock::time_point began = Clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    const std::map<std::string, ThreadCounters> after = sample(child);
    const double watched = std::chrono::duration<double>(Clock::now() - began).count();
    state.SetIterationTime(watched);
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);

    double cpu = 0;
    double wakeUps = 0;
    std::printf("%s at rest for %.1f s, per thread: cpu %% of a core, wake-ups a second\n", model.c_str(), watched);
    for (const auto& [name, now] : after) {
      const auto then = before.find(name);
      const ThreadCounters start = then != before.end() ? then->second : ThreadCounters{};
      const double threadCpu = (now.cpuSeconds - start.cpuSeconds) / watched * 100.0;
      const double threadWakeUps = (now.wakeUps - start.wakeUps) / watched;
      cpu += threadCpu;
      wakeUps += threadWakeUps;
      if (threadCpu > 0 || threadWakeUps > 0)
        std::printf("  %-16s %6.2f %%  %7.1f /s\n", name.c_str(), threadCpu, threadWakeUps);
    }
    std::printf("  %-16s %6.2f %%  %7.1f /s\n", "all", cpu, wakeUps);
    std::fflush(stdout);
    state.counters["cpu_percent"] = cpu;
    state.counters["wakeups_per_s"] = wakeUps;
    zelkbench::keepFigure(model + " cpu %", cpu);
    zelkbench::keepFigure(model + " wake-ups/s", wakeUps);
  }
  std::error_code ignored;
  fs::remove_all(scratch, ignored);
}

std::vector<std::string> models() {
  if (zelkbench::smokeRun()) return {"ke1"};
  return {"ke1", "di6", "ke7k"};
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<zelkbench::Limit> limits;
  for (const std::string& model : models()) {
    benchmark::RegisterBenchmark(("BM_AtRest/" + model).c_str(),
                                 [model](benchmark::State& state) { atRest(state, model); })
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kSecond);
    limits.push_back({model + " cpu %", 0.2});
    limits.push_back({model + " wake-ups/s", 50.0});
  }
  return zelkbench::runWithRatios(argc, argv, {}, zelkbench::Clock::kReal, zelkbench::Pick::kMedian, limits);
}
