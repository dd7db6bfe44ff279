#pragma once

// The value records of a snapshot payload by key, in payload order, so that
// an attribute that appears after a recall finds its records in one look-up
// instead of a walk from the start. The index ends where a walk from the
// start would end: at the end, or before the first record that fails the
// cursor's checks.

#include <cstdint>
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
    const auto found = first_.find(key);
    if (found == first_.end() || visit(static_cast<std::size_t>(found->second))) return;
    const auto more = later_.find(key);
    if (more == later_.end()) return;
    for (const std::uint32_t position : more->second) {
      if (visit(static_cast<std::size_t>(position))) return;
    }
  }

 private:
  // Key to the position of its first record, and, for the few keys met
  // again, the positions of the later ones. Payloads are below 4 GB
  // (kMaximumFileSize).
  absl::flat_hash_map<std::uint64_t, std::uint32_t> first_;
  absl::flat_hash_map<std::uint64_t, std::vector<std::uint32_t>> later_;
};

}  // namespace snapshots::detail
