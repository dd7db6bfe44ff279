// libFuzzer entry: the status overview's message line over hostile message
// lists (OverviewScreensHarness.h).

#include <cstddef>
#include <cstdint>

#include "OverviewScreensHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  overviewscreensfuzz::driveMessageBytes(data, size);
  return 0;
}
