#pragma once

// The plug-in "MenuLogic": the small pieces of logic behind four menu screens
// of the touch screens. The message list scrolls, follows the newest message
// and clears the user-visible log; the power-off screen ends the program
// (power off, restart, reinstall) and shows whether the current show is read
// only; the settings screen sets the font smoothing of the drawing; on each
// bay whose touch screens carry the FX type selection screen its 42 keys
// choose the algorithm of the selected effect. It owns no tree and offers no
// service.

#include "zelk/Plugin.h"
#include "zelk/PluginService.h"

namespace menulogic {

class ZELK_EXPORT ZelkMenuLogic : public zelk::Plugin {
 public:
  static constexpr wchar_t pluginName[] = L"MenuLogic";

 protected:
  ~ZelkMenuLogic() override = default;
};

}  // namespace menulogic
