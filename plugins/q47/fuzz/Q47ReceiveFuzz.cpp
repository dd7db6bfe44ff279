// libFuzzer entry of the I/O-system plug-in's receive parser.

#include <cstdlib>

#include "Q47ReceiveHarness.h"
#include "platform/debug_output.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = plat::setDebugOutputDestination(L"off");
  (void)quiet;
  if (q47fuzz::parse(data, size) != 0) std::abort();
  return 0;
}
