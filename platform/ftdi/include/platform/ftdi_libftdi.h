#pragma once

// The FTDI back end for real hardware, over libftdi1 (and libusb below it).

#include <memory>

#include "platform/api.h"
#include "platform/ftdi.h"

namespace plat::ftdi {

// A driver that lists and opens the FT2232H (0x0403:0x6010) and FT4232H
// (0x0403:0x6011) chips on the machine's USB buses, one entry per channel.
ZELK_EXPORT std::unique_ptr<Driver> createLibftdiDriver();

}  // namespace plat::ftdi
