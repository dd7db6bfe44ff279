#pragma once

// The root of the client: one mapped bay per physical bay, paired by
// position with the virtual bay and by "Bay Type" with the control-mapping
// bay, and the software debounce time, which follows the status setting
// "Settings" / "Debounce Time in Software".

#include <memory>
#include <vector>

#include "ClientContext.h"
#include "MappedBay.h"
#include "controlmapping/ControlMapping.h"
#include "controlmappingclient/MappedDeskView.h"
#include "physicaldesk/PhysicalDesk.h"
#include "status/Status.h"
#include "virtualdesk/VirtualDesk.h"

namespace controlmappingclient {

class MappedDesk final : public zelk::AttributeEventSink {
 public:
  // Builds every bay. What does not resolve is reported through the poster
  // (SYSERROR) and left unmapped; the rest is mapped.
  MappedDesk(controlmapping::ControlMapping& mapping, physicaldesk::PhysicalDesk& physical,
             virtualdesk::VirtualDesk& virtualDesk, status::Status* status, const SteadyClock& clock,
             ClientContext::Poster poster);
  ~MappedDesk();
  MappedDesk(const MappedDesk&) = delete;
  MappedDesk& operator=(const MappedDesk&) = delete;

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

  ClientContext& context() { return context_; }
  // One entry per physical bay; null where the bay is not mapped.
  std::vector<std::unique_ptr<MappedBay>>& bays() { return bays_; }
  std::vector<MappedBaySummary> summary() const;

 private:
  ClientContext context_;
  zelk::Attribute* debounce_ = nullptr;
  std::vector<std::unique_ptr<MappedBay>> bays_;
  std::vector<std::wstring> bayTypes_;
};

}  // namespace controlmappingclient
