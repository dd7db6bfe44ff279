// The plug-in object of "GraphicalUI": its start builds the touch screens'
// model once (GraphicalUILoad.h); it runs no logic of its own afterwards.
// "PhysicalDesk" is a strong dependency: the model's bays are its bays.

#include "GraphicalUILoad.h"
#include "GraphicalUITree.h"
#include "graphicalui/GraphicalUI.h"
#include "messagelog/MessageLog.h"
#include "physicaldesk/PhysicalDesk.h"
#include "xml/ZelkXml.h"
#include "zelk/PluginObject.h"

namespace graphicalui {

class ZelkGraphicalUIImpl final : public zelk::PluginWithTree<ZelkGraphicalUIImpl, ZelkGraphicalUI, GraphicalUIImpl> {
 public:
  PluginDependencies dependencies() override {
    return zelk::needsPlugins(
        {xml::ZelkXml::pluginName, messagelog::ZelkMessageLog::pluginName, physicaldesk::ZelkPhysicalDesk::pluginName});
  }

  bool start(zelk::Plugins& host) override {
    messagelog::MessageLog* log = messagelog::findMessageLog(host);
    const auto report = [log](const std::wstring& text) {
      if (log != nullptr) log->postMessage(messagelog::kSysError, pluginName, text);
    };
    LoadSources sources;
    sources.desk = physicaldesk::findPhysicalDesk(host);
    sources.xml = xml::findXml(host);
    if (sources.desk == nullptr || sources.xml == nullptr) {
      report(L"The touch screens' model needs the plug-ins \"PhysicalDesk\" and \"Xml\"");
      return false;
    }
    sources.mainDirectory = host.getValue(L"MainDirectory");
    sources.productName = host.getSystemInformation().productName;
    return loadGraphicalUI(root_, sources, report);
  }

  GraphicalUI& graphicalUI() override { return root_; }

 private:
  friend class zelk::PluginSingleton<ZelkGraphicalUIImpl>;
  ZelkGraphicalUIImpl() = default;
  ~ZelkGraphicalUIImpl() override = default;
};

}  // namespace graphicalui

ZELK_EXPORT_PLUGIN(graphicalui::ZelkGraphicalUIImpl)
