#include "HashIndex.h"

#include <cstdio>
#include <mutex>

#include "CollectionWatch.h"
#include "platform/debug_output.h"
#include "platform/text.h"
#include "zelk/Attribute.h"
#include "zelk/Collection.h"
#include "zelk/DynamicCollection.h"
#include "zelk/HashBytes.h"
#include "zelk/Item.h"

namespace hashlookup {

namespace indexwalk {

constexpr std::uint64_t kLowHalf = 0xFFFFFFFFu;

// A path grows by "\collection\item" on the way down and shrinks back.
class PathStep {
 public:
  PathStep(std::string& path, const std::string& collection, const std::string& item)
      : path_(path), length_(path.size()) {
    path_.append(1, '\\').append(collection).append(1, '\\').append(item);
  }
  ~PathStep() { path_.resize(length_); }
  PathStep(const PathStep&) = delete;
  PathStep& operator=(const PathStep&) = delete;

 private:
  std::string& path_;
  std::size_t length_;
};

}  // namespace indexwalk

using indexwalk::kLowHalf;
using indexwalk::PathStep;

HashIndex::HashIndex(std::chrono::milliseconds rescanInterval, Clock clock)
    : rescanInterval_(rescanInterval), clock_(std::move(clock)) {
  if (!clock_) {
    clock_ = [] { return std::chrono::steady_clock::now(); };
  }
}

HashIndex::~HashIndex() { clear(); }

std::uint64_t HashIndex::targetKey(std::uint32_t entry) const {
  return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(entries_[entry].target));
}

void HashIndex::build(const std::vector<IndexedTree>& trees) {
  std::unique_lock lock(mutex_);
  owner_ = std::this_thread::get_id();
  for (const IndexedTree& tree : trees) {
    if (tree.root == nullptr) {
      continue;
    }
    const auto number = static_cast<std::uint32_t>(trees_.size());
    trees_.push_back(tree);
    treeNames_.push_back(plat::narrowLow8(tree.pluginName));
    std::string path = treeNames_.back();
    Entry root;
    root.target = static_cast<const void*>(tree.root);
    root.root = true;
    root.parent = number;
    root.hash = pathHash(std::string_view(path), 0);
    const std::uint32_t entry = addEntry(root);
    enterHashes(entry);
    indexChildren(entry, *tree.root, path, true);
  }
}

void HashIndex::clear() {
  decltype(watches_) watches;
  {
    std::unique_lock lock(mutex_);
    watches.swap(watches_);
    trees_.clear();
    treeNames_.clear();
    entries_.clear();
    entries_.shrink_to_fit();
    freeEntries_.clear();
    byTarget_.clear();
    byLong_.clear();
    byShort_.clear();
    names_.clear();
    fixedCollections_.clear();
    fixedCollections_.shrink_to_fit();
    counts_ = {};
  }
  // Unsubscribed outside the lock: nothing the sinks do can wait on it then.
  watches.clear();
}

void HashIndex::indexItem(zelk::GenericItem& item, std::uint32_t parent, const std::string* collection,
                          bool dynamic, std::string& path, bool recordFixed) {
  Entry entry;
  entry.target = static_cast<const void*>(&item);
  entry.collection = collection;
  entry.parent = parent;
  entry.dynamic = dynamic;
  entry.hash = pathHash(std::string_view(path), 0);
  const std::uint32_t number = addEntry(entry);
  if (dynamic) {
    names_[number] = item.getName();
  }
  enterHashes(number);
  indexChildren(number, item, path, recordFixed);
}

void HashIndex::indexChildren(std::uint32_t itemEntry, zelk::GenericItem& item, std::string& path,
                              bool recordFixed) {
  const std::uint64_t seed = attributesSeed(entries_[itemEntry].hash);
  const zelk::Attributes& attributes = item.getAttributes();
  for (std::size_t i = 0; i < attributes.getCount(); ++i) {
    const zelk::Attribute& attribute = attributes.getAt(i);
    Entry entry;
    entry.target = static_cast<const void*>(&attribute);
    entry.kind = EntryKind::attribute;
    entry.parent = itemEntry;
    entry.hash = pathHash(std::string_view(attribute.getName()), seed);
    enterHashes(addEntry(entry));
  }
  for (std::size_t c = 0; c < item.getCollectionCount(); ++c) {
    zelk::GenericCollection& collection = item.getCollection(c);
    const std::size_t count = collection.getCount();
    if (recordFixed) {
      fixedCollections_.push_back({&collection, itemEntry, static_cast<std::uint32_t>(count)});
    }
    for (std::size_t i = 0; i < count; ++i) {
      zelk::GenericItem& child = collection.getAt(i);
      PathStep step(path, collection.getName(), child.getName());
      indexItem(child, itemEntry, &collection.getName(), false, path, recordFixed);
    }
  }
  for (std::size_t d = 0; d < item.getDynamicCollectionCount(); ++d) {
    zelk::GenericDynamicCollection& collection = item.getDynamicCollection(d);
    watch(collection, itemEntry);
    std::unique_ptr<zelk::GenericDynamicCollectionIterator> it(collection.iterator());
    for (; !it->atEnd(); it->next()) {
      zelk::GenericItem& child = *it->current();
      PathStep step(path, collection.name(), child.getName());
      indexItem(child, itemEntry, &collection.name(), true, path, false);
    }
  }
}

