// libFuzzer entry: random card lists through the local I/O and stage-box
// pages' slot layout (StatusPagesHarness.h); a layout that breaks its rules
// ends the run.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "StatusPagesHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!statuspagesfuzz::driveSlots(data, size)) std::abort();
  return 0;
}
