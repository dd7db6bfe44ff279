/*
 * Turns a parameter's value into the number for the core: a table index when a table is given,
 * otherwise the long itself or the bits of the double narrowed to float, so -6.0 gives 0xC0C00000.
 */
#include "core/Conversion.h"

#include <bit>

namespace core {

std::int32_t floatBits(double value) {
  return std::bit_cast<std::int32_t>(static_cast<float>(value));
}

Converted convertLong(std::int32_t value, const ValueTable* table) {
  const std::int32_t v = table != nullptr ? table->getIndex(value) : value;
  return Converted{v, v, false};
}

Converted convertDouble(double value, const ValueTable* table) {
  if (table != nullptr) {
    const std::int32_t index = table->getIndex(value);
    return Converted{index, index, true};
  }
  return Converted{floatBits(value), value, true};
}

}  // namespace core
