// The snapshot level: the recall of a cached snapshot, the two timer passes,
// undo, and the level's part in the tables' news.

#include "snapshots/Level.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <utility>

#include "RecordIndex.h"
#include "platform/debug_output.h"
#include "platform/text.h"
#include "snapshots/SnapshotExceptions.h"
#include "snapshots/SnapshotRecords.h"
#include "snapshots/SnapshotText.h"
#include "status/Status.h"
#include "xml/Document.h"
#include "xml/Node.h"
#include "zelk/Exception.h"

namespace snapshots {
namespace {

// The two timer passes set the recalled switch with these contexts. The set made by recall carries
// none, which is what sets a full recall apart from a pass.
constexpr std::int32_t kDynamicUpdateContext = 1;
constexpr std::int32_t kPendingRecordContext = 2;

// A missing status attribute reads as 0, so on a level without one the skipped records wait with
// protection 0.
std::int32_t valueOf(const zelk::Attribute* attribute) {
  return attribute != nullptr ? attribute->getValueAsLong() : 0;
}

// A status switch set for a scope: whatever ends the scope (a bad record, a
// listener's exception), it holds its value from before again. Sets carry
// the context when one is given, and are made only where the value changes.
class HeldSwitch {
 public:
  // The value to put back is read here, before set can change it. Building the switch sets nothing
  // by itself.
  HeldSwitch(zelk::Attribute* attribute, std::optional<std::int32_t> context)
      : attribute_(attribute), context_(context), before_(valueOf(attribute)) {}
  // A destructor that lets an exception out ends the program, so a failed restore is only
  // reported. The handlers may use attribute_ freely: with a null one set returns at once and
  // nothing is thrown.
  ~HeldSwitch() {
    try {
      set(before_);
    } catch (const zelk::Exception& error) {
      plat::debugOutput(L"Snapshots: putting back \"" + plat::fromUtf8(attribute_->getName()) + L"\" failed: " +
                        error.getMessage() + L"\n");
    } catch (const std::exception& error) {
      plat::debugOutput(L"Snapshots: putting back \"" + plat::fromUtf8(attribute_->getName()) + L"\" failed: " +
                        plat::fromUtf8(error.what()) + L"\n");
    }
  }
  HeldSwitch(const HeldSwitch&) = delete;
  HeldSwitch& operator=(const HeldSwitch&) = delete;

  // The comparison is with the attribute's value of this moment, not with before_. If protection
  // is already 1 and a pending record asks for 1, no set is made and no listener is called; the
  // restore at the end follows the same rule.
  void set(std::int32_t value) {
    if (attribute_ == nullptr || attribute_->getValueAsLong() == value) return;
    if (context_) {
      attribute_->setValue(value, zelk::Attribute::Value(*context_));
    } else {
      attribute_->setValue(value);
    }
  }

 private:
  zelk::Attribute* attribute_;
  std::optional<std::int32_t> context_;
  std::int32_t before_;
};

// Applies records of one layout to the automated attributes of its table.
// Texts and arrays are read into buffers kept across the records of one
// recall or pass, so a record allocates nothing once they have held as long
// a value.
template <class Key>
class RecordApplier {
 public:
  // Table and lookup are held by reference, so both must outlive the applier. The callers build
  // one for a single recall or pass.
  RecordApplier(const automation::AutomationAttributeTable<Key>& table, const hashlookup::Lookup<Key>& lookup)
      : table_(table), lookup_(lookup) {}

