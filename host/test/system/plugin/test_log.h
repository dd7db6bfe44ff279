#pragma once

// The log the test plug-ins write their calls to: one line per call in the
// file HOST_TEST_LOG names, nothing when it is not set.

#include <cstdio>
#include <cstdlib>
#include <string>

namespace hosttest {

inline void logLine(const std::string& line) {
    const char* path = std::getenv("HOST_TEST_LOG");
    if (path == nullptr) {
        return;
    }
    if (std::FILE* file = std::fopen(path, "a")) {
        std::fprintf(file, "%s\n", line.c_str());
        std::fclose(file);
    }
}

}  // namespace hosttest
