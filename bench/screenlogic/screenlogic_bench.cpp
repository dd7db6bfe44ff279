// The screen logic's start on the largest shipped model (Ke7k), over the
// built program folder (ZELK_OUT_DIR) with the desks, strip logic and the
// state machines: one GUI bay per physical bay of the screens' double (five),
// then the plug-in's start timed: a bay per GUI bay, every mode of the shipped
// system/ScreenLogic read for each bay of its types (conditions resolved and
// subscribed), the areas made and the modes fulfilled at start shown. Held to
// a median of 100 ms.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "physicaldesk/PhysicalDesk.h"
#include "platform/text.h"
#include "screenlogic/ScreenLogic.h"
#include "zelk/Plugins.h"
#include "zelk/SearchImpl.h"
#include "zelkbench/ForwardingHost.h"
#include "zelkbench/Ratios.h"
#include "zelkbench/ScratchHost.h"
#include "zelkbench/Spread.h"
#include "zelktest/graphical_ui_double.h"

namespace {

using Clock = std::chrono::steady_clock;

const std::vector<std::wstring> kModules = {
    L"ZelkXml.so",         L"ZelkStatus.so",      L"ZelkEvents.so",        L"ZelkMessageLog.so",     L"ZelkTables.so",
    L"ZelkMixer.so",       L"ZelkVirtualDesk.so", L"ZelkPhysicalDesk.so",  L"ZelkControlMapping.so", L"ZelkCore.so",
    L"ZelkTreeFactory.so", L"ZelkRizeDuzuvu.so",  L"ZelkModeSelection.so", L"ZelkStripLogic.so",     L"ZelkStates.so"};

// The running host with the screens' double in the place of "GraphicalUI".
class WithScreens final : public zelkbench::ForwardingHost {
 public:
  WithScreens(zelk::Plugins& host, zelktest::GraphicalUIDouble& screens) : ForwardingHost(host), screens_(screens) {}
  zelk::Plugin* getPlugin(const std::wstring& name) override {
    return name == L"GraphicalUI" ? &screens_ : ForwardingHost::getPlugin(name);
  }
  zelk::Attribute* getAttribute(const std::string& path) override {
    if (!path.starts_with("GraphicalUI\\")) return ForwardingHost::getAttribute(path);
    SearchImpl search(path);
    try {
      screens_.search(search);
    } catch (const zelk::InvalidSearchString&) {
      return nullptr;
    }
    return search.getResults().size() == 1 ? search.getResults().front() : nullptr;
  }
  using ForwardingHost::getAttribute;

 private:
  zelktest::GraphicalUIDouble& screens_;
};

// The plug-in object of this program (its objects' GetPlugin), released at
// the program's end.
screenlogic::ZelkScreenLogic& plugin() {
  static screenlogic::ZelkScreenLogic* object = [] {
    zelk::Plugin* made = nullptr;
    GetPlugin(&made);
    return dynamic_cast<screenlogic::ZelkScreenLogic*>(made);
  }();
  return *object;
}

// Fresh screens for one start: a GUI bay per physical bay, of its type.
struct StartRun {
  zelktest::GraphicalUIDouble screens;
  std::unique_ptr<WithScreens> plugins;

  explicit StartRun(zelkbench::ScratchHost& host) {
    physicaldesk::Bays& bays = physicaldesk::findPhysicalDesk(host.plugins())->bays();
    for (std::size_t i = 0; i < bays.getCount(); ++i) {
      const std::string type = plat::toUtf8(bays.getAt(i).getAttributes().find("Bay Type").getValueAsString());
      screens.addBay(type).getAttributes().find("physicaldesk::Bay").setValue(bays.getAt(i).getReference());
    }
    plugins = std::make_unique<WithScreens>(host.plugins(), screens);
  }
  bool start() { return plugin().start(*plugins); }
};

std::size_t modesRead() {
  const screenlogic::Bays& bays = plugin().screenLogic().bays();
  std::size_t count = 0;
  for (std::size_t i = 0; i < bays.getCount(); ++i)
    count += bays.getAt(i).screenModes().getCount();
  return count;
}

// Every start's screens, kept for the program's run: the tree built on the
// last ones outlives the benchmark that made it (the next start, or the
// release at the end, takes it down), and its conditions listen to them.
std::vector<std::unique_ptr<StartRun>>& keptRuns() {
  static std::vector<std::unique_ptr<StartRun>> runs;
  return runs;
}

zelkbench::ScratchHost& ke7k() { return zelkbench::sharedHost("screenlogic-bench", L"Ke7k", kModules); }

void BM_Start(benchmark::State& state) {
  if (physicaldesk::findPhysicalDesk(ke7k().plugins()) == nullptr) {
    state.SkipWithError("the Ke7k desk did not start");
    return;
  }
  // Each start on screens of its own, which outlive the tree built on them.
  std::vector<std::unique_ptr<StartRun>>& runs = keptRuns();
  for (auto _ : state) {
    state.PauseTiming();
    runs.push_back(std::make_unique<StartRun>(ke7k()));
    state.ResumeTiming();
    if (!runs.back()->start()) state.SkipWithError("ScreenLogic did not start");
  }
  plugin().stop();
}
BENCHMARK(BM_Start)->Unit(benchmark::kMillisecond);

void measure(std::vector<std::unique_ptr<StartRun>>& runs) {
  std::vector<double> starts;
  std::size_t modes = 0;
  std::size_t bays = 0;
  for (int i = 0; i < 20; ++i) {
    runs.push_back(std::make_unique<StartRun>(ke7k()));
    const Clock::time_point began = Clock::now();
    if (!runs.back()->start()) {
      std::fprintf(stderr, "screenlogic_bench: ScreenLogic did not start\n");
      return;
    }
    starts.push_back(std::chrono::duration<double, std::milli>(Clock::now() - began).count());
    modes = modesRead();
    bays = plugin().screenLogic().bays().getCount();
  }
  std::fprintf(stderr, "screenlogic_bench: %zu bays, %zu modes read\n", bays, modes);
  if (bays != 5 || modes == 0) {
    std::fprintf(stderr, "screenlogic_bench: expected five bays with modes\n");
    return;
  }
  zelkbench::keepFigure("start median ms", zelkbench::Spread(starts).median);
}

void keepFigures() {
  if (physicaldesk::findPhysicalDesk(ke7k().plugins()) == nullptr) return;
  measure(keptRuns());
  // The tree goes while the desk its conditions listen to and the screens
  // it was built on are still there.
  plugin().release();
}

const std::vector<zelkbench::Limit> kLimits = {{"start median ms", 100.0}};

}  // namespace

int main(int argc, char** argv) {
  return zelkbench::runWithRatios(argc, argv, {}, zelkbench::Clock::kReal, zelkbench::Pick::kMedian, kLimits,
                                  keepFigures);
}
