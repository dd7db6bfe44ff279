// The reader's fuzz harness on its seeds (the golden files of both layouts)
// with a fixed series of mutations of each, so every build runs it (the
// coverage-guided fuzzer runs only where the compiler offers one).

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "ReaderHarness.h"
#include "zelktest/fuzz_corpus.h"

TEST(SnapshotReaderFuzzReplay, SeedsAndTheirMutationsAreReadOrRefused) {
  const std::vector<std::vector<std::uint8_t>> inputs = zelktest::fuzzCorpus("plugins/snapshots/fuzz/corpus");
  ASSERT_GE(inputs.size(), 4u);
  snapshotsfuzz::ReaderHarness harness;
  std::mt19937 random(23110);
  for (const auto& input : inputs) {
    harness.run(input.data(), input.size());
    for (int round = 0; round < 400; ++round) {
      const std::vector<std::uint8_t> mutated = zelktest::mutatedInput(input, random);
      harness.run(mutated.data(), mutated.size());
    }
  }
}