std::uint32_t HashIndex::addEntry(const Entry& entry) {
  std::uint32_t number;
  if (!freeEntries_.empty()) {
    number = freeEntries_.back();
    freeEntries_.pop_back();
    entries_[number] = entry;
  } else {
    number = static_cast<std::uint32_t>(entries_.size());
    entries_.push_back(entry);
  }
  byTarget_.insert(number, [this](std::uint32_t e) { return targetKey(e); });
  ++(entry.kind == EntryKind::item ? counts_.items : counts_.attributes);
  return number;
}

void HashIndex::removeEntry(std::uint32_t number) {
  leaveHashes(number);
  byTarget_.erase(number, [this](std::uint32_t e) { return targetKey(e); });
  --(entries_[number].kind == EntryKind::item ? counts_.items : counts_.attributes);
  if (entries_[number].dynamic) {
    names_.erase(number);
  }
  entries_[number] = Entry();
  entries_[number].free = true;
  freeEntries_.push_back(number);
}

void HashIndex::enterHashes(std::uint32_t number) {
  Entry& entry = entries_[number];
  const auto longKey = [this](std::uint32_t e) { return entries_[e].hash; };
  const auto shortKey = [this](std::uint32_t e) { return entries_[e].hash & kLowHalf; };
  entry.refusedLong = entry.hash == 0 || byLong_.find(entry.hash, longKey) != SlotTable::kNone;
  if (!entry.refusedLong) {
    byLong_.insert(number, longKey);
  }
  const std::uint64_t low = entry.hash & kLowHalf;
  entry.refusedShort = low == 0 || byShort_.find(low, shortKey) != SlotTable::kNone;
  if (!entry.refusedShort) {
    byShort_.insert(number, shortKey);
  }
  if (entry.refusedLong || entry.refusedShort) {
    counts_.refusedLong += entry.refusedLong ? 1 : 0;
    counts_.refusedShort += entry.refusedShort ? 1 : 0;
    char hash[24];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(entry.hash));
    plat::debugOutput(L"HashLookup: \"" + plat::widenBytes(narrowPathOf(number)) + L"\" (" +
                      plat::widenBytes(hash) + L") refused by the " +
                      (entry.refusedLong ? L"64-bit and 32-bit lookups" : L"32-bit lookup") +
                      L": an earlier entry has its hash\n");
  }
}

void HashIndex::leaveHashes(std::uint32_t number) {
  Entry& entry = entries_[number];
  if (entry.refusedLong) {
    --counts_.refusedLong;
  } else {
    byLong_.erase(number, [this](std::uint32_t e) { return entries_[e].hash; });
  }
  if (entry.refusedShort) {
    --counts_.refusedShort;
  } else {
    byShort_.erase(number, [this](std::uint32_t e) { return entries_[e].hash & kLowHalf; });
  }
  entry.refusedLong = false;
  entry.refusedShort = false;
}

void HashIndex::watch(zelk::GenericDynamicCollection& collection, std::uint32_t parent) {
  auto& slot = watches_[&collection];
  if (!slot) {
    slot = std::make_unique<CollectionWatch>(*this, collection, parent);
  }
}

std::uint32_t HashIndex::entryAt(const void* target) const {
  const auto key = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(target));
  return byTarget_.find(key, [this](std::uint32_t e) { return targetKey(e); });
}

std::uint32_t HashIndex::entryOf(std::uint64_t hash, HashWidth width) const {
  if (width == HashWidth::longHashes) {
    return byLong_.find(hash, [this](std::uint32_t e) { return entries_[e].hash; });
  }
  if (hash > kLowHalf) {
    return SlotTable::kNone;
  }
  return byShort_.find(hash, [this](std::uint32_t e) { return entries_[e].hash & kLowHalf; });
}

