// The effects controls' fuzz harness on its seeds and on a fixed series of
// their mutations, so every build runs it (the coverage-guided fuzzer runs
// only where the compiler offers libFuzzer).

#include <gtest/gtest.h>

#include <random>

#include "FxControlsHarness.h"
#include "zelktest/fuzz_corpus.h"

namespace {

using Input = std::vector<std::uint8_t>;

TEST(FxControlsReplay, SeedsAndTheirMutations) {
  const std::vector<Input> inputs = zelktest::fuzzCorpus("controls/test/fuzz/corpus");
  ASSERT_GE(inputs.size(), 5u);
  for (const Input& input : inputs)
    EXPECT_GE(fxcontrolsfuzz::drive(input.data(), input.size()), 2) << "a seed's values";
  std::mt19937 random(47);
  for (const Input& input : inputs)
    for (int round = 0; round < 150; ++round) {
      const Input mutated = zelktest::mutatedInput(input, random);
      fxcontrolsfuzz::drive(mutated.data(), mutated.size());
    }
  // Every library, from a random stream of values.
  for (std::uint8_t library = 0; library < fxcontrolsfuzz::libraries().size(); ++library) {
    Input input{library, 60, 60};
    for (int k = 0; k < 600; ++k)
      input.push_back(std::uint8_t(random()));
    fxcontrolsfuzz::drive(input.data(), input.size());
  }
}

}  // namespace
