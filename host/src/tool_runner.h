#pragma once

// Runs a system tool of the console hidden from the user, with its standard
// output copied to the developer trace: by full path only (never through a
// shell or the search path), arguments as a vector, at most a time limit
// waited. Main thread; blocks it.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace host {

struct ToolResult {
    // 0, or the system error that kept the tool from starting.
    std::int32_t error = 0;
    // The tool's exit status; empty when it did not end within the limit
    // (it is left running) or did not start.
    std::optional<int> exitStatus;
};

// The command line goes to trace first, then the output in chunks of at most
// 4095 bytes (each byte widened to one character) as it arrives.
ToolResult runTool(const std::string& program, const std::vector<std::string>& arguments,
                   const std::function<void(const std::wstring&)>& trace, std::uint32_t limitMs = 10000);

}  // namespace host
