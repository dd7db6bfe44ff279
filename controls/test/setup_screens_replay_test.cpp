// The setup pages' fuzz harness on its seeds, a fixed series of their
// mutations and a random stream of values for every library, so every build
// runs it (the coverage-guided fuzzer runs only where the compiler offers
// libFuzzer); and the keyboard's label routine with hostile labels and
// cursors.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "SetupScreensHarness.h"
#include "zelktest/fuzz_corpus.h"

namespace {

using Input = std::vector<std::uint8_t>;

TEST(SetupScreensReplay, SeedsAndTheirMutations) {
  const std::vector<Input> inputs = zelktest::fuzzCorpus("controls/test/fuzz/setup_screens");
  ASSERT_GE(inputs.size(), 4u);
  for (const Input& input : inputs)
    EXPECT_GE(setupscreensfuzz::drive(input.data(), input.size()), 2) << "a seed's values";
  std::mt19937 random(53);
  for (const Input& input : inputs)
    for (int round = 0; round < 100; ++round) {
      const Input mutated = zelktest::mutatedInput(input, random);
      setupscreensfuzz::drive(mutated.data(), mutated.size());
    }
  for (std::uint8_t library = 0; library < setupscreensfuzz::libraries().size(); ++library) {
    Input input{library, 200, 150};
    for (int k = 0; k < 600; ++k)
      input.push_back(std::uint8_t(random()));
    setupscreensfuzz::drive(input.data(), input.size());
  }
}

// Labels of 10,000 characters, empty and of one character, the cursor
// before, inside and far beyond them, in the focused and the other box,
// with and without the whole-text selection: every paint stays inside the
// texts and draws something of a long label.
TEST(SetupScreensReplay, KeyboardLabelsHostile) {
  zelktest::RecordingControlsLibrary& library = setupscreensfuzz::recordingLibrary();
  const std::wstring huge(10000, L'W');
  for (const std::wstring& label : {huge, std::wstring(), std::wstring(L"\u25CF"), std::wstring(L"ab\u0000cd", 5)})
    for (const std::int32_t cursor : {-2147483647 - 1, -1, 0, 3, 9999, 10000, 10001, 2147483647})
      for (const std::int32_t tab : {0, 1})
        for (const std::int32_t selected : {0, 1}) {
          zelktest::ControlUnderTest keyboard("ZelkKeyboardControl", library);
          keyboard.set(4, label);
          keyboard.set(5, label);
          keyboard.set(10, std::wstring(L"Short"));
          keyboard.set(7, cursor);
          keyboard.set(3, tab);
          keyboard.set(11, selected);
          keyboard.initialize(800, 300);
          keyboard.paint();
          if (label.size() > 100) {
            std::size_t shown = 0;
            for (const plat::draw::DrawnText& drawn : keyboard.textsDrawn())
              if (drawn.rect.top == 10) shown += drawn.text.size();
            EXPECT_GT(shown, 0u) << cursor;
            EXPECT_LT(shown, 2 * label.size()) << cursor;
          }
        }
}

}  // namespace
