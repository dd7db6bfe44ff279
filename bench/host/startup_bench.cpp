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
//
// The floor of the Ke7k start (plain_tree_anchor.cpp) loads the same
// libraries and then builds the items and attributes a started Ke7k holds in
// plain objects: before the cases run, Ke7k is started once in this program
// (the host's test door, every plug-in of the program folder, in a child run
// of this program) and its trees are written to a file the floor reads
// (plain_tree_file.h).
//
// A smoke run (zelkbench/Smoke.h) starts each program once and Ke7k once, in
// StartKe7kToMainLoop: the cases that only read more of a Ke7k start (its
// memory at rest, its trees for the floor) take the smallest model, Ke1,
// which runs the same code in half the time.

#include <benchmark/benchmark.h>
#include "plain_tree_file.h"
#include "platform/text.h"
#include "zelk/Attribute.h"
#include "zelk/Item.h"
#include "zelk/Plugin.h"
#include "zelk_test_env.h"
#include "zelkbench/ChildRun.h"
#include "zelkbench/Ratios.h"
#include "zelkbench/Smoke.h"
#include "zelkhost/InProcessHost.h"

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

Child launch(const std::filesystem::path& scratch, std::vector<std::string> arguments,
             const std::vector<std::string>& extraEnvironment) {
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
  environment.insert(environment.end(), extraEnvironment.begin(), extraEnvironment.end());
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
                     Memory memory = Memory::no, const std::vector<std::string>& extraEnvironment = {}) {
  const auto scratch = std::filesystem::temp_directory_path() / ("host-bench-" + std::to_string(getpid()));
  double peakKilobytes = 0.0;
  double restKilobytes = 0.0;
  for (auto _ : state) {
    const auto began = std::chrono::steady_clock::now();
    Child child = launch(scratch, arguments, extraEnvironment);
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

// The model whose start a case reads more of than its time (Ke7k; Ke1 in a
// smoke run), as StartZelk's model word and as the test door's product.
const char* readModelWord() { return zelkbench::smokeRun() ? "ke1" : "ke7k"; }
const wchar_t* readModelProduct() { return zelkbench::smokeRun() ? L"Ke1" : L"Ke7k"; }

// The largest model at rest: its peak and resident memory half a second
// after it entered its main loop, beside the peak of the program that only
// loads the same libraries.
void Ke7kAtRest(benchmark::State& state) {
  timeUntilMarker(state, {std::string(zelktest::declared("ZELK_OUT_DIR")) + "/StartZelk", readModelWord()},
                  "Total start-up time", Memory::atRest);
}

void LoadOnlyAtRest(benchmark::State& state) {
  timeUntilMarker(state, {zelktest::declared("ZELK_LOAD_ONLY_ANCHOR"), zelktest::declared("ZELK_PLUGIN_DIR")},
                  "Libraries loaded", Memory::atRest);
}

// --- the trees of a started Ke7k, for the plain-object floor ---------------------

struct TreeCount {
  std::size_t items = 0;
  std::size_t attributes = 0;
};

void writeItem(const zelk::GenericItem& item, plaintree::Writer& out, TreeCount& count) {
  ++count.items;
  out.text(item.getName());
  const zelk::Attributes& attributes = item.getAttributes();
  out.count(static_cast<std::uint32_t>(attributes.size()));
  for (std::size_t a = 0; a < attributes.size(); ++a) {
    const zelk::Attribute& attribute = attributes.getAt(a);
    ++count.attributes;
    out.text(attribute.getName());
    const std::int32_t type = attribute.getType();
    out.count(static_cast<std::uint32_t>(type));
    if (type == zelk::kTypeLong) {
      out.byte(static_cast<std::uint8_t>(plaintree::Value::kLong));
      out.count(static_cast<std::uint32_t>(attribute.getValueAsLong()));
    } else if (type == zelk::kTypeDouble) {
      out.byte(static_cast<std::uint8_t>(plaintree::Value::kDouble));
      out.real(attribute.getValueAsDouble());
    } else if (type == zelk::kTypeString) {
      out.byte(static_cast<std::uint8_t>(plaintree::Value::kText));
      out.wide(attribute.getValueAsString());
    } else {
      out.byte(static_cast<std::uint8_t>(plaintree::Value::kNone));
    }
  }
  std::uint32_t children = 0;
  for (std::size_t c = 0; c < item.getCollectionCount(); ++c)
    children += static_cast<std::uint32_t>(item.getCollection(c).getCount());
  out.count(children);
  for (std::size_t c = 0; c < item.getCollectionCount(); ++c) {
    const zelk::GenericCollection& collection = item.getCollection(c);
    for (std::size_t i = 0; i < collection.getCount(); ++i)
      writeItem(collection.getAt(i), out, count);
  }
}

// The child's side (--write-trees FILE): Ke7k (Ke1 in a smoke run) started
// in this process, its trees written to the file; 0 when they were.
int writeKe7kTrees(const std::string& file) {
  const auto data = std::filesystem::path(file).parent_path() / "data";
  TreeCount count;
  {
    zelkhost::InProcessHost host(plat::fromUtf8(zelktest::declared("ZELK_OUT_DIR")), readModelProduct(), data);
    std::vector<const zelk::GenericItem*> roots;
    for (const std::wstring& name : host.loadedPlugins()) {
      zelk::Plugin* plugin = host.getPlugin(name);
      if (plugin != nullptr && plugin->getRoot() != nullptr) roots.push_back(plugin->getRoot());
    }
    plaintree::Writer out;
    out.count(static_cast<std::uint32_t>(roots.size()));
    for (const zelk::GenericItem* root : roots)
      writeItem(*root, out, count);
    if (roots.empty() || !out.save(file)) return 1;
  }
  std::fprintf(stderr, "%ls's trees: %zu items, %zu attributes\n", readModelProduct(), count.items, count.attributes);
  return 0;
}

// Ke7k's trees in the scratch folder's "ke7k.trees", written on the first
// call by a child run of this program (so that this program's own memory,
// which a spawned program's peak starts from, stays small); empty when the
// model did not start.
const std::string& ke7kTreeFile() {
  static const std::string path = [] {
    const auto scratch = std::filesystem::temp_directory_path() / ("host-bench-trees-" + std::to_string(getpid()));
    std::filesystem::create_directories(scratch);
    const std::string file = (scratch / "ke7k.trees").string();
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(
          std::filesystem::temp_directory_path() / ("host-bench-trees-" + std::to_string(getpid())), ignored);
    });
    try {
      zelkbench::runSelf({"/proc/self/exe", "--write-trees", file});
    } catch (const std::exception&) {
      return std::string();
    }
    return file;
  }();
  return path;
}

