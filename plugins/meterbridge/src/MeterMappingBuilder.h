#pragma once

// Reads system\meterbridge\MeterBridgeAttributes.xml and fills the meter map.
// Each Path's Root is an item search through the host (its first element a
// plug-in name); below every item found, each SubItem's Root is an item search
// from that item, visited in turn, and each Attribute names an attribute of
// the item to map under the Category of the element being visited. The names
// of the items met on the way place the meters: an input channel "n" on input
// n - 1, "1 Bus" and the buses after it on bus 0, 1, ..., "Mix L", "Mix R" and
// "Mix C" on master 0, 1, 2. Main thread only.

#include <cstdint>
#include <string>

#include "Meters.h"

namespace xml {
class Node;
}
namespace zelk {
class GenericItem;
class Plugins;
}  // namespace zelk

namespace meterbridge {

// The path of the map below the program folder.
inline constexpr wchar_t kMeterMapFile[] = L"\\system\\meterbridge\\MeterBridgeAttributes.xml";

// Moves the current group and index on by an item's name.
void followChannelName(const std::string& name, MeterGroup& group, std::int32_t& index);

class MeterMappingBuilder {
 public:
  // Reads the map through the host's "Xml" and adds its meters. Throws when
  // the file cannot be read (missing, not XML) or "Xml" is not loaded; a
  // Root that is no valid search skips its element.
  void build(zelk::Plugins& host, Meters& meters);

 private:
  void visit(zelk::GenericItem& item, const xml::Node& element);

  zelk::Plugins* host_ = nullptr;
  Meters* meters_ = nullptr;
  MeterGroup group_ = MeterGroup::none;
  std::int32_t index_ = 0;
};

}  // namespace meterbridge
