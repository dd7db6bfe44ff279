// libFuzzer entry of the typed names of the library screen
// (LibraryRenameHarness.h): operator texts renaming and saving libraries and
// entries on a scratch collection folder.

#include <cstddef>
#include <cstdint>

#include "LibraryRenameHarness.h"
#include "zelk_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static libraryfuzz::LibraryRenameHarness harness(zelkfuzz::scratchFolder("zelk-library-rename-fuzz"));
  harness.run(data, size);
  return 0;
}
