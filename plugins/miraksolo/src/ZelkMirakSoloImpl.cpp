// The plug-in object of "MirakSolo": its start builds the solo system when
// the desk, mixer, status, channel grouping and events are there; its stop
// deletes it.

#include <memory>

#include "SoloSystem.h"
#include "channelgrouping/ChannelGrouping.h"
#include "events/ZelkEvents.h"
#include "maplogic/MapLogic.h"
#include "miraksolo/SoloCensus.h"
#include "miraksolo/ZelkMirakSolo.h"
#include "mixer/Mixer.h"
#include "rizeduzuvu/ZelkRizeDuzuvu.h"
#include "status/Status.h"
#include "treefactory/TreeFactory.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk/PluginObject.h"

namespace miraksolo {

class ZelkMirakSoloImpl final : public zelk::PluginWithoutTree<ZelkMirakSoloImpl, ZelkMirakSolo>,
                                public SoloCensusDoor {
 public:
  // The solo system binds the desk, mixer, grouping and timer at its start,
  // so those start first as well as the trees' factory, the surface and the
  // map logic that adds the assign keys' LED states.
  PluginDependencies dependencies() override {
    return zelk::needsPlugins({treefactory::ZelkTreeFactory::pluginName, rizeduzuvu::ZelkRizeDuzuvu::pluginName,
                               status::ZelkStatus::pluginName, maplogic::ZelkMapLogic::pluginName,
                               virtualdesk::ZelkVirtualDesk::pluginName, mixer::ZelkMixer::pluginName,
                               channelgrouping::ZelkChannelGrouping::pluginName, events::ZelkEvents::pluginName});
  }

  // Without one of the five the plug-in stays inert; its start succeeds.
  bool start(zelk::Plugins& host) override {
    virtualdesk::VirtualDesk* desk = virtualdesk::findVirtualDesk(host);
    mixer::Mixer* mixer = mixer::findMixer(host);
    status::Status* status = status::findStatus(host);
    channelgrouping::ZelkChannelGrouping* grouping = channelgrouping::findChannelGrouping(host);
    events::Events* events = events::findEvents(host);
    if (desk == nullptr || mixer == nullptr || status == nullptr || grouping == nullptr ||
        grouping->channelGrouping() == nullptr || events == nullptr)
      return true;
    system_ = std::make_unique<SoloSystem>(*desk, *mixer, *status, *grouping->channelGrouping(), *events);
    return true;
  }

  void stop() override { system_.reset(); }

  SoloCensus soloCensus() const override { return system_ ? system_->census() : SoloCensus(); }

 private:
  friend class zelk::PluginSingleton<ZelkMirakSoloImpl>;
  ZelkMirakSoloImpl() = default;
  ~ZelkMirakSoloImpl() override { stop(); }

  std::unique_ptr<SoloSystem> system_;
};

}  // namespace miraksolo

ZELK_EXPORT_PLUGIN(miraksolo::ZelkMirakSoloImpl)
