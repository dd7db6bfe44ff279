// Metering's figures on Ke7k with the shipped meter configuration, the
// plug-in started over the trees the tree factory filled:
// - one 40 ms tick over every ticking link (the decaying bars, held peaks
//   and overload lamps of every channel), each source at a new level since
//   the last tick (held to 500 µs);
// - a core meter update: input 1's "Input Meter" set, reaching every link
//   that follows it (held to 1 µs per link).
// Each case reports its ratio to its figure (below 1: within it), in CPU
// time.

#include <benchmark/benchmark.h>

#include <chrono>
#include <set>
#include <string>
#include <vector>

#include "events/Events.h"
#include "events/TimerEvent.h"
#include "events/ZelkEvents.h"
#include "metering/ZelkMetering.h"
#include "zelkbench/Ratios.h"
#include "zelkbench/ScratchHost.h"
#include "zelkbench/Smoke.h"

namespace {

const std::vector<zelkbench::Limit> kLimits = {{"BM_TickEveryTickingLink", 500e-6}, {"MeterUpdatePerLink", 1e-6}};

// Ke7k with metering started on it, for the life of the program.
class Ke7k {
 public:
  Ke7k() : started_("metering-bench", L"Ke7k", zelkbench::kDeskModules) {
    if (!started_.started()) return;
    metering = &started_.plugin().metering();
    events::Events* events = events::findEvents(started_.plugins());
    timer = events != nullptr ? events->timerEvents().lookup("40ms") : nullptr;
  }
  bool ready() const { return started_.started() && timer != nullptr; }
  zelk::Attribute* attribute(const std::string& path) { return started_.attribute(path); }

  metering::Metering* metering = nullptr;
  events::TimerEvent* timer = nullptr;

 private:
  zelkbench::StartedPlugin<metering::ZelkMetering> started_;
};

Ke7k& ke7k() {
  static Ke7k console;
  return console;
}

void BM_TickEveryTickingLink(benchmark::State& state) {
  Ke7k& console = ke7k();
  if (!console.ready()) {
    state.SkipWithError("metering did not start on Ke7k");
    return;
  }
  std::set<zelk::Attribute*> unique;
  for (const auto& link : console.metering->boundLinks()) {
    if (link.ticking) unique.insert(const_cast<zelk::Attribute*>(link.source));
  }
  const std::vector<zelk::Attribute*> sources(unique.begin(), unique.end());
  std::size_t round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ++round;
    for (std::size_t i = 0; i < sources.size(); ++i)
      sources[i]->setValue(-60.0 + static_cast<double>((i * 7 + round * 13) % 66));
    state.ResumeTiming();
    console.timer->fire();
  }
  state.counters["links"] = static_cast<double>(console.metering->boundLinks().size());
  state.counters["ticking"] = static_cast<double>(console.metering->tickingCount());
  for (zelk::Attribute* source : sources)
    source->setValue(-130.0);
}
BENCHMARK(BM_TickEveryTickingLink)->Unit(benchmark::kMicrosecond)->Iterations(zelkbench::count(2000));

void BM_CoreMeterUpdateToItsLinks(benchmark::State& state) {
  Ke7k& console = ke7k();
  zelk::Attribute* meter =
      console.attribute("Mixer\\Channels\\1\\Functions\\Input\\Parameters\\Input Meter\\Attributes\\AudioValue");
  if (!console.ready() || meter == nullptr) {
    state.SkipWithError("metering did not start on Ke7k");
    return;
  }
  std::size_t links = 0;
  for (const auto& link : console.metering->boundLinks()) {
    if (link.source == meter) ++links;
  }
  if (links == 0) {
    state.SkipWithError("no link follows input 1's meter");
    return;
  }
  double level = -10.0;
  std::chrono::steady_clock::duration spent{};
  std::int64_t updates = 0;
  for (auto _ : state) {
    level = level == -10.0 ? -11.0 : -10.0;
    const auto begin = std::chrono::steady_clock::now();
    meter->setValue(level);
    spent += std::chrono::steady_clock::now() - begin;
    ++updates;
  }
  state.counters["links"] = static_cast<double>(links);
  zelkbench::keepFigure("MeterUpdatePerLink",
                        std::chrono::duration<double>(spent).count() / static_cast<double>(updates * links));
  meter->setValue(-130.0);
}
BENCHMARK(BM_CoreMeterUpdateToItsLinks)->Unit(benchmark::kMicrosecond)->Iterations(zelkbench::count(20000));

}  // namespace

int main(int argc, char** argv) {
  // CPU time: the machine's other work would stretch wall time.
  return zelkbench::runWithRatios(argc, argv, {}, zelkbench::Clock::kCpu, zelkbench::Pick::kMedian, kLimits);
}
