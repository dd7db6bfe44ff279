// The program models_test: each model of the family started once, the way
// StartZelk starts it, on the built program folder and its shipped system
// tree, and every check that a module registered for the model run on that
// one host (zelktest/model_checks.h; the modules name their sources with
// zelk_model_checks, cmake/ZelkTestKit.cmake). One case per model.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/text.h"
#include "zelktest/message_pump.h"
#include "zelktest/model_checks.h"
#include "zelktest/scratch_folder.h"
#include "zelktest/started_host.h"

namespace zelktest {

class ShippedModel : public testing::TestWithParam<const wchar_t*> {};

TEST_P(ShippedModel, EveryModulesChecks) {
  ASSERT_FALSE(registeredModelChecks().empty());
  ScratchFolder scratch("models");
  std::unique_ptr<zelkhost::InProcessHost> host =
      startedHost(shippedProgramFolder(), GetParam(), scratch.path() / "appdata");
  runRegisteredModelChecks(*host, GetParam(), scratch.path());
  host->stop([] { pumpMessages(); });
}

INSTANTIATE_TEST_SUITE_P(Models, ShippedModel, testing::ValuesIn(kShippedModels),
                         [](const testing::TestParamInfo<const wchar_t*>& info) { return plat::toUtf8(info.param); });

}  // namespace zelktest
