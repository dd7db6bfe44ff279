// The System menu's status pages' paint over the Ke7k's controls library
// loaded as the GUI loads it, each control fed a case of its gallery table
// (controls/<library>/cases.tsv):
//   LocalIOPage     the local I/O page with 24 I/O cards and ten core cards
//   LocalIOFloor    its 40 image blits (the cards' and core cards' panels,
//                   the GPIO slots, the category keys) and its texts drawn
//                   on one line each, in one surface
//   StageboxPage    the stage-box page with twelve cards of box 3
//   StageboxFloor   its 22 image blits (panels, category and box keys) and
//                   its texts on one line each
// Targets: LocalIOPage under 1.5 ms, StageboxPage under 1 ms, each under
// twice its floor.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "zelkbench/PaintedScreen.h"
#include "zelkbench/Ratios.h"

namespace {

using Screen = zelkbench::PaintedScreen;

// The cards' panels are narrow and tall: two rows of 24.
constexpr zelkbench::BlitGrid kTwoRows{24, 25, 2, 100};

Screen& localIO() {
  static Screen screen("ZelkLocalIOStatusScreenControl", L"24 cards", L"Ke7k", L"MENU SYSTEM LOCAL_IO Panel", 40,
                       kTwoRows);
  return screen;
}
Screen& stagebox() {
  static Screen screen("ZelkStageboxStatusScreenControl", L"twelve cards", L"Ke7k", L"MENU SYSTEM STAGEBOX Panel", 22,
                       kTwoRows);
  return screen;
}

void LocalIOPage(benchmark::State& state) {
  for (auto _ : state)
    localIO().paint();
  state.counters["texts"] = double(localIO().texts());
}
BENCHMARK(LocalIOPage)->Unit(benchmark::kMicrosecond);

void LocalIOFloor(benchmark::State& state) {
  for (auto _ : state)
    localIO().floor();
}
BENCHMARK(LocalIOFloor)->Unit(benchmark::kMicrosecond);

void StageboxPage(benchmark::State& state) {
  for (auto _ : state)
    stagebox().paint();
  state.counters["texts"] = double(stagebox().texts());
}
BENCHMARK(StageboxPage)->Unit(benchmark::kMicrosecond);

void StageboxFloor(benchmark::State& state) {
  for (auto _ : state)
    stagebox().floor();
}
BENCHMARK(StageboxFloor)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return zelkbench::runWithRatios(
      argc, argv, {{"LocalIOPage", "LocalIOFloor", 2}, {"StageboxPage", "StageboxFloor", 2}}, zelkbench::Clock::kReal,
      zelkbench::Pick::kMedian, {{"LocalIOPage", 1.5e-3}, {"StageboxPage", 1e-3}});
}
