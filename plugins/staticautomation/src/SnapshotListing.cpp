/*
 * Turns the files of a show's snapshot folder into snapshot names and finds the cues whose
 * snapshot is not among them. listSnapshots reads the folder, snapshotListingOf reduces the file
 * names to unique snapshot names, and missingSnapshots compares the cues' names with that result.
 * A folder that could not be read is passed on as listed false, so that a failed read does not
 * make every cue look broken.
 */
#include "staticautomation/SnapshotListing.h"

#include <cerrno>

#include "absl/container/flat_hash_set.h"
#include "platform/debug_output.h"
#include "platform/fs.h"
#include "platform/text.h"

namespace staticautomation {

namespace {

constexpr wchar_t kListedWithoutSnapshot[] = L"notAvailable";

bool endsWithIgnoringCase(std::wstring_view text, std::wstring_view end) {
  // Strictly longer: a file named just ".snp" does not match, so a matched name keeps at least one
  // character before its extension.
  return text.size() > end.size() && plat::equalsIgnoreAsciiCase(text.substr(text.size() - end.size()), end);
}

bool refusedName(std::wstring_view name) {
  if (name.empty() || name == L"." || name == L"..") return true;
  for (const wchar_t c : name) {
    if (c == L'\\' || c == L'/' || c == L'%' || c < 0x20 || c == 0x7F) return true;
  }
  return false;
}

}  // namespace

std::optional<std::wstring> snapshotNameOfFile(std::wstring_view fileName) {
  std::wstring_view name;
  if (endsWithIgnoringCase(fileName, L".snp_v3")) {
    name = fileName.substr(0, fileName.size() - 7);
  } else if (endsWithIgnoringCase(fileName, L".snp")) {
    name = fileName.substr(0, fileName.size() - 4);
  } else {
    return std::nullopt;
  }
  if (refusedName(name)) {
    plat::debugOutput(L"STATICAUTOMATION: the snapshot file name \"" + std::wstring(fileName) +
                      L"\" is no snapshot name, skipped\n");
    return std::nullopt;
  }
  return std::wstring(name);
}

SnapshotListing snapshotListingOf(const std::vector<std::wstring>& fileNames) {
  SnapshotListing listing;
  absl::flat_hash_set<std::wstring> seen;
  seen.reserve(fileNames.size());
  for (const std::wstring& file : fileNames) {
    std::optional<std::wstring> name = snapshotNameOfFile(file);
    // "Intro.snp_v3" and "Intro.snp" both give "Intro": the first adds it, the second is dropped,
    // and the order of the files is kept.
    if (name && seen.insert(*name).second) listing.names.push_back(std::move(*name));
  }
  return listing;
}

SnapshotListing listSnapshots(const std::wstring& showFolder) {
  const std::wstring folder = showFolder + L"\\Snapshots";
  const auto entries = plat::fs::listDirectory(folder, L"*", plat::fs::EntryKinds::files);
  if (!entries.ok()) {
    // An absent folder gives the same default listing as an empty one; other errors leave the
    // contents unknown.
    if (entries.error() == ENOENT) return {};
    plat::debugOutput(L"STATICAUTOMATION: the snapshot folder " + folder + L" could not be listed; no cue is marked\n");
    return SnapshotListing{false, {}};
  }
  std::vector<std::wstring> names;
  names.reserve(entries.value().size());
  for (const plat::fs::DirectoryEntry& entry : entries.value()) {
    if (!plat::fs::isTemporaryName(entry.name)) names.push_back(entry.name);
  }
  return snapshotListingOf(names);
}

std::vector<std::size_t> missingSnapshots(const std::vector<std::wstring>& cueSnapshotNames,
                                          const SnapshotListing& onDisk) {
  std::vector<std::size_t> missing;
  if (!onDisk.listed) return missing;
  const absl::flat_hash_set<std::wstring> names(onDisk.names.begin(), onDisk.names.end());
  for (std::size_t i = 0; i < cueSnapshotNames.size(); ++i) {
    const std::wstring& name = cueSnapshotNames[i];
    // With only "A" on disk, the cue names "A", "", "notAvailable", "B" give the indices 1 and 3.
    if (name.empty() || (name != kListedWithoutSnapshot && !names.contains(name))) missing.push_back(i);
  }
  return missing;
}

}  // namespace staticautomation
