#pragma once

// Runs the benchmarks with the console report, then prints each named pair's
// ratio (CPU time per iteration of the first over the second; below 1 the
// first is faster), so the figures that matter can be read off one run. CPU
// time, as a shared machine stretches wall time by whatever else runs; with
// repetitions the medians are compared. A benchmark that measures a ratio
// itself reports it in its counter "ratio", which is listed too.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace itemtree_bench {

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred) {
        continue;
      }
      if (run.run_type == Run::RT_Iteration) {
        times_.emplace(run.run_name.str(), run.GetAdjustedCPUTime());
        const auto ratio = run.counters.find("ratio");
        if (ratio != run.counters.end()) {
          measured_.emplace(run.run_name.str(), ratio->second.value);
        }
      } else if (run.aggregate_name == "median") {
        times_[run.run_name.str()] = run.GetAdjustedCPUTime();
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void printRatios(const std::vector<std::pair<std::string, std::string>>& pairs) const {
    std::printf("\nRatios (ours / reference):\n");
    for (const auto& [ours, reference] : pairs) {
      const auto a = times_.find(ours);
      const auto b = times_.find(reference);
      if (a == times_.end() || b == times_.end() || b->second <= 0) {
        continue;  // filtered out of this run
      }
      std::printf("  %-44s / %-34s %6.2fx\n", ours.c_str(), reference.c_str(), a->second / b->second);
    }
    for (const auto& [name, ratio] : measured_) {
      std::printf("  %-81s %6.2fx\n", name.c_str(), ratio);
    }
  }

 private:
  std::map<std::string, double> times_;
  std::map<std::string, double> measured_;
};

inline int runWithRatios(int argc, char** argv, const std::vector<std::pair<std::string, std::string>>& pairs) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.printRatios(pairs);
  benchmark::Shutdown();
  return 0;
}

}  // namespace itemtree_bench
