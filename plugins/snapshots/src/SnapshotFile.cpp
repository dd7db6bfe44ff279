// A snapshot file with its record index, which only the level's sources know.

#include "snapshots/SnapshotFile.h"

#include <utility>
#include <vector>

#include "RecordIndex.h"
#include "snapshots/SnapshotExceptions.h"
#include "snapshots/SnapshotRecords.h"

namespace snapshots {

SnapshotFile::SnapshotFile(std::string level, std::wstring path) : level(std::move(level)), path(std::move(path)) {}
SnapshotFile::~SnapshotFile() = default;
SnapshotFile::SnapshotFile(SnapshotFile&&) noexcept = default;
SnapshotFile& SnapshotFile::operator=(SnapshotFile&&) noexcept = default;

namespace detail {

RecordIndex::RecordIndex(const SnapshotDataBuffer& buffer) {
  // The records first, in order; then into the map, each slot fetched a few
  // records ahead of its insert: a cue list's map outgrows the caches, and
  // the inserts would otherwise wait on memory one by one.
  std::vector<std::pair<std::uint64_t, std::uint32_t>> records;
  records.reserve(buffer.length() / (buffer.version() == kShortLayout ? 20 : 32) + 1);
  try {
    for (RecordCursor cursor(buffer); !cursor.atEnd(); cursor.advance()) {
      const SnapshotRecord& record = cursor.record();
      if (record.holdsValue()) records.emplace_back(record.key(), static_cast<std::uint32_t>(cursor.position()));
    }
  } catch (const InvalidException&) {
    // a walk from the start ends at the bad record too
  } catch (const OverrunException&) {
  }
  constexpr std::size_t kAhead = 16;
  first_.reserve(records.size());
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (i + kAhead < records.size()) first_.prefetch(records[i + kAhead].first);
    const auto& [key, position] = records[i];
    if (!first_.try_emplace(key, position).second) later_[key].push_back(position);
  }
}

}  // namespace detail
}  // namespace snapshots
