// The plug-in object of "Selection": it holds the selection service, whose
// start pairs the select keys of the virtual strips with the mixer channels
// and whose stop lets go of them.

#include "SelectionImpl.h"
#include "events/ZelkEvents.h"
#include "selection/Selection.h"
#include "status/Status.h"
#include "treefactory/TreeFactory.h"
#include "zelk/PluginObject.h"

namespace selection {

class ZelkSelectionImpl final : public zelk::PluginWithoutTree<ZelkSelectionImpl, ZelkSelection> {
 public:
  PluginDependencies dependencies() override {
    return zelk::needsPlugins(
        {treefactory::ZelkTreeFactory::pluginName, events::ZelkEvents::pluginName, status::ZelkStatus::pluginName});
  }

  bool start(zelk::Plugins& host) override { return service_.start(host); }

  void stop() override { service_.stop(); }

  Selection& selection() override { return service_; }

 private:
  friend class zelk::PluginSingleton<ZelkSelectionImpl>;
  ZelkSelectionImpl() = default;
  ~ZelkSelectionImpl() override = default;

  SelectionImpl service_;
};

}  // namespace selection

ZELK_EXPORT_PLUGIN(selection::ZelkSelectionImpl)
