#pragma once

// The bridge's datagram without a host, for programs that link the plug-in's
// code (target zelk_code_MeterBridge): a meter map over attributes of the
// caller's own and the 656 bytes one period sends. Main thread only, but for
// encode, which the bridge runs on its send thread.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "zelk/Attribute.h"

namespace meterbridge {

class DatagramMap {
 public:
  virtual ~DatagramMap() = default;
  // Maps the attribute under the category ("Level", "Peak", "Grm", "Gate",
  // "Gate On/Off", "Overload") of a channel: group 1 inputs, 2 buses, 3
  // masters, index from 0. False for an unknown category or group.
  virtual bool add(int group, std::int32_t index, const std::string& category, zelk::Attribute& attribute) = 0;
  // Follows the attributes (taking their values now) or stops following them.
  virtual void follow(bool on) = 0;
  // The datagram of the current values.
  virtual void encode(std::array<std::uint8_t, 656>& datagram) const = 0;
};

std::unique_ptr<DatagramMap> createDatagramMap();

}  // namespace meterbridge
