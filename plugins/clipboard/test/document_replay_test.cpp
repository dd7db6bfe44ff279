// The document fuzz harness on its seeds (the golden documents and the
// shipped start files) with a fixed series of mutations of each, so every
// build runs it (the coverage-guided fuzzer runs only where the compiler
// offers one).

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <vector>

#include "DocumentHarness.h"
#include "zelk_test_env.h"
#include "zelktest/fuzz_corpus.h"
#include "zelktest/scratch_folder.h"

TEST(ClipboardDocumentFuzzReplay, SeedsAndTheirMutationsReadWholeOrNotAtAll) {
  std::vector<std::vector<std::uint8_t>> inputs = zelktest::fuzzCorpus("plugins/clipboard/test/golden");
  for (const char* name : {"ClipboardLibrary.xml", "ClipboardLibrary_Ke1.xml"})
    inputs.push_back(
        zelktest::fileBytes(std::filesystem::path(zelktest::declared("ZELK_OUT_DIR")) / "system/clipboard" / name));
  ASSERT_GE(inputs.size(), 6u);
  zelktest::ScratchFolder scratch{"clipboard-replay"};
  clipboardfuzz::Harness harness(scratch.path());
  std::mt19937 random(28);
  for (const auto& input : inputs) {
    ASSERT_FALSE(input.empty());
    harness.run(input.data(), input.size());
    // A shipped start file costs a hundred times a golden document.
    const int rounds = input.size() > 16384 ? 2 : 40;
    for (int round = 0; round < rounds; ++round) {
      const std::vector<std::uint8_t> mutated = zelktest::mutatedInput(input, random);
      harness.run(mutated.data(), mutated.size());
    }
  }
}
