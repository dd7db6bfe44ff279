// The attribute set path with 0, 1 and 8 synchronous sinks (long and string,
// both change policies), the equal-value set under policy 1, a set with a
// context against the plain set (also while an asynchronous message is on
// its way), the same notification through a sigc++ signal, a plain virtual
// call for scale, wildcard searches over a tree of 10,000 items and a name
// lookup among them after a rename elsewhere. The
// ratios that matter are printed at the end.

#include <benchmark/benchmark.h>
#if ZELK_BENCH_SIGCPP
#include <sigc++/sigc++.h>
#endif

#include <algorithm>
#include <chrono>
#include <limits>
#include <string>

#include "TestTree.h"
#include "zelk/AsyncAttributes.h"
#include "zelk/AttributeImpl.h"
#include "zelk/SearchImpl.h"
#include "zelkbench/Ratios.h"

namespace {

class CountingSink final : public zelk::AttributeEventSink {
 public:
  __attribute__((noinline)) void attributeChanged(zelk::Attribute&, const zelk::Attribute&) override { ++count; }
  std::int64_t count = 0;
};

struct Callee {
  virtual void call(std::int32_t value) = 0;
  virtual ~Callee() = default;
};
// Not inlined, so the baseline is a real call as a sink's is.
struct Counter final : Callee {
  __attribute__((noinline)) void call(std::int32_t value) override { total += value; }
  std::int64_t total = 0;
};

void VirtualCall(benchmark::State& state) {
  Counter counter;
  Callee* callee = &counter;
  benchmark::DoNotOptimize(callee);
  std::int32_t i = 0;
  for (auto _ : state) {
    callee->call(++i);
  }
  benchmark::DoNotOptimize(counter.total);
}
BENCHMARK(VirtualCall);

template <class Attribute>
void attachSinks(Attribute& attribute, std::vector<CountingSink>& sinks) {
  for (CountingSink& sink : sinks) {
    attribute.addEventSink(&sink);
  }
}

// Every set changes the value, so both policies store and notify.
template <int N>
void SetLong(benchmark::State& state) {
  AttributeLongImpl<N> attribute("Gain", 0);
  std::vector<CountingSink> sinks(static_cast<std::size_t>(state.range(0)));
  attachSinks(attribute, sinks);
  zelk::Attribute* view = &attribute;
  benchmark::DoNotOptimize(view);
  std::int32_t i = 0;
  for (auto _ : state) {
    view->setValue(++i);
  }
}
BENCHMARK_TEMPLATE(SetLong, 0)->Arg(0)->Arg(1)->Arg(8);
BENCHMARK_TEMPLATE(SetLong, 1)->Arg(0)->Arg(1)->Arg(8);

template <int N>
void SetString(benchmark::State& state) {
  AttributeStringImpl<N> attribute("Label", L"");
  std::vector<CountingSink> sinks(static_cast<std::size_t>(state.range(0)));
  attachSinks(attribute, sinks);
  zelk::Attribute* view = &attribute;
  benchmark::DoNotOptimize(view);
  const std::wstring values[2] = {L"Lead vocal", L"Lead vocal 2"};
  std::size_t i = 0;
  for (auto _ : state) {
    view->setValue(values[++i & 1]);
  }
}
BENCHMARK_TEMPLATE(SetString, 0)->Arg(0)->Arg(1)->Arg(8);
BENCHMARK_TEMPLATE(SetString, 1)->Arg(0)->Arg(1)->Arg(8);

// Policy 1 with the stored value: a compare and nothing else.
void SetLongEqualPolicy1(benchmark::State& state) {
  AttributeLongImpl<1> attribute("Gain", 5);
  std::vector<CountingSink> sinks(8);
  attachSinks(attribute, sinks);
  zelk::Attribute* view = &attribute;
  benchmark::DoNotOptimize(view);
  for (auto _ : state) {
    view->setValue(5);
  }
}
BENCHMARK(SetLongEqualPolicy1);

void SetStringEqualPolicy1(benchmark::State& state) {
  AttributeStringImpl<1> attribute("Label", L"Lead vocal");
  std::vector<CountingSink> sinks(8);
  attachSinks(attribute, sinks);
  zelk::Attribute* view = &attribute;
  benchmark::DoNotOptimize(view);
  const std::wstring same = L"Lead vocal";
  for (auto _ : state) {
    view->setValue(same);
  }
}
BENCHMARK(SetStringEqualPolicy1);

void SetLongWithLongContext(benchmark::State& state) {
  AttributeLongImpl<0> attribute("Gain", 0);
  std::vector<CountingSink> sinks(1);
  attachSinks(attribute, sinks);
  zelk::Attribute* view = &attribute;
  benchmark::DoNotOptimize(view);
  std::int32_t i = 0;
  for (auto _ : state) {
    view->setValue(++i, zelk::Attribute::Value(std::int32_t{7}));
  }
}
BENCHMARK(SetLongWithLongContext);

// The plain set the context sets are measured against: one sink, policy 0.
void SetLongPlainOneSink(benchmark::State& state) {
  AttributeLongImpl<0> attribute("Gain", 0);
  std::vector<CountingSink> sinks(1);
  attachSinks(attribute, sinks);
  zelk::Attribute* view = &attribute;
  benchmark::DoNotOptimize(view);
  std::int32_t i = 0;
  for (auto _ : state) {
    view->setValue(++i);
  }
}
BENCHMARK(SetLongPlainOneSink);

void SetLongWithStringContext(benchmark::State& state) {
  AttributeLongImpl<0> attribute("Gain", 0);
  std::vector<CountingSink> sinks(1);
  attachSinks(attribute, sinks);
  zelk::Attribute* view = &attribute;
  benchmark::DoNotOptimize(view);
  const std::wstring origin = L"Surface";
  std::int32_t i = 0;
  for (auto _ : state) {
    view->setValue(++i, zelk::Attribute::Value(origin));
  }
}
BENCHMARK(SetLongWithStringContext);

// Another attribute's set is posted and not yet dispatched for the whole run,
// as happens while a worker's sets cross to the main thread.
void SetLongWithLongContextWhileAMessageIsInFlight(benchmark::State& state) {
  AttributeLongImpl<0> pending("Pending", 0);
  pending.setValueAsync(1);
  AttributeLongImpl<0> attribute("Gain", 0);
  std::vector<CountingSink> sinks(1);
  attachSinks(attribute, sinks);
  zelk::Attribute* view = &attribute;
  benchmark::DoNotOptimize(view);
  std::int32_t i = 0;
  for (auto _ : state) {
    view->setValue(++i, zelk::Attribute::Value(std::int32_t{7}));
  }
}
BENCHMARK(SetLongWithLongContextWhileAMessageIsInFlight);

// The set with a context against the plain set in one benchmark: both run in
// alternating batches, each batch timed, and the fastest batch of each is
// compared, which a busy machine disturbs least. Counter "ratio".
template <class SetWithContext>
void measureContextRatio(benchmark::State& state, bool messageInFlight, SetWithContext setWithContext) {
  constexpr int kBatch = 20000;
  AttributeLongImpl<0> pending("Pending", 0);
  if (messageInFlight) {
    pending.setValueAsync(1);
  }
  AttributeLongImpl<0> attribute("Gain", 0);
  CountingSink sink;
  attribute.addEventSink(&sink);
  zelk::Attribute* view = &attribute;
  benchmark::DoNotOptimize(view);
  using Clock = std::chrono::steady_clock;
  double plain = std::numeric_limits<double>::infinity();
  double withContext = plain;
  std::int32_t i = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    for (int k = 0; k < kBatch; ++k) {
      view->setValue(++i);
    }
    const auto middle = Clock::now();
    for (int k = 0; k < kBatch; ++k) {
      setWithContext(*view, ++i);
    }
    const auto end = Clock::now();
    plain = std::min(plain, std::chrono::duration<double, std::nano>(middle - start).count() / kBatch);
    withContext = std::min(withContext, std::chrono::duration<double, std::nano>(end - middle).count() / kBatch);
  }
  state.counters["plain_ns"] = plain;
  state.counters["context_ns"] = withContext;
  state.counters["ratio"] = withContext / plain;
}