const std::string& HashIndex::nameOf(std::uint32_t number) const {
  const Entry& entry = entries_[number];
  if (entry.root) {
    return treeNames_[entry.parent];
  }
  if (entry.dynamic) {
    return names_.at(number);
  }
  if (entry.kind == EntryKind::attribute) {
    return static_cast<const zelk::Attribute*>(entry.target)->getName();
  }
  return static_cast<const zelk::GenericItem*>(entry.target)->getName();
}

std::string HashIndex::narrowPathOf(std::uint32_t number) const {
  std::vector<std::uint32_t> chain;
  for (std::uint32_t at = number; !entries_[at].root; at = entries_[at].parent) {
    chain.push_back(at);
  }
  std::uint32_t root = chain.empty() ? number : entries_[chain.back()].parent;
  std::string path = nameOf(root);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const Entry& entry = entries_[*it];
    if (entry.kind == EntryKind::attribute) {
      path.append("\\Attributes\\");
    } else {
      path.append(1, '\\').append(*entry.collection).append(1, '\\');
    }
    path.append(nameOf(*it));
  }
  return path;
}

template <class Body>
auto HashIndex::withRescan(Body body) const -> decltype(body()) {
  {
    std::shared_lock lock(mutex_);
    auto result = body();
    if (result) {
      return result;
    }
  }
  if (!const_cast<HashIndex*>(this)->rescanIfDue()) {
    return {};
  }
  std::shared_lock lock(mutex_);
  return body();
}

bool HashIndex::hashOf(const void* target, EntryKind kind, HashWidth width, std::uint64_t& hash) const {
  if (target == nullptr) {
    return false;
  }
  const std::optional<std::uint64_t> found = withRescan([&]() -> std::optional<std::uint64_t> {
    const std::uint32_t number = entryAt(target);
    if (number == SlotTable::kNone) {
      return std::nullopt;
    }
    const Entry& entry = entries_[number];
    const bool refused = width == HashWidth::longHashes ? entry.refusedLong : entry.refusedShort;
    if (entry.kind != kind || refused) {
      return std::nullopt;
    }
    return width == HashWidth::longHashes ? entry.hash : entry.hash & kLowHalf;
  });
  if (found) {
    hash = *found;
  }
  return found.has_value();
}

void* HashIndex::targetOf(std::uint64_t hash, EntryKind kind, HashWidth width) const {
  if (hash == 0) {
    return nullptr;
  }
  return withRescan([&]() -> void* {
    const std::uint32_t number = entryOf(hash, width);
    if (number == SlotTable::kNone || entries_[number].kind != kind) {
      return nullptr;
    }
    return const_cast<void*>(entries_[number].target);
  });
}

bool HashIndex::knows(std::uint64_t hash, HashWidth width) const {
  if (hash == 0) {
    return false;
  }
  return withRescan([&] { return entryOf(hash, width) != SlotTable::kNone; });
}

std::wstring HashIndex::pathOf(std::uint64_t hash, HashWidth width) const {
  if (hash == 0) {
    return {};
  }
  const std::optional<std::string> path = withRescan([&]() -> std::optional<std::string> {
    const std::uint32_t number = entryOf(hash, width);
    if (number == SlotTable::kNone) {
      return std::nullopt;
    }
    return narrowPathOf(number);
  });
  return path ? plat::widenBytes(*path) : std::wstring();
}

IndexCounts HashIndex::counts() const {
  std::shared_lock lock(mutex_);
  IndexCounts counts = counts_;
  counts.bytes = entries_.capacity() * sizeof(Entry) + freeEntries_.capacity() * sizeof(std::uint32_t) +
                 byTarget_.bytes() + byLong_.bytes() + byShort_.bytes() +
                 fixedCollections_.capacity() * sizeof(FixedCollection);
  for (const auto& [number, name] : names_) {
    counts.bytes += sizeof(number) + sizeof(name) + name.capacity() + 2 * sizeof(void*);
  }
  return counts;
}

bool HashIndex::rescanIfDue() {
  if (!onOwnerThread()) {
    return false;
  }
  std::unique_lock lock(mutex_);
  const auto now = clock_();
  if (trees_.empty() || (lastRescan_ != std::chrono::steady_clock::time_point{} && now - lastRescan_ < rescanInterval_)) {
    return false;
  }
  lastRescan_ = now;
  bool found = false;
  // By number: indexing a grown collection may record more.
  for (std::size_t k = 0; k < fixedCollections_.size(); ++k) {
    const FixedCollection record = fixedCollections_[k];
    auto& collection = const_cast<zelk::GenericCollection&>(*record.collection);
    const std::size_t count = collection.getCount();
    if (count == record.count) {
      continue;
    }
    fixedCollections_[k].count = static_cast<std::uint32_t>(count);
    std::string path = narrowPathOf(record.parent);
    for (std::size_t i = 0; i < count; ++i) {
      zelk::GenericItem& child = collection.getAt(i);
      if (entryAt(&child) != SlotTable::kNone) {
        continue;
      }
      PathStep step(path, collection.getName(), child.getName());
      indexItem(child, record.parent, &collection.getName(), false, path, true);
      found = true;
    }
  }
  return found;
}

