// The level cache: its map by path, eviction by hits, the wildcard remove
// and rename, and its list file at the end.

#include "snapshots/LevelCache.h"

#include <algorithm>
#include <utility>

#include "snapshots/SnapshotExceptions.h"
#include "snapshots/SnapshotText.h"

namespace snapshots {
namespace {

bool isWildcard(std::wstring_view path) { return !path.empty() && path.back() == L'*'; }

// Where a character sorts among UTF-16 code units: one beyond the BMP by its
// leading surrogate (after every unit below 0xD800, before 0xE000 and up).
std::uint32_t unitRank(wchar_t c) {
  const auto code = static_cast<std::uint32_t>(c);
  if (code < 0xD800) return code;
  // The highest code point, 0x10FFFF, gets 0x10D7FF. Units from 0xD800 up start at 0x11D800, so
  // the three ranges never overlap.
  if (code >= 0x10000) return 0xD800 + (code - 0x10000);
  return 0x110000 + code;
}

}  // namespace

bool LevelCache::Utf16Less::operator()(std::wstring_view a, std::wstring_view b) const {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](wchar_t x, wchar_t y) { return unitRank(x) < unitRank(y); });
}

LevelCache::LevelCache(std::wstring mainDirectory, std::string level, std::int32_t capacity)
    : mainDirectory_(std::move(mainDirectory)), level_(std::move(level)), capacity_(std::max(capacity, 1)) {}

// The list is written while the entries still exist, in the map's order.
LevelCache::~LevelCache() {
  plat::CriticalSection::Lock held(lock_);
  writeCacheList(mainDirectory_, level_, paths());
}

// A wildcard answers true even on an empty cache, whereas get looks for the exact path and throws
// if it is not a key.
bool LevelCache::contains(std::wstring_view path) const {
  return isWildcard(path) || entries_.find(path) != entries_.end();
}

SnapshotFile& LevelCache::get(std::wstring_view path) {
  const auto found = entries_.find(path);
  if (found == entries_.end()) throw NotFoundInCache();
  ++found->second.hits;
  return *found->second.file;
}

SnapshotFile* LevelCache::find(std::wstring_view path) {
  const auto found = entries_.find(path);
  return found != entries_.end() ? found->second.file.get() : nullptr;
}

void LevelCache::insert(std::unique_ptr<SnapshotFile> file) {
  const auto found = entries_.find(file->path);
  if (found != entries_.end()) {
    // A replacement keeps the hits earned under this path and evicts nothing. The old file goes
    // along with its pending records and index.
    found->second.file = std::move(file);
    return;
  }
  if (entries_.size() >= static_cast<std::size_t>(capacity_)) evictOne();
  // The key is copied first, because file is moved from in the same call that needs the path.
  std::wstring path = file->path;
  entries_.emplace(std::move(path), Entry{std::move(file), 0});
}

// The strict comparison keeps the earliest path on a tie: with hits 2, 1, 1 the second entry goes.
// An empty cache is left alone.
void LevelCache::evictOne() {
  auto fewest = entries_.begin();
  for (auto entry = entries_.begin(); entry != entries_.end(); ++entry) {
    if (entry->second.hits < fewest->second.hits) fewest = entry;
  }
  if (fewest != entries_.end()) entries_.erase(fewest);
}

void LevelCache::remove(std::wstring_view path) {
  if (!isWildcard(path)) {
    const auto found = entries_.find(path);
    if (found != entries_.end()) entries_.erase(found);
    return;
  }
  const std::wstring_view text = path.substr(0, path.size() - 1);
  std::erase_if(entries_, [text](const auto& entry) { return entry.first.find(text) != std::wstring::npos; });
}

void LevelCache::rename(std::wstring_view oldPath, std::wstring_view newPath) {
  if (!isWildcard(oldPath)) {
    const auto found = entries_.find(oldPath);
    if (found == entries_.end()) return;
    // Taken out before newPath is looked up, so that renaming a path to itself does not erase the
    // entry. A different entry already at newPath is replaced.
    auto moved = entries_.extract(found);
    ++moved.mapped().hits;
    moved.mapped().file->path = std::wstring(newPath);
    moved.key() = std::wstring(newPath);
    const auto held = entries_.find(newPath);
    if (held != entries_.end()) entries_.erase(held);
    entries_.insert(std::move(moved));
    return;
  }
  const std::wstring_view from = oldPath.substr(0, oldPath.size() - 1);
  // The last character of newPath is dropped unchecked, so it has to be a star too. An empty
  // newPath cuts the matched text out.
  const std::wstring_view to = newPath.empty() ? newPath : newPath.substr(0, newPath.size() - 1);
  Entries rebuilt;
  // Keys of a map cannot change in place, so each entry moves to a new map that sorts it afresh.
  while (!entries_.empty()) {
    auto entry = entries_.extract(entries_.begin());
    const std::size_t at = entry.key().find(from);
    // Only the first match is replaced: from "Old/" to "New/", "Old/Old/a" becomes "New/Old/a".
    // Paths without a match move over unchanged.
    if (at != std::wstring::npos) entry.key().replace(at, from.size(), to);
    rebuilt.insert(std::move(entry));  // a path met twice keeps the first
  }
  entries_ = std::move(rebuilt);
}

std::vector<std::wstring> LevelCache::paths() const {
  std::vector<std::wstring> held;
  held.reserve(entries_.size());
  for (const auto& entry : entries_)
    held.push_back(entry.first);
  return held;
}

}  // namespace snapshots
