#pragma once

// A fuzzer's seed corpus as its replay test reads it: every file of the
// folder (relative to the source tree, ZELK_SOURCE_DIR), in name order.

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace zelktest {

std::vector<std::vector<std::uint8_t>> fuzzCorpus(const std::string& folderInSources);

// A file's bytes as one input (empty when it cannot be read).
std::vector<std::uint8_t> fileBytes(const std::filesystem::path& file);

// A copy of the input with one to four edits drawn from random: a bit
// flipped, a byte replaced, or the input cut at a position.
std::vector<std::uint8_t> mutatedInput(const std::vector<std::uint8_t>& input, std::mt19937& random);

}  // namespace zelktest
