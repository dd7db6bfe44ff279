// The routing pages' and dynamic-EQ fields' fuzz harness on its seeds, a
// fixed series of their mutations and a random stream of values for every
// library, so every build runs it (the coverage-guided fuzzer runs only
// where the compiler offers libFuzzer).

#include <gtest/gtest.h>

#include <random>

#include "RoutingDeqHarness.h"
#include "zelktest/fuzz_corpus.h"

namespace {

using Input = std::vector<std::uint8_t>;

TEST(RoutingDeqReplay, SeedsAndTheirMutations) {
  const std::vector<Input> inputs = zelktest::fuzzCorpus("controls/test/fuzz/routing_deq");
  ASSERT_GE(inputs.size(), 4u);
  for (const Input& input : inputs)
    EXPECT_GE(routingdeqfuzz::drive(input.data(), input.size()), 2) << "a seed's values";
  std::mt19937 random(49);
  for (const Input& input : inputs)
    for (int round = 0; round < 100; ++round) {
      const Input mutated = zelktest::mutatedInput(input, random);
      routingdeqfuzz::drive(mutated.data(), mutated.size());
    }
  for (std::uint8_t library = 0; library < routingdeqfuzz::libraries().size(); ++library) {
    Input input{library, 200, 150};
    for (int k = 0; k < 600; ++k)
      input.push_back(std::uint8_t(random()));
    routingdeqfuzz::drive(input.data(), input.size());
  }
}

}  // namespace
