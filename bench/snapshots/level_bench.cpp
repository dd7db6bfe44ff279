// The snapshot level's recall, undo and dynamic-update pass, on the main
// thread:
// - the recall of the cached "Snapshot" level of the largest shipped model
//   (Ke7k), its values kept first for undo, on a bare copy of its attributes
//   (the same keys, types and values, no listener), against the floor of a
//   cursor walk of the same payload reading every value; held to 50 ms;
// - the same on a generated table of 100,000 records; the heap allocations
//   a recall of longs and doubles makes per record, held to none (below one
//   in a thousand records);
// - the recall on the started Ke7k with every plug-in listening, and what
//   the listeners add per record;
// - undo of the generated table, held to 20 ms;
// - the dynamic-update pass of 5,000 attributes appearing after the recall
//   of a 180,000-record cue list snapshot, the snapshot's index by key built
//   by the pass, held to 10 ms, against a walk of the payload from its start
//   for each attribute (timed on every tenth attribute and scaled).
// Each recall alternates between two snapshots whose doubles and longs
// differ, so that every set changes its attribute. At the end, from the
// fastest of five repetitions each.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "EveryValue.h"
#include "absl/container/flat_hash_map.h"
#include "automation/AutomationAttributeImpl.h"
#include "automation/AutomationContext.h"
#include "hashlookup/HashLookup.h"
#include "platform/text.h"
#include "snapshots/Level.h"
#include "snapshots/SnapshotRecords.h"
#include "status/Status.h"
#include "zelk/AttributeImpl.h"
#include "zelk_test_env.h"
#include "zelkbench/AllocationCount.h"
#include "zelkbench/Ratios.h"
#include "zelkbench/Smoke.h"
#include "zelkhost/InProcessHost.h"
#include "zelktest/no_hash_lookup.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const char kAllocationsFigure[] = "allocations per scalar record";
const char kPassFigure[] = "dynamic-update pass, s";
const char kWalkFigure[] = "walk from the start per attribute, s";

const std::wstring kFirst = L"D:\\Shows\\Bench\\Snapshots\\First.snp_v3";
const std::wstring kSecond = L"D:\\Shows\\Bench\\Snapshots\\Second.snp_v3";

// A table keyed through flat hash maps, as the automation plug-in's are, over
// attributes the benchmark holds; it tells its sinks as they come and go.
template <class Interface, class Key>
class HashedTable final : public Interface {
 public:
  void hold(automation::AutomationAttribute& attribute, Key key, bool listed) {
    byKey_.try_emplace(key, &attribute);
    keys_[&attribute] = key;
    if (listed) entries_.append(&attribute);
    for (automation::AutomationAttributeTableEventSink* sink : sinks_)
      sink->added(&attribute);
  }
  // An attribute not listed in the entries.
  void drop(automation::AutomationAttribute& attribute) {
    const auto found = keys_.find(&attribute);
    if (found == keys_.end()) return;
    byKey_.erase(found->second);
    keys_.erase(found);
    for (automation::AutomationAttributeTableEventSink* sink : sinks_)
      sink->removed(&attribute);
  }

  const automation::AutomationAttributeEntries& entries() const override { return entries_; }
  bool contains(Key key) const override { return byKey_.contains(key); }
  bool belongs(const automation::AutomationAttribute* attribute) const override { return keys_.contains(attribute); }
  automation::AutomationAttribute* get(Key key) const override { return byKey_.at(key); }
  Key keyOf(const automation::AutomationAttribute* attribute) const override { return keys_.at(attribute); }
  void addEventSink(automation::AutomationAttributeTableEventSink* sink) override { sinks_.push_back(sink); }
  void removeEventSink(automation::AutomationAttributeTableEventSink* sink) override { std::erase(sinks_, sink); }
  Key mappedKey(Key) const override { return 0; }

 private:
  absl::flat_hash_map<Key, automation::AutomationAttribute*> byKey_;
  absl::flat_hash_map<const automation::AutomationAttribute*, Key> keys_;
  automation::AutomationAttributeEntries entries_;
  std::vector<automation::AutomationAttributeTableEventSink*> sinks_;
};

using LongTable = HashedTable<automation::LongAutomationAttributeTable, std::uint64_t>;
using ShortTable = HashedTable<automation::ShortAutomationAttributeTable, std::uint32_t>;

