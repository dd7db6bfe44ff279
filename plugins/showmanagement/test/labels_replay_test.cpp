// The channel-labels fuzz harness on its seeds (both separators, both line
// ends, empty fields, Latin-1 and UTF-8, a line at the length limit, the
// channels the export leaves out) with a fixed series of mutations of each,
// so every build runs it.

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "ChannelLabelsHarness.h"
#include "zelktest/fuzz_corpus.h"

TEST(ChannelLabelsFuzzReplay, SeedsAndTheirMutationsChangeOnlyExportedChannels) {
  const auto inputs = zelktest::fuzzCorpus("plugins/showmanagement/fuzz/labels_corpus");
  ASSERT_GE(inputs.size(), 3u);
  labelsfuzz::ChannelLabelsHarness harness;
  std::mt19937 random(31);
  for (const auto& input : inputs) {
    harness.run(input.data(), input.size());
    for (int round = 0; round < 300; ++round) {
      const std::vector<std::uint8_t> mutated = zelktest::mutatedInput(input, random);
      harness.run(mutated.data(), mutated.size());
    }
  }
}
