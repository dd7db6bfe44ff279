#pragma once

// Every program of the system answers "--help" (or "-h") wherever it stands
// on its command line: it prints its usage on standard output and ends with
// 0 before it starts anything, so a user can ask any of them how it is run.

#include <cstdio>
#include <cstring>

namespace plat {

// Whether a word of the command line asks for the usage.
inline bool asksForHelp(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            return true;
        }
    }
    return false;
}

// Prints the usage for a program asked for it; true when it was asked, and
// the program then ends with 0.
inline bool answeredHelp(int argc, char** argv, const char* usage) {
    if (!asksForHelp(argc, argv)) {
        return false;
    }
    std::fputs(usage, stdout);
    std::fflush(stdout);
    return true;
}

}  // namespace plat