// A bare attribute of the source's type and value.
std::unique_ptr<AttributeBaseImpl> bareCopy(const zelk::Attribute& source) {
  std::unique_ptr<AttributeBaseImpl> copy;
  switch (source.getType()) {
    case zelk::kTypeLong:
      copy = std::make_unique<AttributeLongImpl<1>>(source.getName(), 0);
      break;
    case zelk::kTypeDouble:
      copy = std::make_unique<AttributeDoubleImpl<1>>(source.getName(), 0.0);
      break;
    case zelk::kTypeString:
      copy = std::make_unique<AttributeStringImpl<1>>(source.getName(), std::wstring());
      break;
    case zelk::kTypeItemReference:
      copy = std::make_unique<AttributeItemReferenceImpl<1>>(source.getName(), zelk::ItemReference());
      break;
    case zelk::kTypeLongArray:
      copy = std::make_unique<AttributeLongArrayImpl<1>>(source.getName(), zelk::LongArray());
      break;
    case zelk::kTypeDoubleArray:
      copy = std::make_unique<AttributeDoubleArrayImpl<1>>(source.getName(), zelk::DoubleArray());
      break;
    case zelk::kTypeStringArray:
      copy = std::make_unique<AttributeStringArrayImpl<1>>(source.getName(), zelk::StringArray());
      break;
    default:
      return nullptr;
  }
  copy->assign(source);
  return copy;
}

// Moves every long and double by one: the second snapshot of a pair.
void moveScalars(const automation::LongAutomationAttributeTable& table) {
  for (automation::AutomationAttribute* attribute : table.entries()) {
    zelk::Attribute& value = *attribute->attribute();
    try {
      if (value.getType() == zelk::kTypeLong) value.setValue(value.getValueAsLong() + 1);
      if (value.getType() == zelk::kTypeDouble) value.setValue(value.getValueAsDouble() - 1.0);
    } catch (...) {
      // a value its owner refuses stays as it was
    }
  }
}

// Automated attributes over bare attributes in the two tables, and a level
// over them.
class BareLevel {
 public:
  BareLevel(hashlookup::HashLookup& lookups, const fs::path& folder) : lookups_(lookups), folder_(folder) {}

  automation::AutomationAttribute& add(std::unique_ptr<AttributeBaseImpl> value, std::uint64_t key, bool dynamic,
                                       bool listed = true) {
    values_.push_back(std::move(value));
    if (dynamic) {
      automated_.push_back(
          std::make_unique<automation::AutomationAttributeDynamicUpdateImpl>(context_, *values_.back()));
    } else {
      automated_.push_back(std::make_unique<automation::AutomationAttributeImpl>(context_, *values_.back()));
    }
    longTable.hold(*automated_.back(), key, listed);
    return *automated_.back();
  }
  snapshots::Level& level() {
    if (!level_) {
      level_ = std::make_unique<snapshots::Level>("Snapshot", shortTable, longTable, lookups_,
                                                  plat::fromUtf8(folder_.string()), 5, snapshots::LevelStatus{});
    }
    return *level_;
  }
  // The two snapshots of a pair, the first of the values as they are.
  void storePair() {
    level().insert(level().makeLong(kFirst));
    moveScalars(longTable);
    level().insert(level().makeLong(kSecond));
  }
  std::size_t records() const { return level_->cache().find(kFirst) != nullptr ? countRecords() : 0; }

  LongTable longTable;
  ShortTable shortTable;

 private:
  std::size_t countRecords() const {
    std::size_t count = 0;
    for (snapshots::RecordCursor cursor(level_->cache().find(kFirst)->buffer); !cursor.atEnd(); cursor.advance())
      ++count;
    return count;
  }

  hashlookup::HashLookup& lookups_;
  fs::path folder_;
  automation::AutomationContext context_;
  std::vector<std::unique_ptr<AttributeBaseImpl>> values_;
  std::vector<std::unique_ptr<automation::AutomationAttribute>> automated_;
  std::unique_ptr<snapshots::Level> level_;
};

// A folder of the process's own for one fixture.
fs::path scratchFolder(const std::string& fixture) {
  return fs::temp_directory_path() / ("snapshots-level-bench-" + std::to_string(getpid()) + "-" + fixture);
}

