/*
 * Defines the one atomic 32-bit counter, which starts at zero.
 */
#include "zelk/NameIndex.h"

namespace zelk::detail {

std::atomic<std::uint32_t> renameCounter{0};

}  // namespace zelk::detail
