/*
 * Turns condition paths with placeholders into attributes of the host. readBayValues() keeps
 * pointers to the state attributes and not their values, so forBay() and forStrip() see the
 * present selection at each call without a new read. Both work on a copy of the path and end in
 * resolveFull(), which the channel-path cache reaches through a callback.
 */
#include "ConditionPaths.h"

#include "platform/text.h"
#include "zelk/ExceptionImpl.h"
#include "zelk/PathPlaceholders.h"

namespace conditionalcontrols {

// Follows the reference anew at each call and needs the pointer that readBayValues() sets.
std::string BayValues::effectName() const {
  const zelk::GenericItem* effect = selectedVirtualEffect->getValueAsItemReference().getItem();
  return effect != nullptr ? effect->getName() : std::string();
}

BayValues readBayValues(physicaldesk::Bay& bay) {
  BayValues values;
  values.physicalBay = &bay;
  values.bayName = bay.getName();
  values.stripCount = bay.strips().getCount();
  zelk::Attributes& attributes = bay.getAttributes();
  // The ID counts from one and the index from zero: an ID of 3 gives index 2, and bayNumber() adds
  // the one back to yield "3".
  values.index = attributes.find("USB ID").getValueAsLong() - 1;
  values.bayType = plat::narrowLow8(attributes.find("Bay Type").getValueAsString());
  values.virtualBay = attributes.find("AssignedVirtualBay").getValueAsItemReference().getItem();
  // Must come before the lookups below, which go through this pointer.
  if (values.virtualBay == nullptr) zelk::detail::throwNotFound(bay.getName() + "\\AssignedVirtualBay");
  zelk::Attributes& state = values.virtualBay->getAttributes();
  values.selectedStripIndex = &state.find("SelectedStripIndex");
  values.selectedItem = &state.find("SelectedItem");
  values.elementsMode = &state.find("TactronixElementsMode");
  values.selectedVirtualStrip = &state.find("SelectedVirtualStrip");
  values.selectedVirtualEffect = &state.find("SelectedVirtualEffect");
  return values;
}

zelk::Attribute* PathResolver::forBay(const std::string& path, const BayValues& bay) {
  std::string full = path;
  // A path without a placeholder skips reading the selected item and the effect.
  if (full.find('%') != std::string::npos) {
    zelk::replacePlaceholder(full, bay.bayNumber(), zelk::kPlaceholderBay);
    zelk::replacePlaceholder(full, bay.bayName, zelk::kPlaceholderBayName);
    zelk::replacePlaceholder(full, plat::narrowLow8(bay.selectedItem->getValueAsString()),
                             zelk::kPlaceholderSelectedItem);
    zelk::replacePlaceholder(full, bay.effectName(), zelk::kPlaceholderEffect);
  }
  return resolveFull(full);
}

zelk::Attribute* PathResolver::forStrip(const std::string& path, const BayValues& bay, const std::string& channel,
                                        const std::string& strip) {
  // What is found is kept by channel and path alone, so nothing else, such as the strip or the
  // effect, may influence a path that takes this branch.
  if (zelk::ChannelPathCache::isChannelPath(path)) {
    return cache_.resolve(channel, path, [this](const std::string& full) { return resolveFull(full); });
  }
  std::string full = path;
  if (full.find('%') != std::string::npos) {
    zelk::replacePlaceholder(full, channel, zelk::kPlaceholderChannel);
    zelk::replacePlaceholder(full, strip, zelk::kPlaceholderStrip);
    zelk::replacePlaceholder(full, bay.bayNumber(), zelk::kPlaceholderBay);
    zelk::replacePlaceholder(full, bay.bayName, zelk::kPlaceholderBayName);
    zelk::replacePlaceholder(full, bay.effectName(), zelk::kPlaceholderEffect);
  }
  return resolveFull(full);
}

}  // namespace conditionalcontrols
