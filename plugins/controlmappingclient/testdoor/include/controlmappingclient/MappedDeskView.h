#pragma once

// What the running client mapped at its start, for the checks of a started
// system: per physical bay its type, its groups and controls, per strip the
// same. The plug-in object of "ControlMappingClient" offers it; a test
// reaches it with dynamic_cast from the plug-in.

#include <cstddef>
#include <string>
#include <vector>

#include "platform/api.h"

namespace controlmappingclient {

struct MappedGroupSummary {
  std::string name;
  std::wstring strip;              // the control-mapping strip ("Input", ...); empty for a bay group
  std::wstring currentMode;        // empty when the group has none
  std::size_t listedControls = 0;  // controls the group lists, every kind
  std::size_t boundControls = 0;   // of them, the ones the physical bay or strip has
};

struct MappedStripSummary {
  std::size_t controls = 0;                // physical controls wrapped, every kind
  std::wstring assignedType;               // "Type" of the assigned virtual strip, empty when none
  std::vector<MappedGroupSummary> groups;  // own groups first, then the assignable ones by name
};

struct MappedBaySummary {
  std::wstring bayType;
  bool mapped = false;       // false when the bay type has no control-mapping bay
  std::size_t controls = 0;  // bay-level physical controls wrapped
  std::vector<MappedGroupSummary> groups;
  std::vector<MappedStripSummary> strips;
};

class ZELK_EXPORT MappedDeskView {
 public:
  // Empty before start, after stop and without a physical desk.
  virtual std::vector<MappedBaySummary> mappedBays() const = 0;

 protected:
  ~MappedDeskView() = default;
};

}  // namespace controlmappingclient
