#pragma once

// One physical bay: its own mapped controls, its strips, the groups of its
// control-mapping bay and the button arbiter its buttons share. A group's
// mode reaches the bay's own controls in the virtual bay at the same
// position.

#include <cstdint>
#include <memory>
#include <vector>

#include "ClientContext.h"
#include "MappedControls.h"
#include "MappedStrip.h"
#include "MappingGroup.h"
#include "VirtualControls.h"
#include "controlmapping/ControlMapping.h"
#include "controlmappingclient/MappedDeskView.h"
#include "physicaldesk/PhysicalDesk.h"
#include "virtualdesk/VirtualDesk.h"

namespace controlmappingclient {

class MappedBay final : public MappingGroupEvents {
 public:
  MappedBay(physicaldesk::Bay& physical, virtualdesk::Bay& virtualBay, controlmapping::Bay& mapping,
            std::int32_t bayIndex, ClientContext& context, const Place& place);
  ~MappedBay();
  MappedBay(const MappedBay&) = delete;
  MappedBay& operator=(const MappedBay&) = delete;

  void modeChanged(MappingGroup& group, MappingMode* mode) override;
  void sourceDestinationChanged(MappingGroup& group, MappingMode& mode, const std::wstring& text) override;

  MappedControls& controls() { return controls_; }
  std::vector<std::unique_ptr<MappedStrip>>& strips() { return strips_; }
  VirtualButtonControls& buttons() { return *buttons_; }
  MappedBaySummary summary() const;

 private:
  std::unique_ptr<VirtualButtonControls> buttons_;
  std::vector<std::unique_ptr<MappedStrip>> strips_;
  MappedControls controls_;
  std::vector<std::unique_ptr<MappingGroup>> groups_;
  virtualdesk::Bay& virtualBay_;
  ClientContext& context_;
  Place place_;
};

}  // namespace controlmappingclient
