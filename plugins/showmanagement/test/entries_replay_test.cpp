// The show-entries fuzz harness on its seeds (the sort's edge names, "%",
// separators, bytes outside UTF-8, times before 1970 and far ahead) with a
// fixed series of mutations of each, so every build runs it.

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "ShowEntriesHarness.h"
#include "zelktest/fuzz_corpus.h"

TEST(ShowEntriesFuzzReplay, SeedsAndTheirMutationsKeepTheEntriesRules) {
  const auto inputs = zelktest::fuzzCorpus("plugins/showmanagement/fuzz/entries_corpus");
  ASSERT_GE(inputs.size(), 4u);
  std::mt19937 random(23);
  for (const auto& input : inputs) {
    showsfuzz::run(input.data(), input.size());
    for (int round = 0; round < 200; ++round) {
      const std::vector<std::uint8_t> mutated = zelktest::mutatedInput(input, random);
      showsfuzz::run(mutated.data(), mutated.size());
    }
  }
}
