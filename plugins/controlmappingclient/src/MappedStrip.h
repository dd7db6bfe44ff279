#pragma once

// One physical strip: its mapped controls, the groups of the control-mapping
// strip named like its default virtual strip's type (its own groups) and of
// every strip type it can be assigned (the assignable groups). Strip logic's
// "AssignedVirtualStrip" chooses the virtual strip the assignable groups
// follow; a write of it with the context 104 keeps the strip's controls as
// they are where another write first resets them.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ClientContext.h"
#include "MappedControls.h"
#include "MappingGroup.h"
#include "VirtualControls.h"
#include "controlmapping/ControlMapping.h"
#include "controlmappingclient/MappedDeskView.h"
#include "physicaldesk/PhysicalDesk.h"

namespace controlmappingclient {

class MappedStrip final : public zelk::AttributeEventSink, public MappingGroupsEvents {
 public:
  // defaultStrip: the virtual bay's strip at the same position, or null.
  MappedStrip(physicaldesk::Strip& physical, zelk::GenericItem* defaultStrip, std::int32_t stripIndex,
              controlmapping::Strips& strips, zelk::Attributes& virtualBay, VirtualButtonControls& buttons,
              std::int32_t bayIndex, ClientContext& context, const Place& place);
  ~MappedStrip();
  MappedStrip(const MappedStrip&) = delete;
  MappedStrip& operator=(const MappedStrip&) = delete;

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;
  void newMappingMode(MappingGroups& groups, MappingGroup& group, MappingMode* mode) override;
  void sourceDestinationChanged(MappingGroups& groups, MappingGroup& group, MappingMode& mode,
                                const std::wstring& text) override;
  // Every control without target, back at the value it had when the strip was built.
  void resetControls();

  MappedControls& controls() { return controls_; }
  zelk::GenericItem* assignedStrip() const { return assigned_; }
  MappedStripSummary summary() const;

 private:
  void assignedStripChanged(bool keep);
  void applyStrip(zelk::GenericItem& strip, MappingGroup& group, MappingMode& mode);
  void applyTo(MappingGroup& group, MappingMode& mode, const MappedControls::Apply& apply);

  controlmapping::Strips& strips_;
  zelk::Attribute* assignedAttribute_ = nullptr;
  zelk::GenericItem* assigned_ = nullptr;
  zelk::Attributes& virtualBay_;
  std::wstring assignedType_;
  MappedControls controls_;
  VirtualTouchControls touches_;
  std::map<std::wstring, std::unique_ptr<MappingGroups>> assignable_;
  std::unique_ptr<MappingGroups> own_;
  std::int32_t stripIndex_;
  std::vector<std::wstring> assignableTypes_;
  zelk::GenericItem* defaultStrip_;
  ClientContext& context_;
  Place place_;
};

}  // namespace controlmappingclient
