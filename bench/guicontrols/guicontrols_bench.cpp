// The start of the control types on the largest shipped model (Ke7k), over
// the built program folder (ZELK_OUT_DIR, by default the out/ folder of this
// build tree), with the desks, the mixer, the isolation trees and the
// graphical UI loaded by the host untimed: each case a new plug-in object
// reading every control definition file of system/controls, with the
// expansion of every attribute path (the plug-in's trace gives the count of
// resolutions through the host's path search). At the end the figure against
// what it is held to: 400 ms.

#include <benchmark/benchmark.h>

#include <chrono>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "graphicalui/GraphicalUI.h"
#include "guicontrols/GuiControls.h"
#include "platform/debug_output.h"
#include "platform/text.h"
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
  std::wstring figures;
  for (auto _ : state) {
    plat::DebugOutputCapture trace;
    const Clock::time_point began = Clock::now();
    zelkbench::StartedPlugin<guicontrols::ZelkGuiControls> types(host);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - began).count();
    state.SetIterationTime(ms / 1e3);
    total += ms;
    if (!types.started() || types.plugin().guiControls().controlTypes().getCount() == 0) {
      state.SkipWithError("the control definitions were not read");
      break;
    }
    figures = trace.text();
  }
  // "GuiControls: <n> control types from <f> files, <r> path resolutions"
  const std::size_t at = figures.find(L"GuiControls: ");
  if (at != std::wstring::npos) {
    const std::wstring line = figures.substr(at + 13, figures.find(L'\n', at) - at - 13);
    // Narrow: a wide write would turn stdout wide and swallow the benchmark's table.
    std::cout << "figures: " << plat::toUtf8(line) << "\n";
    state.counters["control types"] = std::stod(line);
    const std::size_t resolutions = line.rfind(L", ");
    if (resolutions != std::wstring::npos) state.counters["path resolutions"] = std::stod(line.substr(resolutions + 2));
  }
  if (state.iterations() > 0) zelkbench::keepFigure("start ms", total / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_Start)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(zelkbench::count(20));

const std::vector<zelkbench::Limit> kLimits = {{"start ms", 400.0}};

}  // namespace

int main(int argc, char** argv) {
  return zelkbench::runWithRatios(argc, argv, {}, zelkbench::Clock::kReal, zelkbench::Pick::kMedian, kLimits);
}
