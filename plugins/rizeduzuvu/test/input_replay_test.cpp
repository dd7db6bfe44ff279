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
      rizeduzuvufuzz::readInput(mutated.data(), mutated.size());
    }
  }
}
