#pragma once

// The median and the 99th percentile of a case's own samples (the same unit
// as the samples), for the cases that time each step themselves.

#include <algorithm>
#include <vector>

namespace zelkbench {

struct Spread {
  explicit Spread(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    if (samples.empty()) return;
    median = samples[samples.size() / 2];
    p99 = samples[std::min(samples.size() - 1, samples.size() * 99 / 100)];
  }
  double median = 0;
  double p99 = 0;
};

}  // namespace zelkbench
