// The overview screens' fuzz harnesses on their seeds, a fixed series of
// their mutations and a random stream of values for every library, so every
// build runs them (the coverage-guided fuzzers run only where the compiler
// offers libFuzzer); and the message line over the hostile lists it must
// read within: "%" alone, 10,000 pieces, "msg" as the last piece.

#include <gtest/gtest.h>

#include <random>

#include "OverviewScreensHarness.h"
#include "zelktest/fuzz_corpus.h"

namespace {

using Input = std::vector<std::uint8_t>;

TEST(OverviewScreensReplay, SeedsAndTheirMutations) {
  const std::vector<Input> inputs = zelktest::fuzzCorpus("controls/test/fuzz/overview_screens");
  ASSERT_GE(inputs.size(), 8u);
  for (const Input& input : inputs)
    EXPECT_GE(overviewscreensfuzz::drive(input.data(), input.size()), 2) << "a seed's values";
  std::mt19937 random(142);
  for (const Input& input : inputs)
    for (int round = 0; round < 60; ++round) {
      const Input mutated = zelktest::mutatedInput(input, random);
      overviewscreensfuzz::drive(mutated.data(), mutated.size());
    }
  for (std::uint8_t library = 0; library < overviewscreensfuzz::libraries().size(); ++library) {
    Input input{library, 200, 120};
    for (int k = 0; k < 800; ++k)
      input.push_back(std::uint8_t(random()));
    overviewscreensfuzz::drive(input.data(), input.size());
  }
}

TEST(StatusMessagesReplay, HostileListsReadWithinTheirEntries) {
  const std::vector<Input> inputs = zelktest::fuzzCorpus("controls/test/fuzz/status_messages");
  ASSERT_GE(inputs.size(), 4u);
  std::mt19937 random(112);
  for (const Input& input : inputs)
    for (int round = 0; round < 40; ++round) {
      const Input mutated = zelktest::mutatedInput(input, random);
      overviewscreensfuzz::driveMessageBytes(mutated.data(), mutated.size());
    }
  using overviewscreensfuzz::driveMessages;
  EXPECT_EQ(driveMessages({L"%"}, 1), L"");
  EXPECT_EQ(driveMessages({L"%%%%"}, 1), L"");
  std::wstring pieces;
  for (int k = 0; k < 10000; ++k)
    pieces += L"%a";
  EXPECT_EQ(driveMessages({pieces + L"%msg"}, 1), L"");
  EXPECT_EQ(driveMessages({pieces + L"%msg%Power supply"}, 1), L"Power supply");
  EXPECT_EQ(driveMessages({L"%a" + pieces + L"%msg%Power supply"}, 1), L"") << "an odd run makes msg a text";
  EXPECT_EQ(driveMessages({L"%tim%12:00%msg%Fan failure", L"%msg"}, 1), L"") << "the last entry is read";
  EXPECT_EQ(driveMessages({}, 1), L"");
}

}  // namespace
