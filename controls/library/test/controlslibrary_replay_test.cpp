// The reader's fuzz harness on its seed corpus, on the shipped files with
// one of their pictures, and on a fixed series of mutations of each, so every
// build runs it (the coverage-guided fuzzer runs only where the compiler
// offers libFuzzer).

#include <gtest/gtest.h>

#include <random>

#include "ControlsLibraryHarness.h"
#include "zelk_test_env.h"
#include "zelktest/fuzz_corpus.h"
#include "zelktest/scratch_folder.h"

namespace {

using Input = std::vector<std::uint8_t>;

void expect(bool condition) { EXPECT_TRUE(condition); }

// The shipped library as one input: its three files and its first picture.
Input shippedInput() {
  const std::filesystem::path folder =
      std::filesystem::path(zelktest::declared("ZELK_OUT_DIR")) / "system" / "controls" / "ControlsLibrary";
  Input input;
  const auto add = [&input](const Input& part, bool last) {
    input.insert(input.end(), part.begin(), part.end());
    if (!last) input.insert(input.end(), controlslibraryfuzz::kCut.begin(), controlslibraryfuzz::kCut.end());
  };
  add(zelktest::fileBytes(folder / "ImageListLibrary.xml"), false);
  add(zelktest::fileBytes(folder / "Palette.xml"), false);
  add(zelktest::fileBytes(folder / "Fonts.xml"), false);
  add(zelktest::fileBytes(folder / "pictures" / "Iso Trim Copy.png"), true);
  return input;
}

TEST(ControlsLibraryReplay, SeedsShippedFilesAndTheirMutations) {
  std::vector<Input> inputs = zelktest::fuzzCorpus("controls/library/fuzz/corpus");
  ASSERT_GE(inputs.size(), 2u);
  inputs.push_back(shippedInput());
  zelktest::ScratchFolder folder("controlslibrary-replay");
  std::size_t whole = 0;
  for (const Input& input : inputs)
    whole += controlslibraryfuzz::readControlsLibrary(input.data(), input.size(), folder.path(), L"Ke1", expect);
  EXPECT_EQ(whole, inputs.size()) << "every seed is a library the reader takes whole";
  std::mt19937 random(40);
  for (const Input& input : inputs)
    for (int round = 0; round < 150; ++round) {
      const Input mutated = zelktest::mutatedInput(input, random);
      controlslibraryfuzz::readControlsLibrary(mutated.data(), mutated.size(), folder.path(), L"Ke1k", expect);
    }
}

}  // namespace
