// What a fire costs on the main thread: without subscribers (one
// comparison), with synchronous sinks, and the one-shot timers' check over
// idle timers, which the polling event runs every 50 ms.

#include <benchmark/benchmark.h>

#include <vector>

#include "events/EventsService.h"

namespace {

class CountingSink final : public events::EventSink {
 public:
  void onEvent(events::EventSink*) override { ++calls; }
  long calls = 0;
};

class IdleTimeoutSink final : public events::OneTimeTimerEventSink {
 public:
  void onTimeout(events::OneTimeTimerEvent*) override {}
};

void fireWithSinks(benchmark::State& state) {
  const events::OwnedStandardEvent event = events::createStandardEvent("Bench");
  std::vector<CountingSink> sinks(static_cast<std::size_t>(state.range(0)));
  for (CountingSink& sink : sinks) {
    event->addEventSink(&sink);
  }
  for (auto _ : state) {
    event->fire(nullptr);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(fireWithSinks)->Arg(0)->Arg(1)->Arg(8);

void fireAsyncWithoutSubscribers(benchmark::State& state) {
  const events::OwnedStandardEvent event = events::createStandardEvent("Bench");
  for (auto _ : state) {
    event->fireAsync(nullptr);
  }
}
BENCHMARK(fireAsyncWithoutSubscribers);

void checkIdleOneShotTimers(benchmark::State& state) {
  const events::OwnedOneTimeTimerEvents timers = events::createOneTimeTimerEvents();
  IdleTimeoutSink sink;
  for (long i = 0; i < state.range(0); ++i) {
    timers->create(&sink, true);
  }
  for (auto _ : state) {
    timers->checkTimers();
  }
}
BENCHMARK(checkIdleOneShotTimers)->Arg(10)->Arg(100);

}  // namespace

BENCHMARK_MAIN();
