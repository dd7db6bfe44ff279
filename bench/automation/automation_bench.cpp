// The automated attributes over a generated mixer-sized tree (40,000
// parameters, each with a level, a switch, "Touch", "Safe" and a source),
// with the events service of the built program folder for the "40ms" timer:
// - Tick/1000, Tick/10000: one tick of the crossfade clock list with that
//   many level fades registered, each moving one step; anchor: BareSets, the
//   same count of sets of the wrapped attributes. Targets: under 200 µs and
//   2 ms.
// - IsRecallAllowed/<kind>: the recall rules of each kind under protection
//   (a status switch read, the kind's own attribute). Target: under 20 ns.
// - ApplyDouble: a recalled double without a crossfade; anchor: BareSet, the
//   wrapped attribute's own set. Floor 1x, target at most 2x.
// - TableInsert: an attribute entered into a long table, its hash taken by
//   HashLookup's long lookup; TableGet: an attribute found by its key.
//   Targets: under 1 µs and 50 ns.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "automation/AutomationAttributeImpl.h"
#include "automation/AutomationAttributeTableImpl.h"
#include "automation/AutomationContext.h"
#include "events/ZelkEvents.h"
#include "hashlookup/HashLookupService.h"
#include "zelk/CollectionImpl.h"
#include "zelk/ItemImpl.h"
#include "zelkbench/Ratios.h"
#include "zelkbench/ScratchHost.h"
#include "zelkbench/Smoke.h"

namespace {

// Builds one shared model, a mixer of 40,000 parameters with a status item, a crossfade clock and
// a hash lookup, and times the automated attributes made over it. Each benchmark fetches the model
// through model(), does its set-up before the timed loop and then steps through ready-made
// attributes. The model outlives the single benchmarks, so a value one of them sets is still there
// for the next. Benchmarks come in pairs where an anchor exists: one goes through the automated
// attribute, the other sets the wrapped attribute directly. The tables of ratios and limits at the
// end refer to the benchmarks by their registered names.
constexpr std::size_t kParameters = 40000;

class ParameterReference : public zelk::ItemReference {
 public:
  using ItemReference::ItemReference;
};
class Parameter : public zelk::ItemInterface<ParameterReference> {};
class Parameters : public zelk::CollectionInterface<Parameter> {};

class ParameterImpl final : public GenericItemImpl<ItemImpl<Parameter, ParameterReference, 1>, 0, 0> {
 public:
  // The type of the initial value fixes what each attribute holds: "AudioValue" a double, "Value",
  // "Touch" and "Safe" 32-bit integers, "Source" an item reference. The benchmarks pick the
  // attribute to wrap by these names.
  explicit ParameterImpl(const std::string& name) : GenericItemImpl(name) {
    getAttributes().add("AudioValue", 0.0);
    getAttributes().add("Value", std::int32_t{0});
    getAttributes().add("Touch", std::int32_t{0});
    getAttributes().add("Safe", std::int32_t{0});
    getAttributes().add("Source", zelk::ItemReference());
  }
};

class ParametersImpl final : public GenericCollectionImpl<CollectionImpl<Parameters, Parameter, ParameterImpl>> {
 public:
  // The name is returned by reference, so it lives in a static that outlasts the call.
  const std::string& getName() const override {
    static const std::string name = "Parameters";
    return name;
  }
  ParameterImpl& create(const std::string& name) { return append(std::make_unique<ParameterImpl>(name)); }
};

class MixerReference : public zelk::ItemReference {
 public:
  using ItemReference::ItemReference;
};
class Mixer : public zelk::ItemInterface<MixerReference> {};

class MixerImpl final : public GenericItemImpl<ItemImpl<Mixer, MixerReference, 1>, 1, 0> {
 public:
  // The running number makes each name unique, and the part before it changes every 300
  // parameters: 299 becomes "0 299", 300 becomes "1 300" and the last one "133 39999".
  MixerImpl() : GenericItemImpl("Mixer") {
    parameters.reserve(kParameters);
    for (std::size_t i = 0; i < kParameters; ++i)
      parameters.create(std::to_string(i / 300) + " " + std::to_string(i));
  }
  // Index 0 is the parameters; any other index is left to the base class. The const and non-const
  // versions have to agree.
  const zelk::GenericCollection& getCollection(std::size_t index) const override {
    return index == 0 ? parameters : GenericItemImpl::getCollection(index);
  }
  zelk::GenericCollection& getCollection(std::size_t index) override {
    return index == 0 ? parameters : GenericItemImpl::getCollection(index);
  }
  // Offers the parameters to a search under the name "Parameters", the same name the collection
  // gives itself. The using-declaration after the two overrides keeps the base class's other
  // overloads visible, which the overrides would otherwise hide.
  void searchCollections(zelk::ConstSearch& search) const override {
    parameters.searchCollection("Parameters", search);
  }
  void searchCollections(zelk::Search& search) override { parameters.searchCollection("Parameters", search); }
  using GenericItemImpl::searchCollections;

