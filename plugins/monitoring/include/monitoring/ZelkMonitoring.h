#pragma once

// The plug-in "Monitoring": the monitoring section of every control bay.
// Each monitor output (a studio: "MonitorA", "MonitorB", "MonitorHP" in the
// shipped system/monitoring/monitoring.xml) has a row of source selectors on
// the control bay ("MonitorA LCR", ...): a press sets or clears the
// selector's bit of the studio's selection in the mixer; the selected
// selectors' names joined with "+" ("LCR+C") name an entry of the patch pool
// "Monitor Sources", whose points feed the studio's targets ("Source L",
// "Source R", "Source C"). A studio may follow another through a table of
// selection names while its follow switch is on.
//
// It also serves the monitoring touch pages of the control bay: the keys of
// the default input and output solo modes and the setup mode, the patch
// modes of the user sources and monitor outputs ("SelectedMonitorMode"
// "PATCH USER A", ...), the user sources' connected labels and the screen's
// source-name lists, the output solo groups ("OUTPUTSOLO MonitorA") with the
// flag "OUT Solo From Group Active", and the link of the monitor's solo trim
// with the dynamic "Solo Trim" knob.
//
// It owns no tree and offers no service: it listens to and sets attributes of
// the mixer, virtual desk, patch, status and touch-screen trees. Main thread
// only.

#include "platform/api.h"
#include "zelk/Plugin.h"

namespace monitoring {

class ZELK_EXPORT ZelkMonitoring : public zelk::Plugin {
 public:
  static constexpr wchar_t pluginName[] = L"Monitoring";

 protected:
  ~ZelkMonitoring() override = default;
};

}  // namespace monitoring
