#include "tool_runner.h"

#include "platform/process.h"
#include "platform/text.h"

namespace host {

ToolResult runTool(const std::string& program, const std::vector<std::string>& arguments,
                   const std::function<void(const std::wstring&)>& trace, std::uint32_t limitMs) {
    std::string line = program;
    std::vector<std::wstring> wideArguments;
    for (const std::string& argument : arguments) {
        line += " " + argument;
        wideArguments.push_back(plat::fromUtf8(argument));
    }
    trace(plat::fromUtf8(line));
    const plat::RunResult run = plat::runWithOutput(
        plat::fromUtf8(program), wideArguments, [&](std::string_view chunk) { trace(plat::widenBytes(chunk)); },
        limitMs);
    ToolResult result;
    result.error = run.error;
    result.exitStatus = run.exitStatus;
    return result;
}

}  // namespace host
