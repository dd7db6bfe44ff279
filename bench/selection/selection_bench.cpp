// The selection service's figures on Ke7k, the plug-in started over the
// trees the tree factory filled from the shipped configuration:
// - a mode activated (the mode active until then told, every select lamp set
//   from the mode's selection, "Selection Active" kept), held to 100 µs;
// - a select-key press: the key's value set to 1, the mode's mediator
//   selecting (or deselecting) the channel, its lamp set and the mode's sink
//   told, and the key's release, held to 10 µs.
// Each case reports its ratio to its figure (below 1: within it), in CPU
// time.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "mixer/Mixer.h"
#include "selection/Selection.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelkbench/Ratios.h"
#include "zelkbench/ScratchHost.h"
#include "zelkbench/Smoke.h"

namespace {

// What the cases are held to, in seconds (below 1: within it).
const std::vector<zelkbench::Limit> kLimits = {{"BM_ActivateMode", 100e-6}, {"BM_SelectKeyPress", 10e-6}};

// A setup mode that takes every press.
class BenchMode final : public selection::SelectionMediator {
 public:
  const selection::SelectedChannels& selectedItems() const override { return chosen; }
  void clear(mixer::Channel*) override { chosen.clear(); }
  bool select(mixer::Channel& channel) override { return chosen.insert(&channel).second; }
  bool deselect(mixer::Channel& channel) override { return chosen.erase(&channel) == 1; }
  void modeSwitched(const std::wstring&) override {}
  bool allowRange(mixer::Channel&, mixer::Channel&) override { return true; }
  void allReleased() override {}
  void cancel() override {}
  bool acceptsKeyState(std::int32_t) const override { return true; }

  selection::SelectedChannels chosen;
};

class CountingSink final : public selection::SelectionEventSink {
 public:
  void selected(mixer::Channel&) override { ++told; }
  void deselected(mixer::Channel&) override { ++told; }
  std::size_t told = 0;
};

// The desk without the bus assignment.
const std::vector<std::wstring> kModules = {
    L"ZelkXml.so",   L"ZelkMessageLog.so",  L"ZelkEvents.so",       L"ZelkStatus.so",      L"ZelkTables.so",
    L"ZelkMixer.so", L"ZelkVirtualDesk.so", L"ZelkPhysicalDesk.so", L"ZelkTreeFactory.so", L"ZelkRizeDuzuvu.so"};

// Ke7k with Selection started on it, for the life of the program.
class Ke7k {
 public:
  Ke7k() : started_("selection-bench", L"Ke7k", kModules) {
    if (!started_.started()) return;
    selection = &started_.plugin().selection();
    mixer = mixer::findMixer(started_.plugins());
    desk = virtualdesk::findVirtualDesk(started_.plugins());
    selection->registerMediator(L"Bench", mode);
    selection->registerMediator(L"Other", other);
    selection->addSelectionEventSink(L"Bench", sink);
    // Every other channel selected, so that half the lamps go on.
    for (std::size_t i = 0; i < mixer->channels().getCount(); i += 2)
      mode.chosen.insert(&mixer->channels().getAt(i));
  }
  ~Ke7k() {
    if (selection != nullptr) {
      selection->unregisterMediator(L"Bench", mode);
      selection->unregisterMediator(L"Other", other);
    }
  }
  bool ready() const {
    return started_.started() && mixer != nullptr && desk != nullptr && mixer->channels().getCount() > 100;
  }

  selection::Selection* selection = nullptr;
  mixer::Mixer* mixer = nullptr;
  virtualdesk::VirtualDesk* desk = nullptr;
  BenchMode mode;
  BenchMode other;
  CountingSink sink;

 private:
  // Stopped before the modes and the sink above go.
  zelkbench::StartedPlugin<selection::ZelkSelection> started_;
};

Ke7k& ke7k() {
  static Ke7k console;
  return console;
}

void BM_ActivateMode(benchmark::State& state) {
  Ke7k& console = ke7k();
  if (!console.ready()) {
    state.SkipWithError("Selection did not start on Ke7k");
    return;
  }
  bool bench = false;
  for (auto _ : state) {
    bench = !bench;
    console.selection->activate(bench ? L"Bench" : L"Other");
  }
  const zelk::Attribute& lamp = console.desk->strips()
                                    .find(console.mixer->channels().getAt(0).getName())
                                    .leds()
                                    .find("Select")
                                    .getAttributes()
                                    .find("Value");
  if (lamp.getValueAsLong() != (bench ? 1 : 0)) state.SkipWithError("the lamps did not follow the mode");
  console.selection->deactivate();
}
BENCHMARK(BM_ActivateMode)->Unit(benchmark::kMicrosecond)->Iterations(zelkbench::count(2000));

void BM_SelectKeyPress(benchmark::State& state) {
  Ke7k& console = ke7k();
  if (!console.ready()) {
    state.SkipWithError("Selection did not start on Ke7k");
    return;
  }
  console.selection->activate(L"Bench");
  mixer::Channel& channel = console.mixer->channels().getAt(5);
  virtualdesk::Strip& strip = console.desk->strips().find(channel.getName());
  zelk::Attribute& key = strip.buttons().find("Select").getAttributes().find("Value");
  const std::size_t told = console.sink.told;
  std::size_t presses = 0;
  for (auto _ : state) {
    key.setValue(std::int32_t{1});
    key.setValue(std::int32_t{0});
    ++presses;
  }
  if (console.sink.told - told != presses) state.SkipWithError("the sink was not told of every press");
  console.selection->deactivate();
}
BENCHMARK(BM_SelectKeyPress)->Unit(benchmark::kMicrosecond)->Iterations(zelkbench::count(20000));

}  // namespace

int main(int argc, char** argv) {
  // CPU time: the machine's other work would stretch wall time.
  return zelkbench::runWithRatios(argc, argv, {}, zelkbench::Clock::kCpu, zelkbench::Pick::kMedian, kLimits);
}
