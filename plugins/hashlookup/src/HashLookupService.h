#pragma once

// The service of "HashLookup": the index and its two lookups. The plug-in
// object holds one for the life of the library, since callers keep the
// lookups they took; it fills the index at its start and empties it at its
// stop. Tests and benchmarks make their own.

#include <string>
#include <vector>

#include "HashIndex.h"
#include "LookupImpl.h"
#include "hashlookup/HashLookup.h"

namespace zelk {
class Plugins;
}

namespace hashlookup {

class HashLookupService final : public HashLookup {
 public:
  HashLookupService() = default;

  ShortLookup& shortLookup() override { return shortLookup_; }
  LongLookup& longLookup() override { return longLookup_; }

  // Indexes the trees of the named plug-ins that are loaded, in that order.
  void start(zelk::Plugins& host, const std::vector<std::wstring>& treePlugins);
  void start(const std::vector<IndexedTree>& trees);
  void stop() { index_.clear(); }
  const HashIndex& index() const { return index_; }

 private:
  HashIndex index_;
  LookupImpl<std::uint32_t, HashWidth::shortHashes> shortLookup_{index_};
  LookupImpl<std::uint64_t, HashWidth::longHashes> longLookup_{index_};
};

}  // namespace hashlookup
