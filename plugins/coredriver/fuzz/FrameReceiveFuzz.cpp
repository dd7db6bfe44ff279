// libFuzzer entry of the core link's receive path.

#include "FrameReceiveHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  coredriverfuzz::receiveAll(data, size);
  return 0;
}
