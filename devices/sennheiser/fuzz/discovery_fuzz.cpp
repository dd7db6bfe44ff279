// libFuzzer entry point: any bytes as an mDNS answer of a receiver.

#include "ReaderHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static_cast<void>(sennheiserfuzz::readDiscoveryAnswer(data, size));
  return 0;
}
