#pragma once

// Prints, after the usual table, each measured case against the anchor it is
// compared with (time per iteration, ours / anchor; below 1 we are faster).
// With --benchmark_repetitions the fastest repetition of each is compared: on
// a shared machine the others mostly measure the neighbours' load.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace zelkbench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Pairs of (measured case, anchor case), by benchmark name.
    explicit RatioReporter(std::vector<std::pair<std::string, std::string>> pairs) : pairs_(std::move(pairs)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
                times_[run.run_name.str()].push_back(run.GetAdjustedRealTime());
            }
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const auto& [ours, anchor] : pairs_) {
            const double a = timeOf(ours);
            const double b = timeOf(anchor);
            if (a > 0 && b > 0) {
                std::printf("ratio %s / %s = %.2f\n", ours.c_str(), anchor.c_str(), a / b);
            }
        }
        std::fflush(stdout);
    }

private:
    // The fastest run of a case; 0 when it did not run.
    double timeOf(const std::string& name) const {
        auto it = times_.find(name);
        return it == times_.end() || it->second.empty() ? 0 : *std::min_element(it->second.begin(), it->second.end());
    }

    std::vector<std::pair<std::string, std::string>> pairs_;
    std::map<std::string, std::vector<double>> times_;
};

// Runs the registered benchmarks with the ratio reporter.
inline int runWithRatios(int argc, char** argv, std::vector<std::pair<std::string, std::string>> pairs) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RatioReporter reporter(std::move(pairs));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace zelkbench
