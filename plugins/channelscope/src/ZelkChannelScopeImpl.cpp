// The plug-in object of "ChannelScope": from start to stop it owns the
// selection object with its buttons and select-key mediator, and the
// snapshot-scope page. It writes the recall scope into the isolation tree
// "Snapshot", so "Isolation" is strong; so is "StaticAutomation", whose cue
// list control is told of changed scopes (none while it has no such control).

#include <memory>

#include "ChannelScopeButtons.h"
#include "ChannelScopeSelection.h"
#include "SnapshotScope.h"
#include "channelscope/ZelkChannelScope.h"
#include "isolation/Isolation.h"
#include "messagelog/MessageLog.h"
#include "mixer/Mixer.h"
#include "selection/Selection.h"
#include "staticautomation/StaticAutomation.h"
#include "status/Status.h"
#include "striplogic/StripLogic.h"
#include "virtualdesk/VirtualDesk.h"
#include "xml/ZelkXml.h"
#include "zelk/Exception.h"
#include "zelk/PluginObject.h"

namespace channelscope {

class ZelkChannelScopeImpl final : public zelk::PluginWithoutTree<ZelkChannelScopeImpl, ZelkChannelScope> {
 public:
  PluginDependencies dependencies() override {
    PluginDependencies description = zelk::needsPlugins(
        {virtualdesk::ZelkVirtualDesk::pluginName, status::ZelkStatus::pluginName,
         striplogic::ZelkStripLogic::pluginName, mixer::ZelkMixer::pluginName, xml::ZelkXml::pluginName,
         selection::ZelkSelection::pluginName, messagelog::ZelkMessageLog::pluginName,
         isolation::ZelkIsolation::pluginName, staticautomation::ZelkStaticAutomation::pluginName});
    return description;
  }

  bool start(zelk::Plugins& host) override {
    messagelog::MessageLog* log = messagelog::findMessageLog(host);
    const FaultReport report = [log](const std::wstring& text) {
      if (log != nullptr) log->postMessage(messagelog::kSysError, pluginName, text);
    };
    try {
      selection_ = std::make_unique<ChannelScopeSelectionImpl>(host, report);
      buttons_ = std::make_unique<ChannelScopeButtons>(host, *selection_);
      snapshotScope_ = std::make_unique<SnapshotScopeSelection>(host);
    } catch (...) {
      report(L"The channel scope cannot start: " + zelk::currentExceptionText());
      stop();
      return false;
    }
    return true;
  }

  void stop() override {
    snapshotScope_.reset();
    buttons_.reset();
    selection_.reset();
  }

 private:
  friend class zelk::PluginSingleton<ZelkChannelScopeImpl>;
  ZelkChannelScopeImpl() = default;
  ~ZelkChannelScopeImpl() override = default;

  std::unique_ptr<ChannelScopeSelectionImpl> selection_;
  std::unique_ptr<ChannelScopeButtons> buttons_;
  std::unique_ptr<SnapshotScopeSelection> snapshotScope_;
};

}  // namespace channelscope

ZELK_EXPORT_PLUGIN(channelscope::ZelkChannelScopeImpl)
