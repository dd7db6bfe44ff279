// libFuzzer entry: the routing pages and the dynamic-EQ fields under random
// ids, value types and values (RoutingDeqHarness.h).

#include <cstddef>
#include <cstdint>

#include "RoutingDeqHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  routingdeqfuzz::drive(data, size);
  return 0;
}
