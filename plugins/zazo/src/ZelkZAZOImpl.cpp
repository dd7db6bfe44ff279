// The plug-in object of "ZAZO": made for the models with ZAZO groups only.
// Its start finds the bays, the input channels and the groups; its stop lets
// every attribute go.

#include <memory>

#include "ZAZOImpl.h"
#include "events/ZelkEvents.h"
#include "labels/ZelkLabels.h"
#include "messagelog/MessageLog.h"
#include "mixer/Mixer.h"
#include "patch/Patch.h"
#include "status/Status.h"
#include "systeminformation/ZelkSystemInformation.h"
#include "virtualdesk/VirtualDesk.h"
#include "zazo/ZelkZAZO.h"
#include "zelk/PluginObject.h"
#include "zelk/Plugins.h"

namespace zazo {

class ZelkZAZOImpl final : public zelk::PluginWithoutTree<ZelkZAZOImpl, ZelkZAZO> {
 public:
  // The virtual desk's bays are read at start, so VirtualDesk is needed as
  // much as the mixer. A slot records its owner by the channel's fixed label
  // as it is at start, so Labels, which writes those labels, starts first
  // where it is loaded.
  PluginDependencies dependencies() override {
    PluginDependencies record = zelk::needsPlugins(
        {messagelog::ZelkMessageLog::pluginName, events::ZelkEvents::pluginName, status::ZelkStatus::pluginName,
         patch::ZelkPatch::pluginName, mixer::ZelkMixer::pluginName, virtualdesk::ZelkVirtualDesk::pluginName});
    zelk::needsPluginsWeakly(record,
                             {systeminformation::ZelkSystemInformation::pluginName, labels::ZelkLabels::pluginName});
    record.products = {L"Ke7k", L"Ke5k", L"Ke3k", L"De2d", L"Ke1k"};
    return record;
  }

  // A missing attribute, parameter, function or category throws out of here.
  bool start(zelk::Plugins& host) override {
    stop();
    impl_ = ZAZOImpl::start(host);
    return impl_ != nullptr;
  }

  void stop() override { impl_.reset(); }

 private:
  friend class zelk::PluginSingleton<ZelkZAZOImpl>;
  ~ZelkZAZOImpl() override { stop(); }

  std::unique_ptr<ZAZOImpl> impl_;
};

}  // namespace zazo

ZELK_EXPORT_PLUGIN(zazo::ZelkZAZOImpl)
