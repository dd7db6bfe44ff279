// The plug-in object of "TactronixEmulation": it builds the emulated surface
// in start and ends it in stop. "GraphicalUI" is a weak dependency: without
// the touch screens' model no point lies in an emulated window, and the
// shortcuts, help texts, power-down and online mode still work. The message
// log is weak as well; it takes the layout file's faults and online mode's
// errors.

#include <memory>

#include "SurfaceEmulation.h"
#include "core/Core.h"
#include "events/ZelkEvents.h"
#include "graphicalui/GraphicalUI.h"
#include "messagelog/MessageLog.h"
#include "network/Network.h"
#include "physicaldesk/PhysicalDesk.h"
#include "status/Status.h"
#include "tactronixemulation/ZelkTactronixEmulation.h"
#include "virtualdesk/VirtualDesk.h"
#include "xml/ZelkXml.h"
#include "zelk/PluginObject.h"

namespace tactronixemulation {

class ZelkTactronixEmulationImpl final
    : public zelk::PluginWithoutTree<ZelkTactronixEmulationImpl, ZelkTactronixEmulation> {
 public:
  PluginDependencies dependencies() override {
    PluginDependencies description =
        zelk::needsPlugins({status::ZelkStatus::pluginName, physicaldesk::ZelkPhysicalDesk::pluginName,
                            virtualdesk::ZelkVirtualDesk::pluginName, events::ZelkEvents::pluginName,
                            core::ZelkCore::pluginName, network::ZelkNetwork::pluginName, xml::ZelkXml::pluginName});
    zelk::needsPluginsWeakly(description,
                             {graphicalui::ZelkGraphicalUI::pluginName, messagelog::ZelkMessageLog::pluginName});
    return description;
  }

  bool start(zelk::Plugins& host) override {
    status::Status* status = status::findStatus(host);
    physicaldesk::PhysicalDesk* desk = physicaldesk::findPhysicalDesk(host);
    events::Events* events = events::findEvents(host);
    xml::Xml* xml = xml::findXml(host);
    if (status == nullptr || desk == nullptr || events == nullptr || xml == nullptr) return false;
    messagelog::MessageLog* log = messagelog::findMessageLog(host);
    auto post = [log](std::int32_t type, const wchar_t* category) {
      return [log, type, category](const std::wstring& text) {
        if (log != nullptr) log->postMessage(type, category, text);
      };
    };
    EmulationServices services{host,
                               *status,
                               *desk,
                               *events,
                               *xml,
                               graphicalui::findGraphicalUI(host),
                               network::findNetwork(host),
                               post(messagelog::kSysError, pluginName),
                               post(messagelog::kError, L"Virtual KE")};
    emulation_ = std::make_unique<SurfaceEmulation>(services);
    emulation_->setWindowAtPoint(windows_);
    return true;
  }

  void stop() override { emulation_.reset(); }

  BayInfo bayInfoAt(std::int32_t screenX, std::int32_t screenY) override {
    return emulation_ ? emulation_->bayInfoAt(screenX, screenY) : BayInfo{};
  }

  void setWindowAtPoint(WindowAtPoint* lookup) override {
    windows_ = lookup;
    if (emulation_) emulation_->setWindowAtPoint(lookup);
  }

 private:
  friend class zelk::PluginSingleton<ZelkTactronixEmulationImpl>;
  ZelkTactronixEmulationImpl() = default;
  ~ZelkTactronixEmulationImpl() override = default;

  WindowAtPoint* windows_ = nullptr;
  std::unique_ptr<SurfaceEmulation> emulation_;
};

}  // namespace tactronixemulation

ZELK_EXPORT_PLUGIN(tactronixemulation::ZelkTactronixEmulationImpl)
