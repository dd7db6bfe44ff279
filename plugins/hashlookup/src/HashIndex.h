#pragma once

// The index behind both lookups: every item and attribute of the indexed
// trees with its 64-bit path hash, found by address and by hash (64-bit and
// low 32 bits). Entries keep their parent's number, so a path is rebuilt from
// the names up to the root instead of being stored.
//
// The index changes on the thread that built it (the main thread): the start
// walk, the dynamic collections' sinks, and the search for grown fixed
// collections after a miss there. Every query may come from any thread; a
// reader-writer lock keeps them apart.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <shared_mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "SlotTable.h"
#include "hashlookup/HashLookupService.h"
#include "platform/mapped_block.h"
#include "zelk/HashBytes.h"

namespace zelk {
class GenericCollection;
class GenericDynamicCollection;
class GenericItem;
}  // namespace zelk

namespace hashlookup {

class CollectionWatch;

// The width a lookup answers in: the whole hash, or its low 32 bits.
enum class HashWidth { shortHashes, longHashes };

// What a hash or an address names.
enum class EntryKind : std::uint8_t { item, attribute };

class HashIndex {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;

  // rescanInterval: the least time between two searches for grown fixed
  // collections, so a run of misses does not walk the trees each time.
  explicit HashIndex(std::chrono::milliseconds rescanInterval = std::chrono::milliseconds(100), Clock clock = {});
  ~HashIndex();
  HashIndex(const HashIndex&) = delete;
  HashIndex& operator=(const HashIndex&) = delete;

  // Walks the trees in order, depth first (attributes, then fixed, then
  // dynamic collections of each item), and subscribes to every dynamic
  // collection. The calling thread owns the index from now on.
  void build(const std::vector<IndexedTree>& trees);
  // Unsubscribes and forgets everything.
  void clear();

  // The hash of the indexed, not refused item or attribute at that address,
  // in the width asked; false when there is none.
  bool hashOf(const void* target, EntryKind kind, HashWidth width, std::uint64_t& hash) const;
  // hashOf of each of count targets: hashes[i] and found[i]. One pass under
  // one lock that reads the tables ahead of its answers (a table larger than
  // the caches costs a memory read a look otherwise), then hashOf for the
  // ones not found, which rescans when due.
  void hashesOf(const void* const* targets, std::size_t count, EntryKind kind, HashWidth width, std::uint64_t* hashes,
                bool* found) const;
  // The address the hash names as that kind; null when it names none.
  void* targetOf(std::uint64_t hash, EntryKind kind, HashWidth width) const;
  // The path the hash names (item or attribute); empty when none.
  std::wstring pathOf(std::uint64_t hash, HashWidth width) const;
  bool knows(std::uint64_t hash, HashWidth width) const;

  IndexCounts counts() const;

  // What the dynamic collections' sinks report (owner thread).
  void itemAdded(std::uint32_t parent, const zelk::GenericDynamicCollection& collection, zelk::GenericItem& item);
  void itemRemoving(zelk::GenericItem& item);
  void itemRenamed(zelk::GenericItem& item);

 private:
  // 24 bytes an entry: the index holds about a million of them for the
  // largest model.
  struct Entry {
    const void* target = nullptr;  // the item or attribute
    std::uint64_t hash = 0;
    std::uint32_t parent = SlotTable::kNone;  // the item's entry; for a root, its tree's number
    // An item's collection in its parent: the fixed collection's index, or
    // the dynamic one's with kDynamicCollection added.
    std::uint16_t collection = 0;
    std::uint8_t flags = 0;
  };
  static constexpr std::uint16_t kDynamicCollection = 0x8000;
  enum Flag : std::uint8_t {
    kAttribute = 1,
    kRoot = 2,
    kDynamic = 4,  // an item of a dynamic collection: its name is kept in names_ (it can change)
    kRefusedShort = 8,
    kRefusedLong = 16,
  };
  static bool has(const Entry& entry, Flag flag) { return (entry.flags & flag) != 0; }
  static EntryKind kindOf(const Entry& entry) {
    return has(entry, kAttribute) ? EntryKind::attribute : EntryKind::item;
  }

  struct FixedCollection {
    const zelk::GenericCollection* collection;
    std::uint32_t parent;
    std::uint32_t count;
  };

  template <class Body>
  auto withRescan(Body body) const -> decltype(body());

