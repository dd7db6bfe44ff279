#pragma once

// The one-time conversion of a show of the old format (its start snapshot
// and snapshots only in the short layout, a cue list without this version's
// cue features), run by the cue list control once the start snapshot has
// been read, and the marking of cues whose snapshot file is gone, run after
// every show load. Made for one run; holds nothing it owns. Main thread.

#include <string>

#include "staticautomation/CueControlImpl.h"
#include "staticautomation/SnapshotListing.h"

namespace staticautomation {

class CueListControl;
class CueListStatusArrays;
class SnapshotControl;

class OldShowConverter {
 public:
  // readOnly: the show's "IsReadOnly" (its snapshots cannot be copied).
  OldShowConverter(SnapshotControl& snapshots, CueListControl& cueList, CueListStatusArrays& arrays,
                   const CueTable& cues, bool readOnly);

  // A snapshot on disk that no cue names gets a cue at the end of the list
  // (while "Auto Create Cues" is 1).
  void addCuesForUnreferencedSnapshots();
  void addCuesForUnreferencedSnapshots(const SnapshotListing& onDisk);
  // Cues sharing a snapshot: the first in table order keeps it, each later
  // one gets a copy under a new name. A copy that fails in a writable show
  // leaves the cue on the shared snapshot (it still exists).
  void separateSharedSnapshots();
  // Blackout, go-to, GPIO, Lumnet and time event off, the default comment,
  // the whole snapshot scope, no MIDI trigger and no MIDI send events.
  void resetCueFeatures();
  // Cues without a snapshot file on disk become "notAvailable" (and the
  // cue list's names are published when one did).
  void markMissingSnapshots();
  void markMissingSnapshots(const SnapshotListing& onDisk);

 private:
  SnapshotListing listing() const;

  SnapshotControl& snapshots_;
  CueListControl& cueList_;
  CueListStatusArrays& arrays_;
  const CueTable& cues_;
  bool readOnly_;
};

}  // namespace staticautomation
