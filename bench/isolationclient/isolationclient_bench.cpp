// The started isolation client on the largest shipped model (Ke7k), over
// the built program folder with every plug-in started as a console starts
// them ("IsolationClient" among them).
// - IsolationClientStart: the plug-in's start (both trees' handlers built
//   over the trees the other plug-ins built before), its process time and
//   the heap it holds. Held to 250 ms.
// - GlobalIsolationToggle: "Global Isolation" 0 -> 1 with every channel
//   isolated by its Iso key: the walk over every handler writing the
//   automation switches; against GlobalIsolationWrites, the switches the
//   toggle changes written to the values it leaves, in a plain loop.
//   Held to 30 ms, ratio target 3.
// - UseScopeToggle: "Use Scope" of "Snapshot" 0 -> 1, likewise against
//   UseScopeWrites. Held to 30 ms, ratio target 3.
// - IsoKeyRelease: the release of input 1's Iso key, from the button's set
//   to its return (the LED, the "IsolationMode" cycle, every parameter of the
//   channel in "Snapshot" and in "Show", whose channel follows, written to
//   its automation "AutoMode"); the releases take the channel on and off by
//   turns. Held to 1 ms; against AutomationWrites, the automation switches
//   of input 1's items in both trees written in a plain loop, 1 and 0 by
//   turns (ratio target 3).
// - VcaKeyRelease: the release of the first VCA's Iso key, on and off by
//   turns. Held to 100 us.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "automation/Automation.h"
#include "isolation/Isolation.h"
#include "isolationclient/ChannelItems.h"
#include "isolationclient/ZelkIsolationClient.h"
#include "mixer/Mixer.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelkbench/ProcessUsage.h"
#include "zelkbench/Ratios.h"
#include "zelkbench/ScratchHost.h"
#include "zelkbench/Smoke.h"

