#pragma once

// The mean of each figure over the runs of a case, given as the case's
// counters by the figures' names. Figures is a plain record of doubles with
// each(f) over its figures: f takes a figure's name and its value (a
// reference to it, to change it).

#include <benchmark/benchmark.h>

#include <cstddef>
#include <vector>

namespace zelkbench {

template <class Figures>
Figures reportMean(benchmark::State& state, const std::vector<Figures>& runs) {
  Figures mean;
  for (Figures run : runs) {
    std::vector<double> values;
    run.each([&](const char*, double value) { values.push_back(value); });
    std::size_t i = 0;
    mean.each([&](const char*, double& total) { total += values[i++] / static_cast<double>(runs.size()); });
  }
  mean.each([&](const char* name, double value) { state.counters[name] = value; });
  return mean;
}

}  // namespace zelkbench
