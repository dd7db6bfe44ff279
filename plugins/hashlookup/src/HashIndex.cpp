#include "HashIndex.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <deque>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <utility>

#include "CollectionWatch.h"
#include "platform/debug_output.h"
#include "platform/text.h"
#include "platform/thread.h"
#include "zelk/Attribute.h"
#include "zelk/Collection.h"
#include "zelk/DynamicCollection.h"
#include "zelk/HashBytes.h"
#include "zelk/Item.h"

namespace hashlookup {

namespace indexwalk {

constexpr std::uint64_t kLowHalf = 0xFFFFFFFFu;
constexpr std::string_view kAttributesStep = "\\Attributes\\";

// Copies the text to end just before it and returns where it starts.
char* putBefore(char* end, std::string_view text) {
  end -= text.size();
  std::memcpy(end, text.data(), text.size());
  return end;
}

// "\collection\item" after the path.
void appendStep(std::string& path, const std::string& collection, const std::string& item) {
  path.append(1, '\\').append(collection).append(1, '\\').append(item);
}

// A path grows by a step on the way down and shrinks back.
class PathStep {
 public:
  PathStep(std::string& path, const std::string& collection, const std::string& item)
      : path_(path), length_(path.size()) {
    appendStep(path_, collection, item);
  }
  ~PathStep() { path_.resize(length_); }
  PathStep(const PathStep&) = delete;
  PathStep& operator=(const PathStep&) = delete;

 private:
  std::string& path_;
  std::size_t length_;
};

// Items and attributes below and with the item: what the start walk will enter.
std::size_t countEntries(const zelk::GenericItem& item) {
  std::size_t count = 1 + item.getAttributes().getCount();
  const std::size_t collections = item.getCollectionCount();
  for (std::size_t c = 0; c < collections; ++c) {
    const zelk::GenericCollection& collection = item.getCollection(c);
    const std::size_t items = collection.getCount();
    for (std::size_t i = 0; i < items; ++i) {
      count += countEntries(collection.getAt(i));
    }
  }
  for (std::size_t d = 0; d < item.getDynamicCollectionCount(); ++d) {
    std::unique_ptr<zelk::GenericDynamicCollectionConstIterator> it(item.getDynamicCollection(d).iterator());
    for (; !it->atEnd(); it->next()) {
      count += countEntries(*it->current());
    }
  }
  return count;
}

}  // namespace indexwalk

using indexwalk::appendStep;
using indexwalk::kAttributesStep;
using indexwalk::kLowHalf;
using indexwalk::PathStep;
using indexwalk::putBefore;

HashIndex::HashIndex(std::chrono::milliseconds rescanInterval, Clock clock)
    : rescanInterval_(rescanInterval), clock_(std::move(clock)) {
  if (!clock_) {
    clock_ = [] { return std::chrono::steady_clock::now(); };
  }
}

HashIndex::~HashIndex() { clear(); }

std::uint32_t HashIndex::addressKey(const void* target) {
  // Items and attributes are at least eight bytes apart, so the key of any
  // two within 32 GiB of each other differs; the table spreads the keys
  // itself, and a shared key only costs a compare of the addresses.
  const auto address = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(target));
  return static_cast<std::uint32_t>(address >> 3);
}

// The walk into the index: an entry takes a free number and goes into the
// tables at once. Owner thread.
class HashIndex::IntoIndex {
 public:
  explicit IntoIndex(HashIndex& index) : index_(index) {}
  std::uint32_t add(const Entry& entry, const std::string* dynamicName) {
    const std::uint32_t number = index_.enterEntry(entry);
    // A refused hash is traced with its path, which reads the name.
    if (dynamicName != nullptr) {
      index_.names_[number] = *dynamicName;
    }
    index_.enterHashes(number);
    return number;
  }
  std::uint64_t hashOf(std::uint32_t number) const { return index_.entries_[number].hash; }
  std::uint64_t itemHash(const std::string& path) { return index_.itemHashes_(path); }
  void fixed(const zelk::GenericCollection& collection, std::uint32_t parent, std::uint32_t count) {
    index_.fixedCollections_.push_back({&collection, parent, count});
  }
  void dynamic(zelk::GenericDynamicCollection& collection, std::uint32_t parent) { index_.watch(collection, parent); }

 private:
  HashIndex& index_;
};

