// libFuzzer entry of the surface bays' input readers (InputHarness.h).

#include <cstddef>
#include <cstdint>

#include "InputHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  rizeduzuvufuzz::readInput(data, size);
  return 0;
}
