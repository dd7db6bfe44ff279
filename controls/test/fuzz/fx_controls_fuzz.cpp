// libFuzzer entry: the effects controls under random ids, value types and
// values (FxControlsHarness.h).

#include <cstddef>
#include <cstdint>

#include "FxControlsHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fxcontrolsfuzz::drive(data, size);
  return 0;
}
