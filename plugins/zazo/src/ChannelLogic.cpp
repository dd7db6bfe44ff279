/*
 * Owns the input channels and carries a group choice from the assign key to the gang. A confirmed
 * choice is written to the channel's assigned group; the hook behind that write attaches the
 * channel or puts the group back to 0. After that the channel is refreshed and the outcome, not
 * the original choice, is copied to the gang members.
 */
#include "ChannelLogic.h"

#include "selection/Selection.h"

namespace zazo {

namespace {

// The highest ZAZO group a channel of the model may join.
std::int32_t highestGroupOf(const std::wstring& product) {
  if (product == L"Ke5k" || product == L"Ke7k") return 4;
  if (product == L"Ke1k" || product == L"De2d" || product == L"Ke3k") return 2;
  // With a limit of 0, isGroupAllowed(1) is false while group 0, which means leaving, still
  // passes.
  return 0;
}

constexpr wchar_t kGangMode[] = L"Gang";

}  // namespace

ChannelLogic::ChannelLogic(std::wstring product, zelk::Plugins* host)
    : highestGroup_(highestGroupOf(product)), host_(host) {}

void ChannelLogic::addInputChannels(mixer::Channels& channels) {
  for (std::size_t i = 0; i < channels.getCount(); ++i) {
    mixer::Channel& channel = channels.getAt(i);
    const zelk::Attribute* type = channel.getAttributes().lookup("Type");
    if (type != nullptr && type->getType() == zelk::kTypeString && type->getValueAsString() == L"Input")
      addChannel(&channel, channelAttributes(channel));
  }
}

InputChannel& ChannelLogic::addChannel(mixer::Channel* channel, const ChannelAttributes& attributes) {
  // Held by pointer because an InputChannel registers its own address as event sink and callers
  // get a reference to it: growing the vector must not move it.
  channels_.push_back(std::make_unique<InputChannel>(channel, attributes, *this));
  InputChannel& added = *channels_.back();
  added.refresh();
  return added;
}

InputChannel* ChannelLogic::find(const mixer::Channel& channel) const {
  for (const auto& input : channels_)
    if (input->mixerChannel() == &channel) return input.get();
  return nullptr;
}

void ChannelLogic::clearAllAssignments() {
  for (const auto& channel : channels_) {
    channel->attributes().assignedGroup.setValue(std::int32_t{0});
    channel->refresh();
  }
}

void ChannelLogic::refreshAll() {
  for (const auto& channel : channels_)
    channel->refresh();
}

void ChannelLogic::modeChanged(const std::wstring& mode) {
  if (mode == L"Pan") refreshAll();
}

void ChannelLogic::setHooks(Hook insertSwitch, Hook userLabel, Hook onOff) {
  insertSwitchHook_ = std::move(insertSwitch);
  userLabelHook_ = std::move(userLabel);
  onOffHook_ = std::move(onOff);
}

void ChannelLogic::confirmAssignment(InputChannel& channel) {
  const ChannelAttributes& a = channel.attributes();
  // The key's reset to 0 in refresh can come back here as an event and ends at this test.
  if (a.assign.getValueAsLong() != 1 || a.showAssignBut.getValueAsLong() != 1) return;
  const std::int32_t group = a.selectedGroup.getValueAsLong();
  if (group == a.assignedGroup.getValueAsLong()) return;
  if (group > 0) a.valid.setValue(std::int32_t{0});
  // Its watcher attaches the channel or refuses the group.
  a.assignedGroup.setValue(group);
  // Must precede the refresh: a refused group has left 0 as the assigned group, and refresh then
  // takes this 1 back to 0.
  if (group > 0) a.onOff.setValue(std::int32_t{1});
  channel.refresh();
  propagateGang(channel);
}

void ChannelLogic::propagateGang(InputChannel& channel) {
  if (host_ == nullptr || channel.mixerChannel() == nullptr) return;
  selection::Selection* selection = selection::findSelection(*host_);
  if (selection == nullptr) return;
  if (selection->activeMode() != kGangMode || !selection->isSelected(kGangMode, *channel.mixerChannel())) return;
  // Read back rather than taken from the selected group: it is 0 after a refusal, and the gang
  // then goes to 0 too.
  const std::int32_t group = channel.assignedGroup();
  // In mixer order, so that the members take their slots the same way on
  // every run.
  for (const auto& member : channels_) {
    if (member.get() == &channel || member->mixerChannel() == nullptr ||
        !selection->isSelected(kGangMode, *member->mixerChannel()))
      continue;
    member->attributes().assignedGroup.setValue(group);
    // Called directly so that the hook runs even if the write raised no event. A member attached
    // twice this way is detached first and takes the same lowest free slot again.
    assignedGroupChanged(*member);
    member->attributes().onOff.setValue(std::int32_t{group >= 1 ? 1 : 0});
  }
}

}  // namespace zazo
