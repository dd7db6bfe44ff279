/*
 * Builds a Q47 frame from a marked address byte, 7-bit data bytes and a checksum.
 */
#include "coredriverusb/Q47Messages.h"

namespace coredriverusb {

void Q47MessageFromHostBase::append(std::uint8_t value) {
  bytes_.push_back(bytes_.empty() ? static_cast<std::uint8_t>((value & 0x3F) | 0x80) : static_cast<std::uint8_t>(value & 0x7F));
}

void Q47MessageFromHostBase::finish() {
  std::uint8_t sum = 0;
  for (std::size_t i = 1; i < bytes_.size(); ++i) sum = static_cast<std::uint8_t>(sum + bytes_[i]);
  // For the wellness request: 0x01 + 0x78 = 0x79, inverted 0x86, sent as 0xC6.
  bytes_.push_back(static_cast<std::uint8_t>(~sum | 0xC0));
}

Q47ReqWellnessMessage::Q47ReqWellnessMessage(std::uint8_t address) {
  append(address);
  append(0x01);
  append(0x78);
  finish();
}

}  // namespace coredriverusb
