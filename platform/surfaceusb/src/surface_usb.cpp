/*
 * Gives both interfaces their virtual destructors, so owners can delete through them.
 */
#include "platform/surface_usb.h"

namespace plat::surfaceusb {

Device::~Device() = default;
Driver::~Driver() = default;

}  // namespace plat::surfaceusb
