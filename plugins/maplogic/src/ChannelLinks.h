#pragma once

// The per-channel logic that is no surface control link, for the life of
// the map logic: every input and bus channel gets a ChannelLink (its mute,
// pan and gain retargeting, bus keys, "VCA Assign" lamps and VCA slaves),
// every VCA a VCAChannelLink, the master a MasterChannelLink (its mute).
//
// It also carries the VCA assignment: the mode "VCA Assign" of the select
// keys adds channels to the VCAs chosen in "VCA Assign Setup" or takes them
// out, and the ten VCA keys of the control bay act on the chosen VCAs or on
// every input channel. A change of a channel's "VCA Assign" reaches only the
// VCAs of the bits that changed, so a show load that changes every channel
// costs one visit per changed membership.
//
// Main thread only; a reaction never lets an error reach the setter.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ChannelParameterLinks.h"
#include "Links.h"
#include "MapEntry.h"
#include "MuteAllOutputs.h"
#include "MuteLink.h"
#include "Services.h"
#include "VCAAssignSetup.h"
#include "VcaControls.h"
#include "VcaLinks.h"
#include "selection/Selection.h"

namespace mixer {
class Channel;
class Mixer;
}  // namespace mixer
namespace status {
class Status;
}
namespace virtualdesk {
class Strip;
class VirtualDesk;
}  // namespace virtualdesk

namespace maplogic {

class ChannelLinks;

class ChannelLink final : public zelk::AttributeEventSink {
 public:
  ChannelLink(virtualdesk::Strip& strip, mixer::Channel& channel, ChannelLinks& owner, const Services& services);
  ~ChannelLink();
  ChannelLink(const ChannelLink&) = delete;
  ChannelLink& operator=(const ChannelLink&) = delete;

  mixer::Channel& channel() const { return channel_; }
  SlaveChannel& slaveChannel() { return slave_; }
  // Adds the slaves of a "Level" or "Fader" entry, one per matching
  // parameter of the channel.
  void addEntry(const MapEntry& entry, std::size_t vcaCount);
  zelk::Attribute* vcaAssign() const { return assign_; }
  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

 private:
  mixer::Channel& channel_;
  ChannelLinks& owner_;
  SlaveChannel slave_;
  std::unique_ptr<InputMuteLink> mute_;
  std::unique_ptr<InputGainLink> gain_;
  std::unique_ptr<PanBalLink> pan_;
  std::unique_ptr<GroupLeds> leds_;
  std::vector<std::unique_ptr<BusOnOffLink>> busKeys_;
  std::vector<std::unique_ptr<VCASlaveControl>> slaves_;
  zelk::Attribute* assign_ = nullptr;
  // The mask the VCAs last heard of.
  std::uint32_t applied_ = 0;
};

class MasterChannelLink final {
 public:
  MasterChannelLink(virtualdesk::Strip& strip, mixer::Channel& channel, const Services& services);

 private:
  std::unique_ptr<MasterMuteLink> mute_;
};

class ChannelLinks final : public selection::SelectionMediator,
                           public VCASetupMediator,
                           public zelk::AttributeEventSink {
 public:
  static constexpr wchar_t kMode[] = L"VCA Assign";

  explicit ChannelLinks(const Services& services, std::size_t bayCount);
  ~ChannelLinks();
  ChannelLinks(const ChannelLinks&) = delete;
  ChannelLinks& operator=(const ChannelLinks&) = delete;

  // By the channel's "Type": "VCA" a VCA link with the next VCA index,
  // "Input" and "Bus" a channel link, "Master" a master link; others none.
  void addChannel(virtualdesk::Strip& strip, mixer::Channel& channel);
  // A "VCAMaps" entry of the strip mapping of that type: "VCA" entries make
  // masters on every VCA, others slaves on the channels of the type.
  void addVcaMapEntry(const std::string& type, const MapEntry& entry);
  // Subscribes the control bay's VCA keys, makes both setups and registers
  // the modes.
  void start(virtualdesk::VirtualDesk& desk, mixer::Mixer& mixer, status::Status& status);

  // A channel's "VCA Assign" went from old to now.
  void membershipChanged(ChannelLink& link, std::uint32_t old, std::uint32_t now);

  const std::vector<std::unique_ptr<ChannelLink>>& channelLinks() const { return channels_; }
  const std::vector<std::unique_ptr<VCAChannelLink>>& vcaLinks() const { return vcas_; }
  std::size_t masterLinkCount() const { return masters_.size(); }
  const VCAAssignSetup* setup() const { return setup_.get(); }

  // VCASetupMediator
  bool isVCA(const mixer::Channel& channel) const override;
  std::uint32_t vcaIndex(const mixer::Channel& channel) const override;
  void refresh() override;
  void leave() override;

  // selection::SelectionMediator of "VCA Assign"
  const selection::SelectedChannels& selectedItems() const override { return selected_; }
  void clear(mixer::Channel* pressed) override;
  bool select(mixer::Channel& channel) override;
  bool deselect(mixer::Channel& channel) override;
  void modeSwitched(const std::wstring& mode) override;
  bool allowRange(mixer::Channel& pressed, mixer::Channel& held) override;
  void allReleased() override;
  void cancel() override {}
  bool acceptsKeyState(std::int32_t) const override { return true; }

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

 private:
  void recomputeSelected();
  void updateDisplayMode();
  void pressed(std::size_t key);
  std::uint32_t mask() const { return setup_ ? setup_->mask() : 0; }
  std::vector<mixer::Channel*> selectedVcas() const;

  const Services& services_;
  std::size_t bayCount_;
  SlaveKeys keys_;
  std::vector<std::unique_ptr<ChannelLink>> channels_;
  std::vector<std::unique_ptr<VCAChannelLink>> vcas_;
  std::vector<std::unique_ptr<MasterChannelLink>> masters_;
  std::vector<mixer::Channel*> inputs_;
  std::set<mixer::Channel*> selected_;
  std::unique_ptr<VCAAssignSetup> setup_;
  std::unique_ptr<MuteSafeSetup> muteSafe_;
  std::vector<zelk::Attribute*> keys10_;
  zelk::Attribute* masterSelected_ = nullptr;
  bool registered_ = false;
};

// The channel links of the strip mappings: every channel but the solo buses
// and monitors with the virtual strip of its index, started with the status
// tree of the host (not started without one).
std::unique_ptr<ChannelLinks> buildChannelLinks(virtualdesk::VirtualDesk& desk, mixer::Mixer& mixer,
                                                const Services& services);

}  // namespace maplogic
