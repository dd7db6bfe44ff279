#pragma once

// The surface USB driver as seen over Unix sockets: simulated bays in another
// program (build/out/ZelkSurfaceSim) serve one SOCK_SEQPACKET socket per port,
// "<folder>/port0" to "<folder>/port15"; the setting ZELK_SURFACE_SIMULATOR
// names the folder.
//
// Each connection begins with one packet of a little-endian 32-bit word:
// kOpenDevice for a device's control connection, kInputReport or
// kServiceReport for the reports of that kind. An open is answered with a word
// (0, or ENODEV when no bay is at the port); then each request packet
// [code][input bytes] is answered by [result][output bytes]. A report
// connection gets one packet per report; it ends when the bay goes.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/api.h"
#include "platform/surface_usb.h"

namespace plat::surfaceusb {

inline constexpr std::uint32_t kOpenDevice = 0;

// The socket of a port below the folder.
ZELK_EXPORT std::string socketPath(const std::string& folder, int port);

// A driver whose devices are the bays served below the folder.
ZELK_EXPORT std::unique_ptr<Driver> createSocketDriver(const std::string& folder);

}  // namespace plat::surfaceusb
