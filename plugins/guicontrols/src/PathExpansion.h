#pragma once

// The expansion of a property's attribute path template at start: a path
// without variables becomes a reference to its attribute; a path whose
// variable ranges over what is known at start (the mixer channels, the bus
// graphic equalisers, the screen bays and their strips, the physical bays and
// their strips) a list with one reference per value, from which the binding
// picks its control's entry; every other path stays text, resolved by its
// user at run time.

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "zelk/Attribute.h"
#include "zelk/Collection.h"
#include "zelk/ItemReference.h"
#include "zelk/PathMemo.h"
#include "zelk/Plugin.h"

namespace graphicalui {
class Bays;
}
namespace physicaldesk {
class Bays;
}

namespace guicontrols {

// A fault of the configuration or of a neighbour's tree that ends the load
// (reported with the file and element being read).
class LoadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What the expansion knows of the other trees, taken once per load.
class PathExpansionContext {
 public:
  // Takes the mixer's channels (name, and whether its "Type" is "Bus"), the
  // screen bays and the physical bays with the widest one's strip count.
  // A channel without "Type" throws zelk::NotFoundException; a missing
  // plug-in LoadError.
  explicit PathExpansionContext(zelk::Plugins& host);

  // The attribute the path names, as the reference it reports of itself;
  // an empty reference when it does not resolve. Counted in resolutions.
  zelk::ItemReference resolve(const std::string& path);

  zelk::Plugins& host;
  std::vector<std::string> channelNames;
  unsigned busCount = 0;
  // "1 Bus" to the bus count: the values of the per-equaliser lists.
  std::vector<std::string> equalizerNames;
  graphicalui::Bays* screenBays = nullptr;
  physicaldesk::Bays* physicalBays = nullptr;
  unsigned maxStrips = 0;
  std::size_t resolutions = 0;
  // The items the resolutions of this load have met: the trees keep their
  // items during a load, and the paths of many properties and of every
  // channel of a list go through the same items.
  zelk::PathMemo memo;
  // The buffer each list entry's path is filled in.
  std::string expanded;
  // The per-channel and per-equaliser lists made so far, by list name and
  // path template: the trees do not change during a load, and the same
  // template stands in many properties (a column's fields in every variant
  // of its control), so each is resolved channel by channel only once.
  std::unordered_map<std::string, zelk::ItemReferenceArray> lists;
  // The element being read ("Control \"Pan\", Property 3"), for reports.
  std::string element;
  // Told of every list entry that has no place (bay or strip beyond the list).
  std::function<void(const std::string&)> dropped;
};

// Adds exactly one of "AttributeReference", "AttributePath" and the six
// "AttributeReferencesPer..." lists for the (index-substituted) path. A
// fader bay whose name has no number throws LoadError; one without "Bay
// Type" zelk::NotFoundException.
void expandAttributePath(zelk::Attributes& attributes, const std::string& path, PathExpansionContext& context);

}  // namespace guicontrols