// The start walk's: entries go to the numbers laid out for the part, in
// order; what needs the index (names, collections to search again or to
// watch) is kept in the part for the owner thread. Any thread, one part
// each.
class HashIndex::IntoPlace {
 public:
  IntoPlace(Entry* entries, StartPart& part, zelk::PathHasher& hasher)
      : entries_(entries), part_(part), next_(part.first), hasher_(hasher) {}
  std::uint32_t add(const Entry& entry, const std::string* dynamicName) {
    // The numbers were counted on the same trees, which only the owner
    // thread changes, and it is walking them.
    if (next_ == part_.first + part_.count) {
      throw std::logic_error("an indexed tree changed during the start walk");
    }
    const std::uint32_t number = next_++;
    entries_[number] = entry;
    if (dynamicName != nullptr) {
      part_.names.emplace_back(number, *dynamicName);
    }
    part_.attributes += has(entry, kAttribute) ? 1 : 0;
    return number;
  }
  std::uint64_t hashOf(std::uint32_t number) const { return entries_[number].hash; }
  std::uint64_t itemHash(const std::string& path) { return hasher_(path); }
  void fixed(const zelk::GenericCollection& collection, std::uint32_t parent, std::uint32_t count) {
    part_.fixed.push_back({&collection, parent, count});
  }
  void dynamic(zelk::GenericDynamicCollection& collection, std::uint32_t parent) {
    part_.dynamic.emplace_back(&collection, parent);
  }

 private:
  Entry* entries_;
  StartPart& part_;
  std::uint32_t next_;
  zelk::PathHasher& hasher_;
};

namespace {

// The system's zeroing of the fresh blocks a build is about to fill, done by
// helper threads while the build walks the trees: a large console's index
// takes some 60 MB of them, which the thread that fills them would otherwise
// fault page after page. The regions are taken 4 MiB at a time, in the
// order given; a region the builder is filling from its start already is
// taken from its end. The helpers are joined when this goes; whatever they
// did not reach the builder faults as it would have.
class Populating {
 public:
  struct Region {
    void* block;
    std::size_t bytes;
    bool fromTheEnd;
  };

  Populating(const std::vector<Region>& regions, std::size_t helpers) {
    constexpr std::size_t kPiece = std::size_t{4} << 20;
    for (const Region& region : regions) {
      if (region.block == nullptr || !plat::isMappedSize(region.bytes)) continue;
      const std::size_t pieces = (region.bytes + kPiece - 1) / kPiece;
      for (std::size_t i = 0; i < pieces; ++i) {
        const std::size_t piece = region.fromTheEnd ? pieces - 1 - i : i;
        const std::size_t offset = piece * kPiece;
        pieces_.push_back({static_cast<char*>(region.block) + offset, std::min(kPiece, region.bytes - offset)});
      }
    }
    helpers = std::min(helpers, pieces_.size());
    for (std::size_t h = 0; h < helpers; ++h) {
      try {
        threads_.push_back(plat::Thread::start(L"HashLookup pages", [this] {
          for (std::size_t i = next_++; i < pieces_.size(); i = next_++) {
            plat::populateBlock(pieces_[i].first, pieces_[i].second);
          }
          return std::uint32_t{0};
        }));
      } catch (const std::system_error&) {
        break;  // the helpers there are take the pieces
      }
    }
  }
  ~Populating() {
    next_ = pieces_.size();
    for (const std::unique_ptr<plat::Thread>& thread : threads_) {
      thread->join();
    }
  }
  Populating(const Populating&) = delete;
  Populating& operator=(const Populating&) = delete;

 private:
  std::vector<std::pair<void*, std::size_t>> pieces_;
  std::atomic<std::size_t> next_{0};
  std::vector<std::unique_ptr<plat::Thread>> threads_;
};

}  // namespace

