#pragma once

// The plug-in "ControlMappingClient": the switchboard between the physical
// and the virtual desk. Every control of the physical desk follows the
// virtual control that the current mode of its mapping group (the
// control-mapping tree) selects: input controls (buttons, knobs, faders,
// touches) write their changes into it, output controls (LEDs, LED rings,
// displays, meters, motors, fader halos) show its value. Strip logic's
// "AssignedVirtualStrip" of a physical strip chooses the virtual strip its
// groups follow. The plug-in keeps no tree and offers no service; it runs on
// the main thread inside attribute notifications.

#include "platform/api.h"
#include "zelk/Plugin.h"

namespace controlmappingclient {

class ZELK_EXPORT ZelkControlMappingClient : public zelk::Plugin {
 public:
  static constexpr wchar_t pluginName[] = L"ControlMappingClient";

 protected:
  ~ZelkControlMappingClient() override = default;
};

}  // namespace controlmappingclient
