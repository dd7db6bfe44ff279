#pragma once

// The library's texts for the developer (the debugger output of the system).

#include <string_view>

#include "platform/debug_output.h"

namespace lumnetlibrary {

inline void trace(std::wstring_view text) { plat::debugOutput(text); }

}  // namespace lumnetlibrary
