#pragma once

// The snapshots a level keeps in memory so that a recall needs no file
// access: at most `capacity` of them by path, each with the number of times
// it was asked for (its hits). A new snapshot beyond the capacity evicts the
// one with the fewest hits, the first in path order among equals. Paths are
// ordered by their UTF-16 code units.
//
// The engine's worker inserts what it has read or written, the main thread
// recalls: every operation, and every use of a file the cache holds, is made
// with the cache's lock held (a critical section, recursive: a recall whose
// sets start another recall of the same level enters it again).

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/critical_section.h"
#include "snapshots/SnapshotFile.h"

namespace snapshots {

class LevelCache {
 public:
  // A capacity below 1 keeps one snapshot.
  LevelCache(std::wstring mainDirectory, std::string level, std::int32_t capacity);
  // Writes the list of the paths held (<level>Cache.xml in the snapshot
  // folder, see writeCacheList) and frees every snapshot.
  ~LevelCache();
  LevelCache(const LevelCache&) = delete;
  LevelCache& operator=(const LevelCache&) = delete;

  plat::CriticalSection& lock() { return lock_; }
  std::int32_t capacity() const { return capacity_; }

  // True for any path ending in "*"; otherwise whether the path is held.
  bool contains(std::wstring_view path) const;
  // The held snapshot of the path, one hit more; NotFoundInCache for a path
  // not held (a "*" path among them).
  SnapshotFile& get(std::wstring_view path);
  // The held snapshot of exactly that path, null when there is none; no hit.
  SnapshotFile* find(std::wstring_view path);
  // Keyed by the file's path. A path held already gets the new file and
  // keeps its hits; else, when the cache is full, one snapshot is evicted
  // first, and the new one starts with no hit.
  void insert(std::unique_ptr<SnapshotFile> file);
  // "<text>*" frees every snapshot whose path contains the text anywhere;
  // any other path frees that one (nothing when it is not held).
  void remove(std::wstring_view path);
  // "<old>*" to "<new>*": every path containing the old text has its first
  // occurrence replaced by the new one (the snapshots keep the path they
  // hold; two that meet on one path keep the first in path order). Any other
  // old path held moves to the new one (replacing what was held there), with
  // one hit more, and its file takes the new path.
  void rename(std::wstring_view oldPath, std::wstring_view newPath);
  // The paths held, in order.
  std::vector<std::wstring> paths() const;

 private:
  struct Utf16Less {
    using is_transparent = void;
    bool operator()(std::wstring_view a, std::wstring_view b) const;
  };
  struct Entry {
    std::unique_ptr<SnapshotFile> file;
    std::uint32_t hits = 0;
  };
  using Entries = std::map<std::wstring, Entry, Utf16Less>;

  void evictOne();

  std::wstring mainDirectory_;
  std::string level_;
  std::int32_t capacity_;
  Entries entries_;
  plat::CriticalSection lock_;
};

}  // namespace snapshots
