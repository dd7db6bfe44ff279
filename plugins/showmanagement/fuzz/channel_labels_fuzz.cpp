// libFuzzer entry of the channel-labels import (ChannelLabelsHarness.h).

#include <cstddef>
#include <cstdint>

#include "ChannelLabelsHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static labelsfuzz::ChannelLabelsHarness harness;
  harness.run(data, size);
  return 0;
}
