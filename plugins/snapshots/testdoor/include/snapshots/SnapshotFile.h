#pragma once

// One snapshot in transit (a request to the file worker) or held in a level
// cache: its buffer, the level (automation tree) and the file it belongs to,
// and the records a recall could not apply yet. Owned by one holder at a
// time; it frees its buffer when it goes.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "snapshots/SnapshotDataBuffer.h"

namespace snapshots {

namespace detail {
class RecordIndex;
}

struct SnapshotFile {
  SnapshotFile(std::string level, std::wstring path);
  ~SnapshotFile();
  SnapshotFile(SnapshotFile&&) noexcept;
  SnapshotFile& operator=(SnapshotFile&&) noexcept;

  SnapshotDataBuffer buffer;
  std::string level;
  std::wstring path;
  // Payload position of a record not applied at a recall, to the value
  // "Protection Enabled" had then.
  std::map<std::size_t, std::int32_t> pendingRecords;
  // The value records by key, made by the first dynamic-update pass that
  // needs them (the level's); goes with the buffer.
  std::unique_ptr<detail::RecordIndex> recordIndex;
};

}  // namespace snapshots
