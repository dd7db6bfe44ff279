// The logic engine, with ratios to the figures it is held to:
// - the start of the plug-in (this program's own code) on the largest shipped
//   model (Ke7k) over the built program folder (ZELK_OUT_DIR), the six rule
//   files read and every link built and evaluated, after the plug-ins it
//   reads started untimed; each run on a new object (held to 150 ms);
// - a condition change to its target written: one link with a long
//   condition and a long target, the condition toggled, each change timed
//   alone; the median (held to 2 us);
// - a pack of 16 sources of 2 bits into one target, each pack timed alone;
//   the median (held to 1 us).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "logic/LogicService.h"
#include "zelk/AttributeImpl.h"
#include "zelkbench/Ratios.h"
#include "zelkbench/ScratchHost.h"
#include "zelkbench/Smoke.h"

namespace {

using Clock = std::chrono::steady_clock;

// The desk and the plug-ins whose trees the shipped rules name.
const std::vector<std::wstring> kModules = [] {
  std::vector<std::wstring> modules = zelkbench::kDeskModules;
  for (const wchar_t* module : {L"ZelkControlMapping.so", L"ZelkCore.so", L"ZelkStripLogic.so"})
    modules.emplace_back(module);
  return modules;
}();

void BM_Start(benchmark::State& state) {
  zelkbench::ScratchHost& host = zelkbench::sharedHost("logic-bench", L"Ke7k", kModules);
  double total = 0;
  for (auto _ : state) {
    const Clock::time_point began = Clock::now();
    auto started = std::make_unique<zelkbench::StartedPlugin<>>(host);
    total += std::chrono::duration<double, std::milli>(Clock::now() - began).count();
    state.PauseTiming();
    if (!started->started()) state.SkipWithError("Logic did not start");
    started.reset();
    state.ResumeTiming();
  }
  if (state.iterations() > 0) zelkbench::keepFigure("start ms", total / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_Start)->Unit(benchmark::kMillisecond)->Iterations(zelkbench::count(20));

double median(std::vector<double> samples) {
  if (samples.empty()) return 0;
  std::nth_element(samples.begin(), samples.begin() + samples.size() / 2, samples.end());
  return samples[samples.size() / 2];
}

void BM_ConditionToTarget(benchmark::State& state) {
  AttributeLongImpl<1> condition("Snapshot Being Recalled", 0);
  AttributeLongImpl<1> target("Desk Update", 0);
  const std::unique_ptr<logic::LinkHandle> link = logic::createConditionLink(condition, target);
  std::vector<double> samples;
  std::int32_t value = 0;
  for (auto _ : state) {
    value ^= 1;
    const Clock::time_point began = Clock::now();
    condition.setValue(value);
    samples.push_back(std::chrono::duration<double, std::micro>(Clock::now() - began).count());
  }
  if (target.getValueAsLong() == value) state.SkipWithError("the target did not follow");
  zelkbench::keepFigure("condition to target us", median(samples));
}
BENCHMARK(BM_ConditionToTarget)->Iterations(zelkbench::count(200001));

void BM_PackOf16(benchmark::State& state) {
  std::vector<std::unique_ptr<AttributeLongImpl<1>>> owned;
  std::vector<zelk::Attribute*> sources;
  for (int i = 0; i < 16; ++i) {
    owned.push_back(std::make_unique<AttributeLongImpl<1>>("Bus " + std::to_string(i + 1) + " On/Off", i % 3));
    sources.push_back(owned.back().get());
  }
  AttributeLongImpl<1> target("Bus On/Off 1-16 AudioValue", 0);
  const std::unique_ptr<logic::PackHandle> pack = logic::createPackLink(2, sources, target);
  std::vector<double> samples;
  for (auto _ : state) {
    const Clock::time_point began = Clock::now();
    pack->packAll();
    samples.push_back(std::chrono::duration<double, std::micro>(Clock::now() - began).count());
  }
  zelkbench::keepFigure("pack of 16 us", median(samples));
}
BENCHMARK(BM_PackOf16)->Iterations(zelkbench::count(200001));

const std::vector<zelkbench::Limit> kLimits = {
    {"start ms", 150.0}, {"condition to target us", 2.0}, {"pack of 16 us", 1.0}};

}  // namespace

int main(int argc, char** argv) {
  return zelkbench::runWithRatios(argc, argv, {}, zelkbench::Clock::kReal, zelkbench::Pick::kMedian, kLimits);
}
