// Heap bytes per long attribute, as a plug-in's tree holds them: 2,000 items
// of 24 long attributes each, with the attribute names a channel strip
// repeats on every item (some longer than a short string holds in place).
// Every operator new of the program is counted; the figure is the heap that
// is live after the attributes were added, less what the empty items held,
// divided by the number of attributes. It includes the collection's slots.
//
// IsolationSizedTree: a generated tree of the isolation model's size on the
// largest console (8,500 channels of 10 inserts: 93,500 items and about
// 800,000 long, double and string attributes); the heap of the whole tree,
// items, collections and names all told, per attribute, against a floor of
// the same values in plain arrays (one per type, reserved once), both
// counted as the C library's chunks hold them.

#include <benchmark/benchmark.h>
#include "zelkbench/Smoke.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "TestTree.h"
#include "zelk/AttributeStore.h"
#include "zelk/CollectionImpl.h"
#include "zelkbench/EachAttribute.h"

namespace {

std::atomic<std::int64_t> liveBytes{0};
// The same blocks as the C library's chunks hold them (a size word in front,
// 16-byte steps, 32 bytes at least): the heap a program without this
// counting pays.
std::atomic<std::int64_t> liveChunks{0};

// The heap of the blocks counted here and of the item-tree library's
// attribute store, which takes its slabs from the C library directly.
std::int64_t heldChunks();

std::int64_t chunkOf(std::size_t size) {
  const std::size_t chunk = (size + sizeof(std::size_t) + 15) & ~std::size_t{15};
  return static_cast<std::int64_t>(chunk < 32 ? 32 : chunk);
}

// Each block carries its size in front, so that delete can count it back.
constexpr std::size_t kHeader = alignof(std::max_align_t);

void* countedNew(std::size_t size) {
  void* block = std::malloc(size + kHeader);
  if (block == nullptr) {
    throw std::bad_alloc();
  }
  *static_cast<std::size_t*>(block) = size;
  liveBytes.fetch_add(static_cast<std::int64_t>(size), std::memory_order_relaxed);
  liveChunks.fetch_add(chunkOf(size), std::memory_order_relaxed);
  return static_cast<char*>(block) + kHeader;
}

void countedDelete(void* pointer) {
  if (pointer == nullptr) {
    return;
  }
  void* block = static_cast<char*>(pointer) - kHeader;
  const std::size_t size = *static_cast<std::size_t*>(block);
  liveBytes.fetch_sub(static_cast<std::int64_t>(size), std::memory_order_relaxed);
  liveChunks.fetch_sub(chunkOf(size), std::memory_order_relaxed);
  std::free(block);
}

std::int64_t heldChunks() { return liveChunks.load() + static_cast<std::int64_t>(zelk::detail::attributeStoreBytes()); }

}  // namespace

void* operator new(std::size_t size) { return countedNew(size); }
void* operator new[](std::size_t size) { return countedNew(size); }
void operator delete(void* pointer) noexcept { countedDelete(pointer); }
void operator delete[](void* pointer) noexcept { countedDelete(pointer); }
void operator delete(void* pointer, std::size_t) noexcept { countedDelete(pointer); }
void operator delete[](void* pointer, std::size_t) noexcept { countedDelete(pointer); }

