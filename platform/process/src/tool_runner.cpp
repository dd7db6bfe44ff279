#include "platform/tool_runner.h"

#include "platform/process.h"
#include "platform/text.h"

namespace plat {

ToolResult runTool(const std::string& program, const std::vector<std::string>& arguments,
                   const std::function<void(const std::wstring&)>& trace, std::uint32_t limitMs) {
    std::string line = program;
    std::vector<std::wstring> wideArguments;
    for (const std::string& argument : arguments) {
        line += " " + argument;
        wideArguments.push_back(fromUtf8(argument));
    }
    trace(fromUtf8(line));
    const RunResult run = runWithOutput(
        fromUtf8(program), wideArguments, [&](std::string_view chunk) { trace(widenBytes(chunk)); },
        limitMs);
    ToolResult result;
    result.error = run.error;
    result.exitStatus = run.exitStatus;
    return result;
}

std::int32_t restartMachine(bool powerOff, const std::function<void(const std::wstring&)>& trace) {
    const ToolResult result = runTool("/bin/systemctl", {powerOff ? "poweroff" : "reboot"}, trace);
    if (result.error != 0) {
        return result.error;
    }
    return result.exitStatus.value_or(-1);
}

}  // namespace plat
