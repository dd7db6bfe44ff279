// StartZelk with a window thread that ends before it ever signals the host:
// the host must not wait for ever, must start no plug-in and must end with
// the window thread's exit code.

#include "startup.h"

int main(int argc, char** argv) {
    return host::runProgram(argc, argv, [](host::Plugins&, std::int32_t) { return std::uint32_t{5}; });
}
