// libFuzzer entry of the SPI answer reader.

#include "SpiFrameHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  coredriverusbfuzz::readAnswer(data, size);
  return 0;
}