void HashIndex::itemAdded(std::uint32_t parent, const zelk::GenericDynamicCollection& collection,
                          zelk::GenericItem& item) {
  std::unique_lock lock(mutex_);
  if (entryAt(&item) != SlotTable::kNone) {
    return;
  }
  std::string path = narrowPathOf(parent);
  PathStep step(path, collection.name(), item.getName());
  indexItem(item, parent, &collection.name(), true, path, false);
}

void HashIndex::itemRemoving(zelk::GenericItem& item) {
  std::vector<std::unique_ptr<CollectionWatch>> unwatched;
  {
    std::unique_lock lock(mutex_);
    forgetSubtree(item, unwatched);
  }
}

void HashIndex::forgetSubtree(zelk::GenericItem& item, std::vector<std::unique_ptr<CollectionWatch>>& unwatched) {
  const std::uint32_t number = entryAt(&item);
  if (number == SlotTable::kNone) {
    return;
  }
  const zelk::Attributes& attributes = item.getAttributes();
  for (std::size_t i = 0; i < attributes.getCount(); ++i) {
    const std::uint32_t attribute = entryAt(&attributes.getAt(i));
    if (attribute != SlotTable::kNone) {
      removeEntry(attribute);
    }
  }
  for (std::size_t c = 0; c < item.getCollectionCount(); ++c) {
    zelk::GenericCollection& collection = item.getCollection(c);
    for (std::size_t i = 0; i < collection.getCount(); ++i) {
      forgetSubtree(collection.getAt(i), unwatched);
    }
  }
  for (std::size_t d = 0; d < item.getDynamicCollectionCount(); ++d) {
    zelk::GenericDynamicCollection& collection = item.getDynamicCollection(d);
    const auto watched = watches_.find(&collection);
    if (watched != watches_.end()) {
      unwatched.push_back(std::move(watched->second));
      watches_.erase(watched);
    }
    std::unique_ptr<zelk::GenericDynamicCollectionIterator> it(collection.iterator());
    for (; !it->atEnd(); it->next()) {
      forgetSubtree(*it->current(), unwatched);
    }
  }
  removeEntry(number);
}

void HashIndex::itemRenamed(zelk::GenericItem& item) {
  std::unique_lock lock(mutex_);
  const std::uint32_t number = entryAt(&item);
  if (number == SlotTable::kNone) {
    return;
  }
  if (entries_[number].dynamic) {
    names_[number] = item.getName();
  }
  std::string path = narrowPathOf(number);
  rehashSubtree(item, path);
}

void HashIndex::rehashSubtree(zelk::GenericItem& item, std::string& path) {
  const std::uint32_t number = entryAt(&item);
  if (number == SlotTable::kNone) {
    return;
  }
  leaveHashes(number);
  entries_[number].hash = pathHash(std::string_view(path), 0);
  enterHashes(number);
  const std::uint64_t seed = attributesSeed(entries_[number].hash);
  const zelk::Attributes& attributes = item.getAttributes();
  for (std::size_t i = 0; i < attributes.getCount(); ++i) {
    const zelk::Attribute& attribute = attributes.getAt(i);
    const std::uint32_t entry = entryAt(&attribute);
    if (entry != SlotTable::kNone) {
      leaveHashes(entry);
      entries_[entry].hash = pathHash(std::string_view(attribute.getName()), seed);
      enterHashes(entry);
    }
  }
  for (std::size_t c = 0; c < item.getCollectionCount(); ++c) {
    zelk::GenericCollection& collection = item.getCollection(c);
    for (std::size_t i = 0; i < collection.getCount(); ++i) {
      zelk::GenericItem& child = collection.getAt(i);
      PathStep step(path, collection.getName(), child.getName());
      rehashSubtree(child, path);
    }
  }
  for (std::size_t d = 0; d < item.getDynamicCollectionCount(); ++d) {
    zelk::GenericDynamicCollection& collection = item.getDynamicCollection(d);
    std::unique_ptr<zelk::GenericDynamicCollectionIterator> it(collection.iterator());
    for (; !it->atEnd(); it->next()) {
      zelk::GenericItem& child = *it->current();
      PathStep step(path, collection.name(), child.getName());
      rehashSubtree(child, path);
    }
  }
}

}  // namespace hashlookup
