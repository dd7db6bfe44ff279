// The library-rename fuzz harness on its seeds (reserved device names, dots,
// leading "_", the ten characters, names taken in another case, names
// outside ASCII, too long ones) with a fixed series of mutations of each,
// so every build runs it.

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "LibraryRenameHarness.h"
#include "zelktest/fuzz_corpus.h"
#include "zelktest/scratch_folder.h"

TEST(LibraryRenameFuzzReplay, SeedsAndTheirMutationsStayInsideTheCollection) {
  const auto inputs = zelktest::fuzzCorpus("plugins/clipboardlibrarymanagement/fuzz/rename_corpus");
  ASSERT_GE(inputs.size(), 9u);
  const zelktest::ScratchFolder scratch("library-rename-replay");
  libraryfuzz::LibraryRenameHarness harness(scratch.path());
  std::mt19937 random(37);
  for (const auto& input : inputs) {
    harness.run(input.data(), input.size());
    for (int round = 0; round < 100; ++round) {
      const std::vector<std::uint8_t> mutated = zelktest::mutatedInput(input, random);
      harness.run(mutated.data(), mutated.size());
    }
  }
}
