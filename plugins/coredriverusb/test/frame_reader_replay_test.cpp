// The answer-reader fuzz harness on its seed corpus, with a fixed series of
// mutations of each input, so every build runs it (the coverage-guided
// fuzzer runs only where the compiler offers one).

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "SpiFrameHarness.h"
#include "zelktest/fuzz_corpus.h"

namespace {

std::vector<std::vector<std::uint8_t>> corpus() { return zelktest::fuzzCorpus("plugins/coredriverusb/fuzz/corpus"); }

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
