#pragma once

// Keeps the stereo pairs of the mix buses in step with each bus's "Format"
// and "Format48", the expanded-stereo-bus mode, show loads and snapshot
// recalls: bus 1 pairs with 2, 3 with 4 ...; in the expanded mode bus k with
// bus k + H (H half the buses). A pair is a link chain of the two buses, and
// their graphic equalisers are linked with them. While a show loads every
// settled format value v (0 or 1) is lowered to v - 2 and settled again when
// the load ends. Main thread only.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "channelgrouping/ChannelGrouping.h"
#include "mixer/Mixer.h"
#include "zelk/Attribute.h"

namespace zelk {
class Plugins;
}

namespace channelgrouping {

class BusFormat final : public zelk::AttributeEventSink {
 public:
  BusFormat(zelk::Plugins& host, ChannelGrouping& channels, EffectGrouping& effects);
  BusFormat(const BusFormat&) = delete;
  BusFormat& operator=(const BusFormat&) = delete;
  ~BusFormat();

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

  // Why a format update runs: the operator's change, the settling after a
  // show load, a change of the expanded mode.
  enum class Kind { Change = 0, Settle = 1, ModeChange = 2 };

 private:
  struct Pair;

  void loadingChanged(std::int32_t value);
  void recallChanged(std::int32_t value, const zelk::Attribute& context);
  void expandedChanged(std::int32_t value);
  void update(std::size_t number, Kind kind);
  void updatePair(std::size_t number, Kind kind);
  bool expanded() const;
  std::int32_t value(const zelk::Attribute* attribute) const;
  std::size_t half() const { return formats_.size() / 4; }

  mixer::Mixer* mixer_ = nullptr;
  ChannelGrouping& channels_;
  EffectGrouping& effects_;
  zelk::Attribute* expanded_ = nullptr;
  zelk::Attribute* recalled_ = nullptr;
  zelk::Attribute* loading_ = nullptr;
  zelk::Attribute* busFormat_ = nullptr;
  zelk::Attribute* originalBusFormat_ = nullptr;
  zelk::Attribute* copyShow_ = nullptr;
  // Entry 2k is the k-th bus's "Format", 2k + 1 its "Format48" (null when
  // the bus lacks it).
  std::vector<zelk::Attribute*> formats_;
  std::unordered_map<const zelk::Attribute*, std::size_t> numbers_;
  bool loadingFlag_ = false;
  bool reentry_ = false;
};

}  // namespace channelgrouping
