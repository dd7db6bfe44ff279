// Strip logic on the largest shipped model (Ke7k), over the built program
// folder (ZELK_OUT_DIR, by default the out/ folder of this build tree):
// - a bank switch of the fader-bay group: "Current Dazedazo Bank" set in
//   turn to "Dazedazo A" and "Dazedazo B", each set moving the four fader
//   bays of eight strips (the strip-lock checks of every strip included),
//   with the plug-in the host loaded;
// - the start of the plug-in (this program's own code) after the plug-ins it
//   needs and the surface driver started untimed; each run on a new object.
// At the end each figure against what it is held to: 500 us for a bank
// switch, 50 ms for a start.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/text.h"
#include "striplogic/StripLogic.h"
#include "zelk/Attribute.h"
#include "zelk_test_env.h"
#include "zelkbench/Ratios.h"
#include "zelkhost/InProcessHost.h"

extern "C" zelk::Plugin** GetPlugin(zelk::Plugin** plugin);

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string outFolder() { return zelktest::declared("ZELK_OUT_DIR"); }

const std::vector<std::wstring> kNeeds = {L"ZelkXml.so",         L"ZelkStatus.so",       L"ZelkEvents.so",
                                          L"ZelkMessageLog.so",  L"ZelkTables.so",       L"ZelkMixer.so",
                                          L"ZelkVirtualDesk.so", L"ZelkPhysicalDesk.so", L"ZelkControlMapping.so",
                                          L"ZelkCore.so",        L"ZelkTreeFactory.so",  L"ZelkRizeDuzuvu.so"};

fs::path scratch(const char* what) {
  return fs::temp_directory_path() / (std::string("striplogic-bench-") + what + "-" + std::to_string(getpid()));
}

void BM_FaderBankSwitch(benchmark::State& state) {
  std::vector<std::wstring> modules = kNeeds;
  modules.push_back(L"ZelkStripLogic.so");
  zelkhost::InProcessHost host(plat::fromUtf8(outFolder()), L"Ke7k", scratch("switch"), modules);
  zelk::Attribute* bank =
      host.getAttribute("Status\\Categories\\Desk\\Parameters\\Current Dazedazo Bank\\Attributes\\Value");
  if (bank == nullptr || host.getPlugin(L"StripLogic") == nullptr) {
    state.SkipWithError("StripLogic did not start");
    return;
  }
  const std::wstring names[2] = {L"Dazedazo A", L"Dazedazo B"};
  std::size_t n = 0;
  for (auto _ : state)
    bank->setValue(names[++n % 2]);
  state.counters["us_per_switch"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  host.stop();
}
BENCHMARK(BM_FaderBankSwitch)->Unit(benchmark::kMicrosecond);

void BM_Start(benchmark::State& state) {
  zelkhost::InProcessHost host(plat::fromUtf8(outFolder()), L"Ke7k", scratch("start"), kNeeds);
  double total = 0;
  for (auto _ : state) {
    state.PauseTiming();
    zelk::Plugin* plugin = nullptr;
    GetPlugin(&plugin);
    state.ResumeTiming();
    const Clock::time_point began = Clock::now();
    const bool started = plugin->start(host.plugins());
    total += std::chrono::duration<double, std::milli>(Clock::now() - began).count();
    state.PauseTiming();
    if (!started) state.SkipWithError("StripLogic did not start");
    plugin->stop();
    plugin->release();
    state.ResumeTiming();
  }
  if (state.iterations() > 0) zelkbench::keepFigure("start ms", total / static_cast<double>(state.iterations()));
  host.stop();
}
BENCHMARK(BM_Start)->Unit(benchmark::kMillisecond)->Iterations(20);

// The bank switch measured apart, for its ratio.
void keepSwitch() {
  std::vector<std::wstring> modules = kNeeds;
  modules.push_back(L"ZelkStripLogic.so");
  zelkhost::InProcessHost host(plat::fromUtf8(outFolder()), L"Ke7k", scratch("ratio"), modules);
  zelk::Attribute* bank =
      host.getAttribute("Status\\Categories\\Desk\\Parameters\\Current Dazedazo Bank\\Attributes\\Value");
  if (bank != nullptr) {
    const int runs = 2000;
    const Clock::time_point began = Clock::now();
    for (int i = 0; i < runs; ++i)
      bank->setValue(std::wstring(i % 2 ? L"Dazedazo A" : L"Dazedazo B"));
    zelkbench::keepFigure("bank switch us",
                          std::chrono::duration<double, std::micro>(Clock::now() - began).count() / runs);
  }
  host.stop();
}

// The figures against what they are held to (below 1: within it).
const std::vector<zelkbench::Limit> kLimits = {{"bank switch us", 500.0}, {"start ms", 50.0}};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  zelkbench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  keepSwitch();
  reporter.printRatios({}, kLimits);
  benchmark::Shutdown();
  return 0;
}
