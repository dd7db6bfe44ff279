// The plug-in object of "Metering": it owns the service, whose start builds
// every meter link and whose stop deletes them.

#include <memory>

#include "MeteringImpl.h"
#include "events/ZelkEvents.h"
#include "metering/ZelkMetering.h"
#include "mixer/Mixer.h"
#include "status/Status.h"
#include "tables/Tables.h"
#include "virtualdesk/VirtualDesk.h"
#include "xml/ZelkXml.h"
#include "zelk/PluginObject.h"

namespace metering {

class ZelkMeteringImpl final : public zelk::PluginWithoutTree<ZelkMeteringImpl, ZelkMetering> {
 public:
  PluginDependencies dependencies() override {
    return zelk::needsPlugins({mixer::ZelkMixer::pluginName, virtualdesk::ZelkVirtualDesk::pluginName,
                               tables::ZelkTables::pluginName, events::ZelkEvents::pluginName, xml::ZelkXml::pluginName,
                               status::ZelkStatus::pluginName});
  }

  bool start(zelk::Plugins& host) override { return service_.start(host); }

  void stop() override { service_.stop(); }

  // The wall-clock decay check blocks the main thread for four seconds: it
  // runs only when the host runs its self-test mode.
  void selfTest(zelk::SelfTest& output, zelk::Plugins& host) override {
    service_.selfTest(output, host, host.getValue(L"SelfTestMode") == L"1");
  }

  Metering& metering() override { return service_; }

 private:
  friend class zelk::PluginSingleton<ZelkMeteringImpl>;
  ZelkMeteringImpl() = default;
  ~ZelkMeteringImpl() override = default;

  MeteringImpl service_;
};

}  // namespace metering

ZELK_EXPORT_PLUGIN(metering::ZelkMeteringImpl)
