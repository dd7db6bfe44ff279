/*
 * Collects from a physical bay and the virtual bay assigned to it what the binding of controls
 * reads later: the name, the array index and pointers to the live selection attributes.
 */
#include "tactronixmaplogic/BayContext.h"

#include "zelk/ExceptionImpl.h"

namespace tactronixmaplogic {

BayContext readBayContext(physicaldesk::Bay& bay) {
  BayContext context;
  context.physicalBay = &bay;
  context.bayName = bay.getName();
  zelk::Attributes& attributes = bay.getAttributes();
  // USB ID 1 gives element 0; an ID of 0 gives -1, which bindDestinations skips.
  context.index = attributes.find("USB ID").getValueAsLong() - 1;
  zelk::GenericItem* assigned = attributes.find("AssignedVirtualBay").getValueAsItemReference().getItem();
  context.virtualBay = dynamic_cast<virtualdesk::Bay*>(assigned);
  // The cast gives null for an empty reference as well as for an item of another type.
  if (context.virtualBay == nullptr) zelk::detail::throwNotFound(bay.getName() + "\\AssignedVirtualBay");
  zelk::Attributes& state = context.virtualBay->getAttributes();
  context.selectedStripIndex = &state.find("SelectedStripIndex");
  context.elementsMode = &state.find("TactronixElementsMode");
  context.selectedVirtualStrip = &state.find("SelectedVirtualStrip");
  context.selectedVirtualEffect = &state.find("SelectedVirtualEffect");
  return context;
}

}  // namespace tactronixmaplogic
