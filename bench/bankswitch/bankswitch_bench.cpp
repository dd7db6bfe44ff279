// A bank switch of the fader bays on the shipped trees, over the built
// program folder (ZELK_OUT_DIR, by default the out/ folder of this build
// tree): the bank keys "Dazedazo A" and "Dazedazo B" of the first control
// bay pressed and let go in turn, each press followed by the messages it left
// on this thread's queue (what the host's main loop runs next). Per switch:
// the wall time and the time this thread (the host's main thread) ran.
// - BM_Floor/<model>: only strip logic, the keys' mode selection and the
//   trees and driver they read;
// - BM_Everything/<model>: every plug-in of the program folder, as StartZelk
//   starts them (the offline editor, whose on-screen console shows the
//   strips), headless.
// At the end, per model, the ratio of the two and the main thread's time
// against the 500 us a switch is held to. The smoke run switches on Ke7k only.

#include <benchmark/benchmark.h>
#include <time.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/message_queue.h"
#include "platform/text.h"
#include "zelk/Attribute.h"
#include "zelkbench/Ratios.h"
#include "zelkbench/ScratchHost.h"
#include "zelkbench/Smoke.h"

namespace {

using Clock = std::chrono::steady_clock;

const std::vector<std::wstring> kFloorModules = {
    L"ZelkXml.so",         L"ZelkStatus.so",      L"ZelkEvents.so",        L"ZelkMessageLog.so",     L"ZelkTables.so",
    L"ZelkMixer.so",       L"ZelkVirtualDesk.so", L"ZelkPhysicalDesk.so",  L"ZelkControlMapping.so", L"ZelkCore.so",
    L"ZelkTreeFactory.so", L"ZelkRizeDuzuvu.so",  L"ZelkModeSelection.so", L"ZelkStripLogic.so"};

double threadCpuUs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

void runQueued() {
  plat::Msg msg;
  while (plat::peekMessage(msg, plat::PM_REMOVE))
    plat::dispatchMessage(msg);
}

std::string key(const char* name) {
  return std::string("VirtualDesk\\Bays\\Rovudivado 1\\Buttons\\") + name + "\\Attributes\\Value";
}

// The two bank keys and the bank they choose.
struct BankKeys {
  zelk::Attribute* keys[2] = {nullptr, nullptr};
  zelk::Attribute* bank = nullptr;

  explicit BankKeys(zelkbench::ScratchHost& host)
      : keys{host.attribute(key("Dazedazo A")), host.attribute(key("Dazedazo B"))},
        bank(host.attribute("Status\\Categories\\Desk\\Parameters\\Current Dazedazo Bank\\Attributes\\Value")) {}
  bool ready() const { return keys[0] != nullptr && keys[1] != nullptr && bank != nullptr; }
  // Press and let go, then what the press queued for the main loop. Out of
  // line, so a profile can collect the switches alone
  // (valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*BankKeys::press*').
  [[gnu::noinline]] void press(std::size_t n) {
    keys[n % 2]->setValue(std::int32_t{1});
    keys[n % 2]->setValue(std::int32_t{0});
    runQueued();
  }
};

void switchBanks(benchmark::State& state, const std::wstring& model, const std::vector<std::wstring>& modules,
                 const std::string& what) {
  zelkbench::ScratchHost& host = zelkbench::sharedHost("bankswitch-bench", model, modules);
  runQueued();
  BankKeys keys(host);
  if (!keys.ready() || host.host().getPlugin(L"StripLogic") == nullptr) {
    state.SkipWithError("StripLogic did not start, or the model has no fader bank keys");
    return;
  }
  // Both banks shown once, so every strip has been on each side before.
  keys.press(0);
  keys.press(1);
  if (keys.bank->getValueAsString() != L"Dazedazo B") {
    state.SkipWithError("the bank key did not switch the bank");
    return;
  }
  // From "Dazedazo B": the first switch goes to "Dazedazo A".
  std::size_t n = 1;
  const double cpuBefore = threadCpuUs();
  const Clock::time_point began = Clock::now();
  for (auto _ : state)
    keys.press(++n);
  const double wall = std::chrono::duration<double, std::micro>(Clock::now() - began).count();
  const double cpu = threadCpuUs() - cpuBefore;
  const double runs = static_cast<double>(state.iterations());
  if (runs == 0) return;
  state.counters["main_cpu_us"] = cpu / runs;
  // The last run of a case is the measured one; the earlier ones only size it.
  const std::string name = plat::toUtf8(model) + " " + what;
  zelkbench::keepFigure(name + " us", wall / runs);
  zelkbench::keepFigure(name + " main cpu us", cpu / runs);
}

std::vector<std::wstring> models() {
  if (zelkbench::smokeRun()) return {L"Ke7k"};
  return {L"Ke1", L"Di6", L"Ke7k"};
}

std::vector<zelkbench::Ratio> ratios() {
  std::vector<zelkbench::Ratio> pairs;
  for (const std::wstring& model : models()) {
    const std::string name = plat::toUtf8(model);
    pairs.push_back({name + " everything us", name + " floor us"});
    pairs.push_back({name + " everything main cpu us", name + " floor main cpu us"});
  }
  return pairs;
}

std::vector<zelkbench::Limit> limits() {
  std::vector<zelkbench::Limit> bounds;
  for (const std::wstring& model : models()) {
    const std::string name = plat::toUtf8(model);
    bounds.push_back({name + " everything us", 500.0});
    bounds.push_back({name + " everything main cpu us", 500.0});
  }
  return bounds;
}

}  // namespace

int main(int argc, char** argv) {
  // Each model's floor, then everything, so each host starts once.
  for (const std::wstring& model : models()) {
    const std::string name = plat::toUtf8(model);
    benchmark::RegisterBenchmark(("BM_Floor/" + name).c_str(), [model](benchmark::State& state) {
      switchBanks(state, model, kFloorModules, "floor");
    })->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("BM_Everything/" + name).c_str(), [model](benchmark::State& state) {
      switchBanks(state, model, {}, "everything");
    })->Unit(benchmark::kMicrosecond);
  }
  return zelkbench::runWithRatios(argc, argv, ratios(), zelkbench::Clock::kReal, zelkbench::Pick::kMedian, limits());
}
