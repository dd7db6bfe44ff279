#pragma once

// The plug-in "RizeDuzuvu": the surface driver. It finds the control-surface
// bays on the surface USB driver, creates their bays in the physical and the
// virtual desk through the tree factory (bays without hardware for the ones
// the model expects but that are not there), turns the bays' input into
// values of the physical desk and writes the desk's LEDs, rings, meters,
// motor faders, displays and settings back to the bays. It keeps
// "System Information" \ "Desk" ("Bay Types", "Bay Revisions", "Bay States",
// "Status") and follows "Desk" \ "Lock Desk", "Write Update Time",
// "Blackout", "Enable Desk Event Logging" and "Gui" \ "DisplayMode".
//
// The plug-in offers no tree and no service to other plug-ins: they see its
// work only in the physical desk and the status tree. Programs without a
// host decode input reports through rizeduzuvu/InputService.h. Its configuration is the folder
// system\rizeduzuvu (desk mappings and RizeDuzuvu.xml).

#include "zelk/Plugin.h"

namespace rizeduzuvu {

class ZELK_EXPORT ZelkRizeDuzuvu : public zelk::Plugin {
 public:
  static constexpr wchar_t pluginName[] = L"RizeDuzuvu";

 protected:
  ~ZelkRizeDuzuvu() override = default;
};

}  // namespace rizeduzuvu
