// The status pages' and dialogs' fuzz harnesses on their seeds, a fixed
// series of their mutations and a random stream of values for every
// library, so every build runs them (the coverage-guided fuzzers run only
// where the compiler offers libFuzzer).

#include <gtest/gtest.h>

#include <random>

#include "StatusPagesHarness.h"
#include "zelktest/fuzz_corpus.h"

namespace {

using Input = std::vector<std::uint8_t>;

TEST(StatusPagesReplay, SeedsAndTheirMutations) {
  const std::vector<Input> inputs = zelktest::fuzzCorpus("controls/test/fuzz/status_pages");
  ASSERT_GE(inputs.size(), 3u);
  for (const Input& input : inputs)
    EXPECT_GE(statuspagesfuzz::drive(input.data(), input.size()), 2) << "a seed's values";
  std::mt19937 random(140);
  for (const Input& input : inputs)
    for (int round = 0; round < 100; ++round) {
      const Input mutated = zelktest::mutatedInput(input, random);
      statuspagesfuzz::drive(mutated.data(), mutated.size());
    }
  for (std::uint8_t library = 0; library < statuspagesfuzz::libraries().size(); ++library) {
    Input input{library, 200, 120};
    for (int k = 0; k < 800; ++k)
      input.push_back(std::uint8_t(random()));
    statuspagesfuzz::drive(input.data(), input.size());
  }
}

TEST(CardSlotsReplay, SeedsAndRandomListsKeepTheLayoutsRules) {
  const std::vector<Input> inputs = zelktest::fuzzCorpus("controls/test/fuzz/card_slots");
  ASSERT_GE(inputs.size(), 3u);
  std::mt19937 random(108);
  for (const Input& input : inputs) {
    EXPECT_TRUE(statuspagesfuzz::driveSlots(input.data(), input.size()));
    for (int round = 0; round < 30; ++round) {
      const Input mutated = zelktest::mutatedInput(input, random);
      EXPECT_TRUE(statuspagesfuzz::driveSlots(mutated.data(), mutated.size()));
    }
  }
}

}  // namespace
