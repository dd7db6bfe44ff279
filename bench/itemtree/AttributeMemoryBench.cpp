// Heap bytes per long attribute, as a plug-in's tree holds them: 2,000 items
// of 24 long attributes each, with the attribute names a channel strip
// repeats on every item (some longer than a short string holds in place).
// Every operator new of the program is counted; the figure is the heap that
// is live after the attributes were added, less what the empty items held,
// divided by the number of attributes. It includes the collection's slots.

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

#include "zelk/CollectionImpl.h"

namespace {

std::atomic<std::int64_t> liveBytes{0};

// Each block carries its size in front, so that delete can count it back.
constexpr std::size_t kHeader = alignof(std::max_align_t);

void* countedNew(std::size_t size) {
  void* block = std::malloc(size + kHeader);
  if (block == nullptr) {
    throw std::bad_alloc();
  }
  *static_cast<std::size_t*>(block) = size;
  liveBytes.fetch_add(static_cast<std::int64_t>(size), std::memory_order_relaxed);
  return static_cast<char*>(block) + kHeader;
}

void countedDelete(void* pointer) {
  if (pointer == nullptr) {
    return;
  }
  void* block = static_cast<char*>(pointer) - kHeader;
  liveBytes.fetch_sub(static_cast<std::int64_t>(*static_cast<std::size_t*>(block)), std::memory_order_relaxed);
  std::free(block);
}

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
  double perAttribute = 0;
  for (auto _ : state) {
    std::vector<std::unique_ptr<AttributesImpl<1>>> items;
    items.reserve(kItems);
    for (std::size_t i = 0; i < kItems; ++i) {
      items.push_back(std::make_unique<AttributesImpl<1>>());
    }
    const std::int64_t before = liveBytes.load();
    for (auto& item : items) {
      for (const std::string& name : names) {
        item->add(name, std::int32_t{0});
      }
    }
    const std::int64_t after = liveBytes.load();
    perAttribute = static_cast<double>(after - before) / static_cast<double>(kItems * names.size());
    benchmark::DoNotOptimize(items.data());
  }
  state.counters["bytes_per_attribute"] = perAttribute;
  state.counters["object_size"] = static_cast<double>(sizeof(AttributeLongImpl<1>));
}
BENCHMARK(HeapPerLongAttribute)->Unit(benchmark::kMillisecond)->Iterations(zelkbench::count(3));

}  // namespace

BENCHMARK_MAIN();
