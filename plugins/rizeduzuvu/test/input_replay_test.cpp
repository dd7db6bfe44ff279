// The input fuzz harness on its seed corpus, with a fixed series of
// mutations of each input, so every build runs it (the coverage-guided
// fuzzer runs only where the compiler offers one).

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "InputHarness.h"
#include "zelktest/fuzz_corpus.h"

TEST(SurfaceInputFuzzReplay, CorpusAndItsMutationsStayInsideTheirBytes) {
  const auto inputs = zelktest::fuzzCorpus("plugins/rizeduzuvu/fuzz/corpus");
  ASSERT_GE(inputs.size(), 3U);
  std::mt19937 random(49);
  for (const auto& input : inputs) {
    rizeduzuvufuzz::readInput(input.data(), input.size());
    for (int round = 0; round < 300; ++round) {
      const std::vector<std::uint8_t> mutated = zelktest::mutatedInput(input, random);
      rizeduzuvufuzz::readInput(mutated.data(), mutated.size());
    }
  }
}