// Ke7k with every shipped plug-in started: the level of its "Snapshot" tree
// with the pair stored, and a bare copy of that level.
class Ke7k {
 public:
  Ke7k()
      : folder_(scratchFolder("ke7k")),
        host_(plat::fromUtf8(zelktest::declared("ZELK_OUT_DIR")), L"Ke7k", folder_ / "appdata") {
    automation::Automation* root = automation::findAutomation(host_.plugins());
    hashlookup::HashLookup* lookups = hashlookup::findHashLookup(host_.plugins());
    if (root == nullptr || lookups == nullptr) return;
    automation::AutomationTree& tree = root->trees().find("Snapshot");
    level = std::make_unique<snapshots::Level>(tree.getName(), tree.shortTable(), tree.longTable(), *lookups,
                                               plat::fromUtf8(folder_.string()), 5,
                                               snapshots::findLevelStatus(status::findStatus(host_.plugins())));
    bare = std::make_unique<BareLevel>(*lookups, folder_);
    for (automation::AutomationAttribute* attribute : tree.longTable().entries()) {
      if (std::unique_ptr<AttributeBaseImpl> copy = bareCopy(*attribute->attribute()))
        bare->add(std::move(copy), tree.longTable().keyOf(attribute), false);
    }
    level->insert(level->makeLong(kFirst));
    moveScalars(tree.longTable());
    level->insert(level->makeLong(kSecond));
    level->recall(kFirst);
    bare->storePair();
  }
  ~Ke7k() {
    bare.reset();
    level.reset();
    host_.stop();
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  std::unique_ptr<snapshots::Level> level;
  std::unique_ptr<BareLevel> bare;

 private:
  fs::path folder_;
  zelkhost::InProcessHost host_;
};

Ke7k& ke7k() {
  static Ke7k console;
  return console;
}

// Records of every scalar and text type in the proportions of the shipped
// levels (mostly doubles and longs), keys 1 to count.
class Generated {
 public:
  // scalarsOnly: longs and doubles alone.
  Generated(std::size_t count, bool scalarsOnly)
      : folder_(scratchFolder("generated" + std::to_string(count))), bare(lookups_, folder_) {
    for (std::size_t i = 0; i < count; ++i) {
      const std::string name = "Attribute " + std::to_string(i);
      std::unique_ptr<AttributeBaseImpl> value;
      switch (scalarsOnly ? 2 + i % 2 * 5 : i % 10) {
        case 0:
          value = std::make_unique<AttributeStringImpl<1>>(name, L"Label " + std::to_wstring(i));
          break;
        case 1:
          value = std::make_unique<AttributeLongArrayImpl<1>>(name, zelk::LongArray{1, 2, 3, 4});
          break;
        case 2:
        case 3:
        case 4:
          value = std::make_unique<AttributeLongImpl<1>>(name, static_cast<std::int32_t>(i));
          break;
        default:
          value = std::make_unique<AttributeDoubleImpl<1>>(name, static_cast<double>(i) / 7);
          break;
      }
      bare.add(std::move(value), i + 1, false);
    }
    bare.storePair();
    bare.level().recall(kFirst);
  }
  ~Generated() {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

 private:
  zelktest::NoHashLookup lookups_;
  fs::path folder_;

 public:
  BareLevel bare;
};

Generated& generated() {
  static Generated table(100000, false);
  return table;
}

// One recall per iteration, the two snapshots in turn.
void recallInTurn(benchmark::State& state, snapshots::Level& level) {
  bool second = true;
  for (auto _ : state) {
    if (!level.recall(second ? kSecond : kFirst)) state.SkipWithError("the snapshot is not cached");
    second = !second;
  }
}

// A cursor walk over the first snapshot reading every value.
void walk(benchmark::State& state, const snapshots::SnapshotFile& file) {
  snapshotsbench::EveryValue walker;
  double sum = 0;
  for (auto _ : state)
    sum += walker.walk(file.buffer);
  benchmark::DoNotOptimize(sum);
}

void BM_RecallKe7kBare(benchmark::State& state) {
  Ke7k& console = ke7k();
  if (!console.bare) return state.SkipWithError("Ke7k did not start");
  recallInTurn(state, console.bare->level());
  state.counters["records"] = static_cast<double>(console.bare->records());
}
BENCHMARK(BM_RecallKe7kBare)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(zelkbench::count(20))
    ->Repetitions(zelkbench::count(5));

void BM_WalkKe7k(benchmark::State& state) {
  Ke7k& console = ke7k();
  if (!console.bare) return state.SkipWithError("Ke7k did not start");
  walk(state, *console.bare->level().cache().find(kFirst));
}
BENCHMARK(BM_WalkKe7k)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(zelkbench::count(20))
    ->Repetitions(zelkbench::count(5));

// The best of a few recalls in turn, in microseconds.
double bestRecall(snapshots::Level& level, int recalls) {
  double best = 0;
  for (int i = 0; i < recalls; ++i) {
    const auto began = Clock::now();
    level.recall(i % 2 == 0 ? kSecond : kFirst);
    const double us = std::chrono::duration<double, std::micro>(Clock::now() - began).count();
    best = best > 0 ? std::min(best, us) : us;
  }
  return best;
}

// With the counter "listeners_us_per_record": what the listeners add to each
// record, against the bare copy's best recall of the same run.
void BM_RecallKe7kListening(benchmark::State& state) {
  Ke7k& console = ke7k();
  if (!console.level) return state.SkipWithError("Ke7k did not start");
  double best = 0;
  bool second = true;
  for (auto _ : state) {
    const auto began = Clock::now();
    if (!console.level->recall(second ? kSecond : kFirst)) state.SkipWithError("the snapshot is not cached");
    const double us = std::chrono::duration<double, std::micro>(Clock::now() - began).count();
    best = best > 0 ? std::min(best, us) : us;
    second = !second;
  }
  const double records = static_cast<double>(console.bare->records());
  const double bare = bestRecall(console.bare->level(), zelkbench::count(10) + 1);
  state.counters["records"] = records;
  state.counters["listeners_us_per_record"] = (best - bare) / records;
}
BENCHMARK(BM_RecallKe7kListening)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(zelkbench::count(10))
    ->Repetitions(zelkbench::count(5));

void BM_RecallGenerated(benchmark::State& state) {
  BareLevel& bare = generated().bare;
  recallInTurn(state, bare.level());
  state.counters["records"] = static_cast<double>(bare.records());
}
BENCHMARK(BM_RecallGenerated)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(zelkbench::count(20))
    ->Repetitions(zelkbench::count(5));

void BM_WalkGenerated(benchmark::State& state) { walk(state, *generated().bare.level().cache().find(kFirst)); }
BENCHMARK(BM_WalkGenerated)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(zelkbench::count(20))
    ->Repetitions(zelkbench::count(5));

// The heap allocations of one recall of each snapshot of 10,000 longs and
// doubles, per record (texts and arrays keep copies of their values).
void BM_AllocationsOfAScalarRecall(benchmark::State& state) {
  static Generated scalars(10000, true);
  std::uint64_t allocations = 0;
  for (auto _ : state) {
    const std::uint64_t before = zelkbench::tAllocations;
    scalars.bare.level().recall(kSecond);
    scalars.bare.level().recall(kFirst);
    allocations = zelkbench::tAllocations - before;
  }
  zelkbench::keepFigure(kAllocationsFigure, static_cast<double>(allocations) / (2.0 * scalars.bare.records()));
  state.counters["allocations"] = static_cast<double>(allocations);
}
BENCHMARK(BM_AllocationsOfAScalarRecall)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_UndoGenerated(benchmark::State& state) {
  snapshots::Level& level = generated().bare.level();
  for (auto _ : state)
    level.undo();
}
BENCHMARK(BM_UndoGenerated)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(zelkbench::count(20))
    ->Repetitions(zelkbench::count(5));

// A cue list snapshot of 180,000 records whose every 36th record belongs to
// an attribute that appears after its recall (5,000 in all).
class CueList {
 public:
  static constexpr std::size_t kRecords = 180000;
  static constexpr std::size_t kEvery = 36;

