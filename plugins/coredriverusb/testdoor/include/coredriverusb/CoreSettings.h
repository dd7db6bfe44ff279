#pragma once

// The USB core driver's settings: per FTDI port of the console the channel's
// identification and, for the SPI port, the SPI clock divisor and the
// firmware file names, read once from \system\core\QuillonCoreSettings.xml;
// and the two device searches of the links (the index of a channel in the
// device information list, the reset of a channel).
//
// Ports: 0 the SPI port, 1 the local I/O-system port, 2 to 4 the external
// I/O-system ports 1 to 3. The core driver owns them and hands them to its
// links.
//
// Threads: read on the main thread before any link exists; the ports do not
// change afterwards. The device searches run on the link threads and are
// serialised by the object's lock, so only one thread enumerates and opens
// FTDI channels at a time.

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

#include "coredriverusb/Timing.h"
#include "platform/ftdi.h"
#include "xml/Xml.h"

namespace coredriverusb {

struct PortSettings {
  std::int32_t portNumber = 0;
  std::wstring portName;
  std::wstring serialNumber;
  // "6011" or "6010".
  std::wstring productId;
  std::int32_t portIndex = 0;
  std::int32_t openType = 0;
  // I/O-system ports only.
  std::int32_t ioQ47Address = 0;
  // SPI port only.
  std::int32_t spiClockDivisor = 0;
  // SPI port only: 0 the FPGA file, n the file of DSP n; names below \system\core\.
  std::map<std::int32_t, std::wstring> configFiles;
};

class CoreSettings {
 public:
  static constexpr std::int32_t kSpiPort = 0;
  static constexpr std::int32_t kLocalPort = 1;

  // Reads MainDirectory + "\system\core\QuillonCoreSettings.xml" through the
  // XML service (the first "QuillonCoreConfig" the product filter admits).
  // A missing required element throws xml::NotFoundException, an unreadable
  // file xml::OpenFailedException, a non-numeric integer
  // xml::BadTypeException; the ports read so far stay.
  void read(xml::Xml& xml, const std::wstring& mainDirectory);

  // The port's record; an empty one is created for a port not configured.
  PortSettings& port(std::int32_t number);
  bool hasPort(std::int32_t number) const;

  // 0x04036011 for "6011", 0x04036010 for "6010", else 0 (which no device has).
  static std::uint32_t wantedId(const std::wstring& productId);

  // Index of the channel with the product id and exactly the serial number
  // in the device information list; -1 when there is none or the list
  // cannot be had.
  std::int32_t findDeviceIndex(plat::ftdi::Driver& driver, const std::wstring& productId,
                               const std::wstring& serialNumber);
  // Opens and resets the matching channel: up to 20 passes over the list
  // (300 ms apart; passes that list no device at all are not counted, up to
  // 100 of them), then 500 ms. Whether a reset succeeded.
  bool resetDevice(plat::ftdi::Driver& driver, Timing& timing, const std::wstring& productId,
                   const std::wstring& serialNumber);

 private:
  std::map<std::int32_t, PortSettings> ports_;
  std::mutex searchLock_;
};

}  // namespace coredriverusb
