// HashLookup's index over the trees of the largest shipped model (Ke7k),
// started from the built configuration tree (ZELK_OUT_DIR, by default the
// out/ folder of this build tree):
// - Index/Ke7k: the start walk of every indexed tree (CPU time), with the
//   entries and the bytes per entry as counters; anchor: the same walk that
//   only counts.
// - AttributeHash, HashToAttribute: one attribute's 64-bit hash and back,
//   over every attribute in turn; anchor: std::unordered_map lookups of the
//   same addresses and hashes.
// - Path: the path of an attribute's hash; anchor: widening a path of the
//   same length.
// - HashLittle2/200: lookup3 over 200 bytes; anchor: lookup2 (hashBytes).
// Targets: indexing under 150 ms CPU and 64 bytes an entry, a hash or an
// attribute under 150 ns, a path under 2 µs, lookup3 over 200 bytes under
// 150 ns.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "hashlookup/HashLookupService.h"
#include "platform/text.h"
#include "zelk/Attribute.h"
#include "zelk/Collection.h"
#include "zelk/DynamicCollection.h"
#include "zelk/HashBytes.h"
#include "zelk/Item.h"
#include "zelkbench/Ratios.h"
#include "zelkbench/ScratchHost.h"
#include "zelkbench/Smoke.h"

namespace {

// The plug-ins whose trees are indexed, in the order in which the trees are handed to the index.
// The host loads more modules than these.
const wchar_t* const kTreePlugins[] = {L"Status",       L"Mixer",          L"VirtualDesk",
                                       L"PhysicalDesk", L"ControlMapping", L"Core"};

// The trees and the attribute pointers refer to objects owned by the host's plug-ins. Members are
// destroyed in reverse order, so the lookup goes first and the host last, which keeps the trees
// alive as long as the lookup exists.
struct Model {
  std::unique_ptr<zelkbench::ScratchHost> host;
  std::vector<hashlookup::IndexedTree> trees;
  std::vector<const zelk::Attribute*> attributes;
  std::vector<std::uint64_t> hashes;  // of the attributes, in their order
  std::unique_ptr<hashlookup::OwnedHashLookup> lookup;
};

// Walks depth first: an item's own attributes come before those of the items in its collections.
// The pointers stay usable only while the trees are left unchanged.
void collect(const zelk::GenericItem& item, std::vector<const zelk::Attribute*>& attributes) {
  for (std::size_t i = 0; i < item.getAttributes().getCount(); ++i)
    attributes.push_back(&item.getAttributes().getAt(i));
  for (std::size_t c = 0; c < item.getCollectionCount(); ++c) {
    const zelk::GenericCollection& collection = item.getCollection(c);
    for (std::size_t i = 0; i < collection.getCount(); ++i)
      collect(collection.getAt(i), attributes);
  }
}

// Counts the item itself, its attributes and everything below it, storing nothing. An item with 3
// attributes and two children of 2 attributes each gives 1 + 3 + 2 * (1 + 2) = 10.
std::size_t countItems(const zelk::GenericItem& item) {
  std::size_t count = 1 + item.getAttributes().getCount();
  for (std::size_t c = 0; c < item.getCollectionCount(); ++c) {
    const zelk::GenericCollection& collection = item.getCollection(c);
    for (std::size_t i = 0; i < collection.getCount(); ++i)
      count += countItems(collection.getAt(i));
  }
  return count;
}

// Started on the first call and then shared by the benchmarks that need it. They call it before
// their loops, so the start of the host is never timed.
Model& ke7k() {
  static Model model = [] {
    Model m;
    std::vector<std::wstring> modules;
    for (const wchar_t* name : {L"Xml", L"Events", L"MessageLog", L"Status", L"Tables", L"Mixer", L"VirtualDesk",
                                L"PhysicalDesk", L"ControlMapping", L"Core", L"BusAssign", L"TreeFactory"}) {
      // Turns a short name into a library name: "Mixer" becomes "ZelkMixer.so".
      modules.push_back(std::wstring(L"Zelk") + name + L".so");
    }
    m.host = std::make_unique<zelkbench::ScratchHost>("hashlookup-bench", L"Ke7k", modules);
    for (const wchar_t* name : kTreePlugins) {
      zelk::Plugin* plugin = m.host->host().getPlugin(name);
      // A plug-in that is not there or has no root is passed over, so there may be fewer trees
      // than names.
      if (plugin != nullptr && plugin->getRoot() != nullptr) {
        m.trees.push_back({name, plugin->getRoot()});
        collect(*plugin->getRoot(), m.attributes);
      }
    }
    // The lookup is made once all trees are listed, because the hashes below are asked of it.
    m.lookup = hashlookup::createHashLookup(m.trees);
    for (const zelk::Attribute* attribute : m.attributes) {
      m.hashes.push_back(m.lookup->longLookup().hash(attribute->getReference()));
    }
    return m;
  }();
  return model;
}

// Each round builds a whole new index over the same trees, apart from the shared lookup in the
// model.
void Index(benchmark::State& state) {
  Model& model = ke7k();
  std::size_t entries = 0;
  double bytes = 0;
  for (auto _ : state) {
    auto lookup = hashlookup::createHashLookup(model.trees);
    const hashlookup::IndexCounts counts = lookup->counts();
    entries = counts.items + counts.attributes;
    bytes = static_cast<double>(counts.bytes);
    // Freeing the index is kept out of the figure, which is meant for the building alone.
    state.PauseTiming();
    lookup.reset();
    state.ResumeTiming();
  }
  state.counters["entries"] = static_cast<double>(entries);
  // Items and attributes both count as entries: 6,400,000 bytes over 100,000 entries would give
  // 64.
  state.counters["bytes_per_entry"] = bytes / static_cast<double>(entries);
}

void IndexAnchorWalk(benchmark::State& state) {
  Model& model = ke7k();
  for (auto _ : state) {
    std::size_t count = 0;
    for (const auto& tree : model.trees)
      count += countItems(*tree.root);
    // Keeps the compiler from dropping a walk whose result is not used otherwise.
    benchmark::DoNotOptimize(count);
  }
}

void AttributeHash(benchmark::State& state) {
  Model& model = ke7k();
  hashlookup::LongLookup& lookup = model.lookup->longLookup();
  // The references are fetched beforehand so that the loop times the hashing and not the making of
  // a reference.
  std::vector<zelk::AttributeReference> references;
  for (const zelk::Attribute* attribute : model.attributes)
    references.push_back(attribute->getReference());
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(lookup.hash(references[i]));
    // 7919 is prime, so the walk reaches every attribute before it repeats unless their number is
    // a multiple of 7919. The long stride avoids neighbours: with 20,000 attributes the indexes
    // run 0, 7919, 15838, 3757. The remainder needs a list that is not empty.
    i = (i + 7919) % model.attributes.size();
  }
}

