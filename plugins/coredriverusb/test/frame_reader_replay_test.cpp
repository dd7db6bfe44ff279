// The answer-reader fuzz harness on its seed corpus, with a fixed series of
// mutations of each input, so every build runs it (the coverage-guided
// fuzzer runs only where the compiler offers one).

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

#include "SpiFrameHarness.h"

namespace {

std::vector<std::vector<std::uint8_t>> corpus() {
  const std::filesystem::path folder =
      std::filesystem::path(std::getenv("ZELK_SOURCE_DIR")) / "plugins/coredriverusb/fuzz/corpus";
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  std::vector<std::vector<std::uint8_t>> inputs;
  for (const auto& file : files) {
    std::ifstream in(file, std::ios::binary);
    inputs.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return inputs;
}

}  // namespace

TEST(FrameReaderFuzzReplay, CorpusAndItsMutationsKeepTheReaderInsideItsBytes) {
  const auto inputs = corpus();
  ASSERT_GE(inputs.size(), 5U);
  std::mt19937 random(28);
  for (const auto& input : inputs) {
    coredriverusbfuzz::readAnswer(input.data(), input.size());
    for (int round = 0; round < 500; ++round) {
      std::vector<std::uint8_t> mutated = input;
      const int edits = 1 + static_cast<int>(random() % 4);
      for (int e = 0; e < edits && !mutated.empty(); ++e) {
        const std::size_t at = random() % mutated.size();
        switch (random() % 3) {
          case 0: mutated[at] ^= static_cast<std::uint8_t>(1U << (random() % 8)); break;
          case 1: mutated[at] = static_cast<std::uint8_t>(random()); break;
          default: mutated.resize(at); break;
        }
      }
      coredriverusbfuzz::readAnswer(mutated.data(), mutated.size());
    }
  }
}
