// The plug-in object of "ConditionalControls": one bay object per GUI bay,
// made at start from the physical bay the GUI bay shows, with an area object
// per area of the bay; stop lets every group go.

#include <memory>
#include <optional>
#include <vector>

#include "ConditionPaths.h"
#include "ConditionalArea.h"
#include "conditionalcontrols/ZelkConditionalControls.h"
#include "graphicalui/GraphicalUI.h"
#include "maplogic/MapLogic.h"
#include "mixer/Mixer.h"
#include "physicaldesk/PhysicalDesk.h"
#include "screenlogic/ScreenLogic.h"
#include "striplogic/StripLogic.h"
#include "zelk/ExceptionImpl.h"
#include "zelk/PluginObject.h"

namespace conditionalcontrols {

namespace {

// The areas and their groups keep references to values, so this object lives on the heap, where it
// stays put while the list of bays grows. Declared after values, areas is destroyed first.
struct ConditionalBay {
  BayValues values;
  std::vector<std::unique_ptr<ConditionalArea>> areas;
};

}  // namespace

class ZelkConditionalControlsImpl final
    : public zelk::PluginWithoutTree<ZelkConditionalControlsImpl, ZelkConditionalControls> {
 public:
  PluginDependencies dependencies() override {
    return zelk::needsPlugins({mixer::ZelkMixer::pluginName, graphicalui::ZelkGraphicalUI::pluginName,
                               screenlogic::ZelkScreenLogic::pluginName, striplogic::ZelkStripLogic::pluginName,
                               maplogic::ZelkMapLogic::pluginName, physicaldesk::ZelkPhysicalDesk::pluginName});
  }

  bool start(zelk::Plugins& host) override {
    // A repeated start begins from nothing. The bays go first, since their groups refer to the
    // services and the resolver; the services in turn refer to the resolver.
    bays_.clear();
    services_.reset();
    resolver_.reset();
    graphicalui::GraphicalUI* screens = graphicalui::findGraphicalUI(host);
    physicaldesk::PhysicalDesk* desk = physicaldesk::findPhysicalDesk(host);
    // Returns with all three members empty, so a failed start leaves no listener behind.
    if (screens == nullptr || desk == nullptr) return false;
    resolver_ = std::make_unique<PathResolver>(host);
    services_.emplace(AreaServices{*resolver_, *desk, {}});
    graphicalui::Bays& bays = screens->bays();
    for (std::size_t b = 0; b < bays.getCount(); ++b) {
      graphicalui::Bay& bay = bays.getAt(b);
      auto* physical = dynamic_cast<physicaldesk::Bay*>(
          bay.getAttributes().find("physicaldesk::Bay").getValueAsItemReference().getItem());
      // The cast gives null for an empty reference as well as for an item of another type; both
      // end the start with an exception naming the GUI bay.
      if (physical == nullptr) zelk::detail::throwNotFound(bay.getName() + "\\physicaldesk::Bay");
      auto entry = std::make_unique<ConditionalBay>();
      // Filled before the first area is made, because the groups read these values while they are
      // being constructed.
      entry->values = readBayValues(*physical);
      graphicalui::Areas& areas = bay.areas();
      for (std::size_t a = 0; a < areas.getCount(); ++a)
        entry->areas.push_back(std::make_unique<ConditionalArea>(areas.getAt(a), bay, entry->values, *services_));
      // Moving the pointer leaves the bay object where it is, so the references its areas hold
      // stay valid.
      bays_.push_back(std::move(entry));
    }
    return true;
  }

  // The groups let go of every attribute they follow; the controls they
  // placed stay.
  void stop() override {
    // Destroying the groups removes their listeners while the resolver and services still exist,
    // hence the order.
    bays_.clear();
    services_.reset();
    resolver_.reset();
  }

 private:
  friend class zelk::PluginSingleton<ZelkConditionalControlsImpl>;
  ZelkConditionalControlsImpl() = default;
  ~ZelkConditionalControlsImpl() override { stop(); }

  // Declared in order of dependence, so that implicit destruction, which runs backwards, also
  // drops the bays first.
  std::unique_ptr<PathResolver> resolver_;
  std::optional<AreaServices> services_;
  std::vector<std::unique_ptr<ConditionalBay>> bays_;
};

}  // namespace conditionalcontrols

ZELK_EXPORT_PLUGIN(conditionalcontrols::ZelkConditionalControlsImpl)
