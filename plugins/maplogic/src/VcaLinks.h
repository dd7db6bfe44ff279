#pragma once

// The standing links of one VCA channel: its own mute, its bus keys, the
// fader halo of its strip ("VCA 1-8" or "VCA 9-16" on every bay), and one
// master per parameter its "VCAMaps" entries name. The channel links tell it
// when a channel joins or leaves the VCA; it then attaches or releases the
// channel on every master and counts the members ("SlaveInputCount",
// "SlaveOutputCount").

#include <cstdint>
#include <memory>
#include <vector>

#include "MapEntry.h"
#include "MuteLink.h"
#include "Services.h"
#include "VcaControls.h"

namespace mixer {
class Channel;
}
namespace virtualdesk {
class Strip;
}

namespace maplogic {

class VCAChannelLink final {
 public:
  // bayCount: the entries of the fader halo's "Destination".
  VCAChannelLink(virtualdesk::Strip* strip, mixer::Channel& vca, std::uint32_t index, std::size_t bayCount,
                 const Services& services);
  ~VCAChannelLink();
  VCAChannelLink(const VCAChannelLink&) = delete;
  VCAChannelLink& operator=(const VCAChannelLink&) = delete;

  bool isForChannel(const mixer::Channel& channel) const { return &channel == &vca_; }
  mixer::Channel& channel() const { return vca_; }
  std::uint32_t index() const { return index_; }
  // One master per parameter of the VCA the entry names; an entry whose
  // function or parameter the VCA lacks adds nothing.
  void addEntry(const MapEntry& entry, SlaveKeys& keys);
  // The channel joined (member) or left the VCA.
  void membershipChanged(SlaveChannel& channel, bool member);
  const std::vector<std::unique_ptr<VCAMasterControl>>& masters() const { return masters_; }

 private:
  void count();

  mixer::Channel& vca_;
  std::uint32_t index_;
  std::unique_ptr<VCAMuteLink> mute_;
  std::vector<std::unique_ptr<VCABusOnOffLink>> busKeys_;
  std::vector<std::unique_ptr<VCAMasterControl>> masters_;
  zelk::Attribute* inputCount_ = nullptr;
  zelk::Attribute* outputCount_ = nullptr;
};

}  // namespace maplogic
