#pragma once

// What the host's system tests share: the test program folder and a log
// file the test plug-ins write their calls to.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include "zelk_test_env.h"

namespace hosttest {

// The program folder the build prepared for these tests.
inline std::filesystem::path programFolder() { return zelktest::declared("HOST_TEST_PROGRAM"); }

inline std::vector<std::string> readLines(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

}  // namespace hosttest
