// libFuzzer entry point: any bytes as a battery value's text.

#include "ReaderHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static_cast<void>(sennheiserfuzz::readBatteryText(data, size));
  return 0;
}
