// The receive parser's fuzz harness on its seed corpus, with a fixed series
// of mutations of each input and a long stream of random bytes, so every
// build runs it (the coverage-guided fuzzer runs only where the compiler
// offers one).

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "Q47ReceiveHarness.h"
#include "platform/debug_output.h"
#include "zelktest/fuzz_corpus.h"

namespace {

TEST(Q47ReceiveFuzzReplay, CorpusMutationsAndNoiseHandOnOnlyGoodMessages) {
  plat::DebugOutputCapture quiet;
  const auto inputs = zelktest::fuzzCorpus("plugins/q47/fuzz/corpus");
  ASSERT_GE(inputs.size(), 4U);
  std::size_t messages = 0;
  std::size_t total = 0;
  std::mt19937 random(51);
  for (const auto& input : inputs) {
    EXPECT_EQ(q47fuzz::parse(input.data(), input.size(), &messages), 0U);
    total += messages;
    for (int round = 0; round < 500; ++round) {
      const std::vector<std::uint8_t> mutated = zelktest::mutatedInput(input, random);
      ASSERT_EQ(q47fuzz::parse(mutated.data(), mutated.size()), 0U);
    }
  }
  EXPECT_GE(total, 6U) << "the corpus holds good replies of several kinds";

  std::vector<std::uint8_t> noise(1 << 20);
  for (auto& byte : noise)
    byte = static_cast<std::uint8_t>(random());
  EXPECT_EQ(q47fuzz::parse(noise.data(), noise.size(), &messages), 0U);
  EXPECT_GT(messages, 0U) << "random bytes make some good frames too";
}

}  // namespace
