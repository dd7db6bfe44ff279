// The layout reader's fuzz harness on its seed corpus, on the shipped layout
// files and on a fixed series of mutations of each, so every build runs it
// (the coverage-guided fuzzer runs only where the compiler offers libFuzzer).

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "EmulationLayoutHarness.h"
#include "zelk_test_env.h"
#include "zelktest/fuzz_corpus.h"
#include "zelktest/scratch_folder.h"

namespace {

using Input = std::vector<std::uint8_t>;

void expect(bool condition) { EXPECT_TRUE(condition); }

TEST(EmulationLayoutReplay, SeedsShippedFilesAndTheirMutations) {
  std::vector<Input> inputs = zelktest::fuzzCorpus("controls/framework/fuzz/corpus");
  ASSERT_GE(inputs.size(), 2u);
  const std::filesystem::path shipped =
      std::filesystem::path(zelktest::declared("ZELK_OUT_DIR")) / "system" / "emulation";
  for (const char* file : {"buttons.xml", "buttons_Ke1.xml", "labels.xml", "labels_Ke1.xml"})
    inputs.push_back(zelktest::fileBytes(shipped / file));
  zelktest::ScratchFolder folder("emulation-layout-replay");
  for (const Input& input : inputs)
    EXPECT_GT(emulationlayoutfuzz::readEmulationLayout(input.data(), input.size(), folder.path(), expect), 0u)
        << "every seed places records";
  std::mt19937 random(42);
  for (const Input& input : inputs)
    for (int round = 0; round < 150; ++round) {
      const Input mutated = zelktest::mutatedInput(input, random);
      emulationlayoutfuzz::readEmulationLayout(mutated.data(), mutated.size(), folder.path(), expect);
    }
}

}  // namespace