template <class Work>
void HashIndex::forEachPart(const std::vector<StartPart*>& parts, const Work& work) {
  std::atomic<std::size_t> next{0};
  std::mutex failed;
  std::exception_ptr failure;
  const auto run = [&] {
    // Each thread resumes the hashes of its own paths.
    zelk::PathHasher hasher;
    for (std::size_t i = next++; i < parts.size(); i = next++) {
      try {
        work(*parts[i], hasher);
      } catch (...) {
        const std::lock_guard lock(failed);
        if (!failure) {
          failure = std::current_exception();
        }
        next = parts.size();
      }
    }
  };
  // A helper for every 64 parts, up to seven and the processors but this
  // one: the walk of a small index is over before a thread would start.
  const std::size_t processors = std::max(1U, std::thread::hardware_concurrency());
  const std::size_t helpers = std::min({processors - 1, std::size_t{7}, parts.size() / 64});
  std::vector<std::unique_ptr<plat::Thread>> threads;
  for (std::size_t h = 0; h < helpers; ++h) {
    try {
      threads.push_back(plat::Thread::start(L"HashLookup walk", [&run] {
        run();
        return std::uint32_t{0};
      }));
    } catch (const std::system_error&) {
      break;  // the threads there are share the parts
    }
  }
  run();
  for (const std::unique_ptr<plat::Thread>& thread : threads) {
    thread->join();
  }
  if (failure) {
    std::rethrow_exception(failure);
  }
}

