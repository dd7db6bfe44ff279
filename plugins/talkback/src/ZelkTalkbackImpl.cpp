// The plug-in object of "Talkback": its start builds the talkback and
// oscillator page of every control bay ("Bay Type" containing "Rovudivado")
// and one talkback and one oscillator route per bus and master; its stop
// lets them go (the trees keep their values).

#include <memory>
#include <vector>

#include "BusRoutes.h"
#include "ConfigTalkbackOsc.h"
#include "busassign/ZelkBusAssign.h"
#include "graphicalui/GraphicalUI.h"
#include "labels/ZelkLabels.h"
#include "mixer/Mixer.h"
#include "patch/Patch.h"
#include "status/Status.h"
#include "talkback/ZelkTalkback.h"
#include "treefactory/TreeFactory.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk/Exception.h"
#include "zelk/PluginObject.h"

namespace talkback {

namespace {

// The attribute's type is tested before its text is read; a bay without the attribute, or with one
// that is no string, counts as no control bay. The name may stand anywhere in the text.
bool isControlBay(virtualdesk::Bay& bay) {
  const zelk::Attribute* type = bay.getAttributes().lookup("Bay Type");
  return type != nullptr && type->getType() == zelk::kTypeString &&
         type->getValueAsString().find(L"Rovudivado") != std::wstring::npos;
}

}  // namespace

class ZelkTalkbackImpl final : public zelk::PluginWithoutTree<ZelkTalkbackImpl, ZelkTalkback> {
 public:
  // The virtual desk and mixer are read at start; the bus assignment and the
  // labels go first so that the buses' switches and names stand.
  PluginDependencies dependencies() override {
    return zelk::needsPlugins({treefactory::ZelkTreeFactory::pluginName, patch::ZelkPatch::pluginName,
                               graphicalui::ZelkGraphicalUI::pluginName, busassign::ZelkBusAssign::pluginName,
                               labels::ZelkLabels::pluginName, status::ZelkStatus::pluginName,
                               virtualdesk::ZelkVirtualDesk::pluginName, mixer::ZelkMixer::pluginName});
  }

  bool start(zelk::Plugins& host) override {
    virtualdesk::VirtualDesk* desk = virtualdesk::findVirtualDesk(host);
    graphicalui::GraphicalUI* screens = graphicalui::findGraphicalUI(host);
    mixer::Mixer* mixer = mixer::findMixer(host);
    patch::Patch* patch = patch::findPatch(host);
    status::Status* status = status::findStatus(host);
    if (desk == nullptr || screens == nullptr || mixer == nullptr || patch == nullptr || status == nullptr)
      return false;
    // Each page keeps the address of this attribute and reads it again when a key is shown or
    // pressed, so a change of the mode applies from the next press, and the attribute must outlive
    // the pages.
    zelk::Attribute& expanded = status->categories()
                                    .find("System Information")
                                    .parameters()
                                    .find("Core")
                                    .getAttributes()
                                    .find("Expanded Stereo Busses Mode");
    const std::wstring product = host.getSystemInformation().productName;
    try {
      virtualdesk::Bays& bays = desk->bays();
      for (std::size_t i = 0; i < bays.getCount(); ++i) {
        // The two bay collections are paired by position: desk bay i uses screen bay i, and a
        // control bay beyond the last screen bay gets no page.
        if (!isControlBay(bays.getAt(i)) || i >= screens->bays().getCount()) continue;
        pages_.push_back(std::make_unique<ConfigTalkbackOsc>(bays.getAt(i), screens->bays().getAt(i), *mixer, *patch,
                                                             &expanded, product));
      }
      // Comes after the pages, because a missing item here throws out of the try block and would
      // skip whatever followed in it.
      mixer->systemModules()
          .find("Generator")
          .parameters()
          .find("Generator L")
          .getAttributes()
          .find("Connected Label")
          .setValue(std::wstring());
    } catch (const zelk::NotFoundException&) {
    }
    // Stands outside the try block, so a failed lookup above does not cost the buses their routes.
    buildRoutes(*mixer);
    return true;
  }

  void stop() override {
    // Destroying the objects takes their sinks off the attributes, so this has to happen while the
    // trees still stand.
    pages_.clear();
    talkbacks_.clear();
    oscillators_.clear();
  }

 private:
  friend class zelk::PluginSingleton<ZelkTalkbackImpl>;
  ZelkTalkbackImpl() = default;
  ~ZelkTalkbackImpl() override = default;

  // One route of each kind per bus, then per master, in mixer order.
  void buildRoutes(mixer::Mixer& mixer) {
    mixer::SystemModule* talkback = mixer.systemModules().lookup("Talkback");
    mixer::SystemModule* generator = mixer.systemModules().lookup("Generator");
    // With either module missing, no route of either kind is built.
    if (talkback == nullptr || generator == nullptr) return;
    mixer::Channels& channels = mixer.channels();
    // Two passes put the buses before the masters even where the mixer mixes them: channels of the
    // types Bus, Master, Bus get the indexes 0, 2 and 1, which matches the layout of the
    // bus-selection arrays.
    for (const wchar_t* kind : {L"Bus", L"Master"})
      for (std::size_t i = 0; i < channels.getCount(); ++i) {
        mixer::Channel& channel = channels.getAt(i);
        const zelk::Attribute* type = channel.getAttributes().lookup("Type");
        if (type == nullptr || type->getValueAsString() != kind) continue;
        // Taken before the push, this is the number of channels routed so far; both lists grow
        // together, so the two routes of a channel share it.
        const std::size_t index = talkbacks_.size();
        talkbacks_.push_back(std::make_unique<BusTalkback>(channel, *talkback, index));
        oscillators_.push_back(std::make_unique<OscToBus>(channel, *generator, index));
      }
  }

  // Held by pointer because each object registers its own address as a sink, which must not move
  // when a vector grows.
  std::vector<std::unique_ptr<ConfigTalkbackOsc>> pages_;
  std::vector<std::unique_ptr<BusTalkback>> talkbacks_;
  std::vector<std::unique_ptr<OscToBus>> oscillators_;
};

}  // namespace talkback

ZELK_EXPORT_PLUGIN(talkback::ZelkTalkbackImpl)
