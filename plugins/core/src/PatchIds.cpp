#include "core/PatchIds.h"

namespace core {

std::int32_t dynamicEqSideBit(std::string_view effectName, std::int32_t side) {
  std::size_t i = 0;
  while (i < effectName.size() && (effectName[i] == ' ' || effectName[i] == '\t')) ++i;
  if (i < effectName.size() && (effectName[i] == '+' || effectName[i] == '-')) ++i;
  // Only whether the number is 0 and its lowest bit matter, so a long number
  // cannot overflow: (n - 1) & 1 is 1 exactly when n is even, whatever its sign.
  bool nonZero = false;
  bool even = true;
  for (; i < effectName.size() && effectName[i] >= '0' && effectName[i] <= '9'; ++i) {
    nonZero = nonZero || effectName[i] != '0';
    even = (effectName[i] - '0') % 2 == 0;
  }
  if (!nonZero) return side & 1;
  return even ? 1 : 0;
}

}  // namespace core
