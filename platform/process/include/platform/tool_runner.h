#pragma once

// Runs a system tool of the console hidden from the user, with its standard
// output copied to the developer trace: by full path only (never through a
// shell or the search path), arguments as a vector, at most a time limit
// waited. Blocks the calling thread. Also the machine's restart and power-off,
// through the service manager.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/api.h"

namespace plat {

struct ToolResult {
    // 0, or the system error that kept the tool from starting.
    std::int32_t error = 0;
    // The tool's exit status; empty when it did not end within the limit
    // (it is left running) or did not start.
    std::optional<int> exitStatus;
};

// The command line goes to trace first, then the output in chunks of at most
// 4095 bytes (each byte widened to one character) as it arrives.
ZELK_EXPORT ToolResult runTool(const std::string& program, const std::vector<std::string>& arguments,
                   const std::function<void(const std::wstring&)>& trace, std::uint32_t limitMs = 10000);

// Restarts the machine, or powers it off, through the service manager
// ("/bin/systemctl reboot" or "poweroff"): every running program is asked to
// end. 0 when the request was taken, else the system error or the tool's exit
// status. Only a console's own programs ask for this.
ZELK_EXPORT std::int32_t restartMachine(bool powerOff, const std::function<void(const std::wstring&)>& trace);

}  // namespace plat
