// The routing pages' paint over the Ke7k's controls library loaded as the GUI
// loads it, each control fed a case of its gallery table
// (controls/<library>/cases.tsv):
//   PatchPage       the patch page, 66 keys with two-line names and numbers
//   PatchFloor      the same count of image blits (75: the keys, NONE, the
//                   menus, the submenus, the close key) and its texts drawn
//                   on one line each, in one surface
//   InsertPage      the insert page's external menu with a linked pair
//   InsertFloor     its 16 image blits and its texts on one line each
//   DeqOverview     a strip's dynamic-EQ overview (50 x 56, four meters)
// Targets: PatchPage under 3 ms, InsertPage under 2 ms, each under twice its
// floor; DeqOverview under 100 us (a five-bay Ke7k paints 40 at meter rate).

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "zelkbench/PaintedScreen.h"
#include "zelkbench/Ratios.h"

namespace {

using Screen = zelkbench::PaintedScreen;

Screen& patch() {
  static Screen screen("ZelkPatchScreenControl", L"input, key 11 selected, MADI", L"Ke7k",
                       L"SCREEN PATCHING Blue Button OFF", 75);
  return screen;
}
Screen& insert() {
  static Screen screen("ZelkInsertScreenControl", L"external, pair 3//4 selected, MADI", L"Ke7k",
                       L"SCREEN INSERT PAGE Button OFF", 16);
  return screen;
}

void PatchPage(benchmark::State& state) {
  for (auto _ : state)
    patch().paint();
  state.counters["texts"] = double(patch().texts());
}
BENCHMARK(PatchPage)->Unit(benchmark::kMicrosecond);

void PatchFloor(benchmark::State& state) {
  for (auto _ : state)
    patch().floor();
}
BENCHMARK(PatchFloor)->Unit(benchmark::kMicrosecond);

void InsertPage(benchmark::State& state) {
  for (auto _ : state)
    insert().paint();
  state.counters["texts"] = double(insert().texts());
}
BENCHMARK(InsertPage)->Unit(benchmark::kMicrosecond);

void InsertFloor(benchmark::State& state) {
  for (auto _ : state)
    insert().floor();
}
BENCHMARK(InsertFloor)->Unit(benchmark::kMicrosecond);

void DeqOverview(benchmark::State& state) {
  static Screen overview("ZelkPelmar901OverviewControl", L"strip, meters", L"Ke7k", L"Pelmar Touchfield Meter", 0);
  for (auto _ : state)
    overview.paint();
}
BENCHMARK(DeqOverview)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return zelkbench::runWithRatios(argc, argv, {{"PatchPage", "PatchFloor", 2}, {"InsertPage", "InsertFloor", 2}},
                                  zelkbench::Clock::kReal, zelkbench::Pick::kMedian,
                                  {{"PatchPage", 3e-3}, {"InsertPage", 2e-3}, {"DeqOverview", 100e-6}});
}
