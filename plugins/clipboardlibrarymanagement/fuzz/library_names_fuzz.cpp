// libFuzzer entry of the library tree's listings (LibraryNamesHarness.h):
// library folders, type names and entry files named by raw bytes on a
// scratch collection folder, listed and reconciled twice.

#include <cstddef>
#include <cstdint>

#include "LibraryNamesHarness.h"
#include "zelk_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static libraryfuzz::LibraryNamesHarness harness(zelkfuzz::scratchFolder("zelk-library-names-fuzz"));
  harness.run(data, size);
  return 0;
}
