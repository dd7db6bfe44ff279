#pragma once

// The serial channel of one I/O-system port and where the links get it
// from. On the console the channels are the FTDI chip's serial channels,
// which the kernel presents as ttys (platform/serial finds the tty of a
// channel's serial number); tests and the simulated rack hand in a socket
// pair instead.
//
// Threads: a port belongs to the link thread that opened it; a source may be
// asked from several link threads at once.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "coredriverusb/CoreSettings.h"
#include "platform/serial.h"

namespace coredriverusb {

class Q47Port {
 public:
  virtual ~Q47Port() = default;
  // Drops what waits in both directions and sets 8 data bits, 1 stop bit,
  // no parity, 115200 baud; false when the channel refuses.
  virtual bool configure() = 0;
  // Reads what is waiting, at most out.size() bytes, without waiting for
  // more; false on a read error (received is then 0).
  virtual bool read(std::span<std::uint8_t> out, std::size_t& received) = 0;
  // Writes every byte within the write time-out; false when any is left.
  virtual bool write(std::span<const std::uint8_t> bytes) = 0;
};

class Q47PortSource {
 public:
  virtual ~Q47PortSource() = default;
  // Finds and opens the channel of the port settings (product id and serial
  // number). 0 with the port; 2 (device not found) when there is no such
  // channel; another driver status code when it is there but cannot be opened.
  virtual std::int32_t open(const PortSettings& settings, std::unique_ptr<Q47Port>& port) = 0;
};

// A port over a serial port of the platform (a tty, or a socket pair in
// tests), with read and write time-outs of 200 ms.
class SerialQ47Port final : public Q47Port {
 public:
  static constexpr std::uint32_t kTimeoutMs = 200;

  explicit SerialQ47Port(std::unique_ptr<plat::serial::Port> port);
  bool configure() override;
  bool read(std::span<std::uint8_t> out, std::size_t& received) override;
  bool write(std::span<const std::uint8_t> bytes) override;

 private:
  std::unique_ptr<plat::serial::Port> port_;
};

// The machine's serial channels, found by serial number
// (plat::serial::devicePathFor; the product id is not looked at, the kernel
// names FTDI channels by serial only). Not present: 2; present but not
// opened: 3.
class SerialPortSource final : public Q47PortSource {
 public:
  explicit SerialPortSource(std::string byIdFolder = "/dev/serial/by-id");
  std::int32_t open(const PortSettings& settings, std::unique_ptr<Q47Port>& port) override;

 private:
  std::string byIdFolder_;
};

}  // namespace coredriverusb
