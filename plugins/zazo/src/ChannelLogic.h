#pragma once

// The channel side of ZAZO: every input channel of the mixer, the model's
// group limit, the select-then-Assign operation of the pan page, the gang
// propagation of a confirmed assignment and the hooks through which the
// group side and the plug-in hear of the channels' changes. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "InputChannel.h"
#include "mixer/Mixer.h"
#include "zelk/Plugins.h"

namespace zazo {

class ChannelLogic {
 public:
  using Hook = std::function<void(InputChannel&)>;

  // product: the running model, which sets the group limit. host: where the
  // plug-in "Selection" is looked up for gang propagation (none: no gang).
  ChannelLogic(std::wstring product, zelk::Plugins* host);
  ChannelLogic(const ChannelLogic&) = delete;
  ChannelLogic& operator=(const ChannelLogic&) = delete;

  // Takes every channel of "Type" "Input", in mixer order; a channel lacking
  // one of its ZAZO attributes throws zelk::NotFoundException.
  void addInputChannels(mixer::Channels& channels);
  // Takes one channel (mixer channel may be null) and refreshes it.
  InputChannel& addChannel(mixer::Channel* channel, const ChannelAttributes& attributes);

  // The input channels in mixer order; a channel's 1-based place here is its
  // position number.
  const std::vector<std::unique_ptr<InputChannel>>& inputChannels() const { return channels_; }
  // The channel of that mixer channel; null for one that is not an input.
  InputChannel* find(const mixer::Channel& channel) const;

  // Group numbers up to the model's highest pass (0 and below as well).
  bool isGroupAllowed(std::int32_t group) const { return group <= highestGroup_; }
  // Every channel to group 0 (each leaving its slot), then refreshed.
  void clearAllAssignments();
  void refreshAll();
  // A bay's touch-screen mode: "Pan" drops every pending group selection.
  void modeChanged(const std::wstring& mode);

  // The plug-in's hook for a changed assigned group.
  void setAssignedGroupHook(Hook hook) { assignedGroupHook_ = std::move(hook); }
  // The group side's hooks; empty hooks do nothing.
  void setHooks(Hook insertSwitch, Hook userLabel, Hook onOff);

  // Reports of an InputChannel.
  void confirmAssignment(InputChannel& channel);
  void assignedGroupChanged(InputChannel& channel) { call(assignedGroupHook_, channel); }
  void insertSwitchChanged(InputChannel& channel) { call(insertSwitchHook_, channel); }
  void userLabelChanged(InputChannel& channel) { call(userLabelHook_, channel); }
  void onOffChanged(InputChannel& channel) { call(onOffHook_, channel); }

 private:
  static void call(const Hook& hook, InputChannel& channel) {
    if (hook) hook(channel);
  }
  void propagateGang(InputChannel& channel);

  std::int32_t highestGroup_;
  zelk::Plugins* host_;
  std::vector<std::unique_ptr<InputChannel>> channels_;
  Hook assignedGroupHook_;
  Hook insertSwitchHook_;
  Hook userLabelHook_;
  Hook onOffHook_;
};

}  // namespace zazo