void HashIndex::build(const std::vector<IndexedTree>& trees) {
  std::unique_lock lock(mutex_);
  owner_ = std::this_thread::get_id();
  // The trees are laid out as slices in the order of one walk of them, depth
  // first, and numbered so. A part is an item with all below it, walked on
  // any thread into the numbers laid out for it. A node is a root, or an
  // item too large to be one part (an isolation tree holds half the index):
  // its own entry with its attributes and its dynamic collections are walked
  // here, and the items of its fixed collections are parts, or nodes again.
  struct Node {
    zelk::GenericItem* item;
    bool root;
    std::uint32_t parent;  // a root: its tree's number; else the node it is in
    std::uint16_t collection;
    std::string path;
    std::uint32_t number = 0;  // the item's entry
    StartPart own;             // the item and its attributes
    StartPart dynamic;
  };
  enum class SliceKind { own, part, dynamic };
  struct Slice {
    SliceKind kind;
    std::size_t index;   // into nodes, or parts
    std::uint32_t node;  // the node a part is in
  };
  std::deque<Node> nodes;
  std::deque<StartPart> parts;
  std::vector<Slice> slices;
  // A node's slices in the walk's order: its own, its fixed collections'
  // items as parts (each to be counted), its dynamic collections.
  const auto expand = [&](std::size_t node, std::vector<StartPart*>& made) {
    std::vector<Slice> layout{{SliceKind::own, node, 0}};
    Node& n = nodes[node];
    for (std::size_t c = 0; c < n.item->getCollectionCount(); ++c) {
      zelk::GenericCollection& collection = n.item->getCollection(c);
      const std::size_t count = collection.getCount();
      for (std::size_t i = 0; i < count; ++i) {
        StartPart& part = parts.emplace_back();
        part.item = &collection.getAt(i);
        part.collection = static_cast<std::uint16_t>(c);
        part.path = n.path;
        appendStep(part.path, collection.getName(), part.item->getName());
        layout.push_back({SliceKind::part, parts.size() - 1, static_cast<std::uint32_t>(node)});
        made.push_back(&part);
      }
    }
    layout.push_back({SliceKind::dynamic, node, 0});
    for (std::size_t d = 0; d < n.item->getDynamicCollectionCount(); ++d) {
      std::unique_ptr<zelk::GenericDynamicCollectionConstIterator> it(
          std::as_const(*n.item).getDynamicCollection(d).iterator());
      for (; !it->atEnd(); it->next()) {
        n.dynamic.count += static_cast<std::uint32_t>(indexwalk::countEntries(*it->current()));
      }
    }
    n.own.count = static_cast<std::uint32_t>(1 + n.item->getAttributes().getCount());
    return layout;
  };
  std::vector<StartPart*> counting;
  for (const IndexedTree& tree : trees) {
    if (tree.root == nullptr) {
      continue;
    }
    const auto number = static_cast<std::uint32_t>(trees_.size());
    trees_.push_back(tree);
    treeNames_.push_back(plat::narrowLow8(tree.pluginName));
    nodes.push_back(Node{tree.root, true, number, 0, treeNames_.back(), 0, {}, {}});
    const std::vector<Slice> layout = expand(nodes.size() - 1, counting);
    slices.insert(slices.end(), layout.begin(), layout.end());
  }
  forEachPart(counting, [](StartPart& part, zelk::PathHasher&) {
    part.count = static_cast<std::uint32_t>(indexwalk::countEntries(*part.item));
  });
  // A part larger than a share of the whole that the walk's threads could
  // not balance is split, level by level.
  std::size_t total = 0;
  for (const Slice& slice : slices) {
    total += slice.kind == SliceKind::part  ? parts[slice.index].count
             : slice.kind == SliceKind::own ? nodes[slice.index].own.count
                                            : nodes[slice.index].dynamic.count;
  }
  const std::size_t largest = std::max<std::size_t>(total / 64, 16384);
  for (bool split = true; split;) {
    split = false;
    std::vector<Slice> layout;
    counting.clear();
    for (const Slice& slice : slices) {
      if (slice.kind != SliceKind::part || parts[slice.index].count <= largest ||
          parts[slice.index].item->getCollectionCount() == 0) {
        layout.push_back(slice);
        continue;
      }
      StartPart& part = parts[slice.index];
      nodes.push_back(Node{part.item, false, slice.node, part.collection, std::move(part.path), 0, {}, {}});
      const std::vector<Slice> inner = expand(nodes.size() - 1, counting);
      layout.insert(layout.end(), inner.begin(), inner.end());
      split = true;
    }
    slices = std::move(layout);
    forEachPart(counting, [](StartPart& part, zelk::PathHasher&) {
      part.count = static_cast<std::uint32_t>(indexwalk::countEntries(*part.item));
    });
  }
  const auto first = static_cast<std::uint32_t>(entries_.size());
  std::uint32_t next = first;
  std::vector<StartPart*> walking;
  for (const Slice& slice : slices) {
    if (slice.kind == SliceKind::part) {
      StartPart& part = parts[slice.index];
      part.parent = nodes[slice.node].number;
      part.first = next;
      next += part.count;
      walking.push_back(&part);
    } else {
      Node& node = nodes[slice.index];
      StartPart& own = slice.kind == SliceKind::own ? node.own : node.dynamic;
      own.first = next;
      if (slice.kind == SliceKind::own) node.number = next;
      next += own.count;
    }
  }
  byTarget_.reserve(next);
  byHash_.reserve(next);
  // The entries get the room the tables have (they grow at seven tenths
  // full), not just what the walk enters: the items added while the system
  // runs (the virtual GPIOs at the next plug-in's start, cards) would
  // otherwise copy an index of a million entries into a block twice its
  // size. Room not yet used is address space, not memory.
  entries_.reserve(std::max<std::size_t>(next, byHash_.capacity() * 7 / 10));
  const std::size_t count = next - first;
  // The entries' keys in slot order, one order for each table (see
  // inSlotOrder): zeroed blocks, filled after the walk.
  using Order = std::vector<KeyedEntry, plat::MappedAllocator<KeyedEntry>>;
  Order hashOrder;
  Order targetOrder;
  hashOrder.reserve(count);
  targetOrder.reserve(count);
  // While this thread fills the entries and the helpers walk, two more
  // threads fault in the entries' room from its end, the orders and both
  // tables; with a processor for each.
  const std::size_t processors = std::max(1U, std::thread::hardware_concurrency());
  const Populating populating({{entries_.data() + entries_.size(), (next - entries_.size()) * sizeof(Entry), true},
                               {targetOrder.data(), count * sizeof(KeyedEntry), false},
                               {hashOrder.data(), count * sizeof(KeyedEntry), false},
                               {byTarget_.storage(), byTarget_.bytes(), false},
                               {byHash_.storage(), byHash_.bytes(), false}},
                              std::min<std::size_t>(2, processors > 8 ? processors - 8 : 0));
  entries_.resize(next);
  forEachPart(walking, [this](StartPart& part, zelk::PathHasher& hasher) {
    IntoPlace sink(entries_.data(), part, hasher);
    indexItem(sink, *part.item, part.parent, part.collection, part.path, true);
  });
  // What the parts kept for the index, in the walk's order.
  const auto take = [this](StartPart& part) {
    counts_.attributes += part.attributes;
    counts_.items += part.count - part.attributes;
    for (auto& [number, name] : part.names) {
      names_[number] = std::move(name);
    }
    fixedCollections_.insert(fixedCollections_.end(), part.fixed.begin(), part.fixed.end());
    for (const auto& [collection, parent] : part.dynamic) {
      watch(*collection, parent);
    }
    part = StartPart();
  };
  for (const Slice& slice : slices) {
    if (slice.kind == SliceKind::part) {
      take(parts[slice.index]);
      continue;
    }
    Node& node = nodes[slice.index];
    if (slice.kind == SliceKind::own) {
      IntoPlace own(entries_.data(), node.own, itemHashes_);
      Entry entry;
      entry.target = static_cast<const void*>(node.item);
      if (node.root) {
        entry.flags = kRoot;
        entry.parent = node.parent;
      } else {
        entry.collection = node.collection;
        entry.parent = nodes[node.parent].number;
      }
      entry.hash = itemHashes_(node.path);
      const std::uint32_t number = own.add(entry, nullptr);
      indexAttributes(own, number, *node.item);
      for (std::size_t c = 0; c < node.item->getCollectionCount(); ++c) {
        const zelk::GenericCollection& collection = node.item->getCollection(c);
        fixedCollections_.push_back({&collection, number, static_cast<std::uint32_t>(collection.getCount())});
      }
      take(node.own);
    } else {
      IntoPlace dynamic(entries_.data(), node.dynamic, itemHashes_);
      indexDynamic(dynamic, node.number, *node.item, node.path);
      take(node.dynamic);
    }
  }
  // The two tables are entered side by side where a processor is free: the
  // one by address on a helper (it reads the entries' targets), the one by
  // hash here (it reads their hashes and marks the refused ones).
  targetOrder.resize(count);
  hashOrder.resize(count);
  std::exception_ptr targetsFailed;
  const auto enterTargets = [&] {
    try {
      inSlotOrder(
          first, byTarget_, [this](std::uint32_t e) { return targetKey(e); }, targetOrder.data());
      byTarget_.insertAll(targetOrder.data(), count);
    } catch (...) {
      targetsFailed = std::current_exception();
    }
  };
  std::unique_ptr<plat::Thread> targets;
  if (processors > 1 && plat::isMappedSize(count * sizeof(KeyedEntry))) {
    try {
      targets = plat::Thread::start(L"HashLookup table", [&enterTargets] {
        enterTargets();
        return std::uint32_t{0};
      });
    } catch (const std::system_error&) {
      // entered below, on this thread
    }
  }
  if (targets == nullptr) enterTargets();
  try {
    inSlotOrder(
        first, byHash_, [this](std::uint32_t e) { return lowHalf(entries_[e].hash); }, hashOrder.data());
    enterHashes(hashOrder.data(), count);
  } catch (...) {
    if (targets != nullptr) targets->join();
    throw;
  }
  if (targets != nullptr) targets->join();
  if (targetsFailed) std::rethrow_exception(targetsFailed);
}

