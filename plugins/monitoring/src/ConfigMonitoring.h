#pragma once

// The monitoring touch page of a control bay: its keys set the default input
// and output solo modes of the solo system ("Default Input Mode", "Default
// Output Mode" of the status category "Solo": 1 PFL, 2 AFL, 4 automatic) and
// toggle "Setup Mode" of the screen "Monitoring"; leaving the monitoring
// pages ("TactronixMode" other than "MonitoringTactronix" and
// "MonitoringSetupTactronix") ends the setup mode and "Mute Safe Assign".
// It owns the bay's studios (Studios.h).
//
// Without "Status" it builds no studios and no keys; a missing item ends the
// building quietly, keeping what was built. Main thread only.

#include <cstdint>
#include <memory>

#include "Studios.h"
#include "graphicalui/GraphicalUI.h"
#include "virtualdesk/TouchScreen.h"
#include "virtualdesk/VirtualDesk.h"
#include "xml/Node.h"
#include "zelk/Attribute.h"
#include "zelk/Plugins.h"

namespace monitoring {

class ConfigMonitoring final : public util::TouchScreen<0> {
 public:
  ConfigMonitoring(zelk::Plugins& host, virtualdesk::Bay& bay, graphicalui::Bay& screens, const xml::Node& studios);
  ~ConfigMonitoring() override;

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

  const Studios* studios() const { return studios_.get(); }

 protected:
  void buttonPressed(std::int32_t id) override;

 private:
  void build(zelk::Plugins& host, virtualdesk::Bay& bay, graphicalui::Bay& screens, const xml::Node& studios);

  std::unique_ptr<Studios> studios_;
  zelk::Attribute* setupMode_ = nullptr;
  zelk::Attribute* tactronixMode_ = nullptr;
  zelk::Attribute* inputMode_ = nullptr;
  zelk::Attribute* outputMode_ = nullptr;
  zelk::Attribute* muteSafeAssign_ = nullptr;
};

}  // namespace monitoring
