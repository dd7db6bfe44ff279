// libFuzzer entry point: any bytes as an SSC answer of a known receiver (JSON).

#include "ReaderHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static_cast<void>(sennheiserfuzz::decodeSscAnswer(data, size));
  return 0;
}
