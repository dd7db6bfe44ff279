// The parameter words' hot paths: one change of a core value on its way to
// a link's word image (through the table and the link's ring, both sides on
// one thread here), and the whole image built for a table
// of a large console (5 boards, 54 processors, about 44,000 parameters).

#include <benchmark/benchmark.h>

#include "TestItems.h"
#include "coredriver/LinkWords.h"
#include "coredriver/Words.h"

using namespace coredriver;

namespace {

// Per processor: 16 channels of 6 functions (6 fields of mixed widths), 4
// effects, 2 system modules, 8 processor functions and 20 buses; about 800
// parameters and 300 words per processor, 54 processors.
struct LargeCore {
  coretest::Items items;
  core::WordLayout layout;

  LargeCore() {
    const std::vector<std::int32_t> widths = {10, 1, 16, 8, 12, 1};
    for (int processor = 0; processor < 54; ++processor) {
      items.collection(layout, {16, 16, 1, 1});
      for (int e = 0; e < 4; ++e) {
        items.collection(layout, widths);
        items.collection(layout, {32, 32, 32});
      }
      for (int m = 0; m < 2; ++m)
        items.collection(layout, {8, 8, 8, 8, 24});
      for (int c = 0; c < 16 * 6; ++c)
        items.collection(layout, widths);
      for (int f = 0; f < 8; ++f)
        items.collection(layout, widths);
      for (int b = 0; b < 20; ++b) {
        items.collection(layout, {1, 1, 1, 1});
        items.collection(layout, {32, 16, 16});
      }
    }
    for (std::size_t i = 0; i < items.size(); ++i) items.at(i).coreValue().setValue(static_cast<std::int32_t>(i));
  }
};

void BM_DispatchOneChangeToTheParameterImage(benchmark::State& state) {
  coretest::Items items;
  const core::WordLayout layout = items.layout({{10, 10, 10}});
  CoreParameterTable table(layout, CoreParameterTable::Ranges::none);
  LinkWords link(WordImage::inMemory(WordImage::Form::parameterMessage, table.wordCount()));
  table.feed(&link);
  table.startAll();
  link.take();
  zelk::Attribute& value = items.at(1).coreValue();
  std::int32_t next = 0;
  for (auto _ : state) {
    value.setValue(++next & 0x3FF);  // every set is a change
    link.take();
  }
  benchmark::DoNotOptimize(link.image().word(0));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DispatchOneChangeToTheParameterImage);

void BM_FullImageBuildOfALargeConsole(benchmark::State& state) {
  LargeCore core;
  std::int64_t words = 0;
  for (auto _ : state) {
    CoreParameterTable table(core.layout, CoreParameterTable::Ranges::none);
    LinkWords link(WordImage::inMemory(WordImage::Form::parameterMessage, table.wordCount()));
    table.feed(&link);
    // The first pass writes every current value into the image.
    table.startAll();
    link.take();
    words = table.wordCount();
    benchmark::DoNotOptimize(link.image().data());
  }
  state.counters["words"] = static_cast<double>(words);
  state.counters["parameters"] = static_cast<double>(core.items.size());
}
BENCHMARK(BM_FullImageBuildOfALargeConsole)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
