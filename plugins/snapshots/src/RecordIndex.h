#pragma once

// The value records of a snapshot payload by key, in payload order, so that
// an attribute that appears after a recall finds its records in one look-up
// instead of a walk from the start. The index ends where a walk from the
// start would end: at the end, or before the first record that fails the
// cursor's checks.

#include <cstdint>
#include <utility>
#include <vector>

#include "absl/container/flat_hash_map.h"
#include "snapshots/SnapshotDataBuffer.h"

namespace snapshots::detail {

class RecordIndex {
 public:
  explicit RecordIndex(const SnapshotDataBuffer& buffer);

  // visit(position) for each value record of the key in payload order, until
  // one answers true.
  template <class Visit>
  void visit(std::uint64_t key, const Visit& visit) const {
    const auto found = heads_.find(key);
    if (found == heads_.end()) return;
    for (std::uint32_t at = found->second.first; at != kNone; at = next_[at]) {
      if (visit(static_cast<std::size_t>(positions_[at]))) return;
    }
  }

 private:
  static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

  // Key to the first and the last of its records (indices into positions_).
  absl::flat_hash_map<std::uint64_t, std::pair<std::uint32_t, std::uint32_t>> heads_;
  std::vector<std::uint32_t> positions_;  // payloads are below 4 GB (kMaximumFileSize)
  std::vector<std::uint32_t> next_;       // the next record of the same key, or kNone
};

}  // namespace snapshots::detail