// The floor of the Ke7k start: the same libraries loaded, then Ke7k's items
// and attributes built in plain objects.
void timePlainTrees(benchmark::State& state, Memory memory, const std::vector<std::string>& extraEnvironment = {}) {
  if (ke7kTreeFile().empty()) {
    state.SkipWithError("Ke7k did not start in the host's test door");
    return;
  }
  timeUntilMarker(state,
                  {zelktest::declared("ZELK_PLAIN_TREE_ANCHOR"), zelktest::declared("ZELK_PLUGIN_DIR"), ke7kTreeFile()},
                  "Plain trees built", memory, extraEnvironment);
}

void PlainTreesAnchor(benchmark::State& state) { timePlainTrees(state, Memory::no); }
void PlainTreesAtRest(benchmark::State& state) { timePlainTrees(state, Memory::atRest); }
// The floor with its C library heap on huge pages, as StartZelk takes it
// (platform/heap_pages.h): what the heap's pages give the plain objects too.
void PlainTreesHugePageHeap(benchmark::State& state) {
  timePlainTrees(state, Memory::no, {"GLIBC_TUNABLES=glibc.malloc.hugetlb=1"});
}

void LoadOnlyAnchor(benchmark::State& state) {
  timeUntilMarker(state, {zelktest::declared("ZELK_LOAD_ONLY_ANCHOR"), zelktest::declared("ZELK_PLUGIN_DIR")},
                  "Libraries loaded");
}

void LoadWithHostLibraries(benchmark::State& state) {
  timeUntilMarker(state, {zelktest::declared("ZELK_LIBRARIES_ANCHOR"), zelktest::declared("ZELK_PLUGIN_DIR")},
                  "Libraries loaded");
}

// Ten starts a repetition and five repetitions, of which the aggregates are
// reported.
void timedStarts(benchmark::internal::Benchmark* timed) {
  timed->UseManualTime()
      ->Unit(benchmark::kMillisecond)
      ->Iterations(zelkbench::count(10))
      ->Repetitions(zelkbench::count(5))
      ->ReportAggregatesOnly(true);
}

BENCHMARK(LoadOnlyAnchor)->Apply(timedStarts);
BENCHMARK(LoadWithHostLibraries)->Apply(timedStarts);
BENCHMARK(StartUpToMainLoop)->Apply(timedStarts);
BENCHMARK(StartKe7kToMainLoop)->Apply(timedStarts);
BENCHMARK(PlainTreesAnchor)->Apply(timedStarts);
BENCHMARK(PlainTreesHugePageHeap)->Apply(timedStarts);
BENCHMARK(Ke7kAtRest)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(zelkbench::count(3));
BENCHMARK(LoadOnlyAtRest)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(zelkbench::count(3));
BENCHMARK(PlainTreesAtRest)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(zelkbench::count(3));

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--write-trees") == 0) return writeKe7kTrees(argv[2]);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  zelkbench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.printRatios({{"StartUpToMainLoop", "LoadOnlyAnchor", 1.5},
                        {"StartKe7kToMainLoop", "PlainTreesAnchor", 1.5},
                        {"StartKe7kToMainLoop", "PlainTreesHugePageHeap"},
                        {"StartKe7kToMainLoop", "LoadOnlyAnchor"},
                        {"LoadWithHostLibraries", "LoadOnlyAnchor"},
                        {"StartUpToMainLoop", "LoadWithHostLibraries"}});
  benchmark::Shutdown();
  return 0;
}
