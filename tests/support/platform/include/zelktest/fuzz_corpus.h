#pragma once

// A fuzzer's seed corpus as its replay test reads it: every file of the
// folder (relative to the source tree, ZELK_SOURCE_DIR), in name order.

#include <cstdint>
#include <string>
#include <vector>

namespace zelktest {

std::vector<std::vector<std::uint8_t>> fuzzCorpus(const std::string& folderInSources);

}  // namespace zelktest
