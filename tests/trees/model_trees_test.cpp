// Every model started the way StartZelk starts it, on the built program folder
// and its shipped system tree (checks of the program models_test,
// zelktest/model_checks.h): its four trees and surface bays against its row of
// the table (model_trees.h), the model's own configuration as shipped.

#include <stdexcept>
#include <string>

#include "model_trees.h"
#include "platform/text.h"
#include "zelktest/model_checks.h"

namespace model_trees {

// The row of the model in the configuration it ships with.
const Model& shippedRow(const std::wstring& model) {
  for (const Model& row : kModels)
    if (model == row.name && row.dspConfiguration == nullptr) return row;
  throw std::runtime_error("no row of the model " + plat::toUtf8(model));
}

class ShippedModelTrees : public ModelTrees {
 public:
  explicit ShippedModelTrees(const zelktest::StartedModel& started)
      : ModelTrees(started, shippedRow(started.model())) {}
};

// The trees as the start leaves them; the core's layout initialises it, so
// it runs last.
const zelktest::ModelChecks<ShippedModelTrees> kModelTreesChecks{
    "ModelTrees",
    {
        {"MixerAndVirtualStrips", &ShippedModelTrees::checkMixerAndVirtualStrips},
        {"ControlMapping", &ShippedModelTrees::checkControlMapping},
        {"SurfaceBays", &ShippedModelTrees::checkSurfaceBays},
        {"Core", &ShippedModelTrees::checkCore, {}, zelktest::ModelCheckPhase::last},
    }};

}  // namespace model_trees
