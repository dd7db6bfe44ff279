// libFuzzer entry of the serial links' receive parser: whatever the rack
// sends, every frame handed on carries the port's address, a command and data
// bytes below 0x80, a checksum byte that matches them, and stays bounded.

#include <cstdlib>

#include "coredriverusb/Q47Parser.h"

namespace {

class CheckingSink final : public coredriverusb::Q47SerialDataEventSink {
 public:
  void frameReceived(std::uint8_t address, std::span<const std::uint8_t> frame) override {
    if (address != kAddress || frame.size() < 3 || frame.size() > coredriverusb::Q47Parser::kMaxData + 3) std::abort();
    if (frame.front() != (0x80 | kAddress) || (frame.back() & 0xC0) != 0xC0) std::abort();
    std::uint8_t sum = 0;
    for (std::size_t i = 1; i + 1 < frame.size(); ++i) {
      if (frame[i] >= 0x80) std::abort();
      sum = static_cast<std::uint8_t>(sum + frame[i]);
    }
    if ((~sum & 0x3F) != (frame.back() & 0x3F)) std::abort();
  }
  static constexpr std::uint8_t kAddress = 5;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CheckingSink sink;
  coredriverusb::Q47Parser parser(CheckingSink::kAddress, &sink);
  parser.feed(std::span<const std::uint8_t>(data, size));
  return 0;
}
