// The plug-in object of "IsolationClient": from start to stop it owns the
// client (IsolationClient.h), the handlers of every isolation tree. It also
// uses "Patch" (the insert and tie-line pools) and "GraphicalUI" (the
// tie-line page), so both are strong dependencies too; the message log,
// weak, hears of a start that failed.

#include <memory>

#include "automation/Automation.h"
#include "graphicalui/GraphicalUI.h"
#include "isolation/Isolation.h"
#include "isolationclient/IsolationClient.h"
#include "isolationclient/ZelkIsolationClient.h"
#include "messagelog/MessagePoster.h"
#include "mixer/Mixer.h"
#include "patch/Patch.h"
#include "selection/Selection.h"
#include "status/Status.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk/ExceptionImpl.h"
#include "zelk/PluginObject.h"

namespace isolationclient {

namespace {

template <class Found>
Found& needed(Found* found, const char* plugin) {
  // A null becomes an exception that names the plug-in, for example "the plug-in Mixer is not
  // loaded", so callers can use the reference unchecked.
  if (found == nullptr) throw NotFoundExceptionImpl(std::string("the plug-in ") + plugin + " is not loaded");
  return *found;
}

}  // namespace

class ZelkIsolationClientImpl final : public zelk::PluginWithoutTree<ZelkIsolationClientImpl, ZelkIsolationClient> {
 public:
  PluginDependencies dependencies() override {
    PluginDependencies description = zelk::needsPlugins(
        {isolation::ZelkIsolation::pluginName, automation::ZelkAutomation::pluginName, mixer::ZelkMixer::pluginName,
         virtualdesk::ZelkVirtualDesk::pluginName, selection::ZelkSelection::pluginName, status::ZelkStatus::pluginName,
         patch::ZelkPatch::pluginName, graphicalui::ZelkGraphicalUI::pluginName});
    zelk::needsPluginsWeakly(description, {messagelog::ZelkMessageLog::pluginName});
    return description;
  }

  bool start(zelk::Plugins& host) override {
    // The old client goes before a new one is built, so its handlers have left their attributes
    // before others register, and a start that fails leaves no client rather than the previous
    // one.
    client_.reset();
    return messagelog::reportedStart(host, pluginName, [&] {
      // The braces evaluate left to right, so with several plug-ins absent the first in this order
      // is named. The struct lives only inside this lambda: what outlasts the constructor must
      // keep the objects it refers to, not the struct.
      const ClientServices services{needed(isolation::findIsolation(host), "Isolation"),
                                    needed(automation::findAutomation(host), "Automation"),
                                    needed(mixer::findMixer(host), "Mixer"),
                                    needed(virtualdesk::findVirtualDesk(host), "VirtualDesk"),
                                    needed(selection::findSelection(host), "Selection"),
                                    needed(status::findStatus(host), "Status"),
                                    &needed(patch::findPatch(host), "Patch"),
                                    &needed(graphicalui::findGraphicalUI(host), "GraphicalUI")};
      // client_ is assigned once the whole client is built, so it is either empty or complete, and
      // figures() needs just the one null test.
      client_ = std::make_unique<IsolationClientImpl>(services);
      return true;
    });
  }

  // Destroying the client makes its handlers remove their sinks, so the attributes of the other
  // plug-ins must still exist here. Without a client this does nothing.
  void stop() override { client_.reset(); }

  std::vector<IsolationTreeFigures> figures() const override {
    std::vector<IsolationTreeFigures> all;
    if (!client_) return all;
    for (const auto& tree : client_->trees()) {
      // The values are positional. The sinkOnly figure is inverted, and the last one tells whether
      // a tie-line page with its "IsolateAll Active" was found.
      all.push_back({tree->treeName(), tree->channels().size(), tree->effects().size(),
                     tree->channels().automationLinks(), !tree->channels().sinkOnly(),
                     tree->tielines().isolateAll() != nullptr});
    }
    return all;
  }

 private:
  // The constructor and destructor are private, so the singleton base needs friendship to make and
  // destroy the object.
  friend class zelk::PluginSingleton<ZelkIsolationClientImpl>;
  ZelkIsolationClientImpl() = default;
  ~ZelkIsolationClientImpl() override = default;

  std::unique_ptr<IsolationClientImpl> client_;
};

}  // namespace isolationclient

ZELK_EXPORT_PLUGIN(isolationclient::ZelkIsolationClientImpl)
