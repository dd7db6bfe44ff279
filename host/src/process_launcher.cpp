// Starting the console's tools: a program by its full path with an argument
// vector, never through a shell or the search path, inheriting no handles
// but the standard ones.

#include "commands.h"
#include "platform/process.h"
#include "platform/text.h"

namespace host {

bool spawnProgram(const std::string& program, const std::vector<std::string>& arguments,
                  const std::string& workingFolder) {
    std::vector<std::wstring> wideArguments;
    for (const std::string& argument : arguments) {
        wideArguments.push_back(plat::fromUtf8(argument));
    }
    plat::StartOptions options;
    options.workingFolder = plat::fromUtf8(workingFolder);
    options.inputFromNull = true;
    pid_t pid = 0;
    if (plat::startProcess(plat::fromUtf8(program), wideArguments, options, pid) != 0) {
        return false;
    }
    // The host does not wait for what a typed command starts.
    plat::collectWhenEnded(pid);
    return true;
}

}  // namespace host
