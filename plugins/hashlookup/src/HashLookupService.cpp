/*
 * Fills the index from the trees of the plug-ins the host has loaded, and offers the same two
 * lookups without a host, through an object with an index of its own. Both ways end in
 * start(trees), which empties the index first, so a second start replaces the first. The calling
 * thread owns the index from then on.
 */
#include "HashLookupService.h"

#include <chrono>
#include <string>

#include "platform/debug_output.h"
#include "zelk/Plugins.h"

namespace hashlookup {

void HashLookupService::start(const std::vector<IndexedTree>& trees) {
  index_.clear();
  index_.build(trees);
}

void HashLookupService::start(zelk::Plugins& host, const std::vector<std::wstring>& treePlugins) {
  std::vector<IndexedTree> trees;
  for (const std::wstring& name : treePlugins) {
    zelk::Plugin* plugin = host.getPlugin(name);
    // A plug-in not loaded, or without a root, is passed over. The order of the rest matters:
    // where two paths share a hash, the entry indexed earlier keeps it.
    if (plugin != nullptr && plugin->getRoot() != nullptr) {
      trees.push_back({name, plugin->getRoot()});
    }
  }
  const auto began = std::chrono::steady_clock::now();
  start(trees);
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began);
  const IndexCounts counts = index_.counts();
  plat::debugOutput(L"HashLookup: " + std::to_wstring(trees.size()) + L" trees, " + std::to_wstring(counts.items) +
                    L" items, " + std::to_wstring(counts.attributes) + L" attributes indexed; refused: " +
                    std::to_wstring(counts.refusedLong) + L" by the 64-bit, " + std::to_wstring(counts.refusedShort) +
                    L" by the 32-bit lookup; " + std::to_wstring(took.count()) + L" ms\n");
}

namespace {

class OwnedHashLookupImpl final : public OwnedHashLookup {
 public:
  explicit OwnedHashLookupImpl(const std::vector<IndexedTree>& trees) { service_.start(trees); }
  ShortLookup& shortLookup() override { return service_.shortLookup(); }
  LongLookup& longLookup() override { return service_.longLookup(); }
  IndexCounts counts() const override { return service_.index().counts(); }

 private:
  // Both lookups handed out live inside this member, so they end with the owning object.
  HashLookupService service_;
};

}  // namespace

std::unique_ptr<OwnedHashLookup> createHashLookup(const std::vector<IndexedTree>& trees) {
  return std::make_unique<OwnedHashLookupImpl>(trees);
}

}  // namespace hashlookup
