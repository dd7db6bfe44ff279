// The plug-in object of "VAZI": its start puts every mono input channel of the
// mixer under compensation; its stop lets them all go. Channels added to the
// mixer after the start are not watched.

#include <memory>
#include <vector>

#include "InputChannel.h"
#include "mixer/Mixer.h"
#include "status/Status.h"
#include "vazi/ZelkVAZI.h"
#include "zelk/PluginObject.h"
#include "zelk/Plugins.h"

namespace vazi {

class ZelkVAZIImpl final : public zelk::PluginWithoutTree<ZelkVAZIImpl, ZelkVAZI> {
 public:
  PluginDependencies dependencies() override {
    return zelk::needsPlugins({status::ZelkStatus::pluginName, mixer::ZelkMixer::pluginName});
  }

  // A missing attribute, parameter, function or category throws out of here.
  bool start(zelk::Plugins& host) override {
    stop();
    status::Status* status = status::findStatus(host);
    mixer::Mixer* mixer = mixer::findMixer(host);
    if (status == nullptr || mixer == nullptr) return false;
    zelk::Attributes& vazi = status->categories().find("Settings").parameters().find("VAZI").getAttributes();
    const Switches switches{vazi.find("On/Off"), vazi.find("Mode Selection"),
                            status->categories()
                                .find("Snapshot")
                                .parameters()
                                .find("Snapshot Being Recalled")
                                .getAttributes()
                                .find("Value")};
    std::vector<std::unique_ptr<InputChannel>> channels;
    mixer::Channels& all = mixer->channels();
    for (std::size_t i = 0; i < all.getCount(); ++i) {
      mixer::Channel& channel = all.getAt(i);
      const zelk::Attribute* type = channel.getAttributes().lookup("Type");
      if (type != nullptr && type->getType() == zelk::kTypeString && type->getValueAsString() == L"Input")
        channels.push_back(std::make_unique<InputChannel>(channel, switches));
    }
    channels_ = std::move(channels);
    return true;
  }

  void stop() override { channels_.clear(); }

 private:
  friend class zelk::PluginSingleton<ZelkVAZIImpl>;
  ~ZelkVAZIImpl() override { stop(); }

  std::vector<std::unique_ptr<InputChannel>> channels_;
};

}  // namespace vazi

ZELK_EXPORT_PLUGIN(vazi::ZelkVAZIImpl)
