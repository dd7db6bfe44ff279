// A snapshot file with its record index, which only the level's sources know.

#include "snapshots/SnapshotFile.h"

#include <utility>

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
  try {
    for (RecordCursor cursor(buffer); !cursor.atEnd(); cursor.advance()) {
      const SnapshotRecord& record = cursor.record();
      if (!record.holdsValue()) continue;
      const auto at = static_cast<std::uint32_t>(positions_.size());
      positions_.push_back(static_cast<std::uint32_t>(cursor.position()));
      next_.push_back(kNone);
      const auto [head, added] = heads_.try_emplace(record.key(), at, at);
      if (!added) {
        next_[head->second.second] = at;
        head->second.second = at;
      }
    }
  } catch (const InvalidException&) {
  } catch (const OverrunException&) {
  }
}

}  // namespace detail
}  // namespace snapshots
