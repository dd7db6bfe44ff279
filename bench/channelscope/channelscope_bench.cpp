// The channel scope on the largest shipped model (Ke7k), over the built
// program folder (ZELK_OUT_DIR, by default the out/ folder of this build
// tree), with the plug-in and the strip logic, isolation tree and selection
// service it needs loaded by the host:
// - a strip-logic mode switch: the core's "Enabled channels" set in turn to
//   64 and 128, each set switching the strip logic between "Reduced Channel
//   Count" and "Default", at whose end the channel scope drops its five bay
//   selections, builds them anew for the new mode (bank lookups, isolation
//   pairing, the collectors' subscriptions) and publishes them all.
// At the end the figure against what it is held to: 20 ms for the switch.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "zelk/Attribute.h"
#include "zelkbench/Ratios.h"
#include "zelkbench/ScratchHost.h"
#include "zelkbench/Smoke.h"

namespace {

using Clock = std::chrono::steady_clock;

const std::vector<std::wstring> kNeeds = {
    L"ZelkXml.so",         L"ZelkStatus.so",      L"ZelkEvents.so",       L"ZelkMessageLog.so",     L"ZelkTables.so",
    L"ZelkMixer.so",       L"ZelkVirtualDesk.so", L"ZelkPhysicalDesk.so", L"ZelkControlMapping.so", L"ZelkCore.so",
    L"ZelkTreeFactory.so", L"ZelkRizeDuzuvu.so",  L"ZelkStripLogic.so",   L"ZelkIsolation.so",      L"ZelkSelection.so",
    L"ZelkChannelScope.so"};

void BM_ModeSwitch(benchmark::State& state) {
  zelkbench::ScratchHost& host = zelkbench::sharedHost("channelscope-bench", L"Ke7k", kNeeds);
  zelk::Attribute* enabled =
      host.attribute("Status\\Categories\\System Information\\Parameters\\Core\\Attributes\\Enabled channels");
  zelk::Attribute* mode = host.attribute("StripLogic\\Attributes\\Current Mode");
  zelk::Attribute* bays =
      host.attribute("Status\\Categories\\Snapshot\\Parameters\\ChannelScope\\Attributes\\Enabled Banks Count Per Bay");
  if (enabled == nullptr || mode == nullptr || bays == nullptr || host.host().getPlugin(L"ChannelScope") == nullptr) {
    state.SkipWithError("StripLogic or ChannelScope did not start");
    return;
  }
  double total = 0;
  bool reduced = false;
  for (auto _ : state) {
    reduced = !reduced;
    const Clock::time_point began = Clock::now();
    enabled->setValue(std::int32_t{reduced ? 64 : 128});
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - began).count();
    state.SetIterationTime(ms / 1e3);
    total += ms;
    // The reduced layout gives each fader bay two banks, the full one four.
    if (mode->getValueAsString() != (reduced ? L"Reduced Channel Count" : L"Default") ||
        bays->getValueAsLongArray().front() != (reduced ? 2 : 4)) {
      state.SkipWithError("the mode switch rebuilt no bay selection");
      break;
    }
  }
  enabled->setValue(std::int32_t{128});
  if (state.iterations() > 0) zelkbench::keepFigure("mode switch ms", total / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_ModeSwitch)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(zelkbench::count(40));

const std::vector<zelkbench::Limit> kLimits = {{"mode switch ms", 20.0}};

}  // namespace

int main(int argc, char** argv) {
  return zelkbench::runWithRatios(argc, argv, {}, zelkbench::Clock::kReal, zelkbench::Pick::kMedian, kLimits);
}
