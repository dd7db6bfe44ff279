#pragma once

// The plug-in "HashLookup": turns references to the items and attributes of
// the model trees into stable numbers and back, so that snapshot files,
// clipboard entries and mirrored changes name them by hash instead of by
// path.
//
// It indexes the trees of the plug-ins it lists as weak dependencies (the
// status tree, the mixer, both desks, the control mapping, the core tree, the
// I/O and GPIO trees, the patch points, the strip logic, the isolation trees
// and the cue list), walked at its start in that order, depth first, and follows their dynamic
// collections while it runs. Items that a fixed collection gains after the
// start (the bays the surface driver adds) are found when a query on the
// main thread misses (at most one search every 100 ms). An item's path is
// its plug-in's name, then the collection and item names down to it
// ("Mixer\Channels\1"); the item hashes to pathHash(path, 0), its attribute
// N to pathHash(N, attributesSeed(item hash)) (zelk/HashBytes.h). The long
// lookup answers those 64-bit hashes; the short lookup their low 32 bits.
//
// A reference whose hash an earlier one in index order already holds (two
// items of one name in one collection, or two whose low halves meet in the
// short lookup) is refused by that lookup, as is a hash of 0: 0 always means
// none. References outside the indexed trees cannot be hashed.
//
// The service and both lookups live as long as the library; callers keep
// them and own none. After the plug-in's stop they know nothing. The index
// changes on the main thread; the lookups may be called from any thread.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/api.h"
#include "zelk/ItemReference.h"
#include "zelk/Plugin.h"
#include "zelk/PluginService.h"

namespace hashlookup {

// One lookup, its hashes Hash wide. The operations keep their order: callers
// in other libraries reach them by position.
template <class Hash>
class ZELK_EXPORT Lookup {
 public:
  // Whether the item is indexed and not refused.
  virtual bool containsReference(const zelk::ItemReference& item) const = 0;
  // Whether the hash names an item (0 never does).
  virtual bool containsHash(Hash hash) const = 0;
  // The item's hash; zelk::NotFoundException when containsReference is false.
  virtual Hash getHash(const zelk::ItemReference& item) const = 0;
  // The item the hash names; a null reference for a hash no item has.
  virtual void getReference(zelk::ItemReference& item, Hash hash) const = 0;
  // Whether the attribute is indexed and not refused.
  virtual bool canHash(const zelk::AttributeReference& attribute) const = 0;
  // Whether the hash names an attribute (0 never does).
  virtual bool containsAttributeHash(Hash hash) const = 0;
  // The attribute's hash; zelk::NotFoundException when canHash is false.
  virtual Hash hash(const zelk::AttributeReference& attribute) const = 0;
  // The attribute the hash names; a null reference for a hash no attribute has.
  virtual void attributeReference(zelk::AttributeReference& attribute, Hash hash) const = 0;
  // Paths are answered from the start on, so this adds nothing; always 0.
  virtual std::int32_t load() = 0;
  // Whether the hash names an item or an attribute.
  virtual bool containsPath(Hash hash) const = 0;
  // The path of the item or attribute the hash names ("Status\Categories\...
  // \Attributes\Value"); empty for an unknown hash.
  virtual std::wstring path(Hash hash) const = 0;
  // The attribute's hash into hash when it is indexed and not refused (true);
  // false, hash untouched, otherwise. One look into the index and no
  // reference made: canHash and hash in one, for callers that hash many.
  virtual bool tryHash(const zelk::Attribute& attribute, Hash& hash) const = 0;
  // tryHash of each of count attributes, in order: found[i] tells whether
  // hashes[i] was set. The index answers many at once faster than one by one.
  virtual void tryHashes(const zelk::Attribute* const* attributes, std::size_t count, Hash* hashes, bool* found) const {
    for (std::size_t i = 0; i < count; ++i) {
      found[i] = tryHash(*attributes[i], hashes[i]);
    }
  }

 protected:
  ~Lookup() = default;
};

using ShortLookup = Lookup<std::uint32_t>;
using LongLookup = Lookup<std::uint64_t>;

class ZELK_EXPORT HashLookup {
 public:
  // The 32-bit lookup (short attribute tables, short snapshot layout).
  virtual ShortLookup& shortLookup() = 0;
  // The 64-bit lookup (long attribute tables, long snapshot layout).
  virtual LongLookup& longLookup() = 0;

 protected:
  ~HashLookup() = default;
};

class ZELK_EXPORT ZelkHashLookup : public zelk::Plugin {
 public:
  static constexpr wchar_t pluginName[] = L"HashLookup";
  // The service; the same object for the life of the library.
  virtual HashLookup& service() = 0;

 protected:
  ~ZelkHashLookup() override = default;
};

// The service of the started plug-in, null when it is not loaded.
inline HashLookup* findHashLookup(zelk::Plugins& host) {
  auto* plugin = zelk::findPlugin<ZelkHashLookup>(host);
  return plugin != nullptr ? &plugin->service() : nullptr;
}

}  // namespace hashlookup