  ParametersImpl parameters;
};

// Member order matters here: members are destroyed in reverse, so the lookup goes before the mixer
// it was given, and the context before the status attributes it points to.
struct Model {
  Model()
      : host(zelkbench::sharedHost("automation-bench", L"Ke7k", {L"ZelkXml.so", L"ZelkStatus.so", L"ZelkEvents.so"})) {
    status.getAttributes().add("Protection Enabled", std::int32_t{1});
    status.getAttributes().add("IsLoading", std::int32_t{0});
    // The context gets the addresses of these two attributes, so they are added first, and a
    // benchmark can switch protection by setting the attribute in the status item.
    context.setStatus(&status.getAttributes().find("Protection Enabled"), &status.getAttributes().find("IsLoading"));
    auto* events = zelk::findPlugin<events::ZelkEvents>(host.plugins());
    if (events == nullptr) throw std::runtime_error("the events service did not start");
    // The clock is the member `now`, not real time, so a benchmark decides how much time passes
    // between two ticks.
    context.startCrossfades(events->events(), [this] { return now; });
    lookup = hashlookup::createHashLookup({{L"Mixer", &mixer}});
  }
  // Crossfades stop before any member is destroyed, because the clock callback reads `now` through
  // this object.
  ~Model() { context.stopCrossfades(); }

  // The index wraps at kParameters, so callers may pass strided indexes without a range check:
  // 40,001 gives parameter 1.
  zelk::GenericItem& parameter(std::size_t i) { return mixer.parameters.getAt(i % kParameters); }
  std::unique_ptr<automation::AutomationAttribute> make(std::size_t i, const std::string& name, const std::string& type,
                                                        const std::string& crossfade = "") {
    return automation::makeAutomatedAttribute(context, parameter(i).getAttributes(), name, type, crossfade, true, true);
  }

