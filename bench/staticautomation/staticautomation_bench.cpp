// The automatic show backup on the largest shipped model (Ke7k), with every
// plug-in a console starts running and listening, over the built program
// folder (ZELK_OUT_DIR), through the snapshot plug-in's service:
// - one backup tick with all six levels read: the main thread's time until
//   its six stores are posted (the markers made, each level's snapshot built
//   from its table), held to 40 ms, against the service's make of the same
//   six files without markers; the tick's stores are waited for before the
//   next one, outside the time;
// - each level's make alone (the main thread's share of the tick per level);
// - backupFor over two whole generations of the show file, held to 50 us,
//   against one look-up of a backup file.
// - a whole show save through the show service until "Show Save In
//   Progress" is 0 again, held to 1 s, and its main thread's share (the
//   call: every level's snapshot built and posted), held to 100 ms; each
//   file's store alone is reported by BM_LevelMake;
// - a show load through "Current Show" until "IsLoading" is 0, held to 1 s;
// both against the six makes alone;
// - the configuration's recall as a start makes it: the level "Config"
//   applied from its file (the engine's cached copy dropped first) until the
//   engine has told its read, against the six makes; its share of
//   StartZelk's start is read beside host_startup_bench.
// At the end, from the fastest of five repetitions each.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "events/ZelkEvents.h"
#include "platform/fs.h"
#include "platform/text.h"
#include "snapshots/Snapshots.h"
#include "staticautomation/AutoBackups.h"
#include "staticautomation/ShowFolders.h"
#include "staticautomation/StaticAutomation.h"
#include "zelk/Attribute.h"
#include "zelkbench/Ratios.h"
#include "zelkbench/ScratchHost.h"
#include "zelkbench/Smoke.h"
#include "zelkbench/SnapshotsTold.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const std::array<std::string, 6> kLevels = {"Config", "Show", "Product", "Snapshot", "CueList", "GlobalFilter"};
// The second generation's file of each level, in the folders below.
const std::array<std::string, 6> kBackups = {"Config.bk2",       "Gala/Show.bk2",
                                             "Gala/Di6.bk2",     "Gala/StartSnapshot.bk2",
                                             "Gala/CueList.bk2", "Gala/GlobalFilter.bk2"};

constexpr char kCurrentShow[] = "Status\\Categories\\Show\\Parameters\\Current Show\\Attributes\\Value";

// Ke7k with every shipped plug-in started, the backups over a Config folder
// and the show "Gala" of the bench's own, each level read once (its file
// stored and recalled), both generations written once.
class Ke7k {
 public:
  Ke7k()
      : host_("staticautomation-bench", L"Ke7k", {}),
        folder_(fs::temp_directory_path() / ("staticautomation-bench-files-" + std::to_string(getpid()))) {
    fs::create_directories(folder_ / "Gala");
    service = snapshots::findSnapshots(host_.plugins());
    events::Events* events = events::findEvents(host_.plugins());
    if (service == nullptr || events == nullptr) return;
    service->addEventSink(&told);
    // The static automation's recall of the configuration comes first.
    if (zelk::Attribute* current = host_.attribute(kCurrentShow))
      zelkbench::pumpUntil([&] { return current->getValueAsString() != L"__Uninitialized"; });
    const int readsBefore = told.reads;
    backups = std::make_unique<staticautomation::AutoBackups>(*service, *events, host_.plugins(), L"Di6");
    backups->setConfigDirectory(path(""));
    backups->setShowDirectory(path("Gala"), false);
    for (const std::string& level : kLevels) {
      service->make(level, path(level + ".snp_v3"), false, false);
      if (!service->waitForWrites(60000)) return;
      service->apply(level, path(level + ".snp_v3"), false);
    }
    // Both generations whole, for backupFor.
    for (int generation = 0; generation < 2; ++generation) {
      const int before = told.writes;
      backups->onEvent(nullptr);
      if (!written(before, static_cast<int>(kLevels.size()))) return;
    }
    ready = told.failures == 0 && told.reads - readsBefore == static_cast<int>(kLevels.size());
  }
  ~Ke7k() {
    if (backups) {
      backups->configurationStored();
      backups.reset();
    }
    if (service != nullptr) service->removeEventSink(&told);
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  std::wstring path(const std::string& name) const {
    return plat::fromUtf8((name.empty() ? folder_ : folder_ / name).string());
  }
  // Waits until the service told count more writes than before; false on a
  // failure or after a minute.
  bool written(int before, int count) {
    return zelkbench::pumpUntil([&] { return told.writes >= before + count || told.failures > 0; }) &&
           told.failures == 0;
  }

  zelk::Plugins& plugins() { return host_.plugins(); }
  zelk::Attribute& status(const std::string& parameter, const std::string& name) {
    return *host_.attribute("Status\\Categories\\Show\\Parameters\\" + parameter + "\\Attributes\\" + name);
  }
  // A show folder below the data folder's "Shows".
  std::wstring showFolder() {
    return staticautomation::appendPath(plugins().getValue(L"DataDirectory"), L"Shows\\Bench");
  }

  snapshots::Snapshots* service = nullptr;
  std::unique_ptr<staticautomation::AutoBackups> backups;
  zelkbench::SnapshotsTold told;
  bool ready = false;

 private:
  zelkbench::ScratchHost host_;
  fs::path folder_;
};

Ke7k* started(benchmark::State& state) {
  static Ke7k console;
  if (!console.ready) {
    state.SkipWithError("the backups could not read the six levels on Ke7k");
    return nullptr;
  }
  return &console;
}

void BM_BackupTick(benchmark::State& state) {
  Ke7k* console = started(state);
  if (console == nullptr) return;
  for (auto _ : state) {
    const int before = console->told.writes;
    const auto began = Clock::now();
    console->backups->onEvent(nullptr);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - began).count());
    if (!console->written(before, static_cast<int>(kLevels.size()))) {
      state.SkipWithError("a backup was not written");
      return;
    }
  }
}
BENCHMARK(BM_BackupTick)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(zelkbench::count(10))
    ->Repetitions(zelkbench::count(5));

