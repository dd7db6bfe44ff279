// libFuzzer entry of the snapshot names of a show's "Snapshots" folder
// (SnapshotListingHarness.h): file names as raw bytes, one a line, reduced
// to snapshot names and matched against a small cue table.

#include <cstddef>
#include <cstdint>

#include "SnapshotListingHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  listingfuzz::run(data, size);
  return 0;
}
