#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace lumnetlibrary {

// Read-only after first use; safe from any thread.
const std::map<std::uint16_t, std::wstring>& stateVariableClassNames();
// "not found" for an id without a name.
const std::wstring& stateVariableClassName(std::uint16_t id);

}  // namespace lumnetlibrary
