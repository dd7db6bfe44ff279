// Cost of an asynchronous set made on another thread, up to its notification
// on the main thread (the thread that loaded the library runs the benchmarks),
// beside its floor: a minimal queue between the same two threads (a mutex, a
// deque and an eventfd that wakes the consumer when the deque stops being
// empty). The program ends by printing the burst's ratio to that floor.

#include <benchmark/benchmark.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/event.h"
#include "platform/message_queue.h"
#include "platform/thread.h"
#include "zelk/AsyncAttributes.h"
#include "zelk/AttributeImpl.h"
#include "zelkbench/Ratios.h"

namespace {

constexpr std::uint32_t kSetMessage = plat::WM_APP + 1;
constexpr std::int64_t kBurst = 1000;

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
BENCHMARK(BM_AsyncSetBurst)->Arg(kBurst)->UseRealTime();

// The floor: the same burst through the smallest queue that does the same
// job. The producer copies each value into a deque under a mutex and raises
// an eventfd when the deque was empty; the consumer sleeps in poll() on the
// eventfd, then takes the values one by one, each under the mutex, and
// "notifies" by counting.
class MinimalQueue {
 public:
  MinimalQueue() : wake_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}
  MinimalQueue(const MinimalQueue&) = delete;
  MinimalQueue& operator=(const MinimalQueue&) = delete;
  ~MinimalQueue() { ::close(wake_); }

  void push(std::int32_t value) {
    bool wasEmpty = false;
    {
      std::lock_guard lock(mutex_);
      wasEmpty = values_.empty();
      values_.push_back(value);
    }
    if (wasEmpty) {
      const std::uint64_t one = 1;
      [[maybe_unused]] auto written = ::write(wake_, &one, sizeof one);
    }
  }

  // Takes one value; false when none is there.
  bool take(std::int32_t& value) {
    std::lock_guard lock(mutex_);
    if (values_.empty()) {
      return false;
    }
    value = values_.front();
    values_.pop_front();
    return true;
  }

  void wait() {
    pollfd fd{wake_, POLLIN, 0};
    ::poll(&fd, 1, -1);
    std::uint64_t count = 0;
    [[maybe_unused]] auto read = ::read(wake_, &count, sizeof count);
  }

 private:
  int wake_;
  std::mutex mutex_;
  std::deque<std::int32_t> values_;
};

void BM_MinimalQueueBurst(benchmark::State& state) {
  const auto burst = static_cast<std::int64_t>(state.range(0));
  MinimalQueue toWorker;
  MinimalQueue toMain;
  std::thread worker([&] {
    std::int32_t value = 0;
    std::int32_t request = 0;
    for (;;) {
      while (!toWorker.take(request)) {
        toWorker.wait();
      }
      if (request < 0) {
        return;
      }
      for (std::int32_t i = 0; i < request; ++i) {
        toMain.push(++value);
      }
    }
  });
  std::int64_t count = 0;
  std::int32_t value = 0;
  for (auto _ : state) {
    toWorker.push(static_cast<std::int32_t>(burst));
    const std::int64_t target = count + burst;
    while (count < target) {
      if (toMain.take(value)) {
        benchmark::DoNotOptimize(value);
        ++count;
      } else {
        toMain.wait();
      }
    }
  }
  toWorker.push(-1);
  worker.join();
  state.SetItemsProcessed(state.iterations() * burst);
}
BENCHMARK(BM_MinimalQueueBurst)->Arg(kBurst)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  // Repetitions of the two bursts take turns, so that a busy machine
  // disturbs both alike; arguments given on the command line come later and
  // win.
  std::vector<char*> args(argv, argv + argc);
  std::string repetitions = "--benchmark_repetitions=9";
  std::string interleaving = "--benchmark_enable_random_interleaving=true";
  args.insert(args.begin() + 1, {repetitions.data(), interleaving.data()});
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  zelkbench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.printRatios({{"BM_AsyncSetBurst", "BM_MinimalQueueBurst"}});
  benchmark::Shutdown();
  return 0;
}
