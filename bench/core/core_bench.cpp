// A fader move as the console makes it: a set of a mixer parameter's
// "AudioValue" notifies the core parameter that follows it, which converts
// the value and writes its "CoreValue" (and its own "AudioValue") before the
// set returns. Measured through a 1101-step gain table of the Tables service
// (the table lookup of a double source) and without a table (the float bit
// pattern of a double source). Each iteration sets a value other than the
// one before, so every set converts and writes.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/CoreService.h"
#include "mixer/MixerService.h"
#include "platform/text.h"
#include "tables/TablesService.h"
#include "xml/Document.h"
#include "xml/Node.h"
#include "xml/XmlService.h"
#include "zelkbench/BenchHost.h"
#include "zelkbench/FaderFixtures.h"

namespace {

// One mixer channel's fader and the core function that follows it, laid out
// as the core's start lays out the whole core.
struct FaderMove {
  explicit FaderMove(bool withTable) {
    auto& level = mixer->channels().add("Ch 1").functions().add("Fader").parameters().add("Level");
    source = &level.getAttributes().add("AudioValue", -90.0);
    core->useTables(*tables);
    core->useMixerMapping(*mixer, *zelkbench::faderMapping("zelk-core-bench-mapping.xml"));
    core::Board& board = core->core().boards().add("Board 0");
    board.getAttributes().add("TaskCount", std::int32_t{1});
    core::Channel& channel = board.processors().add("DSP 0").channels().add("Ch 1");
    auto& gain = channel.functions().add("Fader").parameters().add("Gain");
    // A table turns the value into a step index; without one the parameter
    // keeps the double itself.
    if (withTable) {
      gain.getAttributes().add("AudioValue", std::int32_t{0});
    } else {
      gain.getAttributes().add("AudioValue", 0.0);
    }
    gain.getAttributes().add("Resolution", std::int32_t{withTable ? 11 : 32});
    if (withTable) gain.getAttributes().add("Table", std::wstring(L"CoreGain"));
    core->core().initialise(host);
    coreValue = &gain.getAttributes().find("CoreValue");
  }

  zelkbench::BenchHost host{L"Di6"};
  tables::OwnedTables tables = zelkbench::gainTable("zelk-core-bench-tables.xml");
  mixer::OwnedMixer mixer = mixer::createMixerTree();
  std::unique_ptr<core::CoreService> core = core::createCoreService();
  zelk::Attribute* source = nullptr;
  zelk::Attribute* coreValue = nullptr;
};

std::vector<double> faderPositions() {
  std::vector<double> values;
  for (int i = 0; i < 1024; ++i) values.push_back(-90.0 + (i * 37 % 1100) * 0.1 + 0.03);
  return values;
}

void run(benchmark::State& state, FaderMove& move) {
  const std::vector<double> values = faderPositions();
  move.source->setValue(-6.0);
  const std::int32_t before = move.coreValue->getValueAsLong();
  move.source->setValue(6.0);
  if (move.coreValue->getValueAsLong() == before) state.SkipWithError("the core value does not follow the fader");
  std::size_t i = 0;
  std::int32_t last = 0;
  for (auto _ : state) {
    move.source->setValue(values[i++ & 1023]);
    last = move.coreValue->getValueAsLong();
    benchmark::DoNotOptimize(last);
  }
}

void BM_AudioValueThroughTable(benchmark::State& state) {
  FaderMove move(true);
  run(state, move);
}
BENCHMARK(BM_AudioValueThroughTable);

void BM_AudioValueAsFloatBits(benchmark::State& state) {
  FaderMove move(false);
  run(state, move);
}
BENCHMARK(BM_AudioValueAsFloatBits);

}  // namespace

BENCHMARK_MAIN();