// The stores of the tick without the backups around them.
void BM_SixMakes(benchmark::State& state) {
  Ke7k* console = started(state);
  if (console == nullptr) return;
  for (auto _ : state) {
    const int before = console->told.writes;
    const auto began = Clock::now();
    for (std::size_t i = 0; i < kLevels.size(); ++i)
      console->service->make(kLevels[i], console->path(kBackups[i]), false, false);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - began).count());
    if (!console->written(before, static_cast<int>(kLevels.size()))) {
      state.SkipWithError("a store failed");
      return;
    }
  }
}
BENCHMARK(BM_SixMakes)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(zelkbench::count(10))
    ->Repetitions(zelkbench::count(5));

// One level's store, its main thread's share (the argument: the level).
void BM_LevelMake(benchmark::State& state) {
  Ke7k* console = started(state);
  if (console == nullptr) return;
  const auto level = static_cast<std::size_t>(state.range(0));
  state.SetLabel(kLevels[level]);
  for (auto _ : state) {
    const int before = console->told.writes;
    const auto began = Clock::now();
    console->service->make(kLevels[level], console->path(kBackups[level]), false, false);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - began).count());
    if (!console->written(before, 1)) {
      state.SkipWithError("the store failed");
      return;
    }
  }
}
BENCHMARK(BM_LevelMake)
    ->DenseRange(0, 5)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(zelkbench::count(10))
    ->Repetitions(zelkbench::count(5));

// Both generations of the show file whole.
void BM_BackupFor(benchmark::State& state) {
  Ke7k* console = started(state);
  if (console == nullptr) return;
  const std::wstring show = console->path("Gala/Show.snp_v3");
  for (auto _ : state)
    benchmark::DoNotOptimize(console->backups->backupFor(show));
}
BENCHMARK(BM_BackupFor)->Unit(benchmark::kMicrosecond)->Repetitions(zelkbench::count(5));

void BM_OneLookUp(benchmark::State& state) {
  Ke7k* console = started(state);
  if (console == nullptr) return;
  const std::wstring backup = console->path("Gala/Show.bk1");
  for (auto _ : state)
    benchmark::DoNotOptimize(plat::fs::exists(backup));
}
BENCHMARK(BM_OneLookUp)->Unit(benchmark::kMicrosecond)->Repetitions(zelkbench::count(5));

