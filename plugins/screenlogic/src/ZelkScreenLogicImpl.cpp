// The plug-in object of "ScreenLogic": at start it builds the screen modes of
// every GraphicalUI bay from system/ScreenLogic, creates the bays' areas and
// shows the modes fulfilled at start; from then on the conditions' attribute
// changes choose the screens. "GraphicalUI" is a strong dependency (and the
// plug-in it extends): without it the plug-in does not start.

#include <memory>

#include "ScreenLogicTree.h"
#include "graphicalui/GraphicalUI.h"
#include "messagelog/MessagePoster.h"
#include "physicaldesk/PhysicalDesk.h"
#include "platform/debug_output.h"
#include "screenlogic/ScreenLogic.h"
#include "striplogic/StripLogic.h"
#include "virtualdesk/VirtualDesk.h"
#include "xml/Exceptions.h"
#include "xml/ZelkXml.h"
#include "zelk/PluginObject.h"

namespace screenlogic {

class ZelkScreenLogicImpl final : public zelk::PluginWithoutTree<ZelkScreenLogicImpl, ZelkScreenLogic> {
 public:
  PluginDependencies dependencies() override {
    PluginDependencies description = zelk::needsPlugins(
        {xml::ZelkXml::pluginName, graphicalui::ZelkGraphicalUI::pluginName, physicaldesk::ZelkPhysicalDesk::pluginName,
         virtualdesk::ZelkVirtualDesk::pluginName, striplogic::ZelkStripLogic::pluginName});
    description.extendedPlugins.insert(PluginDependency(std::wstring(graphicalui::ZelkGraphicalUI::pluginName)));
    // It tells a failed start there.
    zelk::needsPluginsWeakly(description, {messagelog::ZelkMessageLog::pluginName});
    return description;
  }

  // A screen-logic file that cannot be read or lacks an element fails the
  // start, told with the file and the fault.
  bool start(zelk::Plugins& host) override {
    graphicalui::GraphicalUI* gui = graphicalui::findGraphicalUI(host);
    if (gui == nullptr || xml::findXml(host) == nullptr) return false;
    root_ = std::make_unique<ScreenLogicImpl>();
    context_ = std::make_unique<ScreenLogicContext>(host);
    return messagelog::reportedStart(host, pluginName, [&] {
      buildScreenLogic(*root_, *context_, *gui, host.getValue(L"MainDirectory") + L"\\system\\ScreenLogic");
      return true;
    });
  }

  void stop() override {}

  ScreenLogic& screenLogic() override {
    if (!root_) root_ = std::make_unique<ScreenLogicImpl>();
    return *root_;
  }

 private:
  friend class zelk::PluginSingleton<ZelkScreenLogicImpl>;
  ZelkScreenLogicImpl() = default;
  // The tree goes before the context its parts refer to.
  ~ZelkScreenLogicImpl() override { root_.reset(); }

  std::unique_ptr<ScreenLogicContext> context_;
  std::unique_ptr<ScreenLogicImpl> root_;
};

}  // namespace screenlogic

ZELK_EXPORT_PLUGIN(screenlogic::ZelkScreenLogicImpl)
