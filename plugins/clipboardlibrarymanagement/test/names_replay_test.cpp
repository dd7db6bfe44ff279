// The library-names fuzz harness on its seeds (dots, "%", separators,
// trailing dots, names outside ASCII and UTF-8, the natural order, default
// entries) with a fixed series of mutations of each, so every build runs it.

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "LibraryNamesHarness.h"
#include "zelktest/fuzz_corpus.h"
#include "zelktest/scratch_folder.h"

TEST(LibraryNamesFuzzReplay, SeedsAndTheirMutationsListInsideTheirFolders) {
  const auto inputs = zelktest::fuzzCorpus("plugins/clipboardlibrarymanagement/fuzz/names_corpus");
  ASSERT_GE(inputs.size(), 9u);
  const zelktest::ScratchFolder scratch("library-names-replay");
  libraryfuzz::LibraryNamesHarness harness(scratch.path());
  std::mt19937 random(31);
  for (const auto& input : inputs) {
    harness.run(input.data(), input.size());
    for (int round = 0; round < 100; ++round) {
      const std::vector<std::uint8_t> mutated = zelktest::mutatedInput(input, random);
      harness.run(mutated.data(), mutated.size());
    }
  }
}
