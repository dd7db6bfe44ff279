// The plug-in object of "ModeSelection": it owns the engine from start to
// stop. "PerformanceCounter" is a weak dependency only, so that it starts
// first where it exists; the plug-in works the same without it.

#include <memory>

#include "ModeSelectionEngine.h"
#include "events/ZelkEvents.h"
#include "messagelog/MessageLog.h"
#include "messagelog/MessagePoster.h"
#include "modeselection/ZelkModeSelection.h"
#include "physicaldesk/PhysicalDesk.h"
#include "status/Status.h"
#include "treefactory/TreeFactory.h"
#include "xml/ZelkXml.h"
#include "zelk/PluginObject.h"

namespace modeselection {

class ZelkModeSelectionImpl final : public zelk::PluginWithoutTree<ZelkModeSelectionImpl, ZelkModeSelection>,
                                    public ModeSelectionView {
 public:
  PluginDependencies dependencies() override {
    PluginDependencies description =
        zelk::needsPlugins({xml::ZelkXml::pluginName, status::ZelkStatus::pluginName,
                            physicaldesk::ZelkPhysicalDesk::pluginName, treefactory::ZelkTreeFactory::pluginName,
                            events::ZelkEvents::pluginName, messagelog::ZelkMessageLog::pluginName});
    zelk::needsPluginsWeakly(description, {kPerformanceCounterPlugin});
    return description;
  }

  bool start(zelk::Plugins& host) override {
    messagelog::MessageLog* log = messagelog::findMessageLog(host);
    ModeSelectionPoster poster;
    if (log != nullptr)
      poster = [log](std::int32_t type, const std::wstring& text) { log->postMessage(type, pluginName, text); };
    // A file that cannot be read fails the start, told with the file.
    try {
      engine_ = std::make_unique<ModeSelectionEngine>(
          ModeSelectionServices{host, std::move(poster), &systemMillisecondTick, std::wstring()});
    } catch (...) {
      messagelog::reportFailedStart(
          host, pluginName,
          messagelog::faultInFile(host.getValue(L"MainDirectory") + L"\\system\\ModeSelections\\ModeSelections.xml",
                                  zelk::currentExceptionText()));
      return false;
    }
    return true;
  }

  void stop() override { engine_.reset(); }

  std::vector<BaySelectionSummary> baySelections() const override {
    return engine_ ? engine_->summary() : std::vector<BaySelectionSummary>();
  }

 private:
  friend class zelk::PluginSingleton<ZelkModeSelectionImpl>;
  ZelkModeSelectionImpl() = default;
  ~ZelkModeSelectionImpl() override = default;

  // A plug-in outside this system, without a door here.
  static constexpr wchar_t kPerformanceCounterPlugin[] = L"PerformanceCounter";

  std::unique_ptr<ModeSelectionEngine> engine_;
};

}  // namespace modeselection

ZELK_EXPORT_PLUGIN(modeselection::ZelkModeSelectionImpl)
