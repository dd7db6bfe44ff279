#pragma once

// Ours against its floor, one after the other in every iteration, each on the
// calling thread's processor time: on a shared machine two cases timed apart
// meet different neighbours, a pair taken side by side the same ones. The
// counter "ratio" is the sum of ours over the sum of the floor's (printed by
// the ratio reporter as "ratio CASE = R"). With names, the two times per
// iteration are also kept (keepFigure), so that a Ratio with a target can
// name them. What clear undoes of ours is not counted.

#include <benchmark/benchmark.h>
#include <time.h>

#include <string>

#include "zelkbench/Ratios.h"

namespace zelkbench {

// The processor time of the calling thread, in seconds.
inline double threadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

struct SideBySideNames {
  std::string ours;
  std::string floor;
};

template <class Ours, class Floor, class Clear>
void sideBySide(benchmark::State& state, Ours&& ours, Floor&& floor, Clear&& clear, const SideBySideNames& names = {}) {
  double oursSeconds = 0, floorSeconds = 0;
  bool oursFirst = false;
  for (auto _ : state) {
    // Each goes first every other time: neither always pays for what the
    // other left behind.
    const double began = threadSeconds();
    oursFirst ? ours() : floor();
    const double between = threadSeconds();
    oursFirst ? floor() : ours();
    const double ended = threadSeconds();
    oursSeconds += oursFirst ? between - began : ended - between;
    floorSeconds += oursFirst ? ended - between : between - began;
    oursFirst = !oursFirst;
    clear();
  }
  state.counters["ratio"] = floorSeconds > 0 ? oursSeconds / floorSeconds : 0;
  if (!names.ours.empty() && state.iterations() > 0) {
    keepFigure(names.ours, oursSeconds / double(state.iterations()));
    keepFigure(names.floor, floorSeconds / double(state.iterations()));
  }
}

}  // namespace zelkbench
