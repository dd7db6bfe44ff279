// The receive-path fuzz harness on its corpus of recorded frames, with a
// fixed series of mutations of each, so every build runs it (the coverage-
// guided fuzzer runs only where the compiler offers one).

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "FrameReceiveHarness.h"
#include "zelktest/fuzz_corpus.h"

namespace {

std::vector<std::vector<std::uint8_t>> corpus() { return zelktest::fuzzCorpus("plugins/coredriver/fuzz/corpus"); }

}  // namespace

TEST(FrameReceiveFuzzReplay, CorpusAndItsMutationsPassTheReceivePath) {
  const auto inputs = corpus();
  ASSERT_GE(inputs.size(), 10U);
  std::mt19937 random(26);
  for (const auto& input : inputs) {
    ASSERT_GE(input.size(), coredriver::kHeaderSize);
    coredriverfuzz::receiveAll(input.data(), input.size());
    for (int round = 0; round < 1000; ++round) {
      std::vector<std::uint8_t> mutated = input;
      const int edits = 1 + static_cast<int>(random() % 4);
      for (int e = 0; e < edits && !mutated.empty(); ++e) {
        const std::size_t at = random() % mutated.size();
        switch (random() % 4) {
          case 0: mutated[at] ^= static_cast<std::uint8_t>(1U << (random() % 8)); break;
          case 1: mutated[at] = static_cast<std::uint8_t>(random()); break;
          case 2: mutated.resize(at); break;
          default: {
            const auto& other = inputs[random() % inputs.size()];
            mutated.insert(mutated.begin() + static_cast<std::ptrdiff_t>(at), other.begin(), other.end());
          }
        }
      }
      coredriverfuzz::receiveAll(mutated.data(), mutated.size());
    }
  }
}
