// The plug-in object of "Logic": it reads the six rule files at start, in a
// fixed order, and keeps their link sets until stop. Stop (and release,
// through stop) disarms every pending delay timer of every set before any
// link goes, so no expiry reaches a deleted link; hibernation's second phase
// disarms those of the static links.
//
// "GraphicalUI", "GuiControls", "Isolation" and "Automation" are strong
// dependencies: rules may name the automation tree's items.

#include <memory>

#include "LogicRules.h"
#include "automation/Automation.h"
#include "events/ZelkEvents.h"
#include "graphicalui/GraphicalUI.h"
#include "guicontrols/GuiControls.h"
#include "isolation/Isolation.h"
#include "logic/ZelkLogic.h"
#include "maplogic/MapLogic.h"
#include "states/ZelkStates.h"
#include "status/Status.h"
#include "treefactory/TreeFactory.h"
#include "virtualdesk/VirtualDesk.h"
#include "xml/ZelkXml.h"
#include "zelk/PluginObject.h"

namespace logic {

class ZelkLogicImpl final : public zelk::PluginWithoutTree<ZelkLogicImpl, ZelkLogic>, public LogicView {
 public:
  PluginDependencies dependencies() override {
    PluginDependencies description =
        zelk::needsPlugins({treefactory::ZelkTreeFactory::pluginName, status::ZelkStatus::pluginName,
                            events::ZelkEvents::pluginName, graphicalui::ZelkGraphicalUI::pluginName,
                            guicontrols::ZelkGuiControls::pluginName, isolation::ZelkIsolation::pluginName,
                            virtualdesk::ZelkVirtualDesk::pluginName, automation::ZelkAutomation::pluginName});
    zelk::needsPluginsWeakly(description, {states::ZelkStates::pluginName, maplogic::ZelkMapLogic::pluginName});
    return description;
  }

  bool start(zelk::Plugins& host) override { return rules_.start(host); }
  void stop() override { rules_.stop(); }
  void prepareHibernate(std::int32_t phase) override { rules_.prepareHibernate(phase); }
  LinkCounts linkCounts() const override { return rules_.linkCounts(); }
  std::size_t pendingTimers() const override { return rules_.pendingTimers(); }

 private:
  friend class zelk::PluginSingleton<ZelkLogicImpl>;
  ZelkLogicImpl() = default;
  ~ZelkLogicImpl() override = default;

  LogicRules rules_;
};

}  // namespace logic

ZELK_EXPORT_PLUGIN(logic::ZelkLogicImpl)