namespace {

constexpr wchar_t kModel[] = L"Ke7k";

std::string text(const zelk::GenericItem& item, const std::string& name) { return isolationclient::textOf(item, name); }

zelkbench::ScratchHost& host() {
  return zelkbench::sharedHost("isolationclient-bench", kModel, zelkbench::programModules());
}

template <class Found>
Found& needed(Found* found, const char* what) {
  if (found == nullptr) throw std::runtime_error(std::string(what) + " did not start");
  return *found;
}

isolation::Isolation& isolationRoot() { return needed(isolation::findIsolation(host().plugins()), "Isolation"); }
automation::Automation& automationRoot() { return needed(automation::findAutomation(host().plugins()), "Automation"); }
virtualdesk::VirtualDesk& desk() { return needed(virtualdesk::findVirtualDesk(host().plugins()), "VirtualDesk"); }
zelk::Plugin& clientPlugin() {
  return needed(host().plugins().getPlugin(isolationclient::ZelkIsolationClient::pluginName), "IsolationClient");
}
zelk::Attribute& global() { return isolationRoot().getAttributes().find("Global Isolation"); }
zelk::Attribute& useScope() { return isolationRoot().trees().find("Snapshot").getAttributes().find("Use Scope"); }
zelk::Attribute& isoKey(const std::string& strip) {
  return desk().strips().find(strip).buttons().find("Iso").getAttributes().find("Value");
}
zelk::Attribute& isoLed(const std::string& strip) {
  return desk().strips().find(strip).leds().find("Iso").getAttributes().find("Value");
}

// The "AutoMode" of the item and of every item below it.
void collect(automation::AutomationItem& item, std::vector<zelk::Attribute*>& switches) {
  switches.push_back(&item.getAttributes().find("AutoMode"));
  for (std::size_t i = 0; i < item.items().getCount(); ++i)
    collect(item.items().getAt(i), switches);
}

// Every automation switch of the isolation trees' channels and effects,
// both trees.
const std::vector<zelk::Attribute*>& everySwitch() {
  static const std::vector<zelk::Attribute*> all = [] {
    std::vector<zelk::Attribute*> switches;
    isolation::Trees& trees = isolationRoot().trees();
    for (std::size_t t = 0; t < trees.getCount(); ++t) {
      isolation::Tree& tree = trees.getAt(t);
      automation::AutomationGroups& groups = automationRoot().trees().find(tree.getName()).groups();
      for (std::size_t c = 0; c < tree.channels().getCount(); ++c) {
        const isolation::Channel& channel = tree.channels().getAt(c);
        collect(groups.find(text(channel, "AutomationGroupName")).items().find(channel.getName()), switches);
      }
      for (std::size_t e = 0; e < tree.effects().getCount(); ++e) {
        const isolation::Effect& effect = tree.effects().getAt(e);
        collect(groups.find(text(effect, "AutomationGroupName")).items().find(effect.getName()), switches);
      }
    }
    return switches;
  }();
  return all;
}

// Every channel isolated by its Iso key, once per program (isolation
// switched on globally by the first key).
void isolateEveryChannel() {
  static const bool done = [] {
    std::set<std::string> strips;
    isolation::Trees& trees = isolationRoot().trees();
    for (std::size_t t = 0; t < trees.getCount(); ++t) {
      for (std::size_t c = 0; c < trees.getAt(t).channels().getCount(); ++c)
        strips.insert(trees.getAt(t).channels().getAt(c).getName());
    }
    for (const std::string& strip : strips) {
      isoKey(strip).setValue(std::int32_t{1});
      isoKey(strip).setValue(std::int32_t{0});
    }
    return true;
  }();
  (void)done;
}

std::vector<std::int32_t> valuesOf(const std::vector<zelk::Attribute*>& switches) {
  std::vector<std::int32_t> values;
  values.reserve(switches.size());
  for (const zelk::Attribute* each : switches)
    values.push_back(each->getValueAsLong());
  return values;
}

double seconds(std::chrono::steady_clock::duration spent) { return std::chrono::duration<double>(spent).count(); }

// The attribute set from 0 to 1 (timed) and back (not), every channel
// isolated first.
void toggles(benchmark::State& state, zelk::Attribute& toggled, const std::function<void()>& before = {}) {
  isolateEveryChannel();
  if (before) before();
  for (auto _ : state) {
    toggled.setValue(std::int32_t{0});
    const auto began = std::chrono::steady_clock::now();
    toggled.setValue(std::int32_t{1});
    state.SetIterationTime(seconds(std::chrono::steady_clock::now() - began));
  }
  toggled.setValue(std::int32_t{0});
}

// The floor of a toggle: the automation switches the toggle changes written
// to the values it leaves, from the values it finds, in a plain loop.
void writesOfToggle(benchmark::State& state, zelk::Attribute& toggled, const std::function<void()>& before = {}) {
  isolateEveryChannel();
  if (before) before();
  const std::vector<zelk::Attribute*>& switches = everySwitch();
  toggled.setValue(std::int32_t{0});
  const std::vector<std::int32_t> off = valuesOf(switches);
  toggled.setValue(std::int32_t{1});
  const std::vector<std::int32_t> on = valuesOf(switches);
  toggled.setValue(std::int32_t{0});
  std::vector<std::size_t> changed;
  for (std::size_t i = 0; i < on.size(); ++i) {
    if (on[i] != off[i]) changed.push_back(i);
  }
  for (auto _ : state) {
    for (std::size_t i : changed)
      switches[i]->setValue(off[i]);
    const auto began = std::chrono::steady_clock::now();
    for (std::size_t i : changed)
      switches[i]->setValue(on[i]);
    state.SetIterationTime(seconds(std::chrono::steady_clock::now() - began));
  }
  for (std::size_t i : changed)
    switches[i]->setValue(off[i]);
  state.counters["switches"] = static_cast<double>(switches.size());
  state.counters["changed"] = static_cast<double>(changed.size());
}

// ---------------------------------------------------------------- the start

void BM_IsolationClientStart(benchmark::State& state) {
  zelk::Plugin& plugin = clientPlugin();
  auto* client = dynamic_cast<isolationclient::ZelkIsolationClient*>(&plugin);
  if (client == nullptr) {
    state.SkipWithError("IsolationClient has no door");
    return;
  }
  double heap = 0;
  for (auto _ : state) {
    plugin.stop();
    const double heapBefore = zelkbench::heldBytes();
    const double began = zelkbench::processCpuMs();
    const bool started = plugin.start(host().plugins());
    state.SetIterationTime((zelkbench::processCpuMs() - began) / 1e3);
    heap = zelkbench::heldBytes() - heapBefore;
    if (!started) state.SkipWithError("IsolationClient did not start");
  }
  // What the start built, counted on the isolation trees.
  std::size_t parameters = 0, groups = 0, parameterGroups = 0, channels = 0, effects = 0, links = 0;
  for (const isolationclient::IsolationTreeFigures& tree : client->figures()) {
    channels += tree.channels;
    effects += tree.effects;
    links += tree.automationLinks;
  }
  isolation::Trees& trees = isolationRoot().trees();
  for (std::size_t t = 0; t < trees.getCount(); ++t) {
    for (std::size_t c = 0; c < trees.getAt(t).channels().getCount(); ++c) {
      isolation::Groups& channelGroups = trees.getAt(t).channels().getAt(c).groups();
      groups += channelGroups.getCount();
      for (std::size_t g = 0; g < channelGroups.getCount(); ++g) {
        isolation::ParameterGroups& pgs = channelGroups.getAt(g).parameterGroups();
        parameterGroups += pgs.getCount();
        for (std::size_t p = 0; p < pgs.getCount(); ++p)
          parameters += pgs.getAt(p).parameters().getCount();
      }
    }
  }
  zelkbench::keepFigure("handler objects",
                        static_cast<double>(parameters + parameterGroups + groups + channels + effects + links));
  zelkbench::keepFigure("parameters", static_cast<double>(parameters));
  zelkbench::keepFigure("heap MB", heap / 1e6);
  if (parameters > 0) zelkbench::keepFigure("heap B per parameter", heap / static_cast<double>(parameters));
}
BENCHMARK(BM_IsolationClientStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(zelkbench::count(5));

// ---------------------------------------------------------------- the walks

void BM_GlobalIsolationToggle(benchmark::State& state) { toggles(state, global()); }
BENCHMARK(BM_GlobalIsolationToggle)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(zelkbench::count(20));

void BM_GlobalIsolationWrites(benchmark::State& state) { writesOfToggle(state, global()); }
BENCHMARK(BM_GlobalIsolationWrites)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(zelkbench::count(20));

// Isolation on globally: "Use Scope" then turns every channel to its scope.
void BM_UseScopeToggle(benchmark::State& state) {
  toggles(state, useScope(), [] { global().setValue(std::int32_t{1}); });
}
BENCHMARK(BM_UseScopeToggle)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(zelkbench::count(20));

void BM_UseScopeWrites(benchmark::State& state) {
  writesOfToggle(state, useScope(), [] { global().setValue(std::int32_t{1}); });
}
BENCHMARK(BM_UseScopeWrites)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(zelkbench::count(20));

// ---------------------------------------------------------------- the keys

// Presses and releases the key; the release alone is timed.
void releases(benchmark::State& state, const std::string& strip) {
  zelk::Attribute& key = isoKey(strip);
  zelk::Attribute& led = isoLed(strip);
  global().setValue(std::int32_t{1});
  std::int32_t lit = 0;
  for (auto _ : state) {
    key.setValue(std::int32_t{1});
    const auto began = std::chrono::steady_clock::now();
    key.setValue(std::int32_t{0});
    state.SetIterationTime(seconds(std::chrono::steady_clock::now() - began));
    lit += led.getValueAsLong();
  }
  state.counters["lit"] = benchmark::Counter(lit, benchmark::Counter::kAvgIterations);
}

// Input 1's automation switches in both trees.
std::vector<zelk::Attribute*> inputSwitches() {
  std::vector<zelk::Attribute*> switches;
  isolation::Trees& trees = isolationRoot().trees();
  for (std::size_t t = 0; t < trees.getCount(); ++t) {
    if (const isolation::Channel* input = trees.getAt(t).channels().lookup("1"))
      collect(automationRoot()
                  .trees()
                  .find(trees.getAt(t).getName())
                  .groups()
                  .find(text(*input, "AutomationGroupName"))
                  .items()
                  .find("1"),
              switches);
  }
  return switches;
}

void BM_IsoKeyRelease(benchmark::State& state) { releases(state, "1"); }
BENCHMARK(BM_IsoKeyRelease)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(zelkbench::count(400));

void BM_AutomationWrites(benchmark::State& state) {
  const std::vector<zelk::Attribute*> switches = inputSwitches();
  std::int32_t value = 0;
  for (auto _ : state) {
    value = 1 - value;
    const auto began = std::chrono::steady_clock::now();
    for (zelk::Attribute* each : switches)
      each->setValue(value);
    state.SetIterationTime(seconds(std::chrono::steady_clock::now() - began));
  }
  for (zelk::Attribute* each : switches)
    each->setValue(std::int32_t{0});
  zelkbench::keepFigure("automation switches of input 1 in both trees", static_cast<double>(switches.size()));
}
BENCHMARK(BM_AutomationWrites)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(zelkbench::count(400));

void BM_VcaKeyRelease(benchmark::State& state) {
  std::string vca;
  mixer::Channels& channels = needed(mixer::findMixer(host().plugins()), "Mixer").channels();
  for (std::size_t c = 0; c < channels.getCount() && vca.empty(); ++c) {
    if (text(channels.getAt(c), "Type") == "VCA") vca = channels.getAt(c).getName();
  }
  if (vca.empty()) {
    state.SkipWithError("no VCA");
    return;
  }
  releases(state, vca);
}
BENCHMARK(BM_VcaKeyRelease)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(zelkbench::count(400));

}  // namespace

int main(int argc, char** argv) {
  const int code = zelkbench::runWithRatios(
      argc, argv,
      {{"BM_GlobalIsolationToggle", "BM_GlobalIsolationWrites", 3},
       {"BM_UseScopeToggle", "BM_UseScopeWrites", 3},
       {"BM_IsoKeyRelease", "BM_AutomationWrites", 3}},
      zelkbench::Clock::kReal, zelkbench::Pick::kMedian,
      {{"BM_IsolationClientStart", 0.25},
       {"BM_GlobalIsolationToggle", 30e-3},
       {"BM_UseScopeToggle", 30e-3},
       {"BM_IsoKeyRelease", 1e-3},
       {"BM_VcaKeyRelease", 100e-6}},
      [] {
        for (const char* figure : {"handler objects", "parameters", "heap MB", "heap B per parameter",
                                   "automation switches of input 1 in both trees"})
          std::printf("%s %.1f\n", figure, zelkbench::keptFigure(figure));
        std::printf("heap %s 40 MB\n", zelkbench::keptFigure("heap MB") < 40 ? "under" : "OVER");
      });
  return code;
}