template <class KeyOf>
void HashIndex::inSlotOrder(std::uint32_t first, const SlotTable& table, const KeyOf& keyOf, KeyedEntry* order) const {
  // Parts of 2048 slots (16 KiB, within the first-level cache): the entering
  // then reads the table part after part, while the scatter below writes to
  // few enough places at once (one per part) to stay in the cache.
  constexpr std::size_t kSlotsPerPart = 2048;
  const std::size_t parts = std::max<std::size_t>(1, table.capacity() / kSlotsPerPart);
  const std::size_t count = entries_.size() - first;
  std::vector<std::uint32_t> start(parts + 1, 0);
  // The keys are computed twice (they are read in entry order, so cheaply)
  // rather than kept in a second array as large as order.
  for (std::size_t i = 0; i < count; ++i) {
    ++start[table.slotOf(keyOf(static_cast<std::uint32_t>(first + i))) / kSlotsPerPart + 1];
  }
  for (std::size_t p = 0; p < parts; ++p) {
    start[p + 1] += start[p];
  }
  for (std::size_t i = 0; i < count; ++i) {
    const auto entry = static_cast<std::uint32_t>(first + i);
    const std::uint32_t key = keyOf(entry);
    order[start[table.slotOf(key) / kSlotsPerPart]++] = {key, entry};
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
    byHash_.clear();
    names_.clear();
    itemHashes_ = {};
    fixedCollections_.clear();
    fixedCollections_.shrink_to_fit();
    counts_ = {};
  }
  // Unsubscribed outside the lock: nothing the sinks do can wait on it then.
  watches.clear();
}

void HashIndex::indexItem(zelk::GenericItem& item, std::uint32_t parent, std::uint16_t collection, std::string& path,
                          bool recordFixed) {
  IntoIndex sink(*this);
  indexItem(sink, item, parent, collection, path, recordFixed);
}

