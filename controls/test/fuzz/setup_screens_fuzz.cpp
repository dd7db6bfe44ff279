// libFuzzer entry: the setup pages under random ids, value types and values
// (SetupScreensHarness.h).

#include <cstddef>
#include <cstdint>

#include "SetupScreensHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  setupscreensfuzz::drive(data, size);
  return 0;
}
