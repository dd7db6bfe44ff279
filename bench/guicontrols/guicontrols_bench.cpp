// The start of the control types on the largest shipped model (Ke7k), over
// the built program folder (ZELK_OUT_DIR, by default the out/ folder of this
// build tree), with the desks, the mixer, the isolation trees and the
// graphical UI loaded by the host untimed: the reading of every control
// definition file of system/controls into a fresh tree, with the expansion
// of every attribute path (each resolution through the host's path search is
// counted). At the end the figure against what it is held to: 400 ms.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "ControlReader.h"
#include "GuiControlsTree.h"
#include "graphicalui/GraphicalUI.h"
#include "zelkbench/Ratios.h"
#include "zelkbench/ScratchHost.h"
#include "zelkbench/Smoke.h"

namespace {

using Clock = std::chrono::steady_clock;

std::vector<std::wstring> needs() {
  std::vector<std::wstring> modules = zelkbench::kDeskModules;
  modules.insert(modules.end(), {L"ZelkIsolation.so", L"ZelkGraphicalUI.so"});
  return modules;
}

void BM_Start(benchmark::State& state) {
  zelkbench::ScratchHost& host = zelkbench::sharedHost("guicontrols-bench", L"Ke7k", needs());
  if (graphicalui::findGraphicalUI(host.plugins()) == nullptr) {
    state.SkipWithError("GraphicalUI did not start");
    return;
  }
  double total = 0;
  guicontrols::LoadReport report;
  std::size_t types = 0;
  for (auto _ : state) {
    auto root = std::make_unique<guicontrols::GuiControlsImpl>();
    report = {};
    const Clock::time_point began = Clock::now();
    const bool read = guicontrols::loadControlTypes(host.plugins(), *root, nullptr, &report);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - began).count();
    state.SetIterationTime(ms / 1e3);
    total += ms;
    types = root->controlTypes().getCount();
    if (!read || types == 0) {
      state.SkipWithError("the control definitions were not read");
      break;
    }
  }
  state.counters["path resolutions"] = static_cast<double>(report.resolutions);
  state.counters["control types"] = static_cast<double>(types);
  state.counters["files"] = static_cast<double>(report.files);
  if (state.iterations() > 0) zelkbench::keepFigure("start ms", total / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_Start)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(zelkbench::count(20));

const std::vector<zelkbench::Limit> kLimits = {{"start ms", 400.0}};

}  // namespace

int main(int argc, char** argv) {
  return zelkbench::runWithRatios(argc, argv, {}, zelkbench::Clock::kReal, zelkbench::Pick::kMedian, kLimits);
}
