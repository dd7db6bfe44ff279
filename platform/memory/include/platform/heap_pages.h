#pragma once

// The C library's heap on huge pages. Where the system gives huge pages only
// to memory that asks for them (its setting "madvise"), the item store's
// arenas and the large indexes ask, but the C library's heap does not unless
// told so when the program starts: a large console's start then faults tens
// of megabytes of plug-in objects (links, lists, strings) 4 KiB at a time,
// about a tenth of its start on a Ke7k. The C library reads that choice
// (GLIBC_TUNABLES, "glibc.malloc.hugetlb=1") before main only, so a program
// that wants it starts itself again in place with it set. A tool that
// follows a program only as far as its own exec (valgrind without
// --trace-children) loses it there: with a "glibc.malloc.hugetlb" in
// GLIBC_TUNABLES the program keeps its one image.

#include <optional>
#include <string>
#include <string_view>

#include "platform/api.h"

namespace plat {

// First in main, before any thread is started: when the system gives huge
// pages on advice and the environment does not already choose for the heap
// (a "glibc.malloc.hugetlb" of the user's is kept, whatever it says), the
// program is started again in place with the same arguments and its heap
// advised; in the program so started, the environment is put back as it was,
// so that what it starts in turn sees the user's. Returns when the program
// goes on as it is: nothing to do, or the new start could not be made.
ZELK_EXPORT void adviseHeapHugePages();

// The GLIBC_TUNABLES a new start needs (null: the variable unset), given the
// system's huge-page setting as it reads ("always [madvise] never"); none
// when there is nothing to do.
ZELK_EXPORT std::optional<std::string> heapHugePageTunables(const char* tunables, std::string_view setting);

}  // namespace plat
