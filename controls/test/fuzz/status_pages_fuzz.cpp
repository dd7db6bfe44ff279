// libFuzzer entry: the dialogs, the power-off page, the menu tabs and the
// System menu's status pages under random ids, value types and values
// (StatusPagesHarness.h).

#include <cstddef>
#include <cstdint>

#include "StatusPagesHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  statuspagesfuzz::drive(data, size);
  return 0;
}
