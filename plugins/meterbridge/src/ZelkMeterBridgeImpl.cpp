// The plug-in object of "MeterBridge": its one member is the bridge. HashLookup
// stands in the dependency list so that the bridge starts after it, though
// the bridge uses none of its services; the message log is a weak dependency
// so that a map that cannot be read reaches it.

#include "MeterBridgeImpl.h"
#include "hashlookup/HashLookup.h"
#include "messagelog/MessageLog.h"
#include "meterbridge/MeterBridgeClient.h"
#include "mixer/Mixer.h"
#include "status/Status.h"
#include "xml/ZelkXml.h"
#include "zelk/PluginObject.h"

namespace meterbridge {

class ZelkMeterBridgeImpl final : public zelk::PluginWithoutTree<ZelkMeterBridgeImpl, MeterBridgeClient> {
 public:
  PluginDependencies dependencies() override {
    PluginDependencies description =
        zelk::needsPlugins({mixer::ZelkMixer::pluginName, hashlookup::ZelkHashLookup::pluginName,
                            xml::ZelkXml::pluginName, status::ZelkStatus::pluginName});
    zelk::needsPluginsWeakly(description, {messagelog::ZelkMessageLog::pluginName});
    return description;
  }

  // Succeeds whatever happens: without its map or settings the bridge stays idle.
  bool start(zelk::Plugins& host) override {
    bridge_.start(host);
    return true;
  }

  void stop() override {
    bridge_.setRunning(false);
    bridge_.shutdown();
  }

  void setRunning(bool on) override { bridge_.setRunning(on); }
  bool isRunning() const override { return bridge_.isRunning(); }

 private:
  friend class zelk::PluginSingleton<ZelkMeterBridgeImpl>;
  ZelkMeterBridgeImpl() = default;
  ~ZelkMeterBridgeImpl() override = default;

  MeterBridgeImpl bridge_;
};

}  // namespace meterbridge

ZELK_EXPORT_PLUGIN(meterbridge::ZelkMeterBridgeImpl)
