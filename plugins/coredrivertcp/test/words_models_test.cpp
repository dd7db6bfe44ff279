// The core's layout on every other TCP model started on the shipped tree
// (the Di6 is checked on the host of link_netns_test.cpp): checks of the
// program models_test (zelktest/model_checks.h), whose case of a TCP model
// runs in a network namespace of its own, where the driver's search for the
// core stays private.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "KnownWords.h"
#include "zelktest/model_checks.h"

namespace coredrivertcp_models {

struct KnownWords {
  const wchar_t* model;
  std::int32_t words;
  std::size_t parameters;
};

const KnownWords kKnownWords[] = {
    {L"Ta2", 15470, 25751},  {L"Ru2r", 15470, 25751}, {L"Zo4", 15470, 25751},  {L"Ze4v", 15470, 25751},
    {L"Ke5k", 32250, 45563}, {L"Ta6r", 15470, 25751}, {L"Ke7k", 32250, 45563},
};

std::vector<std::wstring> modelsWithKnownWords() {
  std::vector<std::wstring> models;
  for (const KnownWords& known : kKnownWords)
    models.emplace_back(known.model);
  return models;
}

class CoreWords {
 public:
  explicit CoreWords(const zelktest::StartedModel& model) : model_(model) {}

  void theCoresLayoutGivesTheKnownWords() {
    for (const KnownWords& known : kKnownWords) {
      if (model_.is(known.model))
        tcptest::expectTheCoresLayoutGivesTheKnownWords(model_.host(), known.words, known.parameters);
    }
  }

 private:
  zelktest::StartedModel model_;
};

// The layout initialises the core where the start has not, so it runs last.
const zelktest::ModelChecks<CoreWords> kCoreDriverTCPChecks{
    "CoreDriverTCP",
    {
        {"TheCoresLayoutGivesTheKnownWords", &CoreWords::theCoresLayoutGivesTheKnownWords, modelsWithKnownWords(),
         zelktest::ModelCheckPhase::last},
    }};

}  // namespace coredrivertcp_models