  // Whether the record counts as applied (its attribute is there; a
  // reference also resolved). The attribute's own rules may still refuse the
  // value.
  bool apply(const SnapshotRecord& record) {
    // The short layout stores four-byte keys, so narrowing to a 32-bit Key loses nothing as long
    // as the applier matches the file's layout.
    const auto key = static_cast<Key>(record.key());
    // References branch off before the presence test below, because a key absent from the table
    // may still lead to an attribute through mappedKey.
    if (record.code() == kRecordItemReference) return applyReference(record, key);
    // False makes applyAll keep the record's position, so a later pass can try it again once the
    // attribute has been added.
    if (!record.holdsValue() || !table_.contains(key)) return false;
    automation::AutomationAttribute& attribute = *table_.get(key);
    // An attribute that takes no recall still counts as applied. Answering false would leave its
    // record pending and have it tried again on each pass.
    if (!attribute.isRecallable()) return true;
    switch (record.code()) {
      case kRecordLong:
        attribute.applyLong(record.longValue());
        break;
      case kRecordDouble:
        attribute.applyDouble(record.doubleValue());
        break;
      case kRecordString:
        record.stringValue(text_);
        attribute.applyString(text_);
        break;
      case kRecordLongArray:
        record.longArray(longs_);
        attribute.applyLongArray(longs_);
        break;
      case kRecordDoubleArray:
        record.doubleArray(doubles_);
        attribute.applyDoubleArray(doubles_);
        break;
      case kRecordStringArray:
        record.stringArray(strings_);
        attribute.applyStringArray(strings_);
        break;
      default:
        break;
    }
    return true;
  }

 private:
  // An item reference: its own attribute, or the one a renamed point's old
  // key maps to; the stored item by its hash, or by the hash that maps to.
  bool applyReference(const SnapshotRecord& record, Key key) {
    // The writer stores the item's hash with the same width as the key, so the same cast fits.
    const auto stored = static_cast<Key>(record.itemHash());
    automation::AutomationAttribute* attribute = nullptr;
    if (table_.contains(key)) {
      attribute = table_.get(key);
      if (!attribute->isRecallable()) return true;
      // The stored hash is tried as it is first, and only an unknown one goes through the mapping.
      // When neither resolves, the record waits for the item to appear.
      if (!resolve(stored) && !resolveMapped(stored)) return false;
    } else {
      // A mapped key of 0 means the table knows no newer key for this one. For example, a record
      // with old key 7 that maps to 9 is applied to the attribute at 9, provided the table holds
      // 9.
      const Key mapped = table_.mappedKey(key);
      if (mapped == 0 || !table_.contains(mapped)) return false;
      attribute = table_.get(mapped);
      if (!attribute->isRecallable() || !resolve(stored)) return false;
    }
    // One of the resolve methods has filled reference_ by now; each path that failed to do so has
    // already returned false.
    attribute->applyItemReference(reference_);
    return true;
  }
  // The writer stores 0 for a reference its lookup does not contain. Such a record therefore
  // resolves to a default reference instead of waiting for an item with hash 0.
  bool resolve(Key hash) {
    if (hash == 0) {
      reference_ = zelk::ItemReference();
      return true;
    }
    if (!lookup_.containsHash(hash)) return false;
    lookup_.getReference(reference_, hash);
    return true;
  }
  bool resolveMapped(Key hash) {
    const Key mapped = table_.mappedKey(hash);
    if (mapped == 0) return false;
    lookup_.getReference(reference_, mapped);
    return true;
  }

