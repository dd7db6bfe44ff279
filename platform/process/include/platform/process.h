#pragma once

// Starting other programs: by absolute path with an argument vector, never
// through a shell or the search path. The child gets an empty signal mask
// (it does not inherit a caller's blocked termination signals) and no
// descriptors but standard input, output and error. Paths and arguments are
// converted to UTF-8 here.

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/api.h"

namespace plat {

struct StartOptions {
    // Empty: the caller's working folder.
    std::wstring workingFolder;
    // Standard input from /dev/null instead of the caller's.
    bool inputFromNull = false;
    // Standard output to this descriptor instead of the caller's (-1).
    int outputFd = -1;
};

// Starts the program; 0 with *pid set, or the errno value that kept it from
// starting (ENOENT for a relative path, which is never looked up).
ZELK_EXPORT int startProcess(const std::wstring& program, const std::vector<std::wstring>& arguments,
                             const StartOptions& options, pid_t& pid);

// Collects a child the caller does not wait for when it ends, without
// blocking the caller, so it never lingers in the process table.
ZELK_EXPORT void collectWhenEnded(pid_t pid);

// Waits for a child to end, at most timeoutMs (INFINITE: no limit). Its exit
// status (128 + the signal for a child a signal ended); empty when it still
// runs (it is not collected then) or is no child of this process.
ZELK_EXPORT std::optional<int> waitForExit(pid_t pid, std::uint32_t timeoutMs);

struct RunResult {
    // 0, or the errno value that kept the program from starting.
    int error = 0;
    // Empty when it did not end within the limit (it is left running and
    // collected when it ends) or did not start.
    std::optional<int> exitStatus;
};

// Runs the program with its standard output captured: `output` gets it in
// chunks of at most 4095 bytes as it arrives, until the program closes it or
// the limit passes; then the program has what is left of the limit to end.
// Standard input and error are the caller's. Blocks the calling thread.
ZELK_EXPORT RunResult runWithOutput(const std::wstring& program, const std::vector<std::wstring>& arguments,
                                    const std::function<void(std::string_view)>& output, std::uint32_t limitMs);

}  // namespace plat
