// The start of the plug-in "Isolation" on the largest shipped model (Ke7k):
// the configuration read through the XML service and both recall trees
// ("Snapshot" with about 85,000 items, "Show") built over the mixer that the
// tree factory filled from the built configuration tree beside the program
// (ZELK_OUT_DIR, by default the out/ folder of this build tree). The host
// with Xml, Mixer and the tree factory starts untimed; only the plug-in's
// start is measured:
// - the first start in a fresh process (a child process of this program,
//   which pays for every page of heap it touches first);
// - later starts in this process, each after a stop (freed memory reused).
// Reports CPU and wall time, page faults, the heap the model holds, its
// items and attributes and the heap per attribute as counters, and at the
// end each figure against what it is held to: 800 ms CPU for a first start,
// 300 ms for a later one, 100 MB of heap.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "isolation/Isolation.h"
#include "zelkbench/ChildRun.h"
#include "zelkbench/MeanFigures.h"
#include "zelkbench/ProcessUsage.h"
#include "zelkbench/Ratios.h"
#include "zelkbench/ScratchHost.h"
#include "zelkbench/Smoke.h"

namespace {

using Clock = std::chrono::steady_clock;

const wchar_t* const kModel = L"Ke7k";

struct Figures {
  double cpu_ms = 0, wall_ms = 0, page_faults = 0, heap_MB = 0, items = 0, attributes = 0, bytes_per_attribute = 0;

  template <class F>
  void each(F&& f) {
    f("cpu_ms", cpu_ms);
    f("wall_ms", wall_ms);
    f("page_faults", page_faults);
    f("heap_MB", heap_MB);
    f("items", items);
    f("attributes", attributes);
    f("bytes_per_attribute", bytes_per_attribute);
  }
};

std::size_t countItems(const zelk::GenericItem& item, std::size_t& attributes) {
  std::size_t count = 1;
  attributes += item.getAttributes().size();
  for (std::size_t c = 0; c < item.getCollectionCount(); ++c) {
    const zelk::GenericCollection& collection = item.getCollection(c);
    for (std::size_t i = 0; i < collection.getCount(); ++i)
      count += countItems(collection.getAt(i), attributes);
  }
  return count;
}

// The host with the plug-ins the isolation model needs, and the plug-in
// object of this program's own code, not started.
class Setting {
 public:
  Setting()
      : host_("isolation-bench", kModel,
              std::vector<std::wstring>{L"ZelkXml.so", L"ZelkMixer.so", L"ZelkTreeFactory.so"}) {
    zelk::Plugin* plugin = nullptr;
    GetPlugin(&plugin);
    plugin_ = dynamic_cast<isolation::ZelkIsolation*>(plugin);
  }
  ~Setting() { plugin_->release(); }

  // One start, measured; the model stays until the next stop.
  Figures start() {
    Figures figures;
    const double heapBefore = zelkbench::heldBytes();
    const long faultsBefore = zelkbench::minorFaults();
    const double cpuBefore = zelkbench::processCpuMs();
    const Clock::time_point began = Clock::now();
    plugin_->start(host_.plugins());
    figures.wall_ms = std::chrono::duration<double, std::milli>(Clock::now() - began).count();
    figures.cpu_ms = zelkbench::processCpuMs() - cpuBefore;
    figures.page_faults = static_cast<double>(zelkbench::minorFaults() - faultsBefore);
    const double heap = zelkbench::heldBytes() - heapBefore;
    figures.heap_MB = heap / (1024.0 * 1024.0);
    std::size_t attributes = 0;
    figures.items = static_cast<double>(countItems(*plugin_->isolation(), attributes));
    figures.attributes = static_cast<double>(attributes);
    figures.bytes_per_attribute = heap / figures.attributes;
    return figures;
  }
  void stop() { plugin_->stop(); }

 private:
  zelkbench::ScratchHost host_;
  isolation::ZelkIsolation* plugin_ = nullptr;
};

// The mean of each figure over the runs, as counters; kept for the ratios.
void report(benchmark::State& state, const std::vector<Figures>& runs, const char* name) {
  if (runs.empty())
    return;
  const Figures mean = zelkbench::reportMean(state, runs);
  zelkbench::keepFigure(std::string(name) + " cpu_ms", mean.cpu_ms);
  zelkbench::keepFigure(std::string(name) + " heap_MB", mean.heap_MB);
}

// The child's side: the host untimed, then one measured start.
int firstStartChild() {
  Setting setting;
  const Figures figures = setting.start();
  setting.stop();
  zelkbench::writeFigures(figures);
  return 0;
}

Figures firstStartInChild() {
  return zelkbench::readFigures<Figures>(zelkbench::runSelf({"/proc/self/exe", "--first-start"}));
}

// The iteration time is the child's wall time of the start alone.
void BM_FirstStart(benchmark::State& state) {
  std::vector<Figures> runs;
  for (auto _ : state) {
    runs.push_back(firstStartInChild());
    state.SetIterationTime(runs.back().wall_ms / 1e3);
  }
  report(state, runs, "first start");
}
BENCHMARK(BM_FirstStart)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(zelkbench::count(5));

void BM_LaterStart(benchmark::State& state) {
  Setting setting;
  setting.start();
  std::vector<Figures> runs;
  for (auto _ : state) {
    state.PauseTiming();
    setting.stop();
    state.ResumeTiming();
    runs.push_back(setting.start());
  }
  setting.stop();
  report(state, runs, "later start");
}
BENCHMARK(BM_LaterStart)->Unit(benchmark::kMillisecond)->Iterations(zelkbench::count(5));

// The figures against what they are held to (below 1: within it).
const std::vector<zelkbench::Limit> kLimits = {{"first start cpu_ms", 800.0},
                                               {"later start cpu_ms", 300.0},
                                               {"first start heap_MB", 100.0},
                                               {"later start heap_MB", 100.0}};

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--first-start") == 0)
    return firstStartChild();
  return zelkbench::runWithRatios(argc, argv, {}, zelkbench::Clock::kReal, zelkbench::Pick::kMedian, kLimits);
}
