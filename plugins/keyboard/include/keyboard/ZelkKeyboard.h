#pragma once

// The plug-in "Keyboard": text entry on the bays' keyboard screens and from
// the external keyboard. It owns no tree and offers no service; the screens
// open a bay's keyboard by writing attribute paths into the bay attributes
// KeyboardInputLongLabel and KeyboardInputShortLabel, and the host hands it
// the external keys through "Keyboard" / "ExternalKeyboardScanCode".

#include "zelk/Plugin.h"
#include "zelk/PluginService.h"

namespace keyboard {

class ZELK_EXPORT ZelkKeyboard : public zelk::Plugin {
 public:
  static constexpr wchar_t pluginName[] = L"Keyboard";

 protected:
  ~ZelkKeyboard() override = default;
};

}  // namespace keyboard
