// libFuzzer entry: the list screens and their entry reader under random ids,
// value types and values (ListScreensHarness.h).

#include <cstddef>
#include <cstdint>

#include "ListScreensHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  listscreensfuzz::drive(data, size);
  return 0;
}
