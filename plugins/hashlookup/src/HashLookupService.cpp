#include "HashLookupService.h"

#include <string>

#include "platform/debug_output.h"
#include "zelk/Plugins.h"

namespace hashlookup {

HashLookupService& HashLookupService::instance() {
  static HashLookupService service;
  return service;
}

void HashLookupService::start(zelk::Plugins& host, const std::vector<std::wstring>& treePlugins) {
  index_.clear();
  std::vector<IndexedTree> trees;
  for (const std::wstring& name : treePlugins) {
    zelk::Plugin* plugin = host.getPlugin(name);
    if (plugin != nullptr && plugin->getRoot() != nullptr) {
      trees.push_back({name, plugin->getRoot()});
    }
  }
  index_.build(trees);
  const IndexCounts counts = index_.counts();
  plat::debugOutput(L"HashLookup: " + std::to_wstring(trees.size()) + L" trees, " + std::to_wstring(counts.items) +
                    L" items, " + std::to_wstring(counts.attributes) + L" attributes indexed; refused: " +
                    std::to_wstring(counts.refusedLong) + L" by the 64-bit, " +
                    std::to_wstring(counts.refusedShort) + L" by the 32-bit lookup\n");
}

}  // namespace hashlookup
