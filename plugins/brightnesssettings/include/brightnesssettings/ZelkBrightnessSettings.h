#pragma once

// The plug-in "BrightnessSettings": three brightness levels (High, Mid, Low)
// of seven parts of the desk, all kept in "Desk" / "Brightness Settings". An
// output changed on the brightness page is stored into the current level's
// preset; a change of level, the settings button and a show load copy the
// level's presets to the outputs. It owns no tree and offers no service.

#include "zelk/Plugin.h"
#include "zelk/PluginService.h"

namespace brightnesssettings {

class ZELK_EXPORT ZelkBrightnessSettings : public zelk::Plugin {
 public:
  static constexpr wchar_t pluginName[] = L"BrightnessSettings";

 protected:
  ~ZelkBrightnessSettings() override = default;
};

}  // namespace brightnesssettings
