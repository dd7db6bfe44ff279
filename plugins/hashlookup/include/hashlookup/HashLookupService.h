#pragma once

// HashLookup without a host, for programs that link the plug-in's code
// (target zelk_code_HashLookup): benchmarks and tools that index trees of
// their own. The lookups answer as the plug-in's do; what this makes belongs
// to the calling thread, which plays the main thread.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "hashlookup/HashLookup.h"

namespace zelk {
class GenericItem;
}

namespace hashlookup {

// A tree to index: the plug-in name its paths begin with, and its root.
struct IndexedTree {
  std::wstring pluginName;
  zelk::GenericItem* root;
};

// What an index holds: entries, the refused ones of each lookup, and the
// bytes of its entries, tables and kept names.
struct IndexCounts {
  std::size_t items = 0;
  std::size_t attributes = 0;
  std::size_t refusedShort = 0;
  std::size_t refusedLong = 0;
  std::size_t bytes = 0;
};

class OwnedHashLookup : public HashLookup {
 public:
  virtual IndexCounts counts() const = 0;
  virtual ~OwnedHashLookup() = default;
};

// Both lookups over the trees, indexed in order now and followed until the
// object is destroyed (before the trees).
std::unique_ptr<OwnedHashLookup> createHashLookup(const std::vector<IndexedTree>& trees);

}  // namespace hashlookup
