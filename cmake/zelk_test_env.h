// What a test program was declared with: `zelk_test(... ENV NAME=VALUE)`
// (paths of modules, programs and folders of this build; the build's out and
// source folders are always there as ZELK_OUT_DIR and ZELK_SOURCE_DIR). They
// travel in the environment, not as compile definitions, so the program's
// sources compile the same in every clone of the tree.
#pragma once

namespace zelktest {

// The value of NAME; usable from a static initialiser too. A program declared
// without NAME says so and aborts.
const char* declared(const char* name);

}  // namespace zelktest
