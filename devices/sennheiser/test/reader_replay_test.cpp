// The readers' fuzz harness on its seed corpora and a fixed series of
// mutations of each, so every build runs them (the coverage-guided fuzzers
// run only where the compiler offers libFuzzer).

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "ReaderHarness.h"
#include "zelktest/fuzz_corpus.h"

namespace {

using Input = std::vector<std::uint8_t>;

template <class Read>
void replayWithMutations(const std::vector<Input>& inputs, Read read) {
  std::mt19937 random(30);
  for (const Input& input : inputs) {
    read(input);
    for (int round = 0; round < 500; ++round) {
      Input mutated = input;
      const int edits = 1 + static_cast<int>(random() % 4);
      for (int e = 0; e < edits && !mutated.empty(); ++e) {
        const std::size_t at = random() % mutated.size();
        switch (random() % 4) {
          case 0: mutated[at] ^= static_cast<std::uint8_t>(1U << (random() % 8)); break;
          case 1: mutated[at] = static_cast<std::uint8_t>("0123456789-%\":[]{},."[random() % 21]); break;
          case 2: mutated.resize(at); break;
          default: mutated.insert(mutated.begin() + static_cast<std::ptrdiff_t>(at), input.begin(), input.end());
        }
      }
      read(mutated);
    }
  }
}

TEST(SennheiserReaderReplay, DiscoveryAnswers) {
  const auto inputs = zelktest::fuzzCorpus("devices/sennheiser/fuzz/corpus/discovery");
  ASSERT_GE(inputs.size(), 3U);
  std::size_t read = 0;
  for (const Input& input : inputs) read += sennheiserfuzz::readDiscoveryAnswer(input.data(), input.size()) ? 1 : 0;
  EXPECT_GE(read, 2U) << "the corpus holds answers the reader takes";
  replayWithMutations(inputs, [](const Input& in) { sennheiserfuzz::readDiscoveryAnswer(in.data(), in.size()); });
}

TEST(SennheiserReaderReplay, SscAnswers) {
  const auto inputs = zelktest::fuzzCorpus("devices/sennheiser/fuzz/corpus/answer");
  ASSERT_GE(inputs.size(), 5U);
  std::size_t decoded = 0;
  for (const Input& input : inputs) decoded += sennheiserfuzz::decodeSscAnswer(input.data(), input.size()) > 0 ? 1 : 0;
  EXPECT_GE(decoded, inputs.size() - 1) << "every seed but the subscription makes calls";
  replayWithMutations(inputs, [](const Input& in) { sennheiserfuzz::decodeSscAnswer(in.data(), in.size()); });
}

TEST(SennheiserReaderReplay, BatteryTexts) {
  const auto inputs = zelktest::fuzzCorpus("devices/sennheiser/fuzz/corpus/battery");
  ASSERT_GE(inputs.size(), 3U);
  replayWithMutations(inputs, [](const Input& in) {
    const auto state = sennheiserfuzz::readBatteryText(in.data(), in.size());
    EXPECT_LE(state.bars, 5U);
    EXPECT_LE(state.minutes, 65535U);
  });
}

}  // namespace
