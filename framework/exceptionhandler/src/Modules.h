#pragma once

// Where the program and the modules of the process live. Everything here reads
// the loader's own tables, so it works inside a fatal-signal handler as long as
// the loader itself is not what failed.

#include <cstdint>
#include <string>

namespace exceptionhandler::detail {

// The full path of the running program ("/proc/self/exe"), read once.
const std::string& programPath();

// The program file's name without its folder.
std::wstring programBaseName();

// The image that holds the address, as the loader names it (the program's full
// path for the program itself); empty when no module holds it.
std::string moduleImageName(std::uintptr_t address);

// Whether the address lies in this library's own code.
bool isInThisLibrary(std::uintptr_t address);

}  // namespace exceptionhandler::detail
