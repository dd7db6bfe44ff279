#pragma once

// The bay values of the conditional controls and the resolution of their
// condition paths.
//
// A bay's values are read once at start from the physical bay its GUI bay
// shows: the bay number of "%bay%" ("USB ID"), the strip count, the bay type,
// the bay's name ("%bayname%"), and the bay state attributes
// "SelectedStripIndex", "SelectedItem" ("%selecteditem%"),
// "TactronixElementsMode", "SelectedVirtualStrip" (the strip of strip groups
// that name no strip) and "SelectedVirtualEffect" ("%effect%"), which live on
// the virtual bay the physical bay's "AssignedVirtualBay" names.
//
// A path is resolved through the host; its placeholders, where it holds a
// '%', are replaced first, each at its first occurrence. A strip path into
// the mixer's channels ("Mixer\C...") goes through the channel-path cache:
// only "%channel%" is replaced, and what it finds is kept by channel and
// path. Main thread only.

#include <cstddef>
#include <cstdint>
#include <string>

#include "physicaldesk/PhysicalDesk.h"
#include "zelk/Attribute.h"
#include "zelk/ChannelPathCache.h"
#include "zelk/Item.h"
#include "zelk/Plugins.h"

namespace conditionalcontrols {

struct BayValues {
  std::int32_t index = 0;
  std::size_t stripCount = 0;
  std::string bayType;
  std::string bayName;
  physicaldesk::Bay* physicalBay = nullptr;
  zelk::GenericItem* virtualBay = nullptr;
  zelk::Attribute* selectedStripIndex = nullptr;
  zelk::Attribute* selectedItem = nullptr;
  zelk::Attribute* elementsMode = nullptr;
  zelk::Attribute* selectedVirtualStrip = nullptr;
  zelk::Attribute* selectedVirtualEffect = nullptr;

  std::string bayNumber() const { return std::to_string(index + 1); }
  // The name of the selected virtual effect; empty when none is selected.
  std::string effectName() const;
};

// zelk::NotFoundException when the physical bay lacks "USB ID", "Bay Type" or
// "AssignedVirtualBay", names no virtual bay, or that bay lacks one of the
// five bay state attributes.
BayValues readBayValues(physicaldesk::Bay& bay);

class PathResolver {
 public:
  explicit PathResolver(zelk::Plugins& host) : host_(host) {}

  // The attribute of a bay group's path; null when it resolves to none.
  zelk::Attribute* forBay(const std::string& path, const BayValues& bay);
  // The attribute of a strip group's path for the channel (the followed
  // virtual strip's name) at the strip index text; null when none.
  zelk::Attribute* forStrip(const std::string& path, const BayValues& bay, const std::string& channel,
                            const std::string& strip);

  const zelk::ChannelPathCache& cache() const { return cache_; }

 private:
  zelk::Attribute* resolveFull(const std::string& path) { return path.empty() ? nullptr : host_.getAttribute(path); }

  zelk::Plugins& host_;
  zelk::ChannelPathCache cache_;
};

}  // namespace conditionalcontrols
