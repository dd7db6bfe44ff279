// Strip logic on the largest shipped model (Ke7k), over the built program
// folder (ZELK_OUT_DIR, by default the out/ folder of this build tree):
// - the start of the plug-in (this program's own code) after the plug-ins it
//   needs and the surface driver started untimed; each run on a new object;
// - a bank switch of the fader-bay group: "Current Dazedazo Bank" set in
//   turn to "Dazedazo A" and "Dazedazo B", each set moving the four fader
//   bays of eight strips (the strip-lock checks of every strip included),
//   with the plug-in the host loaded;
// - a VCA spill: the F key of the strip showing "1 VCA", whose VCA has 40
//   input channels, pressed with the logic rules' double beside, timed from
//   the press to the last "VirtualStrip" of the spill bank written (the 32
//   of page A, emptied before); the second press, which ends the spill,
//   untimed.
// At the end each figure against what it is held to: 500 us for a bank
// switch, 50 ms for a start, 1 ms for the spill.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "striplogic/StripLogic.h"
#include "zelk/Attribute.h"
#include "zelkbench/Ratios.h"
#include "zelkbench/ScratchHost.h"
#include "zelkbench/Smoke.h"
#include "zelktest/logic_rules_double.h"

namespace {

using Clock = std::chrono::steady_clock;

const std::vector<std::wstring> kNeeds = {L"ZelkXml.so",         L"ZelkStatus.so",       L"ZelkEvents.so",
                                          L"ZelkMessageLog.so",  L"ZelkTables.so",       L"ZelkMixer.so",
                                          L"ZelkVirtualDesk.so", L"ZelkPhysicalDesk.so", L"ZelkControlMapping.so",
                                          L"ZelkCore.so",        L"ZelkTreeFactory.so",  L"ZelkRizeDuzuvu.so"};

// First: the cases after it share the host with the plug-in loaded.
void BM_Start(benchmark::State& state) {
  zelkhost::InProcessHost& host = zelkbench::sharedHost("striplogic-bench-start", L"Ke7k", kNeeds).host();
  zelkbench::timeStarts(state, host.plugins(), "StripLogic");
}
BENCHMARK(BM_Start)->Unit(benchmark::kMillisecond)->Iterations(zelkbench::count(20));

// Ke7k with the plug-in the host loaded, shared by the bank switch, the
// spill and the bank switch's own run for its ratio.
zelkbench::ScratchHost& ke7k() {
  static const std::vector<std::wstring> modules = [] {
    std::vector<std::wstring> all = kNeeds;
    all.push_back(L"ZelkStripLogic.so");
    return all;
  }();
  return zelkbench::sharedHost("striplogic-bench", L"Ke7k", modules);
}

void BM_FaderBankSwitch(benchmark::State& state) {
  zelkhost::InProcessHost& host = ke7k().host();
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
}
BENCHMARK(BM_FaderBankSwitch)->Unit(benchmark::kMicrosecond);

// Notes when the last of the spill bank's virtual strips was written.
struct LastWrite final : zelk::AttributeEventSink {
  void attributeChanged(zelk::Attribute&, const zelk::Attribute&) override { at = Clock::now(); }
  Clock::time_point at;
};

// Presses on the strip showing "1 VCA" of the started Ke7k, whose VCA gets 40
// inputs; the rules' double and the sinks go before the host stops, and the
// VCA assignments and the spill's setting are put back for the later runs.
void BM_VcaSpillPress(benchmark::State& state) {
  zelkhost::InProcessHost& host = ke7k().host();
  auto status = [&host](const std::string& category, const std::string& parameter) {
    return host.getAttribute("Status\\Categories\\" + category + "\\Parameters\\" + parameter + "\\Attributes\\Value");
  };
  zelk::Attribute* f =
      host.getAttribute("PhysicalDesk\\Bays\\Rovudivado 1\\Strips\\Strip 1\\Buttons\\F\\Attributes\\Value");
  zelk::Attribute* layer = host.getAttribute("VirtualDesk\\Bays\\Rovudivado 1\\Attributes\\TemporaryLayer");
  if (f == nullptr || layer == nullptr || host.getPlugin(L"StripLogic") == nullptr) {
    state.SkipWithError("StripLogic did not start");
    return;
  }
  zelktest::LogicRulesDouble rules(*host.getPlugin(L"Status")->getRoot(), layer);
  status("Desk", "Current Dazedazo Bank")->setValue(std::wstring(L"Dazedazo A"));
  zelk::Attribute* spill = status("Setup", "Enable VCA Spill");
  const std::int32_t spillBefore = spill->getValueAsLong();
  spill->setValue(std::int32_t{1});
  std::vector<std::pair<zelk::Attribute*, std::int32_t>> assigned;
  for (int i = 1; i <= 40; ++i) {
    zelk::Attribute* assign = host.getAttribute("Mixer\\Channels\\" + std::to_string(i) + "\\Attributes\\VCA Assign");
    assigned.emplace_back(assign, assign->getValueAsLong());
    assign->setValue(std::int32_t{1});
  }
  LastWrite last;
  std::vector<zelk::Attribute*> strips;
  for (int b = 1; b <= 4; ++b)
    for (int s = 1; s <= 8; ++s) {
      zelk::Attribute* strip =
          host.getAttribute("StripLogic\\Modes\\Default\\Groups\\Dazedazo\\Banks\\Dazedazo VCA Spill\\BayMappings\\" +
                            std::to_string(b) + "\\StripMappings\\" + std::to_string(s) + "\\Attributes\\VirtualStrip");
      if (strip == nullptr) continue;
      strip->addEventSink(&last);
      strips.push_back(strip);
    }
  double total = 0;
  for (auto _ : state) {
    // Emptied untimed, so each press writes every strip anew.
    for (zelk::Attribute* strip : strips)
      strip->setValue(zelk::ItemReference());
    const Clock::time_point began = Clock::now();
    f->setValue(std::int32_t{1});
    if (last.at < began) {
      state.SkipWithError("the press wrote no virtual strip");
      break;
    }
    const double us = std::chrono::duration<double, std::micro>(last.at - began).count();
    state.SetIterationTime(us / 1e6);
    total += us;
    f->setValue(std::int32_t{0});
    f->setValue(std::int32_t{1});
    f->setValue(std::int32_t{0});
  }
  for (zelk::Attribute* strip : strips)
    strip->removeEventSink(&last);
  for (const auto& [assign, value] : assigned)
    assign->setValue(value);
  spill->setValue(spillBefore);
  // The last run of the case is the measured one; the earlier ones only size it.
  if (state.iterations() > 0)
    zelkbench::keepFigure("vca spill press us", total / static_cast<double>(state.iterations()));
}

BENCHMARK(BM_VcaSpillPress)->Unit(benchmark::kMicrosecond)->UseManualTime();

// The bank switch measured apart, for its ratio.
void keepSwitch() {
  zelk::Attribute* bank =
      ke7k().attribute("Status\\Categories\\Desk\\Parameters\\Current Dazedazo Bank\\Attributes\\Value");
  if (bank != nullptr) {
    const int runs = zelkbench::count(2000);
    const Clock::time_point began = Clock::now();
    for (int i = 0; i < runs; ++i)
      bank->setValue(std::wstring(i % 2 ? L"Dazedazo A" : L"Dazedazo B"));
    zelkbench::keepFigure("bank switch us",
                          std::chrono::duration<double, std::micro>(Clock::now() - began).count() / runs);
  }
}

// The figures against what they are held to (below 1: within it).
const std::vector<zelkbench::Limit> kLimits = {
    {"bank switch us", 500.0}, {"start ms", 50.0}, {"vca spill press us", 1000.0}};

}  // namespace

int main(int argc, char** argv) {
  return zelkbench::runWithRatios(argc, argv, {}, zelkbench::Clock::kReal, zelkbench::Pick::kMedian, kLimits,
                                  keepSwitch);
}