  zelkbench::ScratchHost& host;
  std::uint32_t now = 1000;
  MixerImpl mixer;
  GenericItemImpl<ItemImpl<Mixer, MixerReference, 1>, 0, 0> status{"Status"};
  automation::AutomationContext context;
  std::unique_ptr<hashlookup::OwnedHashLookup> lookup;
};

// Built on the first call, so the cost falls in the set-up of whichever benchmark runs first,
// outside its timed loop.
Model& model() {
  static Model made;
  return made;
}

void BM_Tick(benchmark::State& state) {
  Model& m = model();
  const auto count = static_cast<std::size_t>(state.range(0));
  std::vector<std::unique_ptr<automation::AutomationAttribute>> fading;
  for (std::size_t i = 0; i < count; ++i) {
    fading.push_back(m.make(i, "AudioValue", "Static", "Level"));
    // 1 << 30 is 1,073,741,824, very large beside a clock that advances by 1 per tick.
    fading.back()->setCrossfade(1 << 30);
    // The targets repeat every 97 parameters and run from -48.0 (i = 0) to 48.0 (i = 96).
    fading.back()->applyDouble(static_cast<double>(i % 97) - 48.0);
  }
  automation::CrossfadeAttributeList& list = *m.context.crossfades();
  for (auto _ : state) {
    // The clock moves before the tick, so every call sees a later time than the one before. The
    // handler is called directly instead of waiting for the timer.
    ++m.now;
    list.onEvent(nullptr);
  }
  // Reports the list's real size, which shows whether it matches the count asked for.
  state.counters["registered"] = static_cast<double>(list.size());
}
BENCHMARK(BM_Tick)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_BareSets(benchmark::State& state) {
  Model& m = model();
  const auto count = static_cast<std::size_t>(state.range(0));
  std::vector<zelk::Attribute*> wrapped;
  for (std::size_t i = 0; i < count; ++i)
    wrapped.push_back(&m.parameter(i).getAttributes().find("AudioValue"));
  double value = 0;
  for (auto _ : state) {
    // The value grows on every pass, so each set brings a new value rather than repeating the last
    // one.
    value += 0.001;
    for (zelk::Attribute* attribute : wrapped)
      attribute->setValue(value);
  }
}
BENCHMARK(BM_BareSets)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Must stay a power of two: the loops wrap with a mask, as in (4095 + 1) & 4095 = 0, which costs
// less than a division in a measurement of nanoseconds.
constexpr std::size_t kRound = 4096;

// The kinds as the factory makes them, over the parameters' "Value".
void BM_IsRecallAllowed(benchmark::State& state, const char* type, const char* name) {
  Model& m = model();
  std::vector<std::unique_ptr<automation::AutomationAttribute>> attributes;
  std::vector<automation::AutomationAttributeImpl*> impls;
  for (std::size_t i = 0; i < kRound; ++i) {
    // A stride of 7 spreads the attributes over the tree; the highest index is 4095 * 7 = 28,665,
    // below kParameters, so no parameter is used twice.
    attributes.push_back(m.make(i * 7, name, type));
    // Isolation states 0 and 1 alternate, so both are part of the measured mean.
    attributes.back()->setIsolationState(static_cast<std::int32_t>(i % 2));
    // isRecallAllowed() is called on the implementation class. The cast is unchecked and relies on
    // the factory making that class for every kind listed below.
    impls.push_back(static_cast<automation::AutomationAttributeImpl*>(attributes.back().get()));
  }
  std::size_t at = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(impls[at]->isRecallAllowed());
    at = (at + 1) & (kRound - 1);
  }
}
// The second argument becomes the suffix of the registered name, which kLimits repeats; the last
// two are the kind and the attribute it wraps.
BENCHMARK_CAPTURE(BM_IsRecallAllowed, Plain, "StaticNoIsolation", "Source");
BENCHMARK_CAPTURE(BM_IsRecallAllowed, Level, "Static", "AudioValue");
BENCHMARK_CAPTURE(BM_IsRecallAllowed, Mute, "Mute", "Value");
BENCHMARK_CAPTURE(BM_IsRecallAllowed, SystemPatch, "SystemPatch", "Value");
BENCHMARK_CAPTURE(BM_IsRecallAllowed, DynamicUpdate, "DynamicUpdate", "Value");
BENCHMARK_CAPTURE(BM_IsRecallAllowed, TargetPatch, "TargetPatch", "Source");

void BM_ApplyDouble(benchmark::State& state) {
  Model& m = model();
  // Protection is off for this run only. It is switched on again after the loop, since the other
  // benchmarks share the status item.
  m.status.getAttributes().find("Protection Enabled").setValue(std::int32_t{0});
  std::vector<std::unique_ptr<automation::AutomationAttribute>> attributes;
  for (std::size_t i = 0; i < kRound; ++i)
    attributes.push_back(m.make(i * 3 + 1, "AudioValue", "StaticNoIsolation"));
  std::size_t at = 0;
  double value = 0;
  for (auto _ : state) {
    attributes[at]->applyDouble(value);
    at = (at + 1) & (kRound - 1);
    // The value rises once per full round, so from the second round on each attribute receives a
    // value 0.5 above its last.
    if (at == 0) value += 0.5;
  }
  m.status.getAttributes().find("Protection Enabled").setValue(std::int32_t{1});
}
BENCHMARK(BM_ApplyDouble);

