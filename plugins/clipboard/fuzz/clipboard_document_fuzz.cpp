// libFuzzer entry of the clipboard's entry document (DocumentHarness.h):
// arbitrary bytes as a library file, read with each library type, stored
// again and read back.

#include <cstddef>
#include <cstdint>

#include "DocumentHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static clipboardfuzz::Harness harness(zelkfuzz::scratchFolder("zelk-clipboard-fuzz"));
  harness.run(data, size);
  return 0;
}
