/*
 * Recognises USB models by exact, case-sensitive comparison of the whole product name with a fixed
 * list.
 */
#include "core/WordLayout.h"

#include <array>

namespace core {

bool isUsbModel(std::string_view productName) {
  constexpr std::array<std::string_view, 4> usbModels{"Ke1", "Ke1k", "De2d", "Ke3k"};
  for (std::string_view model : usbModels)
    if (productName == model) return true;
  return false;
}

}  // namespace core
