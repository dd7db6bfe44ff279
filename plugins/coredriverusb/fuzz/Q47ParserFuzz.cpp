// libFuzzer entry of the serial links' receive parser.

#include <cstdlib>

#include "Q47ParserHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (q47fuzz::parse(data, size) != 0) std::abort();
  return 0;
}