void ContextSetRatioLong(benchmark::State& state) {
  measureContextRatio(state, false, [](zelk::Attribute& a, std::int32_t v) {
    a.setValue(v, zelk::Attribute::Value(std::int32_t{7}));
  });
}
BENCHMARK(ContextSetRatioLong);

void ContextSetRatioString(benchmark::State& state) {
  const std::wstring origin = L"Surface";
  measureContextRatio(state, false, [&origin](zelk::Attribute& a, std::int32_t v) {
    a.setValue(v, zelk::Attribute::Value(origin));
  });
}
BENCHMARK(ContextSetRatioString);

void ContextSetRatioLongWhileAMessageIsInFlight(benchmark::State& state) {
  measureContextRatio(state, true, [](zelk::Attribute& a, std::int32_t v) {
    a.setValue(v, zelk::Attribute::Value(std::int32_t{7}));
  });
}
BENCHMARK(ContextSetRatioLongWhileAMessageIsInFlight);

#if ZELK_BENCH_SIGCPP
// The anchor for the listener walk: a sigc++ signal with as many slots, each
// a call that is not inlined, as a sink's is not.
struct SlotCounter {
  __attribute__((noinline)) void changed(std::int32_t) { ++count; }
  std::int64_t count = 0;
};

void SigcSignalEmit(benchmark::State& state) {
  sigc::signal<void(std::int32_t)> signal;
  std::vector<SlotCounter> slots(static_cast<std::size_t>(state.range(0)));
  for (SlotCounter& slot : slots) {
    signal.connect(sigc::mem_fun(slot, &SlotCounter::changed));
  }
  std::int32_t i = 0;
  for (auto _ : state) {
    signal.emit(++i);
  }
}
BENCHMARK(SigcSignalEmit)->Arg(1)->Arg(8);