template <class Sink>
void HashIndex::indexItem(Sink& sink, zelk::GenericItem& item, std::uint32_t parent, std::uint16_t collection,
                          std::string& path, bool recordFixed) {
  Entry entry;
  entry.target = static_cast<const void*>(&item);
  entry.collection = collection;
  entry.parent = parent;
  entry.flags = (collection & kDynamicCollection) != 0 ? kDynamic : 0;
  entry.hash = sink.itemHash(path);
  const std::uint32_t number = sink.add(entry, has(entry, kDynamic) ? &item.getName() : nullptr);
  indexChildren(sink, number, item, path, recordFixed);
}

template <class Sink>
void HashIndex::indexAttributes(Sink& sink, std::uint32_t itemEntry, const zelk::GenericItem& item) {
  const std::uint64_t seed = attributesSeed(sink.hashOf(itemEntry));
  const zelk::Attributes& attributes = item.getAttributes();
  const std::size_t attributeCount = attributes.getCount();
  for (std::size_t i = 0; i < attributeCount; ++i) {
    const zelk::Attribute& attribute = attributes.getAt(i);
    Entry entry;
    entry.target = static_cast<const void*>(&attribute);
    entry.flags = kAttribute;
    entry.parent = itemEntry;
    entry.hash = pathHash(std::string_view(attribute.getName()), seed);
    sink.add(entry, nullptr);
  }
}

template <class Sink>
void HashIndex::indexDynamic(Sink& sink, std::uint32_t itemEntry, zelk::GenericItem& item, std::string& path) {
  for (std::size_t d = 0; d < item.getDynamicCollectionCount(); ++d) {
    zelk::GenericDynamicCollection& collection = item.getDynamicCollection(d);
    sink.dynamic(collection, itemEntry);
    std::unique_ptr<zelk::GenericDynamicCollectionIterator> it(collection.iterator());
    for (; !it->atEnd(); it->next()) {
      zelk::GenericItem& child = *it->current();
      PathStep step(path, collection.name(), child.getName());
      indexItem(sink, child, itemEntry, static_cast<std::uint16_t>(kDynamicCollection | d), path, false);
    }
  }
}

template <class Sink>
void HashIndex::indexChildren(Sink& sink, std::uint32_t itemEntry, zelk::GenericItem& item, std::string& path,
                              bool recordFixed) {
  indexAttributes(sink, itemEntry, item);
  const std::size_t collections = item.getCollectionCount();
  for (std::size_t c = 0; c < collections; ++c) {
    zelk::GenericCollection& collection = item.getCollection(c);
    const std::size_t count = collection.getCount();
    if (recordFixed) {
      sink.fixed(collection, itemEntry, static_cast<std::uint32_t>(count));
    }
    for (std::size_t i = 0; i < count; ++i) {
      zelk::GenericItem& child = collection.getAt(i);
      PathStep step(path, collection.getName(), child.getName());
      indexItem(sink, child, itemEntry, static_cast<std::uint16_t>(c), path, recordFixed);
    }
  }
  indexDynamic(sink, itemEntry, item, path);
}

std::uint32_t HashIndex::enterEntry(const Entry& entry) {
  std::uint32_t number;
  if (!freeEntries_.empty()) {
    number = freeEntries_.back();
    freeEntries_.pop_back();
    entries_[number] = entry;
  } else {
    number = static_cast<std::uint32_t>(entries_.size());
    entries_.push_back(entry);
  }
  byTarget_.insert(number, targetKey(number));
  ++(has(entry, kAttribute) ? counts_.attributes : counts_.items);
  return number;
}

void HashIndex::removeEntry(std::uint32_t number) {
  leaveHashes(number);
  byTarget_.erase(number, targetKey(number));
  --(has(entries_[number], kAttribute) ? counts_.attributes : counts_.items);
  if (has(entries_[number], kDynamic)) {
    names_.erase(number);
  }
  entries_[number] = Entry();
  freeEntries_.push_back(number);
}

void HashIndex::enterHashes(std::uint32_t number) {
  const KeyedEntry keyed{lowHalf(entries_[number].hash), number};
  enterHashes(&keyed, 1);
}

