#pragma once

// Messages from the host to the I/O system: an address byte 10aaaaaa, data
// bytes 0xxxxxxx and a closing checksum byte 11cccccc whose six bits are the
// complement of the sum of the bytes after the address. Address 63 reaches
// every unit.

#include <cstdint>
#include <vector>

namespace coredriverusb {

class Q47MessageFromHostBase {
 public:
  // The first value becomes the address byte (its low six bits), every
  // later one a data byte (its low seven bits).
  void append(std::uint8_t value);
  // Appends the checksum byte; the message is complete after it.
  void finish();
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
};

// The wellness request for an address: address, command 0x01, data 0x78,
// checksum (four bytes).
class Q47ReqWellnessMessage final : public Q47MessageFromHostBase {
 public:
  explicit Q47ReqWellnessMessage(std::uint8_t address);
};

}  // namespace coredriverusb