void HashToAttribute(benchmark::State& state) {
  Model& model = ke7k();
  hashlookup::LongLookup& lookup = model.lookup->longLookup();
  std::size_t i = 0;
  // One reference is filled again in every round, so its construction is not part of the figure.
  zelk::AttributeReference found;
  for (auto _ : state) {
    lookup.attributeReference(found, model.hashes[i]);
    benchmark::DoNotOptimize(found);
    i = (i + 7919) % model.hashes.size();
  }
}

// Anchor for both directions of the lookup, with the same stride through the attributes. Every
// address asked for is in the map, so only successful finds are timed.
void AnchorUnorderedMap(benchmark::State& state) {
  Model& model = ke7k();
  // Static, because the library may call this function several times while it settles the number
  // of iterations, and the map needs building only once.
  static const std::unordered_map<const void*, std::uint64_t> map = [&model] {
    std::unordered_map<const void*, std::uint64_t> m;
    for (std::size_t i = 0; i < model.attributes.size(); ++i)
      m.emplace(model.attributes[i], model.hashes[i]);
    return m;
  }();
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(map.find(model.attributes[i]));
    i = (i + 7919) % model.attributes.size();
  }
}

// Starts from the hash alone, so the time covers finding the attribute as well as putting its path
// together.
void Path(benchmark::State& state) {
  Model& model = ke7k();
  hashlookup::LongLookup& lookup = model.lookup->longLookup();
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(lookup.path(model.hashes[i]));
    i = (i + 7919) % model.hashes.size();
  }
}

void PathAnchorWiden(benchmark::State& state) {
  // Built outside the loop, so that only the widening and its result are timed.
  const std::string path = "Mixer\\Channels\\101\\Functions\\Assign\\Parameters\\21 Bus Position\\Attributes\\Value";
  for (auto _ : state)
    benchmark::DoNotOptimize(plat::widenBytes(path));
}

std::vector<std::uint8_t> twoHundredBytes() {
  std::vector<std::uint8_t> bytes(200);
  // The cast keeps the low eight bits: index 8 gives 255, index 9 gives 286 and so 30. As 31 is
  // odd, no value repeats within the 200 bytes.
  for (std::size_t i = 0; i < bytes.size(); ++i)
    bytes[i] = static_cast<std::uint8_t>(i * 31 + 7);
  return bytes;
}

void HashLittle2_200(benchmark::State& state) {
  const std::vector<std::uint8_t> bytes = twoHundredBytes();
  for (auto _ : state) {
    // Both values are passed by reference and serve as seeds as well as results. Setting them to 0
    // in each round makes every round hash the same input.
    std::uint32_t primary = 0;
    std::uint32_t secondary = 0;
    hashLittle2(bytes.data(), bytes.size(), primary, secondary);
    benchmark::DoNotOptimize(primary);
    benchmark::DoNotOptimize(secondary);
  }
}

void HashBytes_200(benchmark::State& state) {
  const std::vector<std::uint8_t> bytes = twoHundredBytes();
  for (auto _ : state)
    benchmark::DoNotOptimize(hashBytes(bytes.data(), bytes.size(), 0));
}

// The two tree walks are long, so their rounds are fixed. The short cases below leave the number
// to the library.
BENCHMARK(Index)->Unit(benchmark::kMillisecond)->Iterations(zelkbench::count(5));
BENCHMARK(IndexAnchorWalk)->Unit(benchmark::kMillisecond)->Iterations(zelkbench::count(5));
BENCHMARK(AttributeHash);
BENCHMARK(HashToAttribute);
BENCHMARK(AnchorUnorderedMap);
BENCHMARK(Path);
BENCHMARK(PathAnchorWiden);
BENCHMARK(HashLittle2_200);
BENCHMARK(HashBytes_200);

}  // namespace

int main(int argc, char** argv) {
  // Each pair names a case and then its anchor, spelled as registered above. One map anchor serves
  // both hash directions. CPU time is compared, as no case here sets its own time.
  return zelkbench::runWithRatios(argc, argv,
                                  {{"Index", "IndexAnchorWalk"},
                                   {"AttributeHash", "AnchorUnorderedMap"},
                                   {"HashToAttribute", "AnchorUnorderedMap"},
                                   {"Path", "PathAnchorWiden"},
                                   {"HashLittle2_200", "HashBytes_200"}},
                                  zelkbench::Clock::kCpu);
}
