// The plug-in object of "ChannelGrouping": its start builds the two grouping
// services, the master grouping and the bus format object; its stop deletes
// them. The link chains themselves live in the mixer tree.

#include <memory>

#include "BusFormat.h"
#include "ChannelGroupingImpl.h"
#include "InputChannelGrouping.h"
#include "Lookups.h"
#include "MasterChannelGrouping.h"
#include "channelgrouping/ChannelGrouping.h"
#include "copypaste/CopyPaste.h"
#include "graphicalui/GraphicalUI.h"
#include "selection/Selection.h"
#include "status/Status.h"
#include "striplogic/StripLogic.h"
#include "tables/Tables.h"
#include "treefactory/TreeFactory.h"
#include "zelk/PluginObject.h"

namespace channelgrouping {

class ZelkChannelGroupingImpl final : public zelk::PluginWithoutTree<ZelkChannelGroupingImpl, ZelkChannelGrouping> {
 public:
  // A link copies the settings of one item onto the other through "CopyPaste".
  PluginDependencies dependencies() override {
    return zelk::needsPlugins({treefactory::ZelkTreeFactory::pluginName, selection::ZelkSelection::pluginName,
                               status::ZelkStatus::pluginName, graphicalui::ZelkGraphicalUI::pluginName,
                               striplogic::ZelkStripLogic::pluginName, tables::ZelkTables::pluginName,
                               copypaste::ZelkCopyPaste::pluginName});
  }

  bool start(zelk::Plugins& host) override {
    channels_ = std::make_unique<ChannelGroupingImpl>(host);
    effects_ = std::make_unique<EffectGroupingImpl>(host);
    inputs_ = std::make_unique<InputChannelGrouping>(host, *channels_, channels_->engine().chains());
    try {
      masters_ = std::make_unique<MasterChannelGrouping>(host, *channels_, *effects_);
    } catch (...) {
      traceHandledError(L"the masters are not grouped");
    }
    busFormat_ = std::make_unique<BusFormat>(host, *channels_, *effects_);
    return true;
  }

  void stop() override {
    inputs_.reset();
    masters_.reset();
    effects_.reset();
    channels_.reset();
    busFormat_.reset();
  }

  ChannelGrouping* channelGrouping() override { return channels_.get(); }
  EffectGrouping* effectGrouping() override { return effects_.get(); }

 private:
  friend class zelk::PluginSingleton<ZelkChannelGroupingImpl>;
  ZelkChannelGroupingImpl() = default;
  ~ZelkChannelGroupingImpl() override { stop(); }

  std::unique_ptr<ChannelGroupingImpl> channels_;
  std::unique_ptr<EffectGroupingImpl> effects_;
  std::unique_ptr<InputChannelGrouping> inputs_;
  std::unique_ptr<MasterChannelGrouping> masters_;
  std::unique_ptr<BusFormat> busFormat_;
};

}  // namespace channelgrouping

ZELK_EXPORT_PLUGIN(channelgrouping::ZelkChannelGroupingImpl)
