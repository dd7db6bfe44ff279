#pragma once

// Prints, after the usual table, each measured case against the anchor it is
// compared with (time per iteration, ours / anchor; below 1 we are faster).

#include <benchmark/benchmark.h>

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
                times_[run.benchmark_name()] = run.GetAdjustedRealTime();
            }
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const auto& [ours, anchor] : pairs_) {
            auto a = times_.find(ours);
            auto b = times_.find(anchor);
            if (a != times_.end() && b != times_.end() && b->second > 0) {
                std::printf("ratio %s / %s = %.2f\n", ours.c_str(), anchor.c_str(), a->second / b->second);
            }
        }
        std::fflush(stdout);
    }

private:
    std::vector<std::pair<std::string, std::string>> pairs_;
    std::map<std::string, double> times_;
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
