#pragma once

#include <cstdint>

// What the links of map logic use of the plug-ins around them, found once at
// start. Any of them may be null: the grouping services until the plug-in
// "ChannelGrouping" exists, the events service when "Events" is not loaded.

namespace zelk {
class Plugins;
}
namespace tables {
class Tables;
}
namespace events {
class Events;
}
namespace channelgrouping {
class ChannelGrouping;
class EffectGrouping;
}  // namespace channelgrouping

namespace maplogic {

class MappingDefinitions;

struct Services {
  tables::Tables* tables = nullptr;
  channelgrouping::ChannelGrouping* channelGrouping = nullptr;
  channelgrouping::EffectGrouping* effectGrouping = nullptr;
  events::Events* events = nullptr;
  zelk::Plugins* host = nullptr;  // resolves attribute paths
  // What the dynamic links bind through, and how many bays their arrays
  // have; no definitions without the plug-in "Xml".
  const MappingDefinitions* definitions = nullptr;
  std::int32_t bayCount = 0;
};

}  // namespace maplogic
