#pragma once

// Folder listings of a show's "Snapshots" from outside: each line of the
// input is a file name as the file system hands it over (bytes, decoded as
// UTF-8), reduced to snapshot names and matched against a small cue table.
// Broken rules abort: a name that could leave the show folder or is listed
// twice, a name from a file of another kind, a cue marked that keeps its
// snapshot on disk or one left that lost it.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text.h"
#include "staticautomation/SnapshotListing.h"

namespace listingfuzz {

inline void require(bool rule) {
  if (!rule) std::abort();
}

inline bool safeName(const std::wstring& name) {
  if (name.empty() || name == L"." || name == L"..") return false;
  return std::none_of(name.begin(), name.end(),
                      [](wchar_t c) { return c == L'\\' || c == L'/' || c == L'%' || c < 0x20 || c == 0x7F; });
}

inline void run(const std::uint8_t* data, std::size_t size) {
  std::vector<std::wstring> files;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::size_t from = 0;
  while (from <= bytes.size()) {
    const std::size_t end = std::min(bytes.find('\n', from), bytes.size());
    files.push_back(plat::fromUtf8(bytes.substr(from, end - from)));
    from = end + 1;
  }
  const staticautomation::SnapshotListing listing = staticautomation::snapshotListingOf(files);
  for (std::size_t i = 0; i < listing.names.size(); ++i) {
    const std::wstring& name = listing.names[i];
    require(safeName(name));
    require(std::find(listing.names.begin(), listing.names.begin() + static_cast<std::ptrdiff_t>(i), name) ==
            listing.names.begin() + static_cast<std::ptrdiff_t>(i));
    // Some file of the listing is the name's.
    require(std::any_of(files.begin(), files.end(),
                        [&](const std::wstring& file) { return staticautomation::snapshotNameOfFile(file) == name; }));
  }
  // The cues: fixed names, then the first listed names and a file name as it is.
  std::vector<std::wstring> cues = {L"Intro", L"", L"notAvailable", L"Snapshot     1"};
  for (std::size_t i = 0; i < listing.names.size() && i < 3; ++i)
    cues.push_back(listing.names[i]);
  if (!files.empty()) cues.push_back(files.front());
  const std::vector<std::size_t> missing = staticautomation::missingSnapshots(cues, listing);
  for (std::size_t i = 0; i < cues.size(); ++i) {
    const bool onDisk = std::find(listing.names.begin(), listing.names.end(), cues[i]) != listing.names.end();
    const bool marked = std::find(missing.begin(), missing.end(), i) != missing.end();
    require(marked == (cues[i].empty() || (cues[i] != L"notAvailable" && !onDisk)));
  }
  staticautomation::SnapshotListing unread{false, listing.names};
  require(staticautomation::missingSnapshots(cues, unread).empty());
}

}  // namespace listingfuzz
