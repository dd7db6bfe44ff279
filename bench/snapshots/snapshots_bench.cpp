// The snapshot files on the largest shipped model (Ke7k), with every plug-in
// a console starts running and listening, over the built program folder
// (ZELK_OUT_DIR, by default the out/ folder of this build tree):
// - the long buffer of the level "Snapshot" filled from its table on the
//   main thread (records and bytes as counters), against the floor of a
//   memcpy of the same bytes, and held to 20 ms;
// - a cursor walk over the payload read back, every value read, held to
//   200 MB/s;
// - the file's atomic write (temporary file, flush, rename, folder flush)
//   against a plain write of the same bytes in place, written through to
//   the disk as the console's original write was, held to 2x.
// At the end, from the fastest of five repetitions each.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "EveryValue.h"
#include "automation/Automation.h"
#include "hashlookup/HashLookup.h"
#include "platform/text.h"
#include "snapshots/SnapshotDataBuffer.h"
#include "snapshots/SnapshotRecords.h"
#include "zelk_test_env.h"
#include "zelkbench/Ratios.h"
#include "zelkbench/Smoke.h"
#include "zelkhost/InProcessHost.h"

namespace {

namespace fs = std::filesystem;

const char kWalkFigure[] = "cursor walk, s per MB";

// Ke7k with every shipped plug-in started, its "Snapshot" level's attributes
// given their record codes as the engine's level gives them.
class Ke7k {
 public:
  Ke7k()
      : folder_(fs::temp_directory_path() / ("snapshots-bench-" + std::to_string(getpid()))),
        host_(plat::fromUtf8(zelktest::declared("ZELK_OUT_DIR")), L"Ke7k", folder_ / "appdata") {
    automation::Automation* root = automation::findAutomation(host_.plugins());
    hashlookup::HashLookup* lookups = hashlookup::findHashLookup(host_.plugins());
    if (root == nullptr || lookups == nullptr) return;
    table = &root->trees().find("Snapshot").longTable();
    lookup = &lookups->longLookup();
    for (automation::AutomationAttribute* attribute : table->entries()) {
      attribute->setState(snapshots::snapshotTypeCode(attribute->attribute()->getType()));
    }
    filled.fill(*table, *lookup);
  }
  ~Ke7k() {
    host_.stop();
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  bool ready() const { return table != nullptr && filled.length() > 0; }
  fs::path file(const std::string& name) const { return folder_ / name; }

  const automation::LongAutomationAttributeTable* table = nullptr;
  const hashlookup::LongLookup* lookup = nullptr;
  snapshots::SnapshotDataBuffer filled;

 private:
  fs::path folder_;
  zelkhost::InProcessHost host_;
};

Ke7k& ke7k() {
  static Ke7k console;
  return console;
}

// The started console, or null with the case skipped.
Ke7k* started(benchmark::State& state) {
  Ke7k& console = ke7k();
  if (console.ready()) return &console;
  state.SkipWithError("the Snapshot level did not start on Ke7k");
  return nullptr;
}

void BM_FillTheSnapshotLevel(benchmark::State& state) {
  Ke7k* console = started(state);
  if (console == nullptr) return;
  std::size_t records = 0;
  for (auto _ : state) {
    snapshots::SnapshotDataBuffer buffer;
    buffer.fill(*console->table, *console->lookup);
    benchmark::DoNotOptimize(buffer.data());
  }
  for (const automation::AutomationAttribute* attribute : console->table->entries())
    records += attribute->state() != 0;
  state.counters["records"] = static_cast<double>(records);
  state.counters["bytes"] = static_cast<double>(console->filled.length());
}
BENCHMARK(BM_FillTheSnapshotLevel)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(zelkbench::count(20))
    ->Repetitions(zelkbench::count(5));

void BM_CopyTheSameBytes(benchmark::State& state) {
  Ke7k* console = started(state);
  if (console == nullptr) return;
  for (auto _ : state) {
    std::string copy(console->filled.image().size(), '\0');
    std::memcpy(copy.data(), console->filled.image().data(), copy.size());
    benchmark::DoNotOptimize(copy.data());
  }
}
BENCHMARK(BM_CopyTheSameBytes)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(zelkbench::count(20))
    ->Repetitions(zelkbench::count(5));

void BM_CursorWalk(benchmark::State& state) {
  Ke7k* console = started(state);
  if (console == nullptr) return;
  snapshots::SnapshotDataBuffer read;
  read.readImage(std::string(console->filled.image()));
  snapshotsbench::EveryValue walker;
  double sum = 0;
  const auto began = std::chrono::steady_clock::now();
  for (auto _ : state)
    sum += walker.walk(read);
  benchmark::DoNotOptimize(sum);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  const double megabytes = static_cast<double>(read.length()) * static_cast<double>(state.iterations()) / 1e6;
  state.SetBytesProcessed(static_cast<std::int64_t>(read.length()) * state.iterations());
  // Seconds per megabyte, the best repetition's, held to what 200 MB/s allows.
  const double perMegabyte = seconds / megabytes;
  const double best = zelkbench::keptFigure(kWalkFigure);
  zelkbench::keepFigure(kWalkFigure, best > 0 ? std::min(best, perMegabyte) : perMegabyte);
}
BENCHMARK(BM_CursorWalk)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(zelkbench::count(20))
    ->Repetitions(zelkbench::count(5));

void BM_AtomicWrite(benchmark::State& state) {
  Ke7k* console = started(state);
  if (console == nullptr) return;
  const std::wstring path = plat::fromUtf8(console->file("Snapshot.snp_v3").string());
  for (auto _ : state)
    console->filled.write(path, {});
}
BENCHMARK(BM_AtomicWrite)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(zelkbench::count(10))
    ->Repetitions(zelkbench::count(5));

// The write in place the atomic one replaces: truncated, written through.
void BM_PlainWrite(benchmark::State& state) {
  Ke7k* console = started(state);
  if (console == nullptr) return;
  const std::string path = console->file("Plain.snp_v3").string();
  const std::string_view bytes = console->filled.image();
  for (auto _ : state) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) || ::fsync(fd) != 0) {
      state.SkipWithError("the plain write failed");
    }
    if (fd >= 0) ::close(fd);
  }
}
BENCHMARK(BM_PlainWrite)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(zelkbench::count(10))
    ->Repetitions(zelkbench::count(5));

const std::vector<zelkbench::Ratio> kRatios = {{"BM_FillTheSnapshotLevel", "BM_CopyTheSameBytes"},
                                               {"BM_AtomicWrite", "BM_PlainWrite", 2.0}};
const std::vector<zelkbench::Limit> kLimits = {{"BM_FillTheSnapshotLevel", 20e-3}, {kWalkFigure, 1.0 / 200}};

}  // namespace

int main(int argc, char** argv) {
  // The fastest of each case's repetitions: the machine is shared.
  return zelkbench::runWithRatios(argc, argv, kRatios, zelkbench::Clock::kReal, zelkbench::Pick::kBest, kLimits);
}
