// The parameter words' hot paths: one change of a core value on its way to
// the parameter service's word image, and the whole image built for a table
// of a large console (5 boards, 54 processors, about 44,000 parameters).

#include <benchmark/benchmark.h>

#include "TestItems.h"
#include "coredriver/ChangeRelay.h"
#include "coredriver/Words.h"
#include "platform/message_queue.h"
#include "platform/thread.h"

using namespace coredriver;

namespace {

constexpr std::uint32_t kChangeMessage = 1028;

// What the parameter service does with a change: it hands it to the
// connection thread, which writes it into the image (here both on one thread).
class ParameterSide : public StatusEvent {
 public:
  explicit ParameterSide(CoreChangeDispatcher& dispatcher) : dispatcher_(dispatcher), relay_(kChangeMessage) {
    plat::ensureMessageQueue();
    relay_.setTarget(plat::currentThreadId());
  }
  void onParameterChange(const CoreParameterChange& change) override { relay_.relay(change); }
  // The connection thread's side: every posted change into the image.
  void applyPosted() {
    plat::Msg msg;
    while (plat::peekMessage(msg, plat::PM_REMOVE)) {
      if (auto change = relay_.take(msg)) change->applyTo(dispatcher_);
    }
  }

 private:
  CoreChangeDispatcher& dispatcher_;
  ChangeRelay relay_;
};

// Per processor: 16 channels of 6 functions (6 fields of mixed widths, 2
// meters each), 4 effects, 2 system modules, 8 processor functions and 20
// buses; about 800 parameters and 300 words per processor.
struct LargeCore {
  coretest::Items items;
  CoreWords words;

  LargeCore() {
    const std::vector<std::int32_t> widths = {10, 1, 16, 8, 12, 1};
    words.boards.resize(5);
    for (int processor = 0; processor < 54; ++processor) {
      ProcessorWords p;
      p.ioInterfaces.push_back(items.group({16, 16, 1, 1}, 8));
      for (int e = 0; e < 4; ++e) p.effects.push_back(EffectWords{{items.group(widths, 2)}, {items.group({32, 32, 32})}});
      for (int m = 0; m < 2; ++m) p.systemModules.push_back(items.group({8, 8, 8, 8, 24}));
      for (int c = 0; c < 16; ++c) {
        ChannelWords channel;
        for (int f = 0; f < 6; ++f) channel.functions.push_back(items.group(widths, 2));
        p.channels.push_back(std::move(channel));
      }
      for (int f = 0; f < 8; ++f) p.functions.push_back(items.group(widths, 1));
      for (int b = 0; b < 20; ++b) p.buses.push_back(BusWords{items.group({1, 1, 1, 1}), items.group({32, 16, 16})});
      words.boards[static_cast<std::size_t>(processor) % 5].processors.push_back(std::move(p));
    }
    for (std::size_t i = 0; i < items.size(); ++i) items.at(i).coreValue().setValue(static_cast<std::int32_t>(i));
  }
};

void BM_DispatchOneChangeToTheParameterImage(benchmark::State& state) {
  coretest::Items items;
  CoreWords words;
  words.boards.resize(1);
  ProcessorWords processor;
  processor.functions.push_back(items.group({10, 10, 10}));
  words.boards[0].processors.push_back(processor);
  CoreChangeDispatcher dispatcher;
  CoreParameterTable table(words, dispatcher, CoreParameterTable::Ranges::none);
  dispatcher.createMessageImage(table.wordCount());
  ParameterSide side(dispatcher);
  dispatcher.subscribe(&side);
  table.startAll();
  side.applyPosted();
  zelk::Attribute& value = items.at(1).coreValue();
  std::int32_t next = 0;
  for (auto _ : state) {
    value.setValue(++next & 0x3FF);  // every set is a change
    side.applyPosted();
  }
  benchmark::DoNotOptimize(dispatcher.image()->word(0));
  state.SetItemsProcessed(state.iterations());
  dispatcher.unsubscribe(&side);
}
BENCHMARK(BM_DispatchOneChangeToTheParameterImage);

void BM_FullImageBuildOfALargeConsole(benchmark::State& state) {
  LargeCore core;
  std::int64_t words = 0;
  for (auto _ : state) {
    CoreChangeDispatcher dispatcher;
    CoreParameterTable table(core.words, dispatcher, CoreParameterTable::Ranges::none);
    dispatcher.createMessageImage(table.wordCount());
    // The first pass writes every current value into the image.
    struct Apply : StatusEvent {
      CoreChangeDispatcher* dispatcher;
      void onParameterChange(const CoreParameterChange& change) override { dispatcher->apply(change); }
    } apply;
    apply.dispatcher = &dispatcher;
    dispatcher.subscribe(&apply);
    table.startAll();
    words = table.wordCount();
    benchmark::DoNotOptimize(dispatcher.image()->data());
    dispatcher.unsubscribe(&apply);
  }
  state.counters["words"] = static_cast<double>(words);
  state.counters["parameters"] = static_cast<double>(core.items.size());
}
BENCHMARK(BM_FullImageBuildOfALargeConsole)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
