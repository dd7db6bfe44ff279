#pragma once

// The snapshots of the current show, from the door of the plug-in
// "StaticAutomation" (StaticAutomation::snapshotControl): each is a file
// <show folder>\Snapshots\<name>.snp_v3 (and its short ".snp" companion) of
// the snapshot level "Snapshot". Names are those of the cue list's status
// array "Snapshot"\"Cue List"\"Cue Snapshot Names"; "notAvailable" stands
// for a cue without a snapshot. A read-only show ("IsReadOnly" not 0) or no
// loaded show stores, copies, updates and deletes nothing. Main thread only.

#include <cstdint>
#include <string>

#include "platform/api.h"

namespace staticautomation {

class ZELK_EXPORT SnapshotControl {
 public:
  // Recalls the snapshot of that name through the isolation tree "Snapshot"
  // (its scope or its automation mode scope, the switch position and the
  // crossfade time in ms), only while "Desk Snap Global" or "Start Apply
  // Changes" is 1. recallUA: also the plug-in rack's device snapshot.
  virtual void recallSnapshot(const std::wstring& name, bool useAutoModeScope, std::int32_t switchPosition,
                              std::int32_t crossfadeTime, bool recallDesk, bool recallUA) = 0;
  virtual void deleteSnapshot(const std::wstring& name) = 0;
  // Stores the current values again into the snapshot's existing files.
  virtual void updateSnapshot(const std::wstring& name) = 0;
  // Renames the snapshot of the current cue to the name, made unique first
  // in place; false when there is no current cue or a file kept its name.
  virtual bool renameSnapshot(std::wstring& newName) = 0;
  virtual bool uaSnapshotExists(const std::wstring& name) = 0;
  // The files of the source under a new name, which is returned even when
  // the source has none; "notAvailable" when nothing may be copied or a copy
  // failed.
  virtual std::wstring copySnapshot(const std::wstring& source) = 0;
  // Stores the current values under a new name and returns it; empty when
  // nothing may be stored.
  virtual std::wstring storeSnapshot() = 0;
  // The folder of the loaded show (empty before the first).
  virtual void showFolder(std::wstring& folder) = 0;
  // A new snapshot for a new cue (the "Store Snapshot" key).
  virtual void storeCueSnapshot() = 0;
  // The cue list level into the show folder.
  virtual void storeCueList() = 0;
  // A device snapshot of the plug-in rack is being stored: no new cue now.
  virtual bool uaStorePending() const = 0;

 protected:
  ~SnapshotControl() = default;
};

}  // namespace staticautomation