// A whole show save until its last file is written; with mainThread only the
// call (every level's snapshot built and posted).
void showSave(benchmark::State& state, bool mainThread) {
  Ke7k* console = started(state);
  if (console == nullptr) return;
  staticautomation::StaticAutomation* shows = staticautomation::findStaticAutomation(console->plugins());
  if (shows == nullptr) {
    state.SkipWithError("no show service");
    return;
  }
  zelk::Attribute& saving = console->status("Show Save In Progress", "Value");
  const std::wstring folder = console->showFolder();
  for (auto _ : state) {
    const auto began = Clock::now();
    shows->saveShowAs(folder);
    const auto posted = Clock::now();
    if (!zelkbench::pumpUntil([&] { return saving.getValueAsLong() == 0; })) {
      state.SkipWithError("the save did not end");
      return;
    }
    state.SetIterationTime(std::chrono::duration<double>((mainThread ? posted : Clock::now()) - began).count());
  }
}
void BM_ShowSave(benchmark::State& state) { showSave(state, false); }
void BM_ShowSaveMainThread(benchmark::State& state) { showSave(state, true); }
BENCHMARK(BM_ShowSave)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(zelkbench::count(5))
    ->Repetitions(zelkbench::count(5));
BENCHMARK(BM_ShowSaveMainThread)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(zelkbench::count(5))
    ->Repetitions(zelkbench::count(5));

// The saved show loaded again, from "Current Show" set until "IsLoading" 0.
void BM_ShowLoad(benchmark::State& state) {
  Ke7k* console = started(state);
  if (console == nullptr) return;
  staticautomation::StaticAutomation* shows = staticautomation::findStaticAutomation(console->plugins());
  zelk::Attribute& current = console->status("Current Show", "Value");
  zelk::Attribute& loading = console->status("Current Show", "IsLoading");
  zelk::Attribute& saving = console->status("Show Save In Progress", "Value");
  const std::wstring folder = console->showFolder();
  if (shows == nullptr) {
    state.SkipWithError("no show service");
    return;
  }
  shows->saveShowAs(folder);
  if (!zelkbench::pumpUntil([&] { return saving.getValueAsLong() == 0; })) {
    state.SkipWithError("the save did not end");
    return;
  }
  for (auto _ : state) {
    current.setValue(std::wstring());
    const auto began = Clock::now();
    current.setValue(folder);
    if (!zelkbench::pumpUntil([&] { return loading.getValueAsLong() == 0; })) {
      state.SkipWithError("the load did not end");
      return;
    }
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - began).count());
  }
}
BENCHMARK(BM_ShowLoad)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(zelkbench::count(5))
    ->Repetitions(zelkbench::count(5));

// The configuration recalled from its file, as the start recalls it.
void BM_ConfigRecall(benchmark::State& state) {
  Ke7k* console = started(state);
  if (console == nullptr) return;
  const std::wstring config = console->path("Config.snp_v3");
  for (auto _ : state) {
    console->service->removeCached("Config", config);
    const int before = console->told.reads;
    const int failed = console->told.failures;
    const auto began = Clock::now();
    console->service->apply("Config", config, false);
    if (!zelkbench::pumpUntil([&] { return console->told.reads > before || console->told.failures > failed; }) ||
        console->told.failures > failed) {
      state.SkipWithError("the configuration was not read");
      return;
    }
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - began).count());
  }
}
BENCHMARK(BM_ConfigRecall)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(zelkbench::count(5))
    ->Repetitions(zelkbench::count(5));

const std::vector<zelkbench::Ratio> kRatios = {{"BM_BackupTick", "BM_SixMakes"},
                                               {"BM_BackupFor", "BM_OneLookUp"},
                                               {"BM_ShowSave", "BM_SixMakes"},
                                               {"BM_ShowLoad", "BM_SixMakes"},
                                               {"BM_ConfigRecall", "BM_SixMakes"}};
const std::vector<zelkbench::Limit> kLimits = {{"BM_BackupTick", 40e-3},
                                               {"BM_BackupFor", 50e-6},
                                               {"BM_ShowSave", 1.0},
                                               {"BM_ShowSaveMainThread", 100e-3},
                                               {"BM_ShowLoad", 1.0}};

}  // namespace

int main(int argc, char** argv) {
  // The fastest of each case's repetitions: the machine is shared.
  return zelkbench::runWithRatios(argc, argv, kRatios, zelkbench::Clock::kReal, zelkbench::Pick::kBest, kLimits);
}
