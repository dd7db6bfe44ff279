#pragma once

// What the process has used so far, for the cases that measure a start:
// processor time of all its threads, minor page faults, the peak of its
// resident memory and the bytes it holds.

#include <malloc.h>
#include <sys/resource.h>

#include <ctime>

#include "zelk/AttributeStore.h"

namespace zelkbench {

inline double processCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

inline long minorFaults() {
  rusage now{};
  getrusage(RUSAGE_SELF, &now);
  return now.ru_minflt;
}

inline double peakResidentMb() {
  rusage now{};
  getrusage(RUSAGE_SELF, &now);
  return static_cast<double>(now.ru_maxrss) / 1024.0;
}

// Every byte held in blocks: what the C library hands out (small blocks and
// mapped ones) and the item store's slabs, which it maps itself.
inline double heldBytes() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<double>(info.uordblks + info.hblkhd + zelk::detail::attributeStoreBytes());
}

}  // namespace zelkbench
