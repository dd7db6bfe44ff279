// libFuzzer entry: connection names and inserted-effect names of any content
// (ConnectionNameHarness.h).

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "ConnectionNameHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!connectionnamefuzz::drive(data, size)) std::abort();
  return 0;
}
