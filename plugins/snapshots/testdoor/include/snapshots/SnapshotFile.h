#pragma once

// One snapshot in transit (a request to the file worker) or held in a level
// cache: its buffer, the level (automation tree) and the file it belongs to,
// and the records a recall could not apply yet. Owned by one holder at a
// time; it frees its buffer when it goes.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "snapshots/SnapshotDataBuffer.h"

namespace snapshots {

struct SnapshotFile {
  SnapshotFile(std::string level, std::wstring path) : level(std::move(level)), path(std::move(path)) {}

  SnapshotDataBuffer buffer;
  std::string level;
  std::wstring path;
  // Payload position of a record not applied at a recall, to the value
  // "Protection Enabled" had then.
  std::map<std::size_t, std::int32_t> pendingRecords;
};

}  // namespace snapshots
