// The plug-in object of "States": it owns the engine from start to stop and
// keeps its log closed while the system hibernates. "GraphicalUI" is a strong
// dependency: the descriptions' paths reach into the touch screens.
// "StripLogic" is a weak one: it assigns the physical bays their virtual bays
// ("AssignedVirtualBay"), to which the bay events bind when a machine is
// built.

#include <memory>

#include "StatesEngine.h"
#include "graphicalui/GraphicalUI.h"
#include "messagelog/MessageLog.h"
#include "messagelog/MessagePoster.h"
#include "modeselection/ZelkModeSelection.h"
#include "physicaldesk/PhysicalDesk.h"
#include "states/ZelkStates.h"
#include "striplogic/StripLogic.h"
#include "virtualdesk/VirtualDesk.h"
#include "xml/ZelkXml.h"
#include "zelk/PluginObject.h"

namespace states {

class ZelkStatesImpl final : public zelk::PluginWithoutTree<ZelkStatesImpl, ZelkStates>, public StatesView {
 public:
  PluginDependencies dependencies() override {
    PluginDependencies description = zelk::needsPlugins(
        {xml::ZelkXml::pluginName, virtualdesk::ZelkVirtualDesk::pluginName, physicaldesk::ZelkPhysicalDesk::pluginName,
         graphicalui::ZelkGraphicalUI::pluginName, modeselection::ZelkModeSelection::pluginName});
    zelk::needsPluginsWeakly(description,
                             {striplogic::ZelkStripLogic::pluginName, messagelog::ZelkMessageLog::pluginName});
    return description;
  }

  // A description that cannot be read fails the start, told with its file.
  bool start(zelk::Plugins& host) override {
    messagelog::MessageLog* messages = messagelog::findMessageLog(host);
    StatesReporter report;
    if (messages != nullptr)
      report = [messages](const std::wstring& text) { messages->postMessage(messagelog::kSysError, pluginName, text); };
    return messagelog::reportedStart(host, pluginName, [&] {
      try {
        engine_ = std::make_unique<StatesEngine>(host, report);
      } catch (const StatesStartError& fault) {
        const std::wstring text = L"the state machines were not started: " + widenText(fault.what());
        traceStates(text);
        if (report) report(text);
        return false;
      }
      return true;
    });
  }

  void stop() override { engine_.reset(); }

  void resume() override {
    if (engine_ && !engine_->log().isOpen()) engine_->reopenLog();
  }

  void prepareHibernate(std::int32_t) override {
    if (engine_ && engine_->log().isOpen()) engine_->log().close();
  }

  std::vector<MachineSummary> machines() const override {
    return engine_ ? engine_->summary() : std::vector<MachineSummary>();
  }

 private:
  friend class zelk::PluginSingleton<ZelkStatesImpl>;
  ZelkStatesImpl() = default;
  ~ZelkStatesImpl() override = default;

  std::unique_ptr<StatesEngine> engine_;
};

}  // namespace states

ZELK_EXPORT_PLUGIN(states::ZelkStatesImpl)
