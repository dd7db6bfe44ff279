#pragma once

// Ties the masters "Mix L", "Mix R" and "Mix C" and their graphic equalisers
// into chains at start (only the equaliser, the bus output and, between L and
// R, the compressor follow), and lets the six keys "Link EQ Mix L/R/C" and
// "Link GEQ Mix L/R/C" of the control bay "Rovudivado 1" choose whether the
// masters' equalisers, high-pass filters and graphic equalisers follow each
// other, through their "Link" attributes. Main thread only.

#include <array>
#include <string>

#include "channelgrouping/ChannelGrouping.h"
#include "mixer/Mixer.h"
#include "zelk/Attribute.h"

namespace zelk {
class Plugins;
}

namespace channelgrouping {

class MasterChannelGrouping final : public zelk::AttributeEventSink {
 public:
  // A missing master, equaliser, bay or key throws zelk::NotFoundException.
  MasterChannelGrouping(zelk::Plugins& host, ChannelGrouping& channels, EffectGrouping& effects);
  MasterChannelGrouping(const MasterChannelGrouping&) = delete;
  MasterChannelGrouping& operator=(const MasterChannelGrouping&) = delete;
  ~MasterChannelGrouping();

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

 private:
  void pressed(std::size_t key);

  std::array<mixer::Channel*, 3> masters_{};
  std::array<mixer::Effect*, 3> equalisers_{};
  std::array<zelk::Attribute*, 6> keys_{};
};

}  // namespace channelgrouping
