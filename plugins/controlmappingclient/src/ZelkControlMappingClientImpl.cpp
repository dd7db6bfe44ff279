// The plug-in object of "ControlMappingClient": it owns the mapped desk from
// start to stop. Strip logic is a dependency only so that it starts first;
// so are the weak ones: the state machines, map logic,
// which gives the shared virtual controls their element per bay, and the
// message log, which takes the configuration faults found at start.

#include <memory>

#include "MappedDesk.h"
#include "controlmapping/ControlMapping.h"
#include "controlmappingclient/MappedDeskView.h"
#include "controlmappingclient/ZelkControlMappingClient.h"
#include "maplogic/MapLogic.h"
#include "messagelog/MessageLog.h"
#include "physicaldesk/PhysicalDesk.h"
#include "states/ZelkStates.h"
#include "status/Status.h"
#include "striplogic/StripLogic.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk/PluginObject.h"

namespace controlmappingclient {

class ZelkControlMappingClientImpl final
    : public zelk::PluginWithoutTree<ZelkControlMappingClientImpl, ZelkControlMappingClient>,
      public MappedDeskView {
 public:
  PluginDependencies dependencies() override {
    PluginDependencies description =
        zelk::needsPlugins({physicaldesk::ZelkPhysicalDesk::pluginName, virtualdesk::ZelkVirtualDesk::pluginName,
                            controlmapping::ZelkControlMapping::pluginName, striplogic::ZelkStripLogic::pluginName,
                            status::ZelkStatus::pluginName});
    zelk::needsPluginsWeakly(description, {states::ZelkStates::pluginName, maplogic::ZelkMapLogic::pluginName,
                                           messagelog::ZelkMessageLog::pluginName});
    return description;
  }

  bool start(zelk::Plugins& host) override {
    physicaldesk::PhysicalDesk* physical = physicaldesk::findPhysicalDesk(host);
    virtualdesk::VirtualDesk* virtualDesk = virtualdesk::findVirtualDesk(host);
    controlmapping::ControlMapping* mapping = controlmapping::findControlMapping(host);
    status::Status* status = status::findStatus(host);
    if (physical == nullptr || virtualDesk == nullptr || mapping == nullptr) return true;
    messagelog::MessageLog* log = messagelog::findMessageLog(host);
    auto poster = [log](std::int32_t type, const std::wstring& text) {
      if (log != nullptr) log->postMessage(type, pluginName, text);
    };
    desk_ = std::make_unique<MappedDesk>(*mapping, *physical, *virtualDesk, status, clock_, poster);
    return true;
  }

  void stop() override { desk_.reset(); }

  std::vector<MappedBaySummary> mappedBays() const override {
    return desk_ ? desk_->summary() : std::vector<MappedBaySummary>();
  }

 private:
  friend class zelk::PluginSingleton<ZelkControlMappingClientImpl>;
  ZelkControlMappingClientImpl() = default;
  ~ZelkControlMappingClientImpl() override = default;

  MonotonicClock clock_;
  std::unique_ptr<MappedDesk> desk_;
};

}  // namespace controlmappingclient

ZELK_EXPORT_PLUGIN(controlmappingclient::ZelkControlMappingClientImpl)
