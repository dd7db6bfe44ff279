// Cost of an asynchronous set made on another thread, up to its notification
// on the main thread (the thread that loaded the library runs the benchmarks).

#include <benchmark/benchmark.h>

#include <atomic>
#include <memory>

#include "platform/event.h"
#include "platform/message_queue.h"
#include "platform/thread.h"
#include "zelk/AsyncAttributes.h"
#include "zelk/AttributeImpl.h"

namespace {

constexpr std::uint32_t kSetMessage = plat::WM_APP + 1;

// Counts notifications on the main thread.
class CountingSink : public zelk::AttributeEventSink {
 public:
  void attributeChanged(zelk::Attribute&, const zelk::Attribute&) override { ++count; }
  std::int64_t count = 0;
};

// A worker that makes `wParam` asynchronous sets of the attribute for every
// thread message it gets.
class Setter {
 public:
  explicit Setter(zelk::Attribute& attribute) {
    auto ready = plat::Event::create(plat::Event::Reset::manual, false);
    thread_ = plat::Thread::start(L"AsyncBenchSet", [&attribute, ready]() -> std::uint32_t {
      plat::ensureMessageQueue();
      ready->set();
      plat::Msg msg;
      std::int32_t value = 0;
      while (plat::getMessage(msg)) {
        for (std::uintptr_t i = 0; i < msg.wParam; ++i) {
          attribute.setValueAsync(++value);
        }
      }
      return 0;
    });
    plat::waitForSingleObject(*ready, plat::INFINITE);
  }
  ~Setter() {
    plat::postThreadMessage(thread_->id(), plat::WM_QUIT, 0, 0);
    thread_->join();
  }
  void request(std::uintptr_t sets) { plat::postThreadMessage(thread_->id(), kSetMessage, sets, 0); }

 private:
  std::unique_ptr<plat::Thread> thread_;
};

// Dispatches the main thread's messages until the sink has heard `target`.
void pumpUntil(const CountingSink& sink, std::int64_t target) {
  plat::Msg msg;
  while (sink.count < target) {
    if (plat::peekMessage(msg, plat::PM_REMOVE)) {
      plat::dispatchMessage(msg);
    } else {
      plat::msgWaitForMultipleObjects({}, plat::INFINITE, plat::QS_ALLEVENTS);
    }
  }
}

// One set at a time: wake the worker, which sets once; the main thread wakes
// for the set and notifies.
void BM_AsyncSetRoundTrip(benchmark::State& state) {
  AttributeLongImpl<0> attribute{"Bench", 0};
  CountingSink sink;
  attribute.addEventSink(&sink);
  Setter setter(attribute);
  for (auto _ : state) {
    setter.request(1);
    pumpUntil(sink, sink.count + 1);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AsyncSetRoundTrip)->UseRealTime();

// Sets in bursts: the cost of one crossing when the main thread keeps up.
void BM_AsyncSetBurst(benchmark::State& state) {
  const auto burst = static_cast<std::uintptr_t>(state.range(0));
  AttributeLongImpl<0> attribute{"Bench", 0};
  CountingSink sink;
  attribute.addEventSink(&sink);
  Setter setter(attribute);
  for (auto _ : state) {
    setter.request(burst);
    pumpUntil(sink, sink.count + static_cast<std::int64_t>(burst));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(burst));
}
BENCHMARK(BM_AsyncSetBurst)->Arg(1000)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
