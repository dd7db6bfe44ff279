#pragma once

// What the USB link's tests share: a status tree in one item (the lookup
// ignores category and parameter), and a clock that only moves when waited on.

#include <bit>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "coredriver/CoreStatus.h"
#include "coredriverusb/Timing.h"
#include "zelktest/attribute_item.h"

namespace usbtest {

// A float's bits as a data word of the core carries them, and as a long
// array of the status holds them.
inline std::uint32_t floatWord(float value) { return std::bit_cast<std::uint32_t>(value); }
inline std::int32_t floatLong(float value) { return std::bit_cast<std::int32_t>(value); }

class StatusTree final : public zelktest::AttributeItem {
 public:
  StatusTree() : AttributeItem("Status") {
    auto& a = getAttributes();
    for (int n = 1; n <= 8; ++n) {
      a.add("FW DSP" + std::to_string(n), std::int32_t{0});
      a.add("HEAD DSP" + std::to_string(n), std::wstring());
    }
    for (const char* name : {"FW FPGA", "Meter Mode", "Enabled", "Sample Rate", "Clock Sync Source",
                             "Word Clock Connected", "Word Clock Sample Rate", "Dante Set As Master",
                             "Dante Clock Sample Rate", "Count"}) {
      a.add(name, std::int32_t{0});
    }
    a.add("Card Types", zelk::StringArray{});
    a.add("Card States", zelk::StringArray{});
    a.add("Card Revisions", zelk::LongArray{});
    a.add("MeterValue", zelk::LongArray{});
  }
  coredriver::StatusLookup lookup() { return byName(); }
};

// Every wait moves the clock by its period at once.
class VirtualTiming final : public coredriverusb::Timing {
 public:
  void wait(std::chrono::nanoseconds period) override {
    elapsed += period;
    waits.push_back(period);
  }
  std::chrono::steady_clock::time_point now() override { return std::chrono::steady_clock::time_point{} + elapsed; }
  std::chrono::nanoseconds elapsed{0};
  std::vector<std::chrono::nanoseconds> waits;
};

}  // namespace usbtest
