#pragma once

// The SPI answer reader under arbitrary bytes: the first byte names how many
// blocks were sent (0 to 9), the rest is the received buffer. A valid frame
// must list exactly that many blocks, each whose data positions lie inside
// the received bytes; an invalid one lists none.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "coredriverusb/SpiFrame.h"
#include "platform/debug_output.h"

namespace coredriverusbfuzz {

inline void check(bool condition) {
  if (!condition) std::abort();
}

inline void readAnswer(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return;
  // The reader's traces are not the subject here.
  plat::DebugOutputCapture quiet;
  const std::uint32_t sent = data[0] % 10;
  const std::span<const std::uint8_t> received(data + 1, size - 1);
  const auto frame = coredriverusb::readDeviceHeaders(received, sent);
  check(frame.crcFailures <= 1);
  if (!frame.valid) {
    check(frame.records.empty());
    return;
  }
  check(frame.records.size() == sent);
  for (const auto& record : frame.records) {
    check(record.dataStart.has_value() == record.dataEnd.has_value());
    if (record.dataStart) {
      check(*record.dataStart <= *record.dataEnd && *record.dataEnd <= received.size());
      check(*record.dataEnd - *record.dataStart == record.writeLength / 4 * 4);
    }
    const auto bytes = coredriverusb::blockData(record, received);
    check(bytes.empty() || (bytes.data() >= received.data() && bytes.data() + bytes.size() <= received.data() + received.size()));
  }
}

}  // namespace coredriverusbfuzz