  const automation::AutomationAttributeTable<Key>& table_;
  const hashlookup::Lookup<Key>& lookup_;
  std::wstring text_;
  zelk::LongArray longs_;
  zelk::DoubleArray doubles_;
  zelk::StringArray strings_;
  zelk::ItemReference reference_;
};

using ShortApplier = RecordApplier<std::uint32_t>;
using LongApplier = RecordApplier<std::uint64_t>;

// The layout picks the table, the key width and the lookup together. Callers must take all three
// from the same side, since a payload's keys are looked up only in the table of its layout.
bool isShort(const SnapshotFile& file) { return file.buffer.version() == kShortLayout; }

template <class Table>
void giveCodes(Table& table) {
  // The state is the record code on which the writer later bases both length and contents. A type
  // outside the known range gets 0, and the writer then leaves the attribute out.
  for (automation::AutomationAttribute* attribute : table.entries()) {
    if (table.belongs(attribute)) attribute->setState(snapshotTypeCode(attribute->attribute()->getType()));
  }
}

// Has to run before the first record is applied, since afterwards the values from before the
// recall are gone.
template <class Table>
void storeCurrent(Table& table) {
  for (automation::AutomationAttribute* attribute : table.entries())
    attribute->storeCurrent();
}

// Every record in order; one not applied waits with the protection of now.
// Answers how many of them no attribute can ever take (path records,
// unknown codes).
template <class Applier>
std::size_t applyAll(SnapshotFile& file, Applier&& applier, const zelk::Attribute* protection) {
  std::size_t neverApplied = 0;
  for (RecordCursor cursor(file.buffer); !cursor.atEnd(); cursor.advance()) {
    const SnapshotRecord& record = cursor.record();
    if (applier.apply(record)) continue;
    if (!record.holdsValue()) ++neverApplied;
    // Protection is read anew for each skipped record, because a record applied earlier in the
    // same recall may have switched it. The position is enough to find the record again, as the
    // payload stays in the file.
    file.pendingRecords.emplace(cursor.position(), valueOf(protection));
  }
  return neverApplied;
}

// Each record is tried under the protection that held when it was skipped. The caller's HeldSwitch
// puts the present value back when the pass ends, also after an exception.
template <class Applier>
void applyPendingRecords(SnapshotFile& file, Applier&& applier, HeldSwitch& protection) {
  for (auto pending = file.pendingRecords.begin(); pending != file.pendingRecords.end();) {
    protection.set(pending->second);
    const RecordCursor cursor(file.buffer, pending->first);
    if (applier.apply(cursor.record())) {
      // Erasing invalidates the iterator, so the loop goes on from the one erase returns and has
      // no step of its own.
      pending = file.pendingRecords.erase(pending);
    } else {
      ++pending;
    }
  }
}

}  // namespace

// It is both attributes or neither: if one is not found, both pointers stay null. The level still
// works then, as HeldSwitch and valueOf accept null.
LevelStatus findLevelStatus(status::Status* status) {
  if (status == nullptr) return {};
  try {
    auto& parameters = status->categories().find("Snapshot").parameters();
    return {&parameters.find("Snapshot Being Recalled").getAttributes().find("Value"),
            &parameters.find("Protection Enabled").getAttributes().find("Value")};
  } catch (const zelk::NotFoundException&) {
    return {};
  }
}

// The first entry with the level's name decides, and the result is at least 1: a CacheSize of 0
// gives 1, as does a level that is not listed.
std::int32_t cacheCapacity(const xml::Document& settings, std::string_view level) {
  const std::unique_ptr<xml::Node> root = settings.findNode(L"Snapshots");
  const std::unique_ptr<xml::Nodes> levels = root->findNodes(L"Levels/Level");
  const std::wstring name = plat::fromUtf8(level);
  for (std::int32_t i = 0; i < levels->getCount(); ++i) {
    const std::unique_ptr<xml::Node> entry = levels->getAt(i);
    if (entry->findNode(L"Name")->getValueAsString() == name) {
      return std::max(entry->findNode(L"CacheSize")->getValueAsLong(), 1);
    }
  }
  return 1;
}

// A walk over attributes that runs while sets may make others leave the
// tables (a recalled cue count removing cues): those leave the walk too.
class Level::Walk {
 public:
  // Walks are counted because a set made in one walk may start another. The list of those that
  // left is cleared only when the outermost ends, so an inner walk cannot hide a removal from it.
  explicit Walk(Level& level) : level_(level) { ++level_.walks_; }
  ~Walk() {
    if (--level_.walks_ == 0) level_.leftDuringWalk_.clear();
  }
  Walk(const Walk&) = delete;
  Walk& operator=(const Walk&) = delete;
  // Only the address is compared, so asking is fine for an attribute that no longer exists.
  bool left(const automation::AutomationAttribute* attribute) const {
    return level_.leftDuringWalk_.contains(attribute);
  }

