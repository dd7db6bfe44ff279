// The largest console's mixer tree: 230 channels and 95 effects holding 3,815
// functions, 37,600 parameters and about 160,000 attributes, built as the tree
// factory builds it (reserve, add, children first, then attributes).
// Reports the build time, the heap the tree takes per attribute (the whole
// tree, and the attributes alone: the difference to the same tree without
// attributes) and the time to reach one parameter attribute of the last
// channel by name through the typed getters and by a search path.

#include <benchmark/benchmark.h>
#include "zelkbench/ProcessUsage.h"
#include "zelkbench/Smoke.h"

#include <cstdint>
#include <memory>
#include <string>

#include "mixer/MixerService.h"
#include "zelk/SearchImpl.h"

namespace {

// The four totals fix the tree's shape. Changing one shifts which functions and parameters the
// last channel has, and the lookup cases name "Function 10" and "Parameter 8" of channel 230
// outright.
constexpr std::size_t kChannels = 230;
constexpr std::size_t kEffects = 95;
constexpr std::size_t kFunctions = 3815;
constexpr std::size_t kParameters = 37600;

// Functions spread evenly over channels and effects, parameters over functions.
std::size_t share(std::size_t total, std::size_t parts, std::size_t index) {
  // The first total % parts owners take one more, so the shares add up to total exactly. 3815
  // functions over 325 owners give 11 each with 240 left over: all 230 channels and the first 10
  // effects hold 12, the other 85 effects 11.
  return total / parts + (index < total % parts ? 1 : 0);
}

// Running totals of one build; parameters also serves as the tree-wide index of the next
// parameter.
struct Counts {
  std::size_t attributes = 0;
  std::size_t parameters = 0;
};

void fillParameter(mixer::Parameter& parameter, std::size_t index, Counts& counts) {
  zelk::Attributes& attributes = parameter.getAttributes();
  attributes.add("AudioValue", 0.0);
  attributes.add("DefaultValue", 0.0);
  attributes.add("Table", std::wstring(L"Gain"));
  attributes.add("Step", std::int32_t{1});
  counts.attributes += 4;
  // Every fourth parameter gets a fifth attribute: 37600 * 4 + 9400, plus one "Type" for each of
  // the 230 channels, makes 160030.
  if (index % 4 == 0) {
    attributes.add("Unit", std::wstring(L"dB"));
    ++counts.attributes;
  }
}

// functionIndex runs on across calls because parameters are shared out over the functions of the
// whole tree, while names restart at 0 in each owner. Functions 0 to 3264 get 10 parameters, the
// rest 9.
void fillFunctions(mixer::Functions& functions, std::size_t count, std::size_t& functionIndex, bool withAttributes,
                   Counts& counts) {
  functions.reserve(count);
  for (std::size_t f = 0; f < count; ++f, ++functionIndex) {
    mixer::Function& function = functions.add("Function " + std::to_string(f));
    const std::size_t parameters = share(kParameters, kFunctions, functionIndex);
    function.parameters().reserve(parameters);
    // Parameters are counted without attributes too, so both kinds of build have the same shape.
    for (std::size_t p = 0; p < parameters; ++p, ++counts.parameters) {
      mixer::Parameter& parameter = function.parameters().add("Parameter " + std::to_string(p));
      if (withAttributes) {
        fillParameter(parameter, counts.parameters, counts);
      }
    }
  }
}

// withAttributes false leaves every item without attributes.
Counts build(mixer::Mixer& root, bool withAttributes) {
  Counts counts;
  std::size_t functionIndex = 0;
  root.channels().reserve(kChannels);
  for (std::size_t c = 0; c < kChannels; ++c) {
    mixer::Channel& channel = root.channels().add(std::to_string(c + 1));
    fillFunctions(channel.functions(), share(kFunctions, kChannels + kEffects, c), functionIndex, withAttributes,
                  counts);
    if (withAttributes) {
      channel.getAttributes().add("Type", std::wstring(L"Input"));
      ++counts.attributes;
    }
  }
  root.effects().reserve(kEffects);
  for (std::size_t e = 0; e < kEffects; ++e) {
    mixer::Effect& effect = root.effects().add(std::to_string(e + 1));
    // Effects follow the channels in one numbering of owners, so effect e takes share kChannels +
    // e.
    fillFunctions(effect.functions(), share(kFunctions, kChannels + kEffects, kChannels + e), functionIndex,
                  withAttributes, counts);
  }
  return counts;
}

// The tree's size and counts come from the last pass; each pass builds the same tree.
void BM_BuildKe7kMixer(benchmark::State& state) {
  Counts counts;
  double treeBytes = 0;
  for (auto _ : state) {
    const double before = zelkbench::heldBytes();
    mixer::OwnedMixer root = mixer::createMixerTree();
    counts = build(*root, true);
    treeBytes = zelkbench::heldBytes() - before;
    // The tree is freed with the clock stopped, so only building is timed, and before the next
    // pass reads its starting heap figure.
    state.PauseTiming();
    root.reset();
    state.ResumeTiming();
  }
  // Built after the timed loop, so it adds nothing to the build time, and kept alive until its
  // heap has been read.
  const mixer::OwnedMixer bare = mixer::createMixerTree();
  const double before = zelkbench::heldBytes();
  build(*bare, false);
  const double itemBytes = zelkbench::heldBytes() - before;
  state.counters["parameters"] = static_cast<double>(counts.parameters);
  state.counters["attributes"] = static_cast<double>(counts.attributes);
  state.counters["tree_MB"] = treeBytes / 1e6;
  state.counters["tree_bytes_per_attr"] = treeBytes / counts.attributes;
  state.counters["attr_bytes_per_attr"] = (treeBytes - itemBytes) / counts.attributes;
}
BENCHMARK(BM_BuildKe7kMixer)->Unit(benchmark::kMillisecond)->Iterations(zelkbench::count(10));

struct BuiltMixer {
  // The plugin member's initializer runs before this body, so the mixer exists when it is filled.
  BuiltMixer() { build(plugin->mixer(), true); }
  mixer::OwnedZelkMixer plugin = mixer::createMixerPlugin();
};

// Built on the first call and shared by both lookup cases, which call it ahead of their loops to
// keep the build out of their times.
BuiltMixer& builtMixer() {
  static BuiltMixer mixer;
  return mixer;
}

void BM_LookupByNameThroughGetters(benchmark::State& state) {
  mixer::Mixer& root = builtMixer().plugin->mixer();
  for (auto _ : state) {
    zelk::Attribute& attribute = root.channels()
                                     .find("230")
                                     .functions()
                                     .find("Function 10")
                                     .parameters()
                                     .find("Parameter 8")
                                     .getAttributes()
                                     .find("AudioValue");
    // Keeps the compiler from dropping the lookup, whose result is otherwise unused.
    benchmark::DoNotOptimize(&attribute);
  }
}
BENCHMARK(BM_LookupByNameThroughGetters);

void BM_LookupByPathThroughPluginSearch(benchmark::State& state) {
  zelk::Plugin& plugin = *builtMixer().plugin;
  for (auto _ : state) {
    // Names the same attribute as the getter case. The search object is made anew in each pass, so
    // its construction is part of the time.
    SearchImpl search("Mixer\\Channels\\230\\Functions\\Function 10\\Parameters\\Parameter 8\\Attributes\\AudioValue");
    plugin.search(search);
    if (search.getResults().size() != 1) {
      state.SkipWithError("the path found no attribute");
      // SkipWithError does not leave the loop by itself.
      break;
    }
  }
}
BENCHMARK(BM_LookupByPathThroughPluginSearch);

}  // namespace

BENCHMARK_MAIN();
