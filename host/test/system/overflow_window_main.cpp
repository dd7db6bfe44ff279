// StartZelk with a window thread that overflows its stack before it ever
// signals the host: the host must still write the short report of a stack
// overflow and end with 1.

#include <cstdint>
#include <limits>

#include "startup.h"

namespace {

// Not a tail call, and a frame the compiler cannot drop; the stack runs out
// long before the depth could wrap.
std::uint32_t recurse(std::uint32_t depth) {
    volatile char frame[512];
    frame[0] = static_cast<char>(depth);
    if (depth == std::numeric_limits<std::uint32_t>::max()) {
        return 0;
    }
    return recurse(depth + 1) + static_cast<std::uint32_t>(frame[0]);
}

}  // namespace

int main(int argc, char** argv) {
    return host::runProgram(argc, argv, [](host::Plugins&, std::int32_t) { return recurse(0); });
}
