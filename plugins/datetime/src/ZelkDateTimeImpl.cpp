// The plug-in "DateTime": at start it copies the clock into "System
// Information" / "Date Time" and follows the page of the bay "Rovudivado 1",
// which the surface driver makes; stop ends that. Main thread only.

#include <memory>

#include "DateTimeSettings.h"
#include "datetime/ZelkDateTime.h"
#include "events/Events.h"
#include "events/ZelkEvents.h"
#include "platform/debug_output.h"
#include "rizeduzuvu/ZelkRizeDuzuvu.h"
#include "status/Status.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk/PluginObject.h"
#include "zelk/Plugins.h"

namespace datetime {

class ZelkDateTimeImpl final : public zelk::PluginWithoutTree<ZelkDateTimeImpl, ZelkDateTime> {
 public:
  PluginDependencies dependencies() override {
    PluginDependencies record = zelk::needsPlugins(
        {status::ZelkStatus::pluginName, events::ZelkEvents::pluginName, virtualdesk::ZelkVirtualDesk::pluginName});
    // The surface driver makes the bay of the page.
    zelk::needsPluginsWeakly(record, {rizeduzuvu::ZelkRizeDuzuvu::pluginName});
    return record;
  }

  bool start(zelk::Plugins& host) override {
    status::Status* status = status::findStatus(host);
    events::Events* events = events::findEvents(host);
    virtualdesk::VirtualDesk* desk = virtualdesk::findVirtualDesk(host);
    if (status == nullptr || events == nullptr || desk == nullptr) {
      return false;
    }
    settings_ = std::make_unique<DateTimeSettings>(
        status->categories().find("System Information").parameters().find("Date Time").getAttributes(),
        events->timerEvents().find("100ms"), desk->bays().find("Rovudivado 1"),
        makeMachineClock([](const std::wstring& text) { plat::debugOutput(text + L"\n"); }));
    return true;
  }

  void stop() override { settings_.reset(); }

 private:
  friend class zelk::PluginSingleton<ZelkDateTimeImpl>;
  ~ZelkDateTimeImpl() override { stop(); }

  std::unique_ptr<DateTimeSettings> settings_;
};

}  // namespace datetime

ZELK_EXPORT_PLUGIN(datetime::ZelkDateTimeImpl)
