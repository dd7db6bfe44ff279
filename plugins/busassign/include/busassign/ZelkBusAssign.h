#pragma once

// The plug-in "BusAssign": completes the mixer tree with the assignment
// parameters through which channels feed buses, masters and solo buses, and
// keeps them consistent with each bus's format while the console runs. At its
// start it reads "AssignableBusses.xml" and "BusAssign.xml" below
// "system\busassign" and asks the tree factory to create, in every assignable
// channel's "Assign" function, one parameter per assignable bus and assign
// parameter ("1 Bus Send Level", "L On/Off", "Solo L Position", ...), one
// "<bus> Solo Trim" per bus in the "Monitor Control" function of the channel
// "Monitor", and fills that function's "Output Solo Types".
//
// It owns no tree and offers no service: other plug-ins use the parameters it
// creates in the Mixer tree. Depends on "Mixer", "Xml", "TreeFactory" and
// "Status". Main thread only.

#include "platform/api.h"
#include "zelk/Plugin.h"

namespace busassign {

class ZELK_EXPORT ZelkBusAssign : public zelk::Plugin {
 public:
  static constexpr wchar_t pluginName[] = L"BusAssign";

 protected:
  ~ZelkBusAssign() override = default;
};

}  // namespace busassign
