#pragma once

// Links of map logic without the plug-in, for programs that link the
// plug-in's code (zelk_code_MapLogic or its objects): benchmarks that drive
// a fader or a knob link of their own. A link listens to its source from its
// creation to its destruction; the attributes and the table outlive it. The
// calling thread plays the main thread.

#include <array>
#include <memory>
#include <vector>

#include "zelk/Attribute.h"

namespace tables {
class Table;
}
namespace mixer {
class Channel;
}

namespace maplogic {

class MapLogic;

class ZELK_EXPORT StandaloneLink {
 public:
  virtual ~StandaloneLink() = default;
};

// The fader's "Value" (a table index) sets the target to the table's value.
std::unique_ptr<StandaloneLink> createFaderLink(const tables::Table& table, zelk::Attribute& fader,
                                                zelk::Attribute& target);
// The knob's ticks step the target through the table; each range is
// {from, to, sensitivity}.
std::unique_ptr<StandaloneLink> createKnobLink(const tables::Table& table,
                                               const std::vector<std::array<double, 3>>& ranges, zelk::Attribute& knob,
                                               zelk::Attribute& target);

// A dynamic fader on the channel that a started service's definitions bind:
// element i of "Value" (a long array) moves what element i of "Destination"
// names. Null when the service is not this plug-in's.
std::unique_ptr<StandaloneLink> createDynamicFaderLink(MapLogic& service, zelk::Attribute& value,
                                                       zelk::Attribute& destination, mixer::Channel& channel);

}  // namespace maplogic
