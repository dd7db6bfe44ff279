// The snapshot engine of the plug-in "Snapshots" on the largest shipped
// model (Ke7k), with every plug-in a console starts running and listening,
// over the built program folder (ZELK_OUT_DIR, by default the out/ folder of
// this build tree), through its service:
// - make of the level "Snapshot": the main thread's share (the snapshot
//   built from the table and posted to the worker), held to 20 ms, and the
//   time until the sinks are told written, held to 300 ms, against the
//   atomic write of the same file on this thread;
// - apply of the file, not cached, until the sinks are told read (the
//   worker reads it, the main thread recalls it with every listener),
//   held to 150 ms, against a read of the same file on this thread;
// - the worker's read and write of the file, per megabyte (the counters of
//   the two floors, which run the worker's own code on this thread).
// At the end, from the fastest of five repetitions each.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/text.h"
#include "snapshots/SnapshotDataBuffer.h"
#include "snapshots/Snapshots.h"
#include "zelkbench/Ratios.h"
#include "zelkbench/ScratchHost.h"
#include "zelkbench/Smoke.h"
#include "zelkbench/SnapshotsTold.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const char kMainShare[] = "make, main thread's share, s";

// Ke7k with every shipped plug-in started, the snapshot service and a
// folder for its files.
class Ke7k {
 public:
  Ke7k()
      : host_("snapshots-engine-bench", L"Ke7k", {}),
        folder_(fs::temp_directory_path() / ("snapshots-engine-files-" + std::to_string(getpid()))) {
    fs::create_directories(folder_);
    service = snapshots::findSnapshots(host_.plugins());
    if (service != nullptr) service->addEventSink(&told);
  }
  ~Ke7k() {
    if (service != nullptr) service->removeEventSink(&told);
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  std::wstring path(const std::string& name) const { return plat::fromUtf8((folder_ / name).string()); }

  snapshots::Snapshots* service = nullptr;
  zelkbench::SnapshotsTold told;

 private:
  zelkbench::ScratchHost host_;
  fs::path folder_;
};

Ke7k& ke7k() {
  static Ke7k console;
  return console;
}

// The started console with its file stored once, or null with the case skipped.
Ke7k* started(benchmark::State& state) {
  Ke7k& console = ke7k();
  if (console.service == nullptr) {
    state.SkipWithError("Snapshots did not start on Ke7k");
    return nullptr;
  }
  if (!fs::exists(plat::toUtf8(console.path("Cue.snp_v3")))) {
    console.service->make("Snapshot", console.path("Cue.snp_v3"), false, false);
    if (!console.service->waitForWrites(60000) || console.told.failures > 0) {
      state.SkipWithError("the store failed");
      return nullptr;
    }
  }
  return &console;
}

void BM_MakeUntilWritten(benchmark::State& state) {
  Ke7k* console = started(state);
  if (console == nullptr) return;
  const std::wstring path = console->path("Made.snp_v3");
  double share = 0;
  for (auto _ : state) {
    const int before = console->told.writes;
    const auto began = Clock::now();
    console->service->make("Snapshot", path, false, false);
    const auto posted = Clock::now();
    if (!zelkbench::pumpUntil([&] { return console->told.writes > before || console->told.failures > 0; }) ||
        console->told.failures > 0) {
      state.SkipWithError("the store failed");
      return;
    }
    const auto ended = Clock::now();
    const double seconds = std::chrono::duration<double>(posted - began).count();
    share = share > 0 ? std::min(share, seconds) : seconds;
    state.SetIterationTime(std::chrono::duration<double>(ended - began).count());
  }
  const double best = zelkbench::keptFigure(kMainShare);
  zelkbench::keepFigure(kMainShare, best > 0 ? std::min(best, share) : share);
}
BENCHMARK(BM_MakeUntilWritten)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(zelkbench::count(10))
    ->Repetitions(zelkbench::count(5));

void BM_ApplyUncachedUntilRead(benchmark::State& state) {
  Ke7k* console = started(state);
  if (console == nullptr) return;
  const std::wstring path = console->path("Cue.snp_v3");
  for (auto _ : state) {
    console->service->removeCached("Snapshot", path);
    const int before = console->told.reads;
    const auto began = Clock::now();
    console->service->apply("Snapshot", path, false);
    if (!zelkbench::pumpUntil([&] { return console->told.reads > before || console->told.failures > 0; }) ||
        console->told.failures > 0) {
      state.SkipWithError("the recall failed");
      return;
    }
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - began).count());
  }
}
BENCHMARK(BM_ApplyUncachedUntilRead)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(zelkbench::count(10))
    ->Repetitions(zelkbench::count(5));

// Milliseconds per megabyte of the file (wall time: the write waits for the
// disk), and the file's size.
void perMegabyte(benchmark::State& state, Clock::duration elapsed, std::size_t bytes) {
  const double megabytes = static_cast<double>(bytes) * static_cast<double>(state.iterations()) / 1e6;
  state.counters["ms_per_MB"] = std::chrono::duration<double, std::milli>(elapsed).count() / megabytes;
  state.counters["bytes"] = static_cast<double>(bytes);
}

// The worker's own work on this thread: the file read, then written back
// atomically (as the worker writes it), each per megabyte.
void BM_ReadTheFile(benchmark::State& state) {
  Ke7k* console = started(state);
  if (console == nullptr) return;
  const std::wstring path = console->path("Cue.snp_v3");
  std::size_t bytes = 0;
  const auto began = Clock::now();
  for (auto _ : state) {
    snapshots::SnapshotDataBuffer buffer;
    buffer.read(path, {});
    bytes = buffer.image().size();
    benchmark::DoNotOptimize(buffer.data());
  }
  perMegabyte(state, Clock::now() - began, bytes);
}
BENCHMARK(BM_ReadTheFile)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(zelkbench::count(10))
    ->Repetitions(zelkbench::count(5));

void BM_WriteTheFile(benchmark::State& state) {
  Ke7k* console = started(state);
  if (console == nullptr) return;
  snapshots::SnapshotDataBuffer buffer;
  buffer.read(console->path("Cue.snp_v3"), {});
  const std::wstring path = console->path("Written.snp_v3");
  const auto began = Clock::now();
  for (auto _ : state)
    buffer.write(path, {});
  perMegabyte(state, Clock::now() - began, buffer.image().size());
}
BENCHMARK(BM_WriteTheFile)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(zelkbench::count(10))
    ->Repetitions(zelkbench::count(5));

const std::vector<zelkbench::Ratio> kRatios = {{"BM_MakeUntilWritten", "BM_WriteTheFile"},
                                               {"BM_ApplyUncachedUntilRead", "BM_ReadTheFile"}};
const std::vector<zelkbench::Limit> kLimits = {
    {kMainShare, 20e-3}, {"BM_MakeUntilWritten", 300e-3}, {"BM_ApplyUncachedUntilRead", 150e-3}};

}  // namespace

int main(int argc, char** argv) {
  // The fastest of each case's repetitions: the machine is shared.
  return zelkbench::runWithRatios(argc, argv, kRatios, zelkbench::Clock::kReal, zelkbench::Pick::kBest, kLimits);
}
