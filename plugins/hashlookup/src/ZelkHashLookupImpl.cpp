// The plug-in object of "HashLookup": it lists the tree plug-ins as weak
// dependencies, so they start before it and stop after it, indexes their
// trees at its start and forgets them at its stop.

#include <string>
#include <vector>

#include "HashLookupService.h"
#include "busassign/ZelkBusAssign.h"
#include "controlmapping/ControlMapping.h"
#include "core/Core.h"
#include "coredrivertcp/CoreDriverTCP.h"
#include "coredriverusb/CoreDriverUSB.h"
#include "cuelist/CueList.h"
#include "gpio/GPIO.h"
#include "hashlookup/HashLookup.h"
#include "io/IO.h"
#include "isolation/Isolation.h"
#include "maplogic/MapLogic.h"
#include "mixer/Mixer.h"
#include "patch/Patch.h"
#include "physicaldesk/PhysicalDesk.h"
#include "status/Status.h"
#include "striplogic/StripLogic.h"
#include "treefactory/TreeFactory.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk/PluginObject.h"

namespace hashlookup {

// The indexed trees in the order they are walked; BusAssign, MapLogic,
// TreeFactory and the core drivers own none but fill the others (MapLogic
// adds the attributes of its mute, VCA and bus links to the mixer's
// parameters, the core driver of the model has the core lay out its words,
// which adds the core's attributes), so they are waited for as well: a
// plug-in that needs HashLookup must not have it start before them. The
// patch points, the strip logic, the isolation trees and the cue list come
// last: the automation trees wrap them. A plug-in listed here must never
// depend on HashLookup.
inline const std::vector<std::wstring>& indexedPlugins() {
  static const std::vector<std::wstring> names = {status::ZelkStatus::pluginName,
                                                  mixer::ZelkMixer::pluginName,
                                                  virtualdesk::ZelkVirtualDesk::pluginName,
                                                  physicaldesk::ZelkPhysicalDesk::pluginName,
                                                  controlmapping::ZelkControlMapping::pluginName,
                                                  core::ZelkCore::pluginName,
                                                  io::ZelkIO::pluginName,
                                                  gpio::ZelkGPIO::pluginName,
                                                  busassign::ZelkBusAssign::pluginName,
                                                  maplogic::ZelkMapLogic::pluginName,
                                                  treefactory::ZelkTreeFactory::pluginName,
                                                  coredrivertcp::ZelkCoreDriverTCP::pluginName,
                                                  coredriverusb::ZelkCoreDriverUSB::pluginName,
                                                  patch::ZelkPatch::pluginName,
                                                  striplogic::ZelkStripLogic::pluginName,
                                                  isolation::ZelkIsolation::pluginName,
                                                  cuelist::ZelkCueList::pluginName};
  return names;
}

class ZelkHashLookupImpl final : public zelk::PluginWithoutTree<ZelkHashLookupImpl, ZelkHashLookup> {
 public:
  PluginDependencies dependencies() override {
    PluginDependencies description;
    zelk::needsPluginsWeakly(description, indexedPlugins());
    return description;
  }

  bool start(zelk::Plugins& host) override {
    service_.start(host, indexedPlugins());
    return true;
  }

  void stop() override { service_.stop(); }

  HashLookup& service() override { return service_; }

 private:
  friend class zelk::PluginSingleton<ZelkHashLookupImpl>;
  ZelkHashLookupImpl() = default;
  ~ZelkHashLookupImpl() override = default;

  HashLookupService service_;
};

}  // namespace hashlookup

ZELK_EXPORT_PLUGIN(hashlookup::ZelkHashLookupImpl)
