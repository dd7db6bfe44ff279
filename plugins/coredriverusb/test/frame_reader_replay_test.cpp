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
      const std::vector<std::uint8_t> mutated = zelktest::mutatedInput(input, random);
      coredriverusbfuzz::readAnswer(mutated.data(), mutated.size());
    }
  }
}
