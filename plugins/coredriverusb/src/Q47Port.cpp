/*
 * Gives the link a serial port and finds that port by its serial number. The platform calls return
 * an error code, which these methods turn round so that true means success. The opening result is
 * mapped to FTDI codes, because the link decides by them how to try again.
 */
#include "coredriverusb/Q47Port.h"

#include <algorithm>

#include "platform/ftdi.h"

namespace coredriverusb {

SerialQ47Port::SerialQ47Port(std::unique_ptr<plat::serial::Port> port) : port_(std::move(port)) {}

bool SerialQ47Port::configure() {
  const bool purged = !port_->purge();
  // Run even if the purge failed, since both results are taken before they are combined.
  const bool formatted = !port_->configure(plat::serial::Format{115200, 8, 1, plat::serial::Parity::none});
  return purged && formatted;
}

bool SerialQ47Port::read(std::span<std::uint8_t> out, std::size_t& received) {
  received = 0;
  std::size_t waiting = 0;
  if (port_->waiting(waiting)) return false;
  if (waiting == 0) {
    // Nothing waits; a look without waiting tells a peer that hung up (or a
    // channel that went away) from a quiet one.
    std::size_t got = 0;
    if (port_->read(out.first(std::min<std::size_t>(out.size(), 1)), got, 0)) return false;
    received = got;
    return true;
  }
  // Asks for no more than is waiting, so the read need not sit out its time-out.
  return !port_->read(out.first(std::min(waiting, out.size())), received, kTimeoutMs);
}

bool SerialQ47Port::write(std::span<const std::uint8_t> bytes) {
  std::size_t written = 0;
  return !port_->write(bytes, written, kTimeoutMs) && written == bytes.size();
}

SerialPortSource::SerialPortSource(std::string byIdFolder) : byIdFolder_(std::move(byIdFolder)) {}

std::int32_t SerialPortSource::open(const PortSettings& settings, std::unique_ptr<Q47Port>& port) {
  port.reset();
  const std::string path = plat::serial::devicePathFor(settings.serialNumber, byIdFolder_);
  if (path.empty()) return plat::ftdi::kDeviceNotFound;
  std::error_code error;
  std::unique_ptr<plat::serial::Port> serial = plat::serial::Port::open(path, error);
  // A device that vanished after the path lookup counts as not found, which the link retries
  // without a pause.
  if (!serial) return error == std::errc::no_such_file_or_directory ? plat::ftdi::kDeviceNotFound : plat::ftdi::kDeviceNotOpened;
  port = std::make_unique<SerialQ47Port>(std::move(serial));
  return plat::ftdi::kOk;
}

}  // namespace coredriverusb