  // path is the item's own; recordFixed: its fixed collections may grow
  // later (items outside dynamic collections). Into the index and its
  // tables at once.
  void indexItem(zelk::GenericItem& item, std::uint32_t parent, std::uint16_t collection, std::string& path,
                 bool recordFixed);
  // The one walk, over where it puts what it finds: the index itself (a
  // walk after the start) or entries numbered in advance (the start walk,
  // whose parts run on several threads).
  class IntoIndex;
  class IntoPlace;
  template <class Sink>
  static void indexItem(Sink& sink, zelk::GenericItem& item, std::uint32_t parent, std::uint16_t collection,
                        std::string& path, bool recordFixed);
  template <class Sink>
  static void indexChildren(Sink& sink, std::uint32_t itemEntry, zelk::GenericItem& item, std::string& path,
                            bool recordFixed);
  template <class Sink>
  static void indexAttributes(Sink& sink, std::uint32_t itemEntry, const zelk::GenericItem& item);
  template <class Sink>
  static void indexDynamic(Sink& sink, std::uint32_t itemEntry, zelk::GenericItem& item, std::string& path);
  // One part of the start walk: an item of a fixed collection of a root (or
  // of an item too large to be one part) with everything below it, its
  // entries from first on.
  struct StartPart {
    zelk::GenericItem* item = nullptr;
    std::uint32_t parent = 0;
    std::uint16_t collection = 0;
    std::string path;
    std::uint32_t first = 0;
    std::uint32_t count = 0;
    std::uint32_t attributes = 0;
    std::vector<std::pair<std::uint32_t, std::string>> names;
    std::vector<FixedCollection> fixed;
    std::vector<std::pair<zelk::GenericDynamicCollection*, std::uint32_t>> dynamic;
  };
  // Runs the work on each part, on as many threads as help; the first
  // exception is thrown again on the calling thread once all have ended.
  template <class Work>
  static void forEachPart(const std::vector<StartPart*>& parts, const Work& work);
  // An entry after the start walk: a free number first, and in the tables.
  std::uint32_t enterEntry(const Entry& entry);
  void removeEntry(std::uint32_t entry);
  // Enters the entry's hash in both tables, or marks it refused where an
  // earlier entry holds the hash.
  void enterHashes(std::uint32_t entry);
  // An entry with its 32-bit key in a table.
  struct KeyedEntry {
    std::uint32_t key;
    std::uint32_t entry;
  };
  // The entries from first on with their keys, in the order of the slots
  // their probes start at (the table's capacity split in parts, each part in
  // entry order), so entering them walks the table from its start to its end
  // and reads no entry. order holds room for every entry from first on and
  // is reused from one table to the next.
  template <class KeyOf>
  void inSlotOrder(std::uint32_t first, const SlotTable& table, const KeyOf& keyOf, KeyedEntry* order) const;
  // enterHashes for each of count entries, keyed by the low halves of their
  // hashes: an entry's own hash is read only where another entry has that
  // low half.
  void enterHashes(const KeyedEntry* keyed, std::size_t count);
  // Marks the entry refused by the short lookup, and by the long one too
  // when refusedLong, and traces it. Out of line: the entering of every
  // other entry keeps a small frame.
  [[gnu::noinline]] void refuse(std::uint32_t entry, bool refusedLong);
  void leaveHashes(std::uint32_t entry);
  void forgetSubtree(zelk::GenericItem& item, std::vector<std::unique_ptr<CollectionWatch>>& unwatched);
  void rehashSubtree(zelk::GenericItem& item, std::string& path);
  void watch(zelk::GenericDynamicCollection& collection, std::uint32_t parent);
  // True when a search ran and found new items.
  bool rescanIfDue();
  std::uint32_t entryAt(const void* target) const;
  // The entry the lookup of that width answers for the hash.
  std::uint32_t entryOf(std::uint64_t hash, HashWidth width) const;
  std::string narrowPathOf(std::uint32_t entry) const;
  const std::string& nameOf(std::uint32_t entry) const;
  bool onOwnerThread() const { return std::this_thread::get_id() == owner_; }

  const std::string& collectionNameOf(const Entry& entry) const;
  // The 32-bit key of an address in the table by address.
  static std::uint32_t addressKey(const void* target);
  std::uint32_t targetKey(std::uint32_t entry) const { return addressKey(entries_[entry].target); }
  static std::uint32_t lowHalf(std::uint64_t hash) { return static_cast<std::uint32_t>(hash); }

  mutable std::shared_mutex mutex_;
  std::atomic<std::thread::id> owner_{};  // read without the lock by every query
  std::vector<IndexedTree> trees_;
  std::vector<std::string> treeNames_;  // narrow plug-in names
  // A mapped block once it is large: its pages are faulted a huge page at a time.
  std::vector<Entry, plat::MappedAllocator<Entry>> entries_;
  std::vector<std::uint32_t> freeEntries_;
  SlotTable byTarget_;
  // By the low half of the hash: every entry the long lookup does not refuse
  // (those the short lookup refuses share their low half with another).
  SlotTable byHash_;
  std::unordered_map<std::uint32_t, std::string> names_;  // of items in dynamic collections
  // The item paths' hashes: the walks give paths that share their beginnings.
  zelk::PathHasher itemHashes_;
  std::vector<FixedCollection> fixedCollections_;
  std::unordered_map<const zelk::GenericDynamicCollection*, std::unique_ptr<CollectionWatch>> watches_;
  IndexCounts counts_;

  std::chrono::milliseconds rescanInterval_;
  Clock clock_;
  mutable std::chrono::steady_clock::time_point lastRescan_{};
};

}  // namespace hashlookup
