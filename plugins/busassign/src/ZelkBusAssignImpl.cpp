// The plug-in object of "BusAssign": its start builds the bus-assign model,
// its stop releases it; the parameters it created stay in the mixer tree.

#include <memory>

#include "BusAssignModel.h"
#include "busassign/ZelkBusAssign.h"
#include "mixer/Mixer.h"
#include "status/Status.h"
#include "treefactory/TreeFactory.h"
#include "xml/ZelkXml.h"
#include "zelk/PluginObject.h"

namespace busassign {

class ZelkBusAssignImpl final : public zelk::PluginWithoutTree<ZelkBusAssignImpl, ZelkBusAssign> {
 public:
  PluginDependencies dependencies() override {
    return zelk::needsPlugins({mixer::ZelkMixer::pluginName, xml::ZelkXml::pluginName,
                               treefactory::ZelkTreeFactory::pluginName, status::ZelkStatus::pluginName});
  }

  // Succeeds even when a dependency is missing: the model then stays empty.
  bool start(zelk::Plugins& host) override {
    model_ = std::make_unique<BusAssignModel>();
    model_->initialise(host);
    return true;
  }

  void stop() override { model_.reset(); }

 private:
  friend class zelk::PluginSingleton<ZelkBusAssignImpl>;
  ZelkBusAssignImpl() = default;
  ~ZelkBusAssignImpl() override = default;

  std::unique_ptr<BusAssignModel> model_;
};

}  // namespace busassign

ZELK_EXPORT_PLUGIN(busassign::ZelkBusAssignImpl)
