// The start of the plug-in "Status" on the largest shipped model (Ke7k), over
// the built program folder (ZELK_OUT_DIR, by default the out/ folder of this
// build tree): the status tree read from system/status through the plug-in
// "Xml", which the host started untimed; each run on a new object. At the end
// the figure against what it is held to: 20 ms.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "zelkbench/Ratios.h"
#include "zelkbench/ScratchHost.h"
#include "zelkbench/Smoke.h"

namespace {

const std::vector<std::wstring> kNeeds = {L"ZelkXml.so"};

void BM_Start(benchmark::State& state) {
  zelkhost::InProcessHost& host = zelkbench::sharedHost("status-bench-start", L"Ke7k", kNeeds).host();
  zelkbench::timeStarts(state, host.plugins(), "Status");
}
BENCHMARK(BM_Start)->Unit(benchmark::kMillisecond)->Iterations(zelkbench::count(20));

const std::vector<zelkbench::Limit> kLimits = {{"start ms", 20.0}};

}  // namespace

int main(int argc, char** argv) {
  return zelkbench::runWithRatios(argc, argv, {}, zelkbench::Clock::kReal, zelkbench::Pick::kMedian, kLimits);
}
