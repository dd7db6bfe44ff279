#pragma once

// The serial links' receive parser fed with any bytes, checking what it hands
// on: every frame carries the port's address, a command and data bytes below
// 0x80, a checksum byte that matches them, and stays within its bound. Shared
// by the fuzzer and the replay test that runs in every build.

#include <cstddef>
#include <cstdint>
#include <span>

#include "coredriverusb/Q47Parser.h"

namespace q47fuzz {

class CheckingSink final : public coredriverusb::Q47SerialDataEventSink {
 public:
  static constexpr std::uint8_t kAddress = 5;

  void frameReceived(std::uint8_t address, std::span<const std::uint8_t> frame) override {
    ++frames;
    if (!good(address, frame)) ++faults;
  }
  std::size_t frames = 0;
  std::size_t faults = 0;

 private:
  static bool good(std::uint8_t address, std::span<const std::uint8_t> frame) {
    if (address != kAddress || frame.size() < 3 || frame.size() > coredriverusb::Q47Parser::kMaxData + 3) return false;
    if (frame.front() != (0x80 | kAddress) || (frame.back() & 0xC0) != 0xC0) return false;
    std::uint8_t sum = 0;
    for (std::size_t i = 1; i + 1 < frame.size(); ++i) {
      if (frame[i] >= 0x80) return false;
      sum = static_cast<std::uint8_t>(sum + frame[i]);
    }
    return (~sum & 0x3F) == (frame.back() & 0x3F);
  }
};

// The number of bad frames the bytes made the parser hand on (0 is right).
inline std::size_t parse(const std::uint8_t* data, std::size_t size, std::size_t* frames = nullptr) {
  CheckingSink sink;
  coredriverusb::Q47Parser parser(CheckingSink::kAddress, &sink);
  parser.feed(std::span<const std::uint8_t>(data, size));
  if (frames != nullptr) *frames = sink.frames;
  return sink.faults;
}

}  // namespace q47fuzz
