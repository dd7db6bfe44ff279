#pragma once

// The surface bays' USB driver as the system reaches it: up to 16 devices
// ("\\.\Tacusb0" to "\\.\Tacusb15"), each driven with the driver's private
// control codes. The bays' own USB protocol lies inside the driver; what
// stands behind this interface is a simulation (sim/surface) until a Linux
// driver exists.
//
// Threads: a device may be used from several threads at once (the readers
// wait in readReport while other threads send).
//
// Which driver a program gets: none on a PC (every open fails), the simulated
// bays in process (tests), or simulated bays in another program reached over
// Unix sockets (surface_usb_socket.h, the setting ZELK_SURFACE_SIMULATOR).

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "platform/handle.h"

namespace plat::surfaceusb {

// Control codes.
inline constexpr std::uint32_t kMeterImage = 0x80002C00;     // one byte per meter in, nothing out
inline constexpr std::uint32_t kOutputReport = 0x80002C04;   // LED states in, nothing out
inline constexpr std::uint32_t kFaderImage = 0x80002C08;     // 16-bit motor-fader positions in, nothing out
inline constexpr std::uint32_t kCommand = 0x80002C0C;        // command byte and its data in
inline constexpr std::uint32_t kDownloadBlock = 0x80002C10;  // one 262-byte block in
inline constexpr std::uint32_t kInputReport = 0x80002C14;    // 60-byte input report out
inline constexpr std::uint32_t kServiceReport = 0x80002C18;  // 64-byte service report out
inline constexpr std::uint32_t kDescription = 0x80002C1C;    // description text (UTF-16LE) out, at most 510 bytes

// No time limit on a control call.
inline constexpr std::chrono::milliseconds kNoLimit{-1};

class Device {
 public:
  virtual ~Device() = default;
  // One control call: the bytes in, the answer into out (*received bytes).
  // 0, or an errno value (ENODEV once the bay has gone, EINVAL for a code the
  // device does not take, ETIMEDOUT when the device has not answered within
  // the limit: the call is then abandoned).
  virtual int control(std::uint32_t code, std::span<const std::uint8_t> in, std::span<std::uint8_t> out,
                      std::size_t* received, std::chrono::milliseconds limit) = 0;
  int control(std::uint32_t code, std::span<const std::uint8_t> in, std::span<std::uint8_t> out,
              std::size_t* received) {
    return control(code, in, out, received, kNoLimit);
  }
  // Signalled while a report of the code (kInputReport, kServiceReport) waits
  // to be read, or the device has gone (readReport then fails at once), so
  // one thread can wait for the reports of many devices in one poll. The
  // object lives as long as the device.
  virtual Waitable& reportReady(std::uint32_t code) = 0;
  // Waits for the next input or service report (kInputReport,
  // kServiceReport) until stop is signalled: then ECANCELED and nothing read
  // (a report already waiting may still be taken). A report longer than out
  // is taken but not cut to it: EMSGSIZE, and *received its whole length.
  virtual int readReport(std::uint32_t code, std::span<std::uint8_t> out, std::size_t* received, Waitable& stop) = 0;
};

class Driver {
 public:
  virtual ~Driver() = default;
  // The device of the index (0 to 15); null when there is none.
  virtual std::unique_ptr<Device> open(int index) = 0;
};

}  // namespace plat::surfaceusb
