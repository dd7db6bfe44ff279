// The test command runs every benchmark once as a smoke test, in the Clang
// tree beside the fuzzers: with ZELK_BENCH_SMOKE set, a case that asks for a
// fixed count of iterations or repetitions does one. scripts/bench leaves it
// unset and measures as written.
#pragma once

#include <cstdlib>

namespace zelkbench {

inline bool smokeRun() {
  static const bool smoke = std::getenv("ZELK_BENCH_SMOKE") != nullptr;
  return smoke;
}

// The count a case asks for, or 1 in a smoke run.
inline int count(int wanted) { return smokeRun() ? 1 : wanted; }

}  // namespace zelkbench
