// The bay state machines on the largest shipped model (Ke7k), over the built
// program folder (ZELK_OUT_DIR, by default the out/ folder of this build
// tree), with the plug-ins they read, the surface driver that makes the bays
// and strip logic that assigns them their virtual bays:
// - a key: the virtual key "Menu" of "Rovudivado 1" pressed, timed from the
//   press to its return: the touch-screen machine moved between "Default
//   Rovudivado" and "Menu", the entry actions written, "TactronixStateMachine"
//   set and the line written and flushed to States.log;
// - the start: the plug-in stopped and started again on the running host,
//   every description read and every machine built.
// At the end the figures against what they are held to: a median of 30 us
// for a key, 100 ms for the start.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/text.h"
#include "zelk/Attribute.h"
#include "zelk/Plugin.h"
#include "zelk_test_env.h"
#include "zelkbench/Ratios.h"
#include "zelkbench/ScratchHost.h"
#include "zelkbench/Spread.h"
#include "zelkhost/InProcessHost.h"

namespace {

using Clock = std::chrono::steady_clock;

const std::vector<std::wstring> kModules = {
    L"ZelkXml.so",         L"ZelkStatus.so",      L"ZelkEvents.so",        L"ZelkMessageLog.so",     L"ZelkTables.so",
    L"ZelkMixer.so",       L"ZelkVirtualDesk.so", L"ZelkPhysicalDesk.so",  L"ZelkControlMapping.so", L"ZelkCore.so",
    L"ZelkTreeFactory.so", L"ZelkRizeDuzuvu.so",  L"ZelkModeSelection.so", L"ZelkStripLogic.so",     L"ZelkStates.so"};

struct MenuKey {
  zelk::Attribute* key = nullptr;
  zelk::Attribute* machine = nullptr;
  bool ready() const { return key != nullptr && machine != nullptr; }
  // One press: the machine changes state; the release changes nothing.
  void press() {
    key->setValue(std::int32_t{1});
    key->setValue(std::int32_t{0});
  }
};

MenuKey menuKey(zelkhost::InProcessHost& host) {
  return {host.getAttribute("VirtualDesk\\Bays\\Rovudivado 1\\Buttons\\Menu\\Attributes\\Value"),
          host.getAttribute("VirtualDesk\\Bays\\Rovudivado 1\\Attributes\\TactronixStateMachine")};
}

void BM_MenuKey(benchmark::State& state) {
  zelkhost::InProcessHost& host = zelkbench::sharedHost("states-bench", L"Ke7k", kModules).host();
  MenuKey key = menuKey(host);
  if (host.getPlugin(L"States") == nullptr || !key.ready()) {
    state.SkipWithError("States did not start or the Ke7k control bay lacks its Menu key");
    return;
  }
  for (auto _ : state)
    key.press();
}
BENCHMARK(BM_MenuKey)->Unit(benchmark::kMicrosecond);

void BM_Start(benchmark::State& state) {
  zelkhost::InProcessHost& host = zelkbench::sharedHost("states-bench", L"Ke7k", kModules).host();
  zelk::Plugin* plugin = host.getPlugin(L"States");
  if (plugin == nullptr) {
    state.SkipWithError("States did not start");
    return;
  }
  for (auto _ : state) {
    plugin->stop();
    if (!plugin->start(host.plugins())) state.SkipWithError("States did not start again");
  }
}
BENCHMARK(BM_Start)->Unit(benchmark::kMillisecond);

// The key and the start measured apart, one sample each, for their ratios.
void keepFigures() {
  zelkhost::InProcessHost& host = zelkbench::sharedHost("states-bench", L"Ke7k", kModules).host();
  MenuKey key = menuKey(host);
  zelk::Plugin* plugin = host.getPlugin(L"States");
  if (key.ready() && plugin != nullptr) {
    // Only a key that moves the machine counts.
    const std::wstring before = key.machine->getValueAsString();
    key.press();
    if (key.machine->getValueAsString() == before) {
      std::fprintf(stderr, "states_bench: the Menu key moves no machine\n");
      return;
    }
    std::vector<double> presses;
    for (int i = 0; i < 5000; ++i) {
      const Clock::time_point began = Clock::now();
      key.key->setValue(std::int32_t{1});
      presses.push_back(std::chrono::duration<double, std::micro>(Clock::now() - began).count());
      key.key->setValue(std::int32_t{0});
    }
    zelkbench::keepFigure("menu key median us", zelkbench::Spread(presses).median);
    std::vector<double> starts;
    for (int i = 0; i < 20; ++i) {
      plugin->stop();
      const Clock::time_point began = Clock::now();
      plugin->start(host.plugins());
      starts.push_back(std::chrono::duration<double, std::milli>(Clock::now() - began).count());
    }
    zelkbench::keepFigure("start median ms", zelkbench::Spread(starts).median);
  }
}

const std::vector<zelkbench::Limit> kLimits = {{"menu key median us", 30.0}, {"start median ms", 100.0}};

}  // namespace

int main(int argc, char** argv) {
  return zelkbench::runWithRatios(argc, argv, {}, zelkbench::Clock::kReal, zelkbench::Pick::kMedian, kLimits,
                                  keepFigures);
}
