// The setup pages' paint over a model's controls library loaded as the GUI
// loads it, each control fed a case of its gallery table
// (controls/<library>/cases.tsv):
//   KeyboardPage    the keyboard page with two labels and the colour row
//                   (Ke7k), painted whole (its label set again first): 60 keys
//                   with their captions, the label boxes, the six swatches,
//                   the title bar and exit image
//   KeyboardFloor   the same count of image blits (70) and its texts drawn on
//                   one line each, in one surface
//   KeyPress        a key pressed and released: the pressed list set (the
//                   attribute's way into the control) and the page painted,
//                   which repaints the key on the page kept from the last
//                   paint and copies the page out
//   ChannelLinkKe1  Ke1's channel link page, sixteen columns of four rows
// Targets: KeyboardPage under 2 ms and under twice its floor; KeyPress under
// 300 us; ChannelLinkKe1 under 1.5 ms.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "zelkbench/PaintedScreen.h"
#include "zelkbench/Ratios.h"

namespace {

using Screen = zelkbench::PaintedScreen;

Screen& keyboard() {
  static Screen screen("ZelkKeyboardControl", L"two labels and the colours", L"Ke7k",
                       L"SCREEN KEYB Setup Key SZ 50_50 Deselect", 70);
  return screen;
}

void KeyboardPage(benchmark::State& state) {
  // The control keeps its last page while only keys are pressed: the case's
  // own label set again makes each paint a whole page's.
  const std::wstring label = L"Vocal Lead";
  for (auto _ : state) {
    keyboard().control().SetAttribute(4, label);
    keyboard().paint();
  }
  state.counters["texts"] = double(keyboard().texts());
}
BENCHMARK(KeyboardPage)->Unit(benchmark::kMicrosecond);

void KeyboardFloor(benchmark::State& state) {
  for (auto _ : state)
    keyboard().floor();
}
BENCHMARK(KeyboardFloor)->Unit(benchmark::kMicrosecond);

void KeyPress(benchmark::State& state) {
  std::vector<std::int32_t> pressed(60, 0);
  std::int64_t presses = 0;
  for (auto _ : state) {
    pressed[16] = 1 - pressed[16];
    keyboard().control().SetAttribute(8, pressed);
    keyboard().paint();
    ++presses;
  }
  state.counters["presses"] = double(presses);
}
BENCHMARK(KeyPress)->Unit(benchmark::kMicrosecond);

void ChannelLinkKe1(benchmark::State& state) {
  static Screen link("ZelkChannelLinkScreenControl", L"Ke1, sixteen columns", L"Ke1",
                     L"SCREEN PARING Setup Chan Deselect", 0);
  for (auto _ : state)
    link.paint();
  state.counters["texts"] = double(link.texts());
}
BENCHMARK(ChannelLinkKe1)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return zelkbench::runWithRatios(argc, argv, {{"KeyboardPage", "KeyboardFloor", 2}}, zelkbench::Clock::kReal,
                                  zelkbench::Pick::kMedian,
                                  {{"KeyboardPage", 2e-3}, {"KeyPress", 300e-6}, {"ChannelLinkKe1", 1.5e-3}});
}
