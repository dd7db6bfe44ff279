#pragma once

// Bytes as upper-case hexadecimal text, for the simulation's tests.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace q47simulation {

inline std::string q47SimHex(const std::vector<std::uint8_t>& bytes) {
  std::string text;
  char digits[3];
  for (std::uint8_t byte : bytes) {
    std::snprintf(digits, sizeof digits, "%02X", byte);
    text += digits;
  }
  return text;
}

}  // namespace q47simulation
