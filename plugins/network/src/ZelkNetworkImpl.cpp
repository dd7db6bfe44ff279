// The plug-in "Network": creates the root at start over the kernel's
// adapters, subscribes it to the two change events of "Events" and deletes
// it at stop. Main thread only.

#include <memory>

#include "Configuration.h"
#include "NetlinkBackend.h"
#include "NetworkImpl.h"
#include "events/Events.h"
#include "events/StandardEvent.h"
#include "events/ZelkEvents.h"
#include "messagelog/MessagePoster.h"
#include "network/Network.h"
#include "systeminformation/ZelkSystemInformation.h"
#include "xml/ZelkXml.h"
#include "zelk/PluginObject.h"
#include "zelk/Plugins.h"

namespace {

// Calls the root on the main thread when its event fires.
class ChangeSink final : public events::EventSink {
 public:
  ChangeSink(events::StandardEvent& event, std::function<void()> call) : event_(event), call_(std::move(call)) {
    event_.addEventSink(this);
  }
  ~ChangeSink() { event_.removeEventSink(this); }
  void onEvent(events::EventSink*) override { call_(); }

 private:
  events::StandardEvent& event_;
  std::function<void()> call_;
};

class ZelkNetworkImpl final : public zelk::PluginObject<ZelkNetworkImpl, network::ZelkNetwork> {
 public:
  PluginDependencies dependencies() override {
    // "SystemInformation" publishes whether the machine is an embedded console
    // before this plug-in starts.
    return zelk::needsPlugins({xml::ZelkXml::pluginName, events::ZelkEvents::pluginName,
                               messagelog::ZelkMessageLog::pluginName,
                               systeminformation::ZelkSystemInformation::pluginName});
  }

  bool start(zelk::Plugins& host) override {
    const network::MessagePoster post = messagelog::posterFor(host);
    network::NetworkConfiguration configuration;
    if (xml::Xml* xml = xml::findXml(host)) {
      configuration = network::readConfiguration(*xml, host.getValue(L"MainDirectory"), post);
    }
    events::Events* events = events::findEvents(host);
    events::StandardEvent* addressEvent = nullptr;
    events::StandardEvent* routeEvent = nullptr;
    if (events != nullptr) {
      addressEvent = &events->standardEvents().find("NetworkAddressChangeEvent");
      routeEvent = &events->standardEvents().find("NetworkRoutingChangeEvent");
    }
    root_ = std::make_unique<network::NetworkImpl>(network::makeNetlinkBackend(configuration.dhcpClient), post);
    if (addressEvent != nullptr) {
      network::NetworkImpl* root = root_.get();
      addressSink_ = std::make_unique<ChangeSink>(*addressEvent, [root] { root->addressesChanged(); });
      routeSink_ = std::make_unique<ChangeSink>(*routeEvent, [root] { root->routesChanged(); });
    }
    root_->start(
        configuration,
        [addressEvent] {
          if (addressEvent != nullptr) {
            addressEvent->fireAsync(nullptr);
          }
        },
        [routeEvent] {
          if (routeEvent != nullptr) {
            routeEvent->fireAsync(nullptr);
          }
        });
    return true;
  }

  void stop() override {
    addressSink_.reset();
    routeSink_.reset();
    root_.reset();
  }
  // The tree is reached through network(), not by path.
  void search(zelk::ConstSearch& search) const override { zelk::refuseSearchBelowPlugin(search); }
  void search(zelk::Search& search) override { zelk::refuseSearchBelowPlugin(search); }
  const zelk::GenericItem* getRoot() const override { return root_.get(); }
  zelk::GenericItem* getRoot() override { return root_.get(); }
  network::Network* network() override { return root_.get(); }

 private:
  friend class zelk::PluginSingleton<ZelkNetworkImpl>;
  ~ZelkNetworkImpl() override { stop(); }

  std::unique_ptr<ChangeSink> addressSink_;
  std::unique_ptr<ChangeSink> routeSink_;
  std::unique_ptr<network::NetworkImpl> root_;
};

}  // namespace

ZELK_EXPORT_PLUGIN(ZelkNetworkImpl)
