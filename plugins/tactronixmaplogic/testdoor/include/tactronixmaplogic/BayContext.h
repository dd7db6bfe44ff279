#pragma once

// What the touch-screen map logic knows of a GUI bay, read once at start
// from the physical bay the GUI bay shows: the element index of the bay in
// every "Destination" array ("USB ID" minus 1; plus 1 it is the bay number of
// "%bay%"), the physical bay's name ("%bayname%", and where its strips are),
// and the bay state attributes of the virtual bay assigned to it. A later
// change of "AssignedVirtualBay" is not followed. Main thread only.

#include <cstdint>
#include <string>

#include "physicaldesk/PhysicalDesk.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk/Attribute.h"

namespace tactronixmaplogic {

struct BayContext {
  std::int32_t index = 0;
  std::string bayName;
  physicaldesk::Bay* physicalBay = nullptr;
  virtualdesk::Bay* virtualBay = nullptr;
  zelk::Attribute* selectedStripIndex = nullptr;
  zelk::Attribute* elementsMode = nullptr;
  zelk::Attribute* selectedVirtualStrip = nullptr;
  zelk::Attribute* selectedVirtualEffect = nullptr;

  std::string bayNumber() const { return std::to_string(index + 1); }
};

// The context of the physical bay. zelk::NotFoundException when the bay
// lacks "USB ID" or "AssignedVirtualBay", names no virtual bay, or that bay
// lacks one of "SelectedStripIndex", "TactronixElementsMode",
// "SelectedVirtualStrip" and "SelectedVirtualEffect".
BayContext readBayContext(physicaldesk::Bay& bay);

}  // namespace tactronixmaplogic