void HashIndex::enterHashes(const KeyedEntry* keyed, std::size_t count) {
  // An entry's own hash is read only where it decides something: another
  // entry has its low half, or the low half is 0 (refused by the short
  // lookup, and by the long one too when the whole hash is 0).
  for (const KeyedEntry* end = keyed + count; keyed != end; ++keyed) {
    const std::uint32_t number = keyed->entry;
    const std::uint32_t low = keyed->key;
    if (low != 0) {
      // A hash with a low half is never 0: the long lookup takes it unless an
      // earlier entry has the whole hash, so it goes in where the probe ends.
      bool sameLow = false;
      const bool entered = byHash_.insertUnlessVisited(number, low, [&](std::uint32_t other) {
        sameLow = true;
        return entries_[other].hash == entries_[number].hash;
      });
      if (sameLow) {
        refuse(number, !entered);
      }
      continue;
    }
    const std::uint64_t hash = entries_[number].hash;
    bool sameHash = false;
    byHash_.visit(low, [&](std::uint32_t other) { return sameHash = entries_[other].hash == hash; });
    if (hash != 0 && !sameHash) {
      byHash_.insert(number, low);
    }
    refuse(number, hash == 0 || sameHash);
  }
}

void HashIndex::refuse(std::uint32_t number, bool refusedLong) {
  Entry& entry = entries_[number];
  entry.flags = static_cast<std::uint8_t>(entry.flags | kRefusedShort | (refusedLong ? kRefusedLong : 0));
  // Counted, not traced one by one: the start traces the counts once, and
  // ZelkTreeDump MODEL TREE --hashes names every refused path.
  counts_.refusedLong += refusedLong ? 1 : 0;
  ++counts_.refusedShort;
}

void HashIndex::leaveHashes(std::uint32_t number) {
  Entry& entry = entries_[number];
  if (has(entry, kRefusedLong)) {
    --counts_.refusedLong;
  } else {
    byHash_.erase(number, lowHalf(entry.hash));
  }
  if (has(entry, kRefusedShort)) {
    --counts_.refusedShort;
  }
  entry.flags = static_cast<std::uint8_t>(entry.flags & ~(kRefusedLong | kRefusedShort));
}

void HashIndex::watch(zelk::GenericDynamicCollection& collection, std::uint32_t parent) {
  auto& slot = watches_[&collection];
  if (!slot) {
    slot = std::make_unique<CollectionWatch>(*this, collection, parent);
  }
}

std::uint32_t HashIndex::entryAt(const void* target) const {
  std::uint32_t found = SlotTable::kNone;
  byTarget_.visit(addressKey(target), [&](std::uint32_t entry) {
    if (entries_[entry].target != target) {
      return false;
    }
    found = entry;
    return true;
  });
  return found;
}

std::uint32_t HashIndex::entryOf(std::uint64_t hash, HashWidth width) const {
  std::uint32_t found = SlotTable::kNone;
  if (width == HashWidth::shortHashes && hash > kLowHalf) {
    return found;
  }
  byHash_.visit(lowHalf(hash), [&](std::uint32_t entry) {
    const bool answers =
        width == HashWidth::longHashes ? entries_[entry].hash == hash : !has(entries_[entry], kRefusedShort);
    if (answers) {
      found = entry;
    }
    return answers;
  });
  return found;
}

const std::string& HashIndex::collectionNameOf(const Entry& entry) const {
  const auto* parent = static_cast<const zelk::GenericItem*>(entries_[entry.parent].target);
  if ((entry.collection & kDynamicCollection) != 0) {
    return parent->getDynamicCollection(entry.collection & ~kDynamicCollection).name();
  }
  return parent->getCollection(entry.collection).getName();
}

const std::string& HashIndex::nameOf(std::uint32_t number) const {
  const Entry& entry = entries_[number];
  if (has(entry, kRoot)) {
    return treeNames_[entry.parent];
  }
  if (has(entry, kDynamic)) {
    return names_.at(number);
  }
  if (has(entry, kAttribute)) {
    return static_cast<const zelk::Attribute*>(entry.target)->getName();
  }
  return static_cast<const zelk::GenericItem*>(entry.target)->getName();
}

