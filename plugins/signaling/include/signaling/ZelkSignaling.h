#pragma once

// The plug-in "Signaling": the console's general-purpose inputs and outputs
// tied to its functions. Every port of the GPIO tree (ports of the GPIO cards
// of the local I/O and of the stage boxes, and of the virtual GPIOs the plug-in
// adds from system\gpio\GPIOVirtuals.xml) gets a signaling port: a GPI switches
// a console attribute at its contact's edges, a GPO drives its contact from a
// console attribute, both by the function and parameter the GPIO screen gives
// (system\signaling\Signaling.xml, the tables "GPIFunctions" and
// "GPOFunctions"). The screen's lists are the status parameters of the
// category "GPIO". The plug-in keeps no tree and offers no service.

#include <cstddef>
#include <string>
#include <vector>

#include "platform/api.h"
#include "zelk/Plugin.h"

namespace signaling {

// What the running plug-in built at its start, for the checks of a started
// system; the plug-in object offers it (reach it with dynamic_cast).
struct SignalingSummary {
  bool running = false;          // the definitions and the four lists exist
  std::size_t gpiFunctions = 0;  // functions read from "Signaling.xml"
  std::size_t gpoFunctions = 0;
  // Signaling ports per list: GPI "Local I/O", GPI "Stagebox", GPO "Local
  // I/O", GPO "Stagebox".
  std::size_t ports[4] = {0, 0, 0, 0};
};

class ZELK_EXPORT SignalingView {
 public:
  // Nothing before start, after stop or when the plug-in stayed inert.
  virtual SignalingSummary signaling() const = 0;
  // Every function of both kinds tried with every index of its parameter
  // table: "GPI <function> <parameter text>: <path>" for each target that
  // does not resolve in the running system; empty when all do.
  virtual std::vector<std::wstring> unresolvedTargets() const = 0;

 protected:
  ~SignalingView() = default;
};

class ZELK_EXPORT ZelkSignaling : public zelk::Plugin {
 public:
  static constexpr wchar_t pluginName[] = L"Signaling";

 protected:
  ~ZelkSignaling() override = default;
};

}  // namespace signaling
