// StartZelk with a window thread that throws before it makes its window: the
// host must report it, start the plug-ins without a window and end as usual.

#include <stdexcept>

#include "startup.h"

int main(int argc, char** argv) {
    return host::runProgram(argc, argv, [](host::Plugins&, std::int32_t) -> std::uint32_t {
        throw std::runtime_error("no window on this test's screen");
    });
}
