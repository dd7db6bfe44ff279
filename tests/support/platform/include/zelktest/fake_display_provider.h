#pragma once

// The monitors a test says are attached, in place of the graphics outputs
// (plat::gui::systemDisplayProvider). Link ZelkPlatformGui.

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <vector>

#include "platform/window/display_provider.h"

namespace zelktest {

class FakeDisplayProvider final : public plat::gui::DisplayProvider {
 public:
  std::vector<plat::gui::Monitor> attached;

  std::vector<plat::gui::Monitor> monitors() override { return attached; }

  // An EDID block of 128 bytes whose serial number (bytes 12 to 15, low byte first) is serial.
  static std::vector<std::uint8_t> edidWithSerial(std::uint32_t serial) {
    std::vector<std::uint8_t> edid(128, 0);
    const std::uint8_t header[8] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
    std::copy(std::begin(header), std::end(header), edid.begin());
    for (int i = 0; i < 4; ++i)
      edid[std::size_t(12 + i)] = std::uint8_t(serial >> (8 * i));
    return edid;
  }
};

}  // namespace zelktest
