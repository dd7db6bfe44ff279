// The plug-in object of "TactronixMapLogic": one touch-screen bay per GUI
// bay, made at start from the physical bay the GUI bay shows, with an area
// object per area of the bay. Stop unbinds everything.

#include <memory>
#include <optional>
#include <vector>

#include "graphicalui/GraphicalUI.h"
#include "guicontrols/GuiControls.h"
#include "mixer/Mixer.h"
#include "physicaldesk/PhysicalDesk.h"
#include "striplogic/StripLogic.h"
#include "tactronixmaplogic/BayContext.h"
#include "tactronixmaplogic/BoundControl.h"
#include "tactronixmaplogic/TouchScreenArea.h"
#include "tactronixmaplogic/ZelkTactronixMapLogic.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk/ExceptionImpl.h"
#include "zelk/PluginObject.h"

namespace tactronixmaplogic {

namespace {

// The areas are declared after the context they are made from, so they are destroyed before it.
struct TouchScreenBay {
  BayContext context;
  std::vector<std::unique_ptr<TouchScreenArea>> areas;
};

}  // namespace

// Owns the whole binding between start() and stop(). The work after start() is done by the event
// sinks in the area objects; this class just builds them and lets them go.
class ZelkTactronixMapLogicImpl final
    : public zelk::PluginWithoutTree<ZelkTactronixMapLogicImpl, ZelkTactronixMapLogic> {
 public:
  PluginDependencies dependencies() override {
    // start() looks up four of these itself; the mixer and strip logic are named here alone.
    return zelk::needsPlugins({graphicalui::ZelkGraphicalUI::pluginName, virtualdesk::ZelkVirtualDesk::pluginName,
                               mixer::ZelkMixer::pluginName, striplogic::ZelkStripLogic::pluginName,
                               physicaldesk::ZelkPhysicalDesk::pluginName, guicontrols::ZelkGuiControls::pluginName});
  }

  bool start(zelk::Plugins& host) override {
    // A second start() without a stop() thus begins from nothing instead of binding every control
    // twice.
    stop();
    physicaldesk::PhysicalDesk* physical = physicaldesk::findPhysicalDesk(host);
    virtualdesk::VirtualDesk* virtualDesk = virtualdesk::findVirtualDesk(host);
    graphicalui::GraphicalUI* screens = graphicalui::findGraphicalUI(host);
    guicontrols::GuiControls* types = guicontrols::findGuiControls(host);
    // Checked before anything is built, so a false return leaves the plug-in empty.
    if (physical == nullptr || virtualDesk == nullptr || screens == nullptr || types == nullptr) return false;
    // Has to be filled before the loop, because every area is handed a reference to it.
    desks_.emplace(Desks{*physical, virtualDesk->strips(), types->controlTypes()});
    graphicalui::Bays& bays = screens->bays();
    for (std::size_t b = 0; b < bays.getCount(); ++b) {
      graphicalui::Bay& bay = bays.getAt(b);
      auto* physicalBay = dynamic_cast<physicaldesk::Bay*>(
          bay.getAttributes().find("physicaldesk::Bay").getValueAsItemReference().getItem());
      // A GUI bay that names no physical bay ends the start with an exception; bays already
      // finished stay in bays_ until the next stop().
      if (physicalBay == nullptr) zelk::detail::throwNotFound(bay.getName() + "\\physicaldesk::Bay");
      // On the heap, so the context keeps its address while bays_ grows.
      auto entry = std::make_unique<TouchScreenBay>();
      entry->context = readBayContext(*physicalBay);
      graphicalui::Areas& areas = bay.areas();
      for (std::size_t a = 0; a < areas.getCount(); ++a)
        entry->areas.push_back(
            std::make_unique<TouchScreenArea>(areas.getAt(a), bay, entry->context, *desks_, missing_));
      // Stored once all its areas exist. If an area throws, the unfinished entry is destroyed and
      // its earlier areas are unbound.
      bays_.push_back(std::move(entry));
    }
    return true;
  }

  // Unbinds every control: their destinations are emptied where they still
  // hold what the controls wrote.
  void stop() override {
    // The bays go before the desks their controls were given. missing_ is kept, so a screen name
    // already traced is not traced again after a restart.
    bays_.clear();
    desks_.reset();
  }

 private:
  friend class zelk::PluginSingleton<ZelkTactronixMapLogicImpl>;
  ZelkTactronixMapLogicImpl() = default;
  ~ZelkTactronixMapLogicImpl() override { stop(); }

  std::optional<Desks> desks_;
  MissingScreens missing_;
  // Declared last and so destroyed first, the same order as in stop().
  std::vector<std::unique_ptr<TouchScreenBay>> bays_;
};

}  // namespace tactronixmaplogic

ZELK_EXPORT_PLUGIN(tactronixmaplogic::ZelkTactronixMapLogicImpl)