namespace {

constexpr std::size_t kItems = 2000;

const std::vector<std::string>& stripNames() {
  static const std::vector<std::string> names = {
      "Gain",          "Trim",           "Pan",           "Width",        "Mute",
      "Solo",          "Phase",          "Phantom",       "Delay",        "DelayOn",
      "HighPassOn",    "HighPassFrequency", "GateOn",     "GateThreshold", "GateRange",
      "CompressorOn",  "CompressorThreshold", "CompressorRatio", "InsertOn", "DirectOutLevel",
      "FaderLevel",    "MeterPoint",     "Colour",        "Safe"};
  return names;
}

void HeapPerLongAttribute(benchmark::State& state) {
  const std::vector<std::string>& names = stripNames();
  double perAttribute = 0, chunksPerAttribute = 0;
  for (auto _ : state) {
    std::vector<std::unique_ptr<AttributesImpl<1>>> items;
    items.reserve(kItems);
    for (std::size_t i = 0; i < kItems; ++i) {
      items.push_back(std::make_unique<AttributesImpl<1>>());
    }
    const std::int64_t before = liveBytes.load();
    const std::int64_t chunksBefore = heldChunks();
    for (auto& item : items) {
      for (const std::string& name : names) {
        item->add(name, std::int32_t{0});
      }
    }
    const std::int64_t after = liveBytes.load();
    perAttribute = static_cast<double>(after - before) / static_cast<double>(kItems * names.size());
    chunksPerAttribute = static_cast<double>(heldChunks() - chunksBefore) / static_cast<double>(kItems * names.size());
    benchmark::DoNotOptimize(items.data());
  }
  state.counters["bytes_per_attribute"] = perAttribute;
  state.counters["chunk_bytes_per_attribute"] = chunksPerAttribute;
  state.counters["object_size"] = static_cast<double>(sizeof(AttributeLongImpl<1>));
}
BENCHMARK(HeapPerLongAttribute)->Unit(benchmark::kMillisecond)->Iterations(zelkbench::count(3));

constexpr int kChannels = 8500;
constexpr int kInsertsPerChannel = 10;

// The attributes an insert holds beside its "Type": recall flags, values
// and a label, as a recall tree keeps them.
void fillInsert(demo::InsertImpl& insert, int n) {
  zelk::Attributes& attributes = insert.getAttributes();
  attributes.add("Isolated", n % 2);
  attributes.add("Recall", 1);
  attributes.add("Scope", n % 7);
  attributes.add("Position", n);
  attributes.add("Value", 0.5 * n);
  attributes.add("Level", -10.0);
  attributes.add("Label", std::wstring(L"Insert"));
  attributes.add("Source", std::wstring(n % 3 == 0 ? L"Channel input with a long name" : L"In"));
}

std::size_t buildIsolationSized(demo::MixerImpl& mixer) {
  std::size_t attributes = mixer.getAttributes().getCount();
  demo::ChannelsImpl& channels = mixer.channels();
  channels.reserve(kChannels);
  for (int c = 0; c < kChannels; ++c) {
    demo::ChannelImpl& channel = channels.create("Channel " + std::to_string(c + 1));
    channel.getAttributes().add("Safe", 0);
    attributes += channel.getAttributes().getCount();
    demo::InsertsImpl& inserts = channel.insertsImpl();
    inserts.reserve(kInsertsPerChannel);
    for (int i = 0; i < kInsertsPerChannel; ++i) {
      demo::InsertImpl& insert = inserts.create("Insert " + std::to_string(i + 1));
      insert.getAttributes().reserveMore(8);
      fillInsert(insert, c * kInsertsPerChannel + i);
      attributes += insert.getAttributes().getCount();
    }
  }
  return attributes;
}

// The same values in plain arrays.
struct PlainTree {
  std::vector<std::int32_t> longs;
  std::vector<double> doubles;
  std::vector<std::wstring> strings;
};

void IsolationSizedTree(benchmark::State& state) {
  double perAttribute = 0, floor = 0, attributes = 0, items = 0;
  for (auto _ : state) {
    const std::int64_t empty = heldChunks();
    auto mixer = std::make_unique<demo::MixerImpl>();
    const std::size_t count = buildIsolationSized(*mixer);
    const std::int64_t built = heldChunks();
    attributes = static_cast<double>(count);
    items = 1.0 + kChannels * (1.0 + kInsertsPerChannel);
    perAttribute = static_cast<double>(built - empty) / attributes;
    {
      std::size_t longs = 0, doubles = 0, strings = 0;
      zelkbench::eachAttribute(*mixer, [&](const zelk::Attribute& a) {
        longs += a.getType() == zelk::kTypeLong;
        doubles += a.getType() == zelk::kTypeDouble;
        strings += a.getType() == zelk::kTypeString;
      });
      const std::int64_t before = heldChunks();
      PlainTree plain;
      plain.longs.reserve(longs);
      plain.doubles.reserve(doubles);
      plain.strings.reserve(strings);
      zelkbench::eachAttribute(*mixer, [&](const zelk::Attribute& a) {
        if (a.getType() == zelk::kTypeLong) plain.longs.push_back(a.getValueAsLong());
        if (a.getType() == zelk::kTypeDouble) plain.doubles.push_back(a.getValueAsDouble());
        if (a.getType() == zelk::kTypeString) plain.strings.push_back(a.getValueAsString());
      });
      floor = static_cast<double>(heldChunks() - before) / attributes;
    }
    mixer.reset();
  }
  state.counters["items"] = items;
  state.counters["attributes"] = attributes;
  state.counters["bytes_per_attribute"] = perAttribute;
  state.counters["floor_bytes"] = floor;
  state.counters["ratio"] = floor > 0 ? perAttribute / floor : 0;
}
BENCHMARK(IsolationSizedTree)->Unit(benchmark::kMillisecond)->Iterations(zelkbench::count(3));

}  // namespace

BENCHMARK_MAIN();
