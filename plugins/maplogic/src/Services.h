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
namespace selection {
class Selection;
}
namespace zelk {
class Attribute;
}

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
  // The mute and VCA logic's: the setup modes' service (null until the
  // plug-in "Selection" exists) and "Snapshot Being Recalled" (null when the
  // status tree lacks it, and then no recall is ever under way).
  selection::Selection* selection = nullptr;
  const zelk::Attribute* snapshotRecall = nullptr;
};

}  // namespace maplogic
