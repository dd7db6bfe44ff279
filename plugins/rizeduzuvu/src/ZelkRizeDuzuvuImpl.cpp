// The plug-in object of the surface driver: binds the message log, waits for
// the surface's USB devices on a console, creates and starts the bay manager,
// and forwards hibernation. Once every plug-in has started it lets the images
// reach the bays ("Write Update Time" from -1 to 0). Main thread only.

#include <memory>

#include "Bays.h"
#include "SurfaceDevices.h"
#include "events/Events.h"
#include "events/TimerEvent.h"
#include "events/ZelkEvents.h"
#include "messagelog/MessagePoster.h"
#include "physicaldesk/PhysicalDesk.h"
#include "platform/registry.h"
#include "platform/text.h"
#include "rizeduzuvu/ZelkRizeDuzuvu.h"
#include "status/Status.h"
#include "treefactory/TreeFactory.h"
#include "virtualdesk/VirtualDesk.h"
#include "xml/ZelkXml.h"
#include "zelk/AfterAllStarts.h"
#include "zelk/PluginDependency.h"
#include "zelk/PluginObject.h"
#include "zelk/Plugins.h"

namespace rizeduzuvu {

// The driver and the bay manager live from start to stop. The manager holds on to the driver by
// reference, so every path that ends the object has to drop the manager first.
class ZelkRizeDuzuvuImpl final : public zelk::PluginWithoutTree<ZelkRizeDuzuvuImpl, ZelkRizeDuzuvu> {
 public:
  PluginDependencies dependencies() override {
    // Both desks appear twice in the description: as plug-ins needed for the start and, below, as
    // plug-ins this one extends.
    PluginDependencies description = zelk::needsPlugins(
        {physicaldesk::ZelkPhysicalDesk::pluginName, virtualdesk::ZelkVirtualDesk::pluginName,
         treefactory::ZelkTreeFactory::pluginName, xml::ZelkXml::pluginName, status::ZelkStatus::pluginName,
         messagelog::ZelkMessageLog::pluginName, events::ZelkEvents::pluginName});
    description.extendedPlugins.insert(PluginDependency(physicaldesk::ZelkPhysicalDesk::pluginName));
    description.extendedPlugins.insert(PluginDependency(virtualdesk::ZelkVirtualDesk::pluginName));
    return description;
  }

  bool start(zelk::Plugins& host) override {
    messagelog::MessagePoster poster = messagelog::posterFor(host);
    // Set before the try block, because both handlers below post through it. A null poster turns
    // each message into a no-op, so callers need no check of their own.
    post_ = [poster](std::int32_t type, const std::wstring& text) {
      if (poster)
        poster(type, kCategory, text);
    };
    try {
      return startBays(host);
    } catch (const zelk::Exception& error) {
      post_(messagelog::kSysError, L"The surface driver cannot start: " + error.getMessage());
    } catch (const std::exception& error) {
      post_(messagelog::kSysError, L"The surface driver cannot start: " + plat::fromUtf8(error.what()));
    }
    return false;
  }

  // The order matters: closing the notice first keeps its callback away from bays that are going,
  // and the bays go before the driver they were given by reference. The destructor runs this again
  // after a normal stop, when both pointers are already null.
  void stop() override {
    afterAllStarts_.close();
    bays_.reset();
    driver_.reset();
  }

  void resume() override {
    if (!bays_)
      return;
    // The all-started notice is opened only in startBays, so a resume has to release the write
    // time itself, after the bays are back.
    bays_->resume();
    bays_->releaseWriteTime();
  }

  void prepareHibernate(std::int32_t phase) override {
    if (bays_)
      bays_->prepareHibernate(phase);
  }

 private:
  friend class zelk::PluginSingleton<ZelkRizeDuzuvuImpl>;
  ZelkRizeDuzuvuImpl() = default;
  ~ZelkRizeDuzuvuImpl() override { stop(); }

  // Gives false without a message when one of the six services is missing; an exception from here
  // is reported by start.
  bool startBays(zelk::Plugins& host) {
    physicaldesk::PhysicalDesk* physical = physicaldesk::findPhysicalDesk(host);
    virtualdesk::VirtualDesk* virtualDesk = virtualdesk::findVirtualDesk(host);
    treefactory::TreeFactory* factory = treefactory::findTreeFactory(host);
    xml::Xml* xml = xml::findXml(host);
    status::Status* status = status::findStatus(host);
    events::Events* events = events::findEvents(host);
    if (!physical || !virtualDesk || !factory || !xml || !status || !events)
      return false;
    const std::wstring product = host.getSystemInformation().productName;

    driver_ = surfaceDriverForThisMachine();
    // The wait comes before the manager exists, so that devices which appear late on a console are
    // present when the bays are opened. Its outcome is not checked: the start goes on with
    // whatever bays are there.
    if (!surfaceIsSimulated() && plat::registry::isConsoleMachine()) waitForDevices(*status, product);

    Bays::Services services{physical->bays(), virtualDesk->bays(),
                            *factory,         *xml,
                            *status,          events->timerEvents().lookup("DisplayScrollUpdate")};
    bays_ = std::make_unique<Bays>(product, *driver_, Timing{}, post_);
    if (!bays_->start(services, host.getValue(L"MainDirectory")))
      return false;
    // Opened only after the bays have started. The callback captures this and may run later, hence
    // its own test of bays_.
    afterAllStarts_.open(L"ZelkRizeDuzuvuAllStarted", [this] {
      if (bays_)
        bays_->releaseWriteTime();
    });
    return true;
  }

  // Takes the wait's settings from the status tree; if the category, the parameter or one of the
  // three attributes is missing, there is no wait. With Interval 2000 and Timeout 30000 it makes
  // at most 15 pauses and 16 counts.
  void waitForDevices(status::Status& status, const std::wstring& product) {
    status::Category* desk = status.categories().lookup("Desk");
    status::Parameter* detection = desk != nullptr ? desk->parameters().lookup("Bay Detection") : nullptr;
    if (detection == nullptr)
      return;
    auto value = [detection](const char* name) { return detection->getAttributes().lookup(name); };
    const zelk::Attribute* interval = value("Interval");
    const zelk::Attribute* timeout = value("Timeout");
    const zelk::Attribute* deviceName = value("Device Name");
    if (!interval || !timeout || !deviceName)
      return;
    // The counting lambda refers to this local string, which is sound because the wait returns
    // before the string goes out of scope.
    const std::wstring name = deviceName->getValueAsString();
    waitForSurfaceDevices(
        interval->getValueAsLong(), timeout->getValueAsLong(), expectedBayCount(product),
        [&name] { return countSurfaceDevices(name); }, [](std::chrono::milliseconds span) { Timing{}.pause(span); });
  }

  Poster post_;
  // Declared ahead of bays_, so that member destruction too would end the bays before the driver.
  std::unique_ptr<plat::surfaceusb::Driver> driver_;
  std::unique_ptr<Bays> bays_;
  zelk::AfterAllStarts afterAllStarts_;
};

}  // namespace rizeduzuvu

ZELK_EXPORT_PLUGIN(rizeduzuvu::ZelkRizeDuzuvuImpl)
