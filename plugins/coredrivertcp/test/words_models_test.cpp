// The core's layout on every other TCP model started on the shipped tree
// (the Di6 is checked on the host of link_netns_test.cpp), one model per
// case, each in a network namespace of its own where the driver's search for
// the core stays private.

#include <gtest/gtest.h>

#include <cstdlib>

#include "KnownWords.h"
#include "platform/text.h"
#include "zelktest/message_pump.h"
#include "zelktest/scratch_folder.h"
#include "zelktest/started_host.h"

using tcptest::expectTheCoresLayoutGivesTheKnownWords;

namespace {

struct KnownWords {
  const wchar_t* model;
  std::int32_t words;
  std::size_t parameters;
};
class WordsOnEveryTcpModel : public testing::TestWithParam<KnownWords> {};

TEST_P(WordsOnEveryTcpModel, TheCoresLayoutGivesTheKnownWords) {
  const KnownWords known = GetParam();
  zelktest::ScratchFolder scratch{"coredrivertcp-words"};
  const auto host =
      zelktest::startedHost(plat::fromUtf8(std::getenv("ZELK_OUT_DIR")), known.model, scratch.path() / "appdata");
  expectTheCoresLayoutGivesTheKnownWords(*host, known.words, known.parameters);
  host->stop([] { zelktest::pumpMessages(); });
}

INSTANTIATE_TEST_SUITE_P(TcpModels, WordsOnEveryTcpModel,
                         testing::Values(KnownWords{L"Ta2", 15470, 25751}, KnownWords{L"Ru2r", 15470, 25751},
                                         KnownWords{L"Zo4", 15470, 25751}, KnownWords{L"Ze4v", 15470, 25751},
                                         KnownWords{L"Ke5k", 32250, 45563}, KnownWords{L"Ta6r", 15470, 25751},
                                         KnownWords{L"Ke7k", 32250, 45563}),
                         [](const testing::TestParamInfo<KnownWords>& info) { return plat::toUtf8(info.param.model); });

}  // namespace
