#pragma once

// One record line of a desk firmware file, with its checksum: ":", then
// count, address, type and data as hexadecimal pairs (no line end).

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace upgradertest {

inline std::string hexRecord(std::uint8_t type, const std::vector<std::uint8_t>& data, unsigned address = 0) {
  std::vector<std::uint8_t> bytes = {static_cast<std::uint8_t>(data.size()), static_cast<std::uint8_t>(address >> 8),
                                     static_cast<std::uint8_t>(address & 0xFF), type};
  bytes.insert(bytes.end(), data.begin(), data.end());
  unsigned sum = 0;
  for (const auto b : bytes)
    sum += b;
  bytes.push_back(static_cast<std::uint8_t>(-sum & 0xFF));
  std::string line = ":";
  char pair[3];
  for (const auto b : bytes) {
    std::snprintf(pair, sizeof pair, "%02X", b);
    line += pair;
  }
  return line;
}

}  // namespace upgradertest
