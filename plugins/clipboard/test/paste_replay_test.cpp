// The paste fuzz harness on its seeds (the edge cases of stored texts) with a
// fixed series of mutations of each, so every build runs it.

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "PasteHarness.h"
#include "zelktest/fuzz_corpus.h"

TEST(ClipboardPasteFuzzReplay, SeedsAndTheirMutationsPasteWithoutThrowing) {
  const auto inputs = zelktest::fuzzCorpus("plugins/clipboard/fuzz/paste_corpus");
  ASSERT_GE(inputs.size(), 10u);
  clipboardfuzz::PasteHarness harness;
  std::mt19937 random(29);
  for (const auto& input : inputs) {
    harness.run(input.data(), input.size());
    for (int round = 0; round < 300; ++round) {
      const std::vector<std::uint8_t> mutated = zelktest::mutatedInput(input, random);
      harness.run(mutated.data(), mutated.size());
    }
  }
}
