// The core's one-time layout and the drivers' word table on the shipped trees:
// the plug-ins the core needs (Xml, Mixer, Tables, Status, MessageLog, Events,
// Core, TreeFactory, BusAssign) start from the built program folder
// (ZELK_OUT_DIR) in the host's test door for the model, untimed; then
// - Initialise/<model>: the core tree's `initialise`, as a driver's start
//   calls it, for every model with a core;
// - WordTable/<model>: the drivers' table over the initialised tree's layout
//   (every parameter placed as the core laid it out, and its first image,
//   with every parameter listening afterwards);
// - WordFloor/<model>: the same placement and image over plain arrays of the
//   same fields and values, the floor the table is measured against.
// Each iteration of Initialise starts the plug-ins afresh (a core is laid out
// once); a model's word cases share one started host with its core laid
// out, Ke7k's the one its Initialise laid out last. The ratio
// WordTable / WordFloor is printed per model at the end.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Core.h"
#include "coredriver/Words.h"
#include "platform/text.h"
#include "zelk/Attribute.h"
#include "zelkbench/Ratios.h"
#include "zelkbench/ScratchHost.h"
#include "zelkbench/Smoke.h"

namespace {

const std::vector<std::wstring> kModules = {L"ZelkXml.so",    L"ZelkMixer.so",       L"ZelkTables.so",
                                            L"ZelkStatus.so", L"ZelkMessageLog.so",  L"ZelkEvents.so",
                                            L"ZelkCore.so",   L"ZelkTreeFactory.so", L"ZelkBusAssign.so"};

// The program's host with the core's plug-ins started for the model: the
// one started before for it, or, when `fresh` or for another model, a new
// one. Null with the reason on the state when the core did not start.
zelkbench::ScratchHost* startCore(benchmark::State& state, const std::wstring& model, bool fresh) {
  if (fresh) zelkbench::stopSharedHost();
  zelkbench::ScratchHost& host = zelkbench::sharedHost("zelk-shipped-core-bench", model, kModules);
  if (core::findCore(host.plugins()) == nullptr) {
    state.SkipWithError("the core did not start");
    return nullptr;
  }
  return &host;
}

// Each run lays out a new core; the last one stays for the word table's
// cases of the model. Besides the mean, the first run's time and the median
// of the others: a process's first layout of a size takes memory the
// process has never touched.
void BM_Initialise(benchmark::State& state, const std::wstring& model) {
  std::int32_t words = 0;
  std::vector<double> runs;
  for (auto _ : state) {
    state.PauseTiming();
    zelkbench::ScratchHost* host = startCore(state, model, true);
    if (host == nullptr) break;
    core::Core& root = *core::findCore(host->plugins());
    state.ResumeTiming();
    const auto began = std::chrono::steady_clock::now();
    words = root.initialise(host->plugins());
    runs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count());
  }
  state.counters["words"] = words;
  if (runs.empty()) return;
  state.counters["first_ms"] = runs.front();
  if (runs.size() > 1) {
    std::vector<double> later(runs.begin() + 1, runs.end());
    std::nth_element(later.begin(), later.begin() + static_cast<std::ptrdiff_t>(later.size() / 2), later.end());
    state.counters["later_ms"] = later[later.size() / 2];
  }
}

// The model's core laid out: by an earlier case on the shared host, or now.
core::Core* initialisedCore(benchmark::State& state, const std::wstring& model) {
  zelkbench::ScratchHost* host = startCore(state, model, false);
  if (host == nullptr) return nullptr;
  core::Core* root = core::findCore(host->plugins());
  if (!root->isInitialised()) root->initialise(host->plugins());
  return root;
}

// The table's input in plain arrays: per parameter its field and value.
struct PlainField {
  core::BitField field;
  std::int32_t value;
};

std::vector<PlainField> plainFields(const core::WordLayout& layout) {
  std::vector<PlainField> fields;
  for (const core::PlacedParameter& placed : layout.parameters) {
    fields.push_back({placed.field, placed.parameter->getAttributes().find("CoreValue").getValueAsLong()});
  }
  return fields;
}

// The floor: the placement (word, shift, mask per parameter) kept in an
// array and the image written from the values, as the table does.
struct Placed {
  std::int32_t word;
  std::int32_t shift;
  std::uint32_t mask;
};

std::size_t placePlain(const std::vector<PlainField>& fields, std::int32_t words, std::vector<Placed>& placed,
                       std::vector<std::uint32_t>& image) {
  placed.clear();
  for (const PlainField& plain : fields)
    placed.push_back({plain.field.word, plain.field.shift, plain.field.mask});
  image.assign(static_cast<std::size_t>(words), 0);
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const Placed& p = placed[i];
    coredriver::CoreParameterChange change{p.word, p.shift, p.mask, fields[i].value};
    image[static_cast<std::size_t>(p.word)] = coredriver::applyToWord(image[static_cast<std::size_t>(p.word)], change);
  }
  return static_cast<std::size_t>(words);
}

void BM_WordTable(benchmark::State& state, const std::wstring& model) {
  core::Core* core = initialisedCore(state, model);
  if (core == nullptr) return;
  core::Core& root = *core;
  std::size_t parameters = 0;
  std::size_t words = 0;
  for (auto _ : state) {
    coredriver::CoreParameterTable table(root.wordLayout(), coredriver::CoreParameterTable::Ranges::none);
    table.startAll();
    parameters = table.parameters().size();
    words = table.words().size();
  }
  state.counters["words"] = static_cast<double>(words);
  state.counters["parameters"] = static_cast<double>(parameters);
}

void BM_WordFloor(benchmark::State& state, const std::wstring& model) {
  core::Core* core = initialisedCore(state, model);
  if (core == nullptr) return;
  core::Core& root = *core;
  const std::vector<PlainField> fields = plainFields(root.wordLayout());
  const std::int32_t wordCount = root.wordLayout().wordCount;
  std::size_t words = 0;
  for (auto _ : state) {
    std::vector<Placed> placed;
    std::vector<std::uint32_t> image;
    words = placePlain(fields, wordCount, placed, image);
    benchmark::DoNotOptimize(image.data());
  }
  state.counters["words"] = static_cast<double>(words);
}

// The models with a DSP core: the USB consoles and the network consoles.
const std::vector<std::wstring> kModels = {L"Ke1", L"Ke1k", L"Ta2",  L"Ru2r", L"De2d", L"Ke3k",
                                           L"Zo4", L"Ze4v", L"Ke5k", L"Di6",  L"Ta6r", L"Ke7k"};

void registerAll() {
  for (const std::wstring& model : kModels) {
    const std::string name = plat::toUtf8(model);
    benchmark::RegisterBenchmark(("Initialise/" + name).c_str(), BM_Initialise, model)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(zelkbench::count(5));
  }
  // Ke7k first: its word cases share the core Initialise laid out last.
  for (const std::wstring& model : {std::wstring(L"Ke7k"), std::wstring(L"Di6")}) {
    const std::string name = plat::toUtf8(model);
    benchmark::RegisterBenchmark(("WordTable/" + name).c_str(), BM_WordTable, model)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(zelkbench::count(20));
    benchmark::RegisterBenchmark(("WordFloor/" + name).c_str(), BM_WordFloor, model)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(zelkbench::count(20));
  }
}

}  // namespace

int main(int argc, char** argv) {
  registerAll();
  // The word table is held to twice the same placement over plain arrays.
  return zelkbench::runWithRatios(argc, argv,
                                  {{"WordTable/Di6", "WordFloor/Di6", 2.0}, {"WordTable/Ke7k", "WordFloor/Ke7k", 2.0}});
}
