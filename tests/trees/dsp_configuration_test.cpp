// A model started in the DSP configuration its user chose (ZelkRW.ini of its
// application data) rather than the one it ships with: a start of its own, so
// a program of its own. The Ke5k in 64ch96kHz fills the same four trees as in
// 128ch48kHz, with the core of that configuration (model_trees.h).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "model_trees.h"
#include "platform/text.h"
#include "zelktest/message_pump.h"
#include "zelktest/model_checks.h"
#include "zelktest/scratch_folder.h"
#include "zelktest/started_host.h"

namespace model_trees {

TEST(ModelTreesInTheUsersDspConfiguration, Ke5kIn64ch96kHzFillsTheFourTrees) {
  const Model& row = kModels[std::size(kModels) - 1];
  ASSERT_STREQ(row.dspConfiguration, "64ch96kHz");
  zelktest::ScratchFolder scratch("model-trees");
  const std::filesystem::path user = scratch.path() / "appdata" / "Tallowmere Ke000" / plat::toUtf8(row.name);
  std::filesystem::create_directories(user);
  std::ofstream(user / "ZelkRW.ini") << "DSPConfig=" << row.dspConfiguration << "\n";
  auto host = zelktest::startedHost(zelktest::shippedProgramFolder(), row.name, scratch.path() / "appdata");
  {
    ModelTrees checks(zelktest::StartedModel(*host, row.name, scratch.path()), row);
    {
      SCOPED_TRACE("mixer and virtual strips");
      checks.checkMixerAndVirtualStrips();
    }
    {
      SCOPED_TRACE("control mapping");
      checks.checkControlMapping();
    }
    {
      SCOPED_TRACE("surface bays");
      checks.checkSurfaceBays();
    }
    {
      SCOPED_TRACE("core");
      checks.checkCore();
    }
  }
  host->stop([] { zelktest::pumpMessages(); });
}

}  // namespace model_trees
