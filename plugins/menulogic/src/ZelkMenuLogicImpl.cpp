// The plug-in object of "MenuLogic": it builds the menu logics in start and
// deletes them in stop. "GraphicalUI" is a weak dependency: without the touch
// screens' model no FX type selection screen is built, and the other logics
// work. A bay gets its FX type selection screen when its touch screens carry
// the screen and the virtual bay at the same position has the keys and
// attributes it needs; the other bays have no such screen.

#include <memory>
#include <vector>

#include "FxTypeSelectionScreen.h"
#include "MessagesScreenLogic.h"
#include "PowerOffLogic.h"
#include "SettingsScreenLogic.h"
#include "graphicalui/GraphicalUI.h"
#include "menulogic/ZelkMenuLogic.h"
#include "messagelog/MessageLog.h"
#include "mixer/Mixer.h"
#include "platform/debug_output.h"
#include "platform/text.h"
#include "status/Status.h"
#include "systeminformation/ZelkSystemInformation.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk/Exception.h"
#include "zelk/PluginObject.h"

namespace menulogic {

class ZelkMenuLogicImpl final : public zelk::PluginWithoutTree<ZelkMenuLogicImpl, ZelkMenuLogic> {
 public:
  PluginDependencies dependencies() override {
    PluginDependencies description =
        zelk::needsPlugins({virtualdesk::ZelkVirtualDesk::pluginName, status::ZelkStatus::pluginName,
                            messagelog::ZelkMessageLog::pluginName, mixer::ZelkMixer::pluginName});
    zelk::needsPluginsWeakly(
        description, {graphicalui::ZelkGraphicalUI::pluginName, systeminformation::ZelkSystemInformation::pluginName});
    return description;
  }

  bool start(zelk::Plugins& host) override {
    virtualdesk::VirtualDesk* desk = virtualdesk::findVirtualDesk(host);
    status::Status* status = status::findStatus(host);
    messagelog::MessageLog* log = messagelog::findMessageLog(host);
    mixer::Mixer* mixer = mixer::findMixer(host);
    if (desk == nullptr || status == nullptr || log == nullptr || mixer == nullptr) return false;
    try {
      messages_ = std::make_unique<MessagesScreenLogic>(*desk, *status, *log, systemTicks());
      powerOff_ = std::make_unique<PowerOffLogic>(*desk, *status, host);
      settings_ = std::make_unique<SettingsScreenLogic>(*status);
      if (graphicalui::GraphicalUI* screens = graphicalui::findGraphicalUI(host))
        buildFxTypeScreens(*mixer, *desk, *screens);
    } catch (const zelk::NotFoundException& missing) {
      plat::debugOutput(L"MenuLogic: a menu screen's part is missing: " + missing.getMessage() + L"\n");
      return false;
    }
    return true;
  }

  void stop() override {
    fxTypeScreens_.clear();
    settings_.reset();
    powerOff_.reset();
    messages_.reset();
  }

 private:
  friend class zelk::PluginSingleton<ZelkMenuLogicImpl>;
  ZelkMenuLogicImpl() = default;
  ~ZelkMenuLogicImpl() override = default;

  void buildFxTypeScreens(mixer::Mixer& mixer, virtualdesk::VirtualDesk& desk, graphicalui::GraphicalUI& screens) {
    const std::size_t count = std::min(desk.bays().getCount(), screens.bays().getCount());
    for (std::size_t i = 0; i < count; ++i) {
      virtualdesk::Bay& bay = desk.bays().getAt(i);
      graphicalui::Bay& screenBay = screens.bays().getAt(i);
      if (!FxTypeSelectionScreen::fits(bay, screenBay)) continue;
      fxTypeScreens_.push_back(std::make_unique<FxTypeSelectionScreen>(mixer.effects(), bay, screenBay));
    }
  }

  std::unique_ptr<MessagesScreenLogic> messages_;
  std::unique_ptr<PowerOffLogic> powerOff_;
  std::unique_ptr<SettingsScreenLogic> settings_;
  std::vector<std::unique_ptr<FxTypeSelectionScreen>> fxTypeScreens_;
};

}  // namespace menulogic

ZELK_EXPORT_PLUGIN(menulogic::ZelkMenuLogicImpl)