// The anchor for a string set nobody listens to: a text kept beside a sigc++
// signal without slots, compared, stored and emitted as an attribute's set
// does (SetString<0>/0 is held to 1.3 times it).
void SigcStringSet(benchmark::State& state) {
  std::wstring value;
  sigc::signal<void(const std::wstring&)> signal;
  const std::wstring values[2] = {L"Lead vocal", L"Lead vocal 2"};
  std::wstring* kept = &value;
  benchmark::DoNotOptimize(kept);
  std::size_t i = 0;
  for (auto _ : state) {
    const std::wstring& next = values[++i & 1];
    if (*kept != next) {
      *kept = next;
      signal.emit(*kept);
    }
  }
}
BENCHMARK(SigcStringSet);
#endif

struct BigTree {
  BigTree() {
    mixer.channels().reserve(10000);
    for (int i = 0; i < 10000; ++i) {
      demo::ChannelImpl& channel = mixer.channels().create("Channel " + std::to_string(i));
      channel.getAttributes().find("Gain").setValue(i % 100);
    }
  }
  demo::MixerImpl mixer;
};

BigTree& bigTree() {
  static BigTree tree;
  return tree;
}

void SearchAttributesWithWildcard(benchmark::State& state) {
  demo::MixerImpl& mixer = bigTree().mixer;
  for (auto _ : state) {
    SearchImpl search("Mixer\\Channels\\*\\Attributes\\Gain=3");
    mixer.search(search);
    benchmark::DoNotOptimize(search.getResults().size());
  }
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(SearchAttributesWithWildcard)->Unit(benchmark::kMillisecond);

void searchItems(benchmark::State& state, const std::string& path) {
  const demo::MixerImpl& mixer = bigTree().mixer;
  for (auto _ : state) {
    ConstItemSearchImpl<zelk::GenericItem> search(path);
    search.advance();
    static_cast<const zelk::GenericItem&>(mixer).search(search);
    benchmark::DoNotOptimize(search.getItems().size());
  }
  state.SetItemsProcessed(state.iterations() * 10000);
}

void SearchItemsWithWildcardText(benchmark::State& state) { searchItems(state, "Mixer\\Channels\\*99"); }
BENCHMARK(SearchItemsWithWildcardText)->Unit(benchmark::kMillisecond);

void SearchItemsByCondition(benchmark::State& state) {
  searchItems(state, "Mixer\\Channels\\*\\Attributes\\Gain>97");
}
BENCHMARK(SearchItemsByCondition)->Unit(benchmark::kMillisecond);

// A name lookup in the 10,000 channels after an item of another tree was
// renamed (an I/O card naming its ports): one probe of the index, as before
// any rename, not a walk.
void LookupAfterARenameElsewhere(benchmark::State& state) {
  demo::MixerImpl& mixer = bigTree().mixer;
  demo::ChannelsImpl other("Other");
  other.create("Port 1").rename("Input 1");
  for (auto _ : state) {
    benchmark::DoNotOptimize(mixer.channels().lookup("Channel 9999"));
  }
}
BENCHMARK(LookupAfterARenameElsewhere);

}  // namespace

int main(int argc, char** argv) {
  return zelkbench::runWithRatios(argc, argv,
                                  {{"SetLongWithLongContext", "SetLongPlainOneSink"},
                                   {"SetLongWithStringContext", "SetLongPlainOneSink"},
                                   {"SetLongWithLongContextWhileAMessageIsInFlight", "SetLongPlainOneSink"},
                                   {"SetLong<0>/1", "SigcSignalEmit/1"},
                                   {"SetLong<0>/8", "SigcSignalEmit/8"},
                                   {"SetString<0>/0", "SigcStringSet", 1.3}},
                                  zelkbench::Clock::kCpu);
}