// Measured first, then filled from its end: one allocation a path, as every
// path query and every refusal trace asks for one.
std::string HashIndex::narrowPathOf(std::uint32_t number) const {
  std::size_t length = 0;
  std::uint32_t at = number;
  for (; !has(entries_[at], kRoot); at = entries_[at].parent) {
    const Entry& entry = entries_[at];
    length +=
        nameOf(at).size() + (has(entry, kAttribute) ? kAttributesStep.size() : collectionNameOf(entry).size() + 2);
  }
  length += nameOf(at).size();
  std::string path(length, '\0');
  char* end = path.data() + length;
  for (at = number; !has(entries_[at], kRoot); at = entries_[at].parent) {
    const Entry& entry = entries_[at];
    end = putBefore(end, nameOf(at));
    if (has(entry, kAttribute)) {
      end = putBefore(end, kAttributesStep);
    } else {
      *--end = '\\';
      end = putBefore(end, collectionNameOf(entry));
      *--end = '\\';
    }
  }
  putBefore(end, nameOf(at));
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
    const bool refused = has(entry, width == HashWidth::longHashes ? kRefusedLong : kRefusedShort);
    if (kindOf(entry) != kind || refused) {
      return std::nullopt;
    }
    return width == HashWidth::longHashes ? entry.hash : entry.hash & kLowHalf;
  });
  if (found) {
    hash = *found;
  }
  return found.has_value();
}

void HashIndex::hashesOf(const void* const* targets, std::size_t count, EntryKind kind, HashWidth width,
                         std::uint64_t* hashes, bool* found) const {
  // A target's slot is asked for kAhead looks before its own, its entry
  // half as many before.
  constexpr std::size_t kAhead = 16;
  {
    std::shared_lock lock(mutex_);
    for (std::size_t i = 0; i < count + kAhead; ++i) {
      if (i < count && targets[i] != nullptr) {
        byTarget_.prefetch(addressKey(targets[i]));
      }
      const std::size_t half = i - kAhead / 2;
      if (i >= kAhead / 2 && half < count && targets[half] != nullptr) {
        byTarget_.visit(addressKey(targets[half]), [&](std::uint32_t entry) {
          __builtin_prefetch(&entries_[entry]);
          return true;
        });
      }
      if (i < kAhead) {
        continue;
      }
      const std::size_t at = i - kAhead;
      found[at] = false;
      const std::uint32_t number = targets[at] != nullptr ? entryAt(targets[at]) : SlotTable::kNone;
      if (number == SlotTable::kNone) {
        continue;
      }
      const Entry& entry = entries_[number];
      if (kindOf(entry) != kind || has(entry, width == HashWidth::longHashes ? kRefusedLong : kRefusedShort)) {
        continue;
      }
      hashes[at] = width == HashWidth::longHashes ? entry.hash : entry.hash & kLowHalf;
      found[at] = true;
    }
  }
  for (std::size_t i = 0; i < count; ++i) {
    if (!found[i]) {
      found[i] = hashOf(targets[i], kind, width, hashes[i]);
    }
  }
}

void* HashIndex::targetOf(std::uint64_t hash, EntryKind kind, HashWidth width) const {
  if (hash == 0) {
    return nullptr;
  }
  return withRescan([&]() -> void* {
    const std::uint32_t number = entryOf(hash, width);
    if (number == SlotTable::kNone || kindOf(entries_[number]) != kind) {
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
  // The entries' room past the last one is never written, so it holds no memory.
  counts.bytes = entries_.size() * sizeof(Entry) + freeEntries_.capacity() * sizeof(std::uint32_t) + byTarget_.bytes() +
                 byHash_.bytes() + fixedCollections_.capacity() * sizeof(FixedCollection);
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
  if (trees_.empty() ||
      (lastRescan_ != std::chrono::steady_clock::time_point{} && now - lastRescan_ < rescanInterval_)) {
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
    const auto* parent = static_cast<const zelk::GenericItem*>(entries_[record.parent].target);
    std::uint16_t index = 0;
    while (&parent->getCollection(index) != record.collection) {
      ++index;
    }
    for (std::size_t i = 0; i < count; ++i) {
      zelk::GenericItem& child = collection.getAt(i);
      if (entryAt(&child) != SlotTable::kNone) {
        continue;
      }
      PathStep step(path, collection.getName(), child.getName());
      indexItem(child, record.parent, index, path, true);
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
  const auto* owner = static_cast<const zelk::GenericItem*>(entries_[parent].target);
  std::uint16_t index = 0;
  while (&owner->getDynamicCollection(index) != &collection) {
    ++index;
  }
  std::string path = narrowPathOf(parent);
  PathStep step(path, collection.name(), item.getName());
  indexItem(item, parent, static_cast<std::uint16_t>(kDynamicCollection | index), path, false);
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
  if (has(entries_[number], kDynamic)) {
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
  entries_[number].hash = itemHashes_(path);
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
