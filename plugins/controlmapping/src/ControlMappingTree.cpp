/*
 * Gives a mapping group its child collections by index. The modes sit at index 0 and the ten
 * control collections follow in one array, in the order of a shared name table.
 */
#include "ControlMappingTree.h"

const std::array<std::string, 10>& MappingGroupImpl::controlNames() {
  static const std::array<std::string, 10> names = {"Buttons", "Leds",     "Knobs",    "Faders",   "Meters",
                                                    "Motors",  "Touches",  "Displays", "LedRings", "FaderHalos"};
  return names;
}

MappingGroupImpl::MappingGroupImpl(const std::string& name)
    : GenericItemImpl(name),
      controls_{ControlsImpl(controlNames()[0]), ControlsImpl(controlNames()[1]), ControlsImpl(controlNames()[2]),
                ControlsImpl(controlNames()[3]), ControlsImpl(controlNames()[4]), ControlsImpl(controlNames()[5]),
                ControlsImpl(controlNames()[6]), ControlsImpl(controlNames()[7]), ControlsImpl(controlNames()[8]),
                ControlsImpl(controlNames()[9])} {}

// Forwards to the non-const overload so that both share one range check; nothing is modified on
// the way.
const zelk::GenericCollection& MappingGroupImpl::getCollection(std::size_t index) const {
  return const_cast<MappingGroupImpl&>(*this).getCollection(index);
}

zelk::GenericCollection& MappingGroupImpl::getCollection(std::size_t index) {
  if (index == 0) {
    return modes_;
  }
  // With ten control collections, index 10 is the last valid one and yields controls_[9], while 11
  // throws.
  if (index > controls_.size()) {
    zelk::detail::throwInvalidIndex();
  }
  return controls_[index - 1];
}
