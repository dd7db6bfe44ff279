// The list screens' fuzz harness on its seeds, a fixed series of their
// mutations and a random stream of values for every library and the entry
// reader, so every build runs it (the coverage-guided fuzzer runs only where
// the compiler offers libFuzzer).

#include <gtest/gtest.h>

#include <random>

#include "ListScreensHarness.h"
#include "zelktest/fuzz_corpus.h"

namespace list_screens_replay_test {

using Input = std::vector<std::uint8_t>;

TEST(ListScreensReplay, SeedsAndTheirMutations) {
  const std::vector<Input> inputs = zelktest::fuzzCorpus("controls/test/fuzz/list_screens");
  ASSERT_GE(inputs.size(), 14u);
  for (const Input& input : inputs)
    EXPECT_GE(listscreensfuzz::drive(input.data(), input.size()), 2) << "a seed's values";
  std::mt19937 random(51);
  for (const Input& input : inputs)
    for (int round = 0; round < 60; ++round) {
      const Input mutated = zelktest::mutatedInput(input, random);
      listscreensfuzz::drive(mutated.data(), mutated.size());
    }
  for (std::uint8_t choice = 0; choice <= listscreensfuzz::libraries().size(); ++choice) {
    Input input{choice, 200, 150};
    for (int k = 0; k < 600; ++k)
      input.push_back(std::uint8_t(random()));
    listscreensfuzz::drive(input.data(), input.size());
  }
}

}  // namespace list_screens_replay_test
