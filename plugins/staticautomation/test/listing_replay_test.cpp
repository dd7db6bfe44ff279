// The snapshot listing's fuzz harness on its seeds with a fixed series of
// mutations of each, so every build runs it (the coverage-guided fuzzer runs
// only where the compiler offers one).

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "SnapshotListingHarness.h"
#include "zelktest/fuzz_corpus.h"

TEST(SnapshotListingFuzzReplay, SeedsAndTheirMutationsKeepTheRules) {
  const std::vector<std::vector<std::uint8_t>> inputs = zelktest::fuzzCorpus("plugins/staticautomation/fuzz/corpus");
  ASSERT_GE(inputs.size(), 3u);
  std::mt19937 random(23164);
  for (const auto& input : inputs) {
    listingfuzz::run(input.data(), input.size());
    for (int round = 0; round < 400; ++round) {
      const std::vector<std::uint8_t> mutated = zelktest::mutatedInput(input, random);
      listingfuzz::run(mutated.data(), mutated.size());
    }
  }
}
