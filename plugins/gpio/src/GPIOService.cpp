/*
 * Builds a GPIO root from a folder of definitions, without a plug-in host, and pairs it with a
 * deleter that restores its concrete class.
 */
#include "gpio/GPIOService.h"

#include "GPIOImpl.h"

namespace gpio {

void GPIORootDeleter::operator()(GPIO* root) const { delete static_cast<GPIOImpl*>(root); }

OwnedGPIO createGPIORoot(xml::Xml& xml, const std::wstring& folder) {
  auto definitions = std::make_unique<GPIODefinitions>();
  definitions->readFolder(xml, folder);
  auto root = std::make_unique<GPIOImpl>();
  root->useDefinitions(std::move(definitions), nullptr);
  return OwnedGPIO(root.release());
}

}  // namespace gpio
