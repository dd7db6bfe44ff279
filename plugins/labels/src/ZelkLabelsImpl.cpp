// The plug-in object of "Labels": its start labels every channel, its stop
// deletes the label objects (the texts stay in the mixer tree).

#include <memory>

#include "LabelsModel.h"
#include "LabelsSelfTest.h"
#include "channelgrouping/ChannelGrouping.h"
#include "labels/ZelkLabels.h"
#include "mixer/Mixer.h"
#include "patch/Patch.h"
#include "status/Status.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk/PluginObject.h"
#include "zelk/SelfTest.h"

namespace labels {

class ZelkLabelsImpl final : public zelk::PluginWithoutTree<ZelkLabelsImpl, ZelkLabels> {
 public:
  // Channel grouping keeps the link chains and widths the bus labels read, so
  // it starts first.
  PluginDependencies dependencies() override {
    return zelk::needsPlugins({mixer::ZelkMixer::pluginName, patch::ZelkPatch::pluginName,
                               channelgrouping::ZelkChannelGrouping::pluginName,
                               virtualdesk::ZelkVirtualDesk::pluginName, status::ZelkStatus::pluginName});
  }

  bool start(zelk::Plugins& host) override {
    model_ = std::make_unique<LabelsModel>();
    return model_->start(host);
  }
  void stop() override { model_.reset(); }
  void selfTest(zelk::SelfTest& output, zelk::Plugins&) override { runLabelsSelfTest(output); }

 private:
  friend class zelk::PluginSingleton<ZelkLabelsImpl>;
  ZelkLabelsImpl() = default;
  ~ZelkLabelsImpl() override = default;

  std::unique_ptr<LabelsModel> model_;
};

}  // namespace labels

ZELK_EXPORT_PLUGIN(labels::ZelkLabelsImpl)
