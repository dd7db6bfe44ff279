// The cue list on the largest shipped model (Ke7k), with every plug-in a
// console starts running and listening, over the built program folder
// (ZELK_OUT_DIR, by default the out/ folder of this build tree):
// - a show's thousand cues: "Stored Cues" set from 0 to 1,000, the cues
//   made from the shipped descriptions and added (cut back to 0 untimed);
//   per cue and the heap each cue holds as counters;
// - the floor: the description "Cue" copied 1,000 times, as the model copies
//   it for each cue, without naming, numbering and adding them;
// - one more cue added on a list of 1,000 (taken out again untimed).
// At the end, from the fastest of five repetitions each: the thousand cues
// against the floor (held to 1.5), and each figure against what it is held
// to: 60 ms for the thousand, 100 us for one cue added.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "cuelist/CueCopies.h"
#include "cuelist/CueList.h"
#include "platform/text.h"
#include "zelk/Attribute.h"
#include "zelk_test_env.h"
#include "zelkbench/ProcessUsage.h"
#include "zelkbench/Ratios.h"
#include "zelkbench/Smoke.h"
#include "zelkhost/InProcessHost.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr std::int32_t kShowCues = 1000;

double secondsSince(Clock::time_point began) { return std::chrono::duration<double>(Clock::now() - began).count(); }

// Ke7k with every shipped plug-in started, for the life of the program.
class Ke7k {
 public:
  Ke7k()
      : appData_(fs::temp_directory_path() / ("cuelist-bench-" + std::to_string(getpid()))),
        host_(plat::fromUtf8(zelktest::declared("ZELK_OUT_DIR")), L"Ke7k", appData_) {
    zelk::Plugin* plugin = host_.getPlugin(cuelist::ZelkCueList::pluginName);
    cueList = cuelist::findCueList(host_.plugins());
    copies = dynamic_cast<cuelist::CueCopiesDoor*>(plugin);
    storedCues = host_.getAttribute("Status\\Categories\\Snapshot\\Parameters\\Cue List\\Attributes\\Stored Cues");
  }
  ~Ke7k() {
    host_.stop();
    std::error_code ignored;
    fs::remove_all(appData_, ignored);
  }
  bool ready() const { return cueList != nullptr && copies != nullptr && storedCues != nullptr; }
  void setStoredCues(std::int32_t count) { storedCues->setValue(count); }

  cuelist::CueList* cueList = nullptr;
  cuelist::CueCopiesDoor* copies = nullptr;
  zelk::Attribute* storedCues = nullptr;

 private:
  fs::path appData_;
  zelkhost::InProcessHost host_;
};

Ke7k& ke7k() {
  static Ke7k console;
  return console;
}

void BM_StoredCuesToAThousand(benchmark::State& state) {
  Ke7k& console = ke7k();
  if (!console.ready()) {
    state.SkipWithError("CueList did not start on Ke7k");
    return;
  }
  double seconds = 0;
  double heap = 0;
  for (auto _ : state) {
    console.setStoredCues(0);
    const double heapBefore = zelkbench::heldBytes();
    const Clock::time_point began = Clock::now();
    console.setStoredCues(kShowCues);
    const double took = secondsSince(began);
    heap += zelkbench::heldBytes() - heapBefore;
    seconds += took;
    state.SetIterationTime(took);
    if (console.cueList->cues().size() != static_cast<std::size_t>(kShowCues)) {
      state.SkipWithError("the list did not grow to a thousand cues");
      break;
    }
  }
  console.setStoredCues(0);
  const double runs = static_cast<double>(state.iterations());
  state.counters["us_per_cue"] = seconds / runs / kShowCues * 1e6;
  state.counters["heap_bytes_per_cue"] = heap / runs / kShowCues;
}
BENCHMARK(BM_StoredCuesToAThousand)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(zelkbench::count(4))
    ->Repetitions(zelkbench::count(5));

void BM_CopyTheCueDescription(benchmark::State& state) {
  Ke7k& console = ke7k();
  if (!console.ready()) {
    state.SkipWithError("CueList did not start on Ke7k");
    return;
  }
  for (auto _ : state) {
    const Clock::time_point began = Clock::now();
    const std::size_t made = console.copies->makeCueCopies(kShowCues);
    state.SetIterationTime(secondsSince(began));
    console.copies->dropCueCopies();
    if (made != static_cast<std::size_t>(kShowCues)) {
      state.SkipWithError("no description to copy");
      break;
    }
  }
}
BENCHMARK(BM_CopyTheCueDescription)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(zelkbench::count(4))
    ->Repetitions(zelkbench::count(5));

void BM_AddCueOnAThousandCues(benchmark::State& state) {
  Ke7k& console = ke7k();
  if (!console.ready()) {
    state.SkipWithError("CueList did not start on Ke7k");
    return;
  }
  console.setStoredCues(kShowCues);
  double number = kShowCues + 1;
  for (auto _ : state) {
    const Clock::time_point began = Clock::now();
    console.cueList->addCue(number, L"Snapshot");
    state.SetIterationTime(secondsSince(began));
    console.cueList->removeLastCue(0);
    number += 1;
  }
  console.setStoredCues(0);
}
BENCHMARK(BM_AddCueOnAThousandCues)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime()
    ->Iterations(zelkbench::count(200))
    ->Repetitions(zelkbench::count(5));

const std::vector<zelkbench::Ratio> kRatios = {{"BM_StoredCuesToAThousand", "BM_CopyTheCueDescription", 1.5}};
const std::vector<zelkbench::Limit> kLimits = {{"BM_StoredCuesToAThousand", 60e-3},
                                               {"BM_AddCueOnAThousandCues", 100e-6}};

}  // namespace

int main(int argc, char** argv) {
  // The fastest of each case's repetitions: the machine is shared.
  return zelkbench::runWithRatios(argc, argv, kRatios, zelkbench::Clock::kReal, zelkbench::Pick::kBest, kLimits);
}
