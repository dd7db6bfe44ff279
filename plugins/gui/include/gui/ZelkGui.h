#pragma once

// The plug-in "Gui": the touch screens of every bay. On the main thread it
// keeps the GUI settings, the model of the bays with the bound controls of
// their shown screens and the help texts; its GUI thread "ZelkGui" owns the
// bay windows, the emulation windows, the help box and all painting, and
// publishes the mouse into the status tree ("Gui" / "MouseEvent"). It
// publishes the GUI thread's id as "Gui" / "Thread ID" and, started without
// the splash and hibernate switches, switches the surface emulation and the
// cursor on. It owns no tree and offers no service.

#include "zelk/Plugin.h"
#include "zelk/PluginService.h"

namespace gui {

class ZELK_EXPORT ZelkGui : public zelk::Plugin {
 public:
  static constexpr wchar_t pluginName[] = L"Gui";

 protected:
  ~ZelkGui() override = default;
};

}  // namespace gui
