#pragma once

// The snapshot names a show's "Snapshots" folder holds, from its file names:
// a file "Cue 12.snp_v3" or "Cue 12.snp" stands for the snapshot "Cue 12".
// A show from a USB stick brings its own folder, so its file names are
// outside input: a name that would not stay a file name below the show
// folder is refused.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace staticautomation {

// The names, each once, in listing order; listed is false for a folder that
// exists but could not be read (then nothing can be told about its files).
struct SnapshotListing {
  bool listed = true;
  std::vector<std::wstring> names;
};

// The snapshot name of a file name: the name without its ".snp_v3" or
// ".snp" (in any ASCII case); nothing for another file, and for a name that
// is empty, "." or "..", or holds "\", "/", "%" or a control character.
std::optional<std::wstring> snapshotNameOfFile(std::wstring_view fileName);

// The snapshot names of the file names, each once, in their order.
SnapshotListing snapshotListingOf(const std::vector<std::wstring>& fileNames);

// The files of <show folder>\Snapshots: a missing folder holds no name; a
// folder that cannot be listed is not listed (traced).
SnapshotListing listSnapshots(const std::wstring& showFolder);

// The positions of the cues, by their snapshot names, that lose their
// snapshot: an empty name, and one that is neither "notAvailable" nor on
// disk. None when the folder could not be listed.
std::vector<std::size_t> missingSnapshots(const std::vector<std::wstring>& cueSnapshotNames,
                                          const SnapshotListing& onDisk);

}  // namespace staticautomation
