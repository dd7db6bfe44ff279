#include "platform/heap_pages.h"
#include "startup.h"

int main(int argc, char** argv) {
    // Before anything starts a thread: this may start the program again in place.
    plat::adviseHeapHugePages();
    return host::runProgram(argc, argv, host::zelkWindowThread);
}
