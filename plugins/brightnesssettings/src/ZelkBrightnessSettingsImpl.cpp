// The plug-in "BrightnessSettings": moves values between the brightness
// outputs and the three levels' presets of the status tree from start to
// stop. Main thread only.

#include <memory>

#include "BrightnessLevels.h"
#include "brightnesssettings/ZelkBrightnessSettings.h"
#include "status/Status.h"
#include "zelk/PluginObject.h"
#include "zelk/Plugins.h"

namespace brightnesssettings {

class ZelkBrightnessSettingsImpl final
    : public zelk::PluginWithoutTree<ZelkBrightnessSettingsImpl, ZelkBrightnessSettings> {
 public:
  PluginDependencies dependencies() override { return zelk::needsPlugins({status::ZelkStatus::pluginName}); }

  bool start(zelk::Plugins& host) override {
    status::Status* status = status::findStatus(host);
    if (status == nullptr) {
      return false;
    }
    status::Categories& categories = status->categories();
    levels_ = std::make_unique<BrightnessLevels>(
        categories.find("Desk").parameters().find("Brightness Settings").getAttributes(),
        categories.find("Show").parameters().find("Current Show").getAttributes().find("IsLoading"));
    return true;
  }

  void stop() override { levels_.reset(); }

 private:
  friend class zelk::PluginSingleton<ZelkBrightnessSettingsImpl>;
  ~ZelkBrightnessSettingsImpl() override { stop(); }

  std::unique_ptr<BrightnessLevels> levels_;
};

}  // namespace brightnesssettings

ZELK_EXPORT_PLUGIN(brightnesssettings::ZelkBrightnessSettingsImpl)
