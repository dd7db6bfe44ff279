// libFuzzer entry of the snapshot file's reader (ReaderHarness.h).

#include <cstddef>
#include <cstdint>

#include "ReaderHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static snapshotsfuzz::ReaderHarness harness;
  harness.run(data, size);
  return 0;
}
