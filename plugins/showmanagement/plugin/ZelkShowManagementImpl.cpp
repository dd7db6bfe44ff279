// The plug-in object "ShowManagement": from start to stop it owns the show
// menu (ShowManagementImpl: the two show lists and the menu's key handlers)
// over the neighbours the host started first. Main thread only.

#include <memory>

#include "events/ZelkEvents.h"
#include "files/Files.h"
#include "graphicalui/GraphicalUI.h"
#include "messagelog/MessageLog.h"
#include "messagelog/MessagePoster.h"
#include "mixer/Mixer.h"
#include "showmanagement/ShowManagementImpl.h"
#include "showmanagement/ZelkShowManagement.h"
#include "staticautomation/StaticAutomation.h"
#include "status/Status.h"
#include "virtualdesk/VirtualDesk.h"
#include "xml/ZelkXml.h"
#include "zelk/ExceptionImpl.h"
#include "zelk/PluginObject.h"
#include "zelk/Plugins.h"

namespace showmanagement {

// Holds the menu object and the neighbour references it works on, and passes the host's start,
// stop, resume and hibernate calls to them. Both members are null before start() and again after
// stop(), so each forwarding method tests service_ first.
class ZelkShowManagementImpl final : public zelk::PluginWithoutTree<ZelkShowManagementImpl, ZelkShowManagement> {
 public:
  PluginDependencies dependencies() override {
    return zelk::needsPlugins({status::ZelkStatus::pluginName, virtualdesk::ZelkVirtualDesk::pluginName,
                               graphicalui::ZelkGraphicalUI::pluginName,
                               staticautomation::ZelkStaticAutomation::pluginName, events::ZelkEvents::pluginName,
                               messagelog::ZelkMessageLog::pluginName, files::ZelkFiles::pluginName,
                               mixer::ZelkMixer::pluginName});
  }

  bool start(zelk::Plugins& host) override {
    const bool started = messagelog::reportedStart(host, pluginName, [&] {
      xml::Xml* xml = xml::findXml(host);
      staticautomation::StaticAutomation* shows = staticautomation::findStaticAutomation(host);
      if (xml == nullptr || shows == nullptr) throw NotFoundExceptionImpl("the XML or the show service is not loaded");
      // Built before the service, which gets a reference to this object. It lives on the heap, so
      // its address stays the same for as long as service_ uses it.
      neighbours_ = std::make_unique<ShowListNeighbours>(ShowListNeighbours::of(host));
      service_ = std::make_unique<ShowManagementImpl>(*neighbours_, *xml, *shows);
      return true;
    });
    // A start that breaks off halfway can leave neighbours_ set without a service; stop() copes
    // with that, as resetting a null pointer does nothing.
    if (!started) stop();
    return started;
  }

  void stop() override {
    // The service goes first because it was built on *neighbours_; the other order would leave it
    // with a dangling reference while it is destroyed.
    service_.reset();
    neighbours_.reset();
  }

  void resume() override {
    if (service_) service_->resumed();
  }
  void prepareHibernate(std::int32_t phase) override {
    if (service_) service_->prepare(phase);
  }

 private:
  friend class zelk::PluginSingleton<ZelkShowManagementImpl>;
  ZelkShowManagementImpl() = default;
  ~ZelkShowManagementImpl() override = default;

  // Declared before service_ so that destruction, which runs in reverse order, also ends the
  // service first if stop() was not called.
  std::unique_ptr<ShowListNeighbours> neighbours_;
  std::unique_ptr<ShowManagementImpl> service_;
};

}  // namespace showmanagement

ZELK_EXPORT_PLUGIN(showmanagement::ZelkShowManagementImpl)
