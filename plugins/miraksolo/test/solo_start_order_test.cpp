// The shipped plug-ins loaded in shuffled orders on the Ke3k (a USB model,
// so no network is needed): whatever order the modules are loaded in, the
// host starts MirakSolo after the plug-ins it binds and the solo system is
// there: it made its solos, and switching solo in place on sets the mode 3.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "miraksolo/SoloCensus.h"
#include "miraksolo/ZelkMirakSolo.h"
#include "platform/text.h"
#include "zelk/Attribute.h"
#include "zelkhost/InProcessHost.h"
#include "zelktest/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::wstring> shippedModules(const fs::path& program) {
  std::vector<std::wstring> modules;
  for (const fs::directory_entry& entry : fs::directory_iterator(program / "bin_release"))
    if (entry.path().extension() == ".so") modules.push_back(entry.path().filename().wstring());
  std::sort(modules.begin(), modules.end());
  return modules;
}

// One case per shuffle, so the three starts run side by side.
class SoloStartOrder : public ::testing::TestWithParam<unsigned> {};

TEST_P(SoloStartOrder, TheSoloSystemStartsWhateverTheLoadOrder) {
  const char* out = std::getenv("ZELK_OUT_DIR");
  ASSERT_NE(out, nullptr);
  const std::vector<std::wstring> sorted = shippedModules(out);
  ASSERT_GT(sorted.size(), 20u);
  const unsigned seed = GetParam();
  std::vector<std::wstring> modules = sorted;
  std::shuffle(modules.begin(), modules.end(), std::mt19937(seed));
  SCOPED_TRACE("seed " + std::to_string(seed) + ", first " + plat::toUtf8(modules.front()));
  zelktest::ScratchFolder scratch{"miraksolo-order"};
  zelkhost::InProcessHost host(plat::fromUtf8(out), L"Ke3k", scratch.path() / "appdata", modules);
  auto* census = dynamic_cast<miraksolo::SoloCensusDoor*>(host.getPlugin(miraksolo::ZelkMirakSolo::pluginName));
  ASSERT_NE(census, nullptr) << "MirakSolo did not start";
  const miraksolo::SoloCensus made = census->soloCensus();
  EXPECT_TRUE(made.running);
  EXPECT_EQ(made.inputs, 96u);
  EXPECT_EQ(made.dynamicEqBands, 32u);
  zelk::Attribute* inPlace =
      host.getAttribute("Status\\Categories\\Solo\\Parameters\\Solo In Place\\Attributes\\Value");
  zelk::Attribute* mode = host.getAttribute("Status\\Categories\\Solo\\Parameters\\Mode\\Attributes\\Value");
  ASSERT_NE(inPlace, nullptr);
  ASSERT_NE(mode, nullptr);
  inPlace->setValue(std::int32_t{1});
  EXPECT_EQ(mode->getValueAsLong(), 3);
  inPlace->setValue(std::int32_t{0});
  host.stop();
}

INSTANTIATE_TEST_SUITE_P(Shuffled, SoloStartOrder, ::testing::Values(1u, 2u, 3u),
                         [](const ::testing::TestParamInfo<unsigned>& info) {
                           return "Seed" + std::to_string(info.param);
                         });

}  // namespace
