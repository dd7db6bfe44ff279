// libFuzzer entry: the ZAZO and DESK pages, the overviews, the version page
// and the thumbnail under random ids, value types and values
// (OverviewScreensHarness.h).

#include <cstddef>
#include <cstdint>

#include "OverviewScreensHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  overviewscreensfuzz::drive(data, size);
  return 0;
}
