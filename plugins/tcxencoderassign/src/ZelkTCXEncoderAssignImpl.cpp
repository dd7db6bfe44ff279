// The plug-in object of "TCXEncoderAssign": it owns the encoder rows and
// their assign modes from start to stop. "GraphicalUI" and "BusAssign" (whose
// assign parameters the screens' conditions name) are strong dependencies
// beside "VirtualDesk", "Status" and "Xml"; the mixer is reached through
// "BusAssign", which needs it.

#include <memory>

#include "TCXEncoderAssignImpl.h"
#include "busassign/ZelkBusAssign.h"
#include "graphicalui/GraphicalUI.h"
#include "mixer/Mixer.h"
#include "status/Status.h"
#include "tcxencoderassign/ZelkTCXEncoderAssign.h"
#include "virtualdesk/VirtualDesk.h"
#include "xml/ZelkXml.h"
#include "zelk/HandlerGuard.h"
#include "zelk/PluginObject.h"
#include "zelk/Plugins.h"

namespace tcxencoderassign {

// Keeps the running encoder rows between a successful start and stop, and answers the view's
// questions from them. start looks up five services in the host, bundles them with the main folder
// and the product name, and builds the implementation under a guard; stop destroys it. Both view
// methods test the pointer first, so they give empty results while nothing runs.
class ZelkTCXEncoderAssignImpl final : public zelk::PluginWithoutTree<ZelkTCXEncoderAssignImpl, ZelkTCXEncoderAssign>,
                                       public TCXEncoderAssignView {
 public:
  PluginDependencies dependencies() override {
    return zelk::needsPlugins({virtualdesk::ZelkVirtualDesk::pluginName, status::ZelkStatus::pluginName,
                               xml::ZelkXml::pluginName, busassign::ZelkBusAssign::pluginName,
                               graphicalui::ZelkGraphicalUI::pluginName});
  }

  bool start(zelk::Plugins& host) override {
    xml::Xml* xml = xml::findXml(host);
    graphicalui::GraphicalUI* gui = graphicalui::findGraphicalUI(host);
    status::Status* status = status::findStatus(host);
    virtualdesk::VirtualDesk* desk = virtualdesk::findVirtualDesk(host);
    mixer::Mixer* mixer = mixer::findMixer(host);
    // EncoderAssignServices holds references, so each pointer has to be known as non-null before
    // it is dereferenced below. One absent service fails the start with no rows built.
    if (xml == nullptr || gui == nullptr || status == nullptr || desk == nullptr || mixer == nullptr) return false;
    const EncoderAssignServices services{
        *xml, *gui, *status, *desk, *mixer, host.getValue(L"MainDirectory"), host.getSystemInformation().productName};
    // make_unique assigns only after the constructor has returned, so a throw on a configuration
    // file or a missing item leaves assign_ as it was, null on a first start.
    return zelk::runGuarded(pluginName, L"the encoder rows cannot start",
                            [&] { assign_ = std::make_unique<TCXEncoderAssignImpl>(services); });
  }

  void stop() override { assign_.reset(); }

  std::vector<std::string> rowNames() const override {
    return assign_ != nullptr ? assign_->rowNames() : std::vector<std::string>{};
  }
  std::string currentMode(const std::string& row) const override {
    // A name without an assign logic gives null here and so an empty mode, the same answer as when
    // nothing runs.
    const AssignLogic* logic = assign_ != nullptr ? assign_->logics().find(row) : nullptr;
    return logic != nullptr ? logic->currentMode() : std::string();
  }

 private:
  friend class zelk::PluginSingleton<ZelkTCXEncoderAssignImpl>;
  ZelkTCXEncoderAssignImpl() = default;
  ~ZelkTCXEncoderAssignImpl() override = default;

  std::unique_ptr<TCXEncoderAssignImpl> assign_;
};

}  // namespace tcxencoderassign

ZELK_EXPORT_PLUGIN(tcxencoderassign::ZelkTCXEncoderAssignImpl)
