#pragma once

// One snapshot level: an automation tree (its name, its short and long
// attribute tables) with its cache of snapshots, and the recall.
//
// A recall applies a cached snapshot's records to the tree's automated
// attributes (each decides under protection, isolation, touch and safe
// whether it changes, and fades or jumps), after keeping their current
// values for undo. A record whose attribute is not (yet) in the table stays
// pending with the "Protection Enabled" of that recall and is tried again by
// each second's pending-record pass; an attribute that appears later and
// follows its sources (a dynamic-update or target-patch attribute: a new
// cue's, a card's patch) gets its value from the last recalled snapshot in
// the next dynamic-update pass. Listeners tell the three apart by the
// context of "Snapshot Being Recalled": none for a recall, 1 for the
// dynamic-update pass, 2 for the pending-record pass.
//
// The level gives every attribute of its tables the record code of its type
// as its state (snapshotTypeCode) and follows the tables as attributes come
// and go. Main thread, but for insert (the engine's worker); a recall and
// each pass hold the cache's lock throughout, so no snapshot is replaced or
// freed while it is applied.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "absl/container/flat_hash_set.h"
#include "automation/Automation.h"
#include "hashlookup/HashLookup.h"
#include "snapshots/LevelCache.h"
#include "snapshots/SnapshotFile.h"
#include "zelk/Attribute.h"

namespace status {
class Status;
}
namespace xml {
class Document;
}

namespace snapshots {

// The "Value" of the status parameters "Snapshot Being Recalled" and
// "Protection Enabled" (category "Snapshot"); null where the tree lacks them.
struct LevelStatus {
  zelk::Attribute* snapshotBeingRecalled = nullptr;
  zelk::Attribute* protectionEnabled = nullptr;
};
// Both from the status tree; both null when either is missing or there is
// no status tree.
LevelStatus findLevelStatus(status::Status* status);

// The "CacheSize" of the first "Levels/Level" of Snapshots.xml (root
// "Snapshots") whose "Name" is the level; 1 when none is, or it is 0.
std::int32_t cacheCapacity(const xml::Document& settings, std::string_view level);

class Level final : public automation::AutomationAttributeTableEventSink {
 public:
  // The level of a tree (named like it), its snapshots hashed by the lookups,
  // its cache holding at most capacity of them; it listens to both tables
  // until it goes.
  Level(std::string name, automation::ShortAutomationAttributeTable& shortTable,
        automation::LongAutomationAttributeTable& longTable, hashlookup::HashLookup& lookups,
        std::wstring mainDirectory, std::int32_t capacity, LevelStatus status);
  // Stops listening; the cache writes its list file and frees its snapshots.
  ~Level();
  Level(const Level&) = delete;
  Level& operator=(const Level&) = delete;

  const std::string& name() const { return name_; }

  // Applies the cached snapshot of the path; false when the cache does not
  // hold it. A version-1 snapshot goes by the short table, any other by the
  // long one. A record that fails the cursor's checks ends the recall with
  // snapshots::InvalidException or OverrunException (and a listener's
  // exception ends it too): the records before it stay applied, "Snapshot
  // Being Recalled" holds its value from before the recall, and the path
  // does not become the last recalled one. A "*" path counts as held and
  // gives NotFoundInCache.
  bool recall(std::wstring_view path);
  // Exchanges the values the last recall kept with the current ones, on the
  // long table's attributes that the recall rules allow; again, redoes.
  void undo();
  // Gives the attributes that appeared since the last pass their value from
  // the last recalled snapshot, while it is cached: for each, the first
  // record of its key that applies. The list is emptied in every case.
  void dynamicUpdatePass();
  // Applies again the records the last recalled snapshot (while cached)
  // could not apply, each under the "Protection Enabled" of its recall;
  // those that apply now leave the pending ones.
  void pendingRecordPass();

  // The cache (see LevelCache), under its lock.
  bool isCached(std::wstring_view path);
  void insert(std::unique_ptr<SnapshotFile> file);
  void renameCached(std::wstring_view oldPath, std::wstring_view newPath);
  void removeCached(std::wstring_view path);
  // The cached snapshot's readable copy to path + ".txt"; false when the
  // cache holds no snapshot of exactly that path or the copy is not written.
  bool dumpCached(std::wstring_view path);
  LevelCache& cache() { return cache_; }

  // An empty snapshot of this level for a read request.
  std::unique_ptr<SnapshotFile> newSnapshotFile(std::wstring_view path) const;
  // A snapshot of the current values: the long table (version 3) or the
  // short one (version 1). Main thread.
  std::unique_ptr<SnapshotFile> makeLong(std::wstring_view path) const;
  std::unique_ptr<SnapshotFile> makeShort(std::wstring_view path) const;
  // The long table's current values, readable, to path + ".txt".
  bool dumpLive(std::wstring_view path) const;

  const std::wstring& lastRecalledPath() const { return lastRecalled_; }

  void added(automation::AutomationAttribute* attribute) override;
  void removed(automation::AutomationAttribute* attribute) override;

 private:
  class Walk;

  std::string name_;
  automation::ShortAutomationAttributeTable& shortTable_;
  automation::LongAutomationAttributeTable& longTable_;
  hashlookup::HashLookup& lookups_;
  LevelStatus status_;
  LevelCache cache_;
  std::wstring lastRecalled_;
  // Dynamic-update attributes that entered a table since the last pass.
  std::vector<automation::AutomationAttribute*> dynamicUpdates_;
  // While a walk over attributes runs (undo, the dynamic-update pass), those
  // that leave a table meanwhile, which the walk then passes over.
  std::int32_t walks_ = 0;
  absl::flat_hash_set<const automation::AutomationAttribute*> leftDuringWalk_;
};

}  // namespace snapshots
