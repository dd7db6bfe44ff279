// The plug-in object of "MapLogic": it owns the service, whose start builds
// every link and whose stop deletes them.

#include <memory>

#include "MapLogicImpl.h"
#include "channelgrouping/ChannelGrouping.h"
#include "events/ZelkEvents.h"
#include "isolation/Isolation.h"
#include "maplogic/MapLogic.h"
#include "messagelog/MessageLog.h"
#include "mixer/Mixer.h"
#include "selection/Selection.h"
#include "status/Status.h"
#include "tables/Tables.h"
#include "virtualdesk/VirtualDesk.h"
#include "xml/ZelkXml.h"
#include "zelk/PluginObject.h"

namespace maplogic {

class ZelkMapLogicImpl final : public zelk::PluginWithoutTree<ZelkMapLogicImpl, ZelkMapLogic> {
 public:
  // Channel grouping, selection and isolation start before map logic: the
  // links it builds at its start follow their groups, selections and states.
  PluginDependencies dependencies() override {
    PluginDependencies description =
        zelk::needsPlugins({mixer::ZelkMixer::pluginName, tables::ZelkTables::pluginName, xml::ZelkXml::pluginName,
                            virtualdesk::ZelkVirtualDesk::pluginName, status::ZelkStatus::pluginName,
                            events::ZelkEvents::pluginName, channelgrouping::ZelkChannelGrouping::pluginName,
                            selection::ZelkSelection::pluginName, isolation::ZelkIsolation::pluginName});
    zelk::needsPluginsWeakly(description, {messagelog::ZelkMessageLog::pluginName});
    return description;
  }

  bool start(zelk::Plugins& host) override { return mapLogic_().start(host); }

  void stop() override { service_.reset(); }

  MapLogic& mapLogic() override { return mapLogic_(); }

 private:
  friend class zelk::PluginSingleton<ZelkMapLogicImpl>;
  ZelkMapLogicImpl() = default;
  ~ZelkMapLogicImpl() override = default;

  MapLogicImpl& mapLogic_() {
    if (!service_) service_ = std::make_unique<MapLogicImpl>();
    return *service_;
  }

  std::unique_ptr<MapLogicImpl> service_;
};

}  // namespace maplogic

ZELK_EXPORT_PLUGIN(maplogic::ZelkMapLogicImpl)
