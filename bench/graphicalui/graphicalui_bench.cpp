// The plug-in "GraphicalUI" over the built program folder (ZELK_OUT_DIR, by
// default the out/ folder of this build tree), with the desks the surface
// driver made started untimed: its start on the Ke7k (five bays, their
// strips, GraphicalUI.xml and every screen file), each run on a new tree.
// At the end the figure against the 150 ms it is held to.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "zelk/Plugin.h"
#include "zelkbench/Ratios.h"
#include "zelkbench/ScratchHost.h"
#include "zelkbench/Smoke.h"

extern "C" zelk::Plugin** GetPlugin(zelk::Plugin** plugin);

namespace {

const std::vector<std::wstring> kModules = {L"ZelkXml.so",         L"ZelkStatus.so",       L"ZelkEvents.so",
                                            L"ZelkMessageLog.so",  L"ZelkTables.so",       L"ZelkMixer.so",
                                            L"ZelkVirtualDesk.so", L"ZelkPhysicalDesk.so", L"ZelkControlMapping.so",
                                            L"ZelkCore.so",        L"ZelkTreeFactory.so",  L"ZelkRizeDuzuvu.so"};

void BM_StartKe7k(benchmark::State& state) {
  zelkbench::ScratchHost& ke7k = zelkbench::sharedHost("graphicalui-bench-ke7k", L"Ke7k", kModules);
  zelkbench::timeStarts(state, ke7k.plugins(), "GraphicalUI");
}
BENCHMARK(BM_StartKe7k)->Unit(benchmark::kMillisecond)->Iterations(zelkbench::count(10));

const std::vector<zelkbench::Limit> kLimits = {{"start ms", 150.0}};

}  // namespace

int main(int argc, char** argv) {
  return zelkbench::runWithRatios(argc, argv, {}, zelkbench::Clock::kReal, zelkbench::Pick::kMedian, kLimits);
}
