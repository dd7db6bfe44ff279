#pragma once

// The GPIO tree without its plug-in, for programs that link the plug-in's
// code (target zelk_code_GPIO): tests and tools of other modules that build
// GPIO cards on a root of their own, from definitions read as the plug-in
// reads them. Such a root has no virtual GPIOs (they search a host).

#include <memory>
#include <string>

#include "gpio/GPIO.h"

namespace xml {
class Xml;
}

namespace gpio {

// Deletes what createGPIORoot makes.
struct GPIORootDeleter {
  void operator()(GPIO* root) const;
};
using OwnedGPIO = std::unique_ptr<GPIO, GPIORootDeleter>;

// A root whose cards are built from the definitions of folder (ending in a
// separator). The readers' errors leave as exceptions.
OwnedGPIO createGPIORoot(xml::Xml& xml, const std::wstring& folder);

}  // namespace gpio
