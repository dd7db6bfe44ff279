#pragma once

// How every benchmark prints what its figures compare to: after the usual
// table, one line "ratio OURS / ANCHOR = R" per named pair (below 1 ours is
// faster), with "(target T: met|NOT met)" where the pair has a target, and
// "ratio CASE = R" for each case that measures both sides itself and reports
// the result in its counter "ratio".
//
// Figures a case measures itself (a start's CPU time, a median of its own
// samples) are kept by name (keepFigure; a figure kept again replaces the
// earlier one). A pair may name kept figures instead of cases, and a `Limit`
// holds a figure, or a case's time in seconds, to a bound in its own unit:
// "ratio NAME / LIMIT = R (VALUE)".
//
// A case's time per iteration is the median of its repetitions (the median
// aggregate when only aggregates are reported) or its one run; `Pick::kBest`
// takes the fastest repetition instead, which a shared machine disturbs
// least. Real time by default; `Clock::kCpu` where the neighbours' load would
// stretch wall time. A case is found by its full run name ("Case/8",
// "Case/real_time") or, when that is unambiguous, by its function's name.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace zelkbench {

enum class Clock { kReal, kCpu };
enum class Pick { kMedian, kBest };

struct Ratio {
  std::string ours;
  std::string anchor;
  double target = 0;  // 0: the ratio is only reported
};

struct Limit {
  std::string figure;
  double limit = 0;
};

// The figures kept by the program's cases.
inline std::map<std::string, double>& keptFigures() {
  static std::map<std::string, double> figures;
  return figures;
}

inline void keepFigure(const std::string& name, double value) { keptFigures()[name] = value; }

// 0 when the figure was not kept.
inline double keptFigure(const std::string& name) {
  const auto found = keptFigures().find(name);
  return found == keptFigures().end() ? 0 : found->second;
}

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  explicit RatioReporter(Clock clock = Clock::kReal, Pick pick = Pick::kMedian) : clock_(clock), pick_(pick) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred) {
        continue;
      }
      const double seconds = (clock_ == Clock::kCpu ? run.GetAdjustedCPUTime() : run.GetAdjustedRealTime()) /
                             benchmark::GetTimeUnitMultiplier(run.time_unit);
      if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
        caseOf(run).samples.push_back(seconds);
        const auto ratio = run.counters.find("ratio");
        if (ratio != run.counters.end()) {
          measured_[run.run_name.str()] = ratio->second.value;
        }
      } else if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
        caseOf(run).median = seconds;
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // Seconds per iteration; 0 when the case did not run.
  double median(const std::string& name) const {
    const Case* found = find(name);
    if (found == nullptr) {
      return 0;
    }
    if (found->median > 0 || found->samples.empty()) {
      return found->median;
    }
    std::vector<double> times = found->samples;
    std::sort(times.begin(), times.end());
    const std::size_t middle = times.size() / 2;
    return times.size() % 2 == 1 ? times[middle] : (times[middle - 1] + times[middle]) / 2;
  }
  double best(const std::string& name) const {
    const Case* found = find(name);
    if (found == nullptr) {
      return 0;
    }
    return found->samples.empty() ? found->median : *std::min_element(found->samples.begin(), found->samples.end());
  }

  // A kept figure by that name, else the case's time in seconds; 0 when
  // neither is there.
  double figure(const std::string& name) const {
    const auto kept = keptFigures().find(name);
    if (kept != keptFigures().end()) {
      return kept->second;
    }
    return pick_ == Pick::kBest ? best(name) : median(name);
  }

  // Nothing when either side did not run (filtered out, or failed).
  void printRatio(const Ratio& ratio) const {
    const double ours = figure(ratio.ours);
    const double anchor = figure(ratio.anchor);
    if (ours <= 0 || anchor <= 0) {
      return;
    }
    const double value = ours / anchor;
    std::printf("ratio %s / %s = %.2f", ratio.ours.c_str(), ratio.anchor.c_str(), value);
    if (ratio.target > 0) {
      std::printf(" (target %g: %s)", ratio.target, value <= ratio.target ? "met" : "NOT met");
    }
    std::printf("\n");
  }

  // Nothing when the figure was not kept and no case by that name ran.
  void printLimit(const Limit& limit) const {
    const bool kept = keptFigures().count(limit.figure) > 0;
    const double value = figure(limit.figure);
    if ((!kept && value <= 0) || limit.limit <= 0) {
      return;
    }
    std::printf("ratio %s / %g = %.3f (%g)\n", limit.figure.c_str(), limit.limit, value / limit.limit, value);
  }

  void printRatios(const std::vector<Ratio>& ratios, const std::vector<Limit>& limits = {}) const {
    for (const Ratio& ratio : ratios) {
      printRatio(ratio);
    }
    for (const Limit& limit : limits) {
      printLimit(limit);
    }
    for (const auto& [name, value] : measured_) {
      std::printf("ratio %s = %.2f\n", name.c_str(), value);
    }
    std::fflush(stdout);
  }

 private:
  struct Case {
    std::vector<double> samples;
    double median = 0;
  };

  // By its full name; its function's name is remembered for the lookup
  // while only one full name answers to it.
  Case& caseOf(const Run& run) {
    const std::string full = run.run_name.str();
    const auto [known, added] = byFunction_.emplace(run.run_name.function_name, full);
    if (!added && known->second != full) {
      known->second.clear();
    }
    return cases_[full];
  }

  const Case* find(const std::string& name) const {
    auto found = cases_.find(name);
    if (found == cases_.end()) {
      const auto function = byFunction_.find(name);
      if (function == byFunction_.end() || function->second.empty()) {
        return nullptr;
      }
      found = cases_.find(function->second);
    }
    return found == cases_.end() ? nullptr : &found->second;
  }

  Clock clock_;
  Pick pick_;
  std::map<std::string, Case> cases_;
  std::map<std::string, std::string> byFunction_;  // empty: more than one case
  std::map<std::string, double> measured_;
};

// Runs the registered benchmarks with the ratio reporter, then afterRun (a
// program's figures measured by its own hand, kept with keepFigure), then
// prints the ratios and the limits.
inline int runWithRatios(int argc, char** argv, const std::vector<Ratio>& ratios, Clock clock = Clock::kReal,
                         Pick pick = Pick::kMedian, const std::vector<Limit>& limits = {},
                         const std::function<void()>& afterRun = {}) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  RatioReporter reporter(clock, pick);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  if (afterRun) {
    afterRun();
  }
  reporter.printRatios(ratios, limits);
  benchmark::Shutdown();
  return 0;
}

}  // namespace zelkbench