 private:
  Level& level_;
};

Level::Level(std::string name, automation::ShortAutomationAttributeTable& shortTable,
             automation::LongAutomationAttributeTable& longTable, hashlookup::HashLookup& lookups,
             std::wstring mainDirectory, std::int32_t capacity, LevelStatus status)
    : name_(std::move(name)),
      shortTable_(shortTable),
      longTable_(longTable),
      lookups_(lookups),
      status_(status),
      cache_(std::move(mainDirectory), name_, capacity) {
  // Attributes already in the tables get their codes here; those that come later get them in
  // added, once this level is a sink.
  giveCodes(shortTable_);
  shortTable_.addEventSink(this);
  giveCodes(longTable_);
  longTable_.addEventSink(this);
}

// The tables are held by reference and are still used here, so they must outlive the level.
Level::~Level() {
  longTable_.removeEventSink(this);
  shortTable_.removeEventSink(this);
}

bool Level::recall(std::wstring_view path) {
  // Held to the end of the recall, since file refers into the cache and an insert or remove in
  // between could destroy it.
  plat::CriticalSection::Lock held(cache_.lock());
  if (!cache_.contains(path)) return false;
  if (name_ == "Config") plat::debugOutput(L"Snapshots: Recalling Config Snapshot\n");
  SnapshotFile& file = cache_.get(path);
  // Only the table this recall will change has its values stored.
  if (isShort(file)) {
    storeCurrent(shortTable_);
  } else {
    storeCurrent(longTable_);
  }
  std::size_t neverApplied = 0;
  {
    HeldSwitch recalling(status_.snapshotBeingRecalled, std::nullopt);
    recalling.set(1);
    neverApplied = isShort(file)
                       ? applyAll(file, ShortApplier(shortTable_, lookups_.shortLookup()), status_.protectionEnabled)
                       : applyAll(file, LongApplier(longTable_, lookups_.longLookup()), status_.protectionEnabled);
  }
  // Reached only when no exception left the block above. After a failed recall the timer passes
  // stay with the snapshot recalled before it.
  lastRecalled_ = path;
  if (neverApplied > 0) {
    plat::debugOutput(L"Snapshots: " + plat::fromUtf8(name_) + L" " + lastRecalled_ + L": " +
                      std::to_wstring(neverApplied) + L" records not applied\n");
  }
  return true;
}

void Level::undo() {
  // A copy, because a swapped value may make attributes leave the table, which would upset a loop
  // over its own entries. The walk then skips the copied pointers that have left.
  const std::vector<automation::AutomationAttribute*> attributes(longTable_.entries().begin(),
                                                                 longTable_.entries().end());
  const Walk walk(*this);
  for (automation::AutomationAttribute* attribute : attributes) {
    if (!walk.left(attribute)) attribute->swapStored();
  }
}

void Level::dynamicUpdatePass() {
  if (dynamicUpdates_.empty()) return;
  std::vector<automation::AutomationAttribute*> arrived;
  // Taking the list first leaves dynamicUpdates_ free for attributes that the sets below add;
  // those wait for the next pass.
  arrived.swap(dynamicUpdates_);
  // Arrivals from before the first recall are dropped here. They are in the tables by then, so the
  // recall itself reaches them.
  if (lastRecalled_.empty()) return;
  plat::CriticalSection::Lock held(cache_.lock());
  if (!cache_.contains(lastRecalled_)) return;
  SnapshotFile& file = cache_.get(lastRecalled_);
  // Built on first need and kept with the file, so later passes over the same snapshot skip the
  // walk through its payload.
  if (!file.recordIndex) file.recordIndex = std::make_unique<detail::RecordIndex>(file.buffer);
  const detail::RecordIndex& index = *file.recordIndex;
  HeldSwitch recalling(status_.snapshotBeingRecalled, kDynamicUpdateContext);
  recalling.set(1);
  const Walk walk(*this);
  const auto update = [&](const auto& table, auto&& applier) {
    for (automation::AutomationAttribute* attribute : arrived) {
      // Arrivals of both tables share one list, so those not in this layout's table are passed
      // over.
      if (walk.left(attribute) || !table.belongs(attribute)) continue;
      // The answer of apply ends the visit: with several records for a key, the first that applies
      // wins and later ones are not tried.
      index.visit(table.keyOf(attribute),
                  [&](std::size_t position) { return applier.apply(RecordCursor(file.buffer, position).record()); });
    }
  };
  if (isShort(file)) {
    update(shortTable_, ShortApplier(shortTable_, lookups_.shortLookup()));
  } else {
    update(longTable_, LongApplier(longTable_, lookups_.longLookup()));
  }
}

void Level::pendingRecordPass() {
  if (lastRecalled_.empty()) return;
  plat::CriticalSection::Lock held(cache_.lock());
  if (!cache_.contains(lastRecalled_)) return;
  // Each get counts as a hit, so a last recalled snapshot gains on the others with every pass and
  // is less likely to be evicted.
  SnapshotFile& file = cache_.get(lastRecalled_);
  HeldSwitch recalling(status_.snapshotBeingRecalled, kPendingRecordContext);
  // The switch is set before the test for pending records, so its listeners hear of a pass even
  // when there is nothing to apply.
  recalling.set(1);
  if (file.pendingRecords.empty()) return;
  // Declared after recalling and so destroyed before it: protection is back at its old value while
  // the recalled switch still holds.
  HeldSwitch protection(status_.protectionEnabled, std::nullopt);
  if (isShort(file)) {
    applyPendingRecords(file, ShortApplier(shortTable_, lookups_.shortLookup()), protection);
  } else {
    applyPendingRecords(file, LongApplier(longTable_, lookups_.longLookup()), protection);
  }
}

bool Level::isCached(std::wstring_view path) {
  plat::CriticalSection::Lock held(cache_.lock());
  return cache_.contains(path);
}

void Level::insert(std::unique_ptr<SnapshotFile> file) {
  // Apart from its destructor the cache takes no lock itself, so each access from the level has to
  // hold it.
  plat::CriticalSection::Lock held(cache_.lock());
  cache_.insert(std::move(file));
}

void Level::renameCached(std::wstring_view oldPath, std::wstring_view newPath) {
  plat::CriticalSection::Lock held(cache_.lock());
  cache_.rename(oldPath, newPath);
}

// lastRecalled_ may go on naming a removed snapshot; the timer passes check the cache and return
// when it is not there.
void Level::removeCached(std::wstring_view path) {
  plat::CriticalSection::Lock held(cache_.lock());
  cache_.remove(path);
}

bool Level::dumpCached(std::wstring_view path) {
  plat::CriticalSection::Lock held(cache_.lock());
  // find, unlike get, adds no hit, so a dump does not affect eviction.
  const SnapshotFile* file = cache_.find(path);
  return file != nullptr && snapshots::dumpCached(*file, lookups_);
}

std::unique_ptr<SnapshotFile> Level::newSnapshotFile(std::wstring_view path) const {
  return std::make_unique<SnapshotFile>(name_, std::wstring(path));
}

// The new file belongs to the caller and is not in the cache until it is passed to insert.
std::unique_ptr<SnapshotFile> Level::makeLong(std::wstring_view path) const {
  std::unique_ptr<SnapshotFile> file = newSnapshotFile(path);
  file->buffer.fill(longTable_, lookups_.longLookup());
  return file;
}

std::unique_ptr<SnapshotFile> Level::makeShort(std::wstring_view path) const {
  std::unique_ptr<SnapshotFile> file = newSnapshotFile(path);
  file->buffer.fill(shortTable_, lookups_.shortLookup());
  return file;
}

bool Level::dumpLive(std::wstring_view path) const {
  return snapshots::dumpLive(longTable_, lookups_.longLookup(), path);
}

// The code must be set before the next snapshot is made, or the writer would size the record by a
// stale state.
void Level::added(automation::AutomationAttribute* attribute) {
  if (longTable_.belongs(attribute) || shortTable_.belongs(attribute)) {
    attribute->setState(snapshotTypeCode(attribute->attribute()->getType()));
  }
  if (attribute->isDynamicUpdate()) dynamicUpdates_.push_back(attribute);
}

// The pointer must leave the waiting list, or the next pass would use an attribute that is gone.
// It is noted as left only during a walk, because the end of a walk is what clears that set.
void Level::removed(automation::AutomationAttribute* attribute) {
  const auto found = std::find(dynamicUpdates_.begin(), dynamicUpdates_.end(), attribute);
  if (found != dynamicUpdates_.end()) dynamicUpdates_.erase(found);
  if (walks_ > 0) leftDuringWalk_.insert(attribute);
}

}  // namespace snapshots
