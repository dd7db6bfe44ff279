// Mode selection on the largest shipped model (Ke7k), over the built program
// folder (ZELK_OUT_DIR, by default the out/ folder of this build tree), with
// the plug-ins it reads and the surface driver that makes the bays, strip
// logic left out so that only this plug-in's road is timed:
// - a fader-bank key: the virtual key "Dazedazo B" (then "Dazedazo A")
//   pressed and let go, timed from the press to the return of the release:
//   "Current Dazedazo Bank" written with its signal, the bank LEDs of the
//   selection moved, the link told and the control bay's bank and LEDs moved.
// At the end the figure against what it is held to: 50 us for a bank key.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "zelk/Attribute.h"
#include "zelkbench/Ratios.h"
#include "zelkbench/ScratchHost.h"
#include "zelkbench/Smoke.h"

namespace {

using Clock = std::chrono::steady_clock;

const std::vector<std::wstring> kModules = {
    L"ZelkXml.so",         L"ZelkStatus.so",      L"ZelkEvents.so",       L"ZelkMessageLog.so",     L"ZelkTables.so",
    L"ZelkMixer.so",       L"ZelkVirtualDesk.so", L"ZelkPhysicalDesk.so", L"ZelkControlMapping.so", L"ZelkCore.so",
    L"ZelkTreeFactory.so", L"ZelkRizeDuzuvu.so",  L"ZelkModeSelection.so"};

// Ke7k with mode selection, shared by the case and the ratio's own run.
zelkbench::ScratchHost& ke7k() { return zelkbench::sharedHost("modeselection-bench", L"Ke7k", kModules); }

std::string key(const char* name) {
  return std::string("VirtualDesk\\Bays\\Rovudivado 1\\Buttons\\") + name + "\\Attributes\\Value";
}

// The presses of two bank keys in turn, each pressed and let go.
struct BankKeys {
  zelk::Attribute* keys[2] = {nullptr, nullptr};
  zelk::Attribute* bank = nullptr;
  bool ready() const { return keys[0] != nullptr && keys[1] != nullptr && bank != nullptr; }
  void press(std::size_t n) {
    keys[n % 2]->setValue(std::int32_t{1});
    keys[n % 2]->setValue(std::int32_t{0});
  }
};

BankKeys bankKeys(zelkhost::InProcessHost& host) {
  BankKeys result;
  result.keys[0] = host.getAttribute(key("Dazedazo A"));
  result.keys[1] = host.getAttribute(key("Dazedazo B"));
  result.bank = host.getAttribute("Status\\Categories\\Desk\\Parameters\\Current Dazedazo Bank\\Attributes\\Value");
  // Assign "Dazedazo B" to the first encoder bank, so the link moves the control bay too.
  zelk::Attribute* perEncoder = host.getAttribute(
      "Status\\Categories\\Desk\\Parameters\\Mode Selection Link\\Attributes\\Assigned Trigger Button Per Encoder");
  if (perEncoder != nullptr) {
    zelk::StringArray assigned = perEncoder->getValueAsStringArray();
    if (!assigned.empty()) assigned[0] = L"Dazedazo B";
    perEncoder->setValue(assigned);
  }
  return result;
}

void BM_BankKey(benchmark::State& state) {
  zelkhost::InProcessHost& host = ke7k().host();
  BankKeys keys = bankKeys(host);
  if (host.getPlugin(L"ModeSelection") == nullptr || !keys.ready()) {
    state.SkipWithError("ModeSelection did not start or the Ke7k keys are missing");
    return;
  }
  std::size_t n = 0;
  for (auto _ : state)
    keys.press(++n);
  state.counters["us_per_key"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BankKey)->Unit(benchmark::kMicrosecond);

// The bank key measured apart, for its ratio.
void keepBankKey() {
  BankKeys keys = bankKeys(ke7k().host());
  if (keys.ready()) {
    const int runs = zelkbench::count(5000);
    const Clock::time_point began = Clock::now();
    for (int i = 0; i < runs; ++i)
      keys.press(static_cast<std::size_t>(i));
    zelkbench::keepFigure("bank key us",
                          std::chrono::duration<double, std::micro>(Clock::now() - began).count() / runs);
  }
}

const std::vector<zelkbench::Limit> kLimits = {{"bank key us", 50.0}};

}  // namespace

int main(int argc, char** argv) {
  return zelkbench::runWithRatios(argc, argv, {}, zelkbench::Clock::kReal, zelkbench::Pick::kMedian, kLimits,
                                  keepBankKey);
}