void BM_BareSet(benchmark::State& state) {
  Model& m = model();
  std::vector<zelk::Attribute*> wrapped;
  // The same parameters as in BM_ApplyDouble, and the same pattern of values, so the ratio
  // compares like with like.
  for (std::size_t i = 0; i < kRound; ++i)
    wrapped.push_back(&m.parameter(i * 3 + 1).getAttributes().find("AudioValue"));
  std::size_t at = 0;
  double value = 0;
  for (auto _ : state) {
    wrapped[at]->setValue(value);
    at = (at + 1) & (kRound - 1);
    if (at == 0) value += 0.5;
  }
}
BENCHMARK(BM_BareSet);

// Every parameter's level in a fresh table; the table starts again once all are in.
void BM_TableInsert(benchmark::State& state) {
  Model& m = model();
  std::vector<std::unique_ptr<automation::AutomationAttribute>> attributes;
  for (std::size_t i = 0; i < kParameters; ++i)
    attributes.push_back(m.make(i, "AudioValue", "Static"));
  auto table = std::make_unique<automation::LongAutomationAttributeTableImpl>();
  // A table is connected to the lookup before its first insert, since the hashes come from there;
  // the replacement table below needs the same step.
  table->connect(m.lookup->longLookup());
  std::size_t at = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(table->insert(attributes[at].get()));
    if (++at == kParameters) {
      // Destroying the full table and connecting the new one stay outside the timing. The
      // attributes are kept and entered again.
      state.PauseTiming();
      table = std::make_unique<automation::LongAutomationAttributeTableImpl>();
      table->connect(m.lookup->longLookup());
      at = 0;
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_TableInsert);

void BM_TableGet(benchmark::State& state) {
  Model& m = model();
  std::vector<std::unique_ptr<automation::AutomationAttribute>> attributes;
  // Declared after the attributes, so the table is destroyed before the objects whose raw pointers
  // it was given.
  automation::LongAutomationAttributeTableImpl table;
  table.connect(m.lookup->longLookup());
  std::vector<std::uint64_t> keys;
  for (std::size_t i = 0; i < kParameters; ++i) {
    attributes.push_back(m.make(i, "AudioValue", "Static"));
    table.insert(attributes.back().get());
    keys.push_back(table.keyOf(attributes.back().get()));
  }
  // A shuffled order keeps lookups from following the order of insertion; the fixed seed repeats
  // the same order on every run.
  std::shuffle(keys.begin(), keys.end(), std::mt19937(7));
  std::size_t at = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(table.get(keys[at]));
    // Wraps by comparison, because 40,000 is not a power of two and a mask would not work.
    if (++at == keys.size()) at = 0;
  }
}
BENCHMARK(BM_TableGet);

// Each pair is the measured benchmark and its anchor, with the argument as part of the name. The
// third pair also carries the bound 2.0.
const std::vector<zelkbench::Ratio> kRatios = {{"BM_Tick/1000", "BM_BareSets/1000"},
                                               {"BM_Tick/10000", "BM_BareSets/10000"},
                                               {"BM_ApplyDouble", "BM_BareSet", 2.0}};

// Limits are in seconds: 200e-6 is 200 µs and 20e-9 is 20 ns. A renamed benchmark or capture needs
// its entry here renamed too.
const std::vector<zelkbench::Limit> kLimits = {
    {"BM_Tick/1000", 200e-6},
    {"BM_Tick/10000", 2e-3},
    {"BM_IsRecallAllowed/Plain", 20e-9},
    {"BM_IsRecallAllowed/Level", 20e-9},
    {"BM_IsRecallAllowed/Mute", 20e-9},
    {"BM_IsRecallAllowed/SystemPatch", 20e-9},
    {"BM_IsRecallAllowed/DynamicUpdate", 20e-9},
    {"BM_IsRecallAllowed/TargetPatch", 20e-9},
    {"BM_ApplyDouble", 100e-9},
    {"BM_TableInsert", 1e-6},
    {"BM_TableGet", 50e-9},
};

}  // namespace

// Ratios and limits are judged on wall-clock time, taking the median.
int main(int argc, char** argv) {
  return zelkbench::runWithRatios(argc, argv, kRatios, zelkbench::Clock::kReal, zelkbench::Pick::kMedian, kLimits);
}
