// The plug-in object of "Signaling": it owns the working part from start to
// stop. Its start counts as done even when the working part stays inert.

#include "SignalingImpl.h"
#include "events/ZelkEvents.h"
#include "gpio/GPIO.h"
#include "signaling/ZelkSignaling.h"
#include "status/Status.h"
#include "tables/Tables.h"
#include "virtualdesk/VirtualDesk.h"
#include "xml/ZelkXml.h"
#include "zelk/PluginObject.h"

namespace signaling {

class ZelkSignalingImpl final : public zelk::PluginWithoutTree<ZelkSignalingImpl, ZelkSignaling>, public SignalingView {
 public:
  PluginDependencies dependencies() override {
    return zelk::needsPlugins({xml::ZelkXml::pluginName, status::ZelkStatus::pluginName,
                               virtualdesk::ZelkVirtualDesk::pluginName, tables::ZelkTables::pluginName,
                               gpio::ZelkGPIO::pluginName, events::ZelkEvents::pluginName});
  }

  bool start(zelk::Plugins& host) override {
    impl_.start(host);
    return true;
  }

  void stop() override { impl_.stop(); }

  SignalingSummary signaling() const override { return impl_.summary(); }
  std::vector<std::wstring> unresolvedTargets() const override { return impl_.unresolvedTargets(); }

 private:
  friend class zelk::PluginSingleton<ZelkSignalingImpl>;
  ZelkSignalingImpl() = default;
  ~ZelkSignalingImpl() override = default;

  SignalingImpl impl_;
};

}  // namespace signaling

ZELK_EXPORT_PLUGIN(signaling::ZelkSignalingImpl)
