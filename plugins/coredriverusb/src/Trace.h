#pragma once

// The link's developer traces: each text goes whole, with its line end, to
// the debugger output.

#include <cstdint>
#include <sstream>
#include <string>

#include "platform/debug_output.h"

namespace coredriverusb {

inline void trace(const std::wstring& text) { plat::debugOutput(text + L"\n"); }

inline std::wstring hexText(std::uint32_t value) {
  std::wostringstream text;
  text << std::hex << value;
  return text.str();
}

}  // namespace coredriverusb
