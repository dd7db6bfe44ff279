// libFuzzer entry of the paste's text conversions (PasteHarness.h): stored
// value and parameter texts pasted onto a small channel of every attribute
// type, and as contributions onto a bus.

#include <cstddef>
#include <cstdint>

#include "PasteHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static clipboardfuzz::PasteHarness harness;
  harness.run(data, size);
  return 0;
}