  CueList() : folder_(scratchFolder("cuelist")), bare(lookups_, folder_) {
    for (std::size_t i = 0; i < kRecords; ++i) {
      const std::string name = "Cue attribute " + std::to_string(i);
      std::unique_ptr<AttributeBaseImpl> value = std::make_unique<AttributeDoubleImpl<1>>(name, static_cast<double>(i));
      automation::AutomationAttribute& made = bare.add(std::move(value), i + 1, i % kEvery == 0);
      if (i % kEvery == 0) arriving.push_back(&made);
    }
    bare.level().insert(bare.level().makeLong(kFirst));
    image = std::string(bare.level().cache().find(kFirst)->buffer.image());
    for (automation::AutomationAttribute* attribute : arriving)
      bare.longTable.drop(*attribute);
    bare.level().dynamicUpdatePass();  // nothing recalled yet: the list goes
    bare.level().recall(kFirst);
  }
  ~CueList() {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  // The snapshot cached anew (no index yet) and the attributes gone.
  void reset() {
    auto file = std::make_unique<snapshots::SnapshotFile>("Snapshot", kFirst);
    file->buffer.readImage(image);
    bare.level().insert(std::move(file));
    for (automation::AutomationAttribute* attribute : arriving) {
      bare.longTable.drop(*attribute);
      attribute->attribute()->setValue(-1.0);
    }
  }
  void arrive() {
    for (std::size_t i = 0; i < arriving.size(); ++i)
      bare.longTable.hold(*arriving[i], i * kEvery + 1, false);
  }

 private:
  zelktest::NoHashLookup lookups_;
  fs::path folder_;

 public:
  BareLevel bare;
  std::vector<automation::AutomationAttribute*> arriving;
  std::string image;
};

CueList& cueList() {
  static CueList list;
  return list;
}

void BM_DynamicUpdatePass(benchmark::State& state) {
  CueList& list = cueList();
  double best = 0;
  for (auto _ : state) {
    state.PauseTiming();
    list.reset();
    list.arrive();
    state.ResumeTiming();
    const auto began = Clock::now();
    list.bare.level().dynamicUpdatePass();
    const double seconds = std::chrono::duration<double>(Clock::now() - began).count();
    best = best > 0 ? std::min(best, seconds) : seconds;
  }
  if (list.arriving.back()->attribute()->getValueAsDouble() < 0) state.SkipWithError("the last attribute got no value");
  const double kept = zelkbench::keptFigure(kPassFigure);
  zelkbench::keepFigure(kPassFigure, kept > 0 ? std::min(kept, best) : best);
  state.counters["attributes"] = static_cast<double>(list.arriving.size());
}
BENCHMARK(BM_DynamicUpdatePass)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(zelkbench::count(5))
    ->Repetitions(zelkbench::count(5));

// For every tenth arriving attribute, a walk from the payload's start to the
// first record of its key, whose value it takes; scaled to all of them.
void BM_WalkFromTheStartPerAttribute(benchmark::State& state) {
  CueList& list = cueList();
  const snapshots::SnapshotFile& file = *list.bare.level().cache().find(kFirst);
  double seconds = 0;
  std::size_t walked = 0;
  for (auto _ : state) {
    const auto began = Clock::now();
    walked = 0;
    for (std::size_t i = 0; i < list.arriving.size(); i += 10, ++walked) {
      const std::uint64_t key = i * CueList::kEvery + 1;
      for (snapshots::RecordCursor cursor(file.buffer); !cursor.atEnd(); cursor.advance()) {
        if (cursor.record().key() == key && cursor.record().holdsValue()) {
          list.arriving[i]->applyDouble(cursor.record().doubleValue());
          break;
        }
      }
    }
    seconds = std::chrono::duration<double>(Clock::now() - began).count();
  }
  const double scaled = seconds * static_cast<double>(list.arriving.size()) / static_cast<double>(walked);
  const double kept = zelkbench::keptFigure(kWalkFigure);
  zelkbench::keepFigure(kWalkFigure, kept > 0 ? std::min(kept, scaled) : scaled);
  state.counters["all_attributes_s"] = scaled;
}
BENCHMARK(BM_WalkFromTheStartPerAttribute)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(zelkbench::count(3));

const std::vector<zelkbench::Ratio> kRatios = {
    {"BM_RecallKe7kBare", "BM_WalkKe7k"},
    {"BM_RecallKe7kListening", "BM_RecallKe7kBare"},
    {"BM_RecallGenerated", "BM_WalkGenerated"},
    {kPassFigure, kWalkFigure},
};
const std::vector<zelkbench::Limit> kLimits = {{"BM_RecallKe7kBare", 50e-3},
                                               {"BM_RecallGenerated", 50e-3},
                                               {kAllocationsFigure, 1e-3},
                                               {"BM_UndoGenerated", 20e-3},
                                               {kPassFigure, 10e-3}};

}  // namespace

int main(int argc, char** argv) {
  // The fastest of each case's repetitions: the machine is shared.
  return zelkbench::runWithRatios(argc, argv, kRatios, zelkbench::Clock::kReal, zelkbench::Pick::kBest, kLimits);
}
