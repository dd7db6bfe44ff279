// libFuzzer entry of the show list's entries (ShowEntriesHarness.h): folder
// names as raw bytes and file times of any value, built into entries,
// sorted in both modes and shown in every date and time format.

#include <cstddef>
#include <cstdint>

#include "ShowEntriesHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  showsfuzz::run(data, size);
  return 0;
}
