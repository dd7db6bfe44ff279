/*
 * Builds the label objects from the host's mixer, virtual desk and status, and owns them until it
 * is destroyed. start finds the trees and the expanded mode attribute, label walks the channels,
 * and make picks the class by the channel's "Type". The objects remove their sinks from channel
 * attributes when deleted, so the registry must go before the mixer's tree.
 */
#include "LabelsModel.h"

#include <algorithm>

#include "BusLabels.h"
#include "InputChannelLabels.h"
#include "status/Status.h"
#include "zelk/Exception.h"

namespace labels {

LabelsModel::~LabelsModel() {
  // Erasing from the front keeps the deletion in creation order, which the vector's own destructor
  // does not promise.
  while (!objects_.empty())
    objects_.erase(objects_.begin());
}

bool LabelsModel::start(zelk::Plugins& host) {
  mixer::Mixer* mixer = mixer::findMixer(host);
  virtualdesk::VirtualDesk* desk = virtualdesk::findVirtualDesk(host);
  status::Status* status = status::findStatus(host);
  if (mixer == nullptr || desk == nullptr || status == nullptr) return false;
  zelk::Attribute& expandedMode = status->categories()
                                      .find("System Information")
                                      .parameters()
                                      .find("Core")
                                      .getAttributes()
                                      .find("Expanded Stereo Busses Mode");
  label(mixer->channels(), desk->strips(), expandedMode);
  return true;
}

void LabelsModel::label(mixer::Channels& channels, virtualdesk::Strips& strips, zelk::Attribute& expandedMode) {
  const std::size_t count = channels.getCount();
  objects_.reserve(objects_.size() + count);
  for (std::size_t i = 0; i < count; ++i) {
    mixer::Channel& channel = channels.getAt(i);
    // Fetched outside the try and before the kind is known, so even a channel that gets no object
    // needs a strip at its index.
    virtualdesk::Strip& strip = strips.getAt(i);
    try {
      // Skipped channels leave no gap: if channel 1 of 0 to 2 gets no object, objects_[1] belongs
      // to channel 2.
      if (std::unique_ptr<ChannelLabels> made = make(channel, strip, expandedMode, std::max<std::size_t>(count, 1)))
        objects_.push_back(std::move(made));
    } catch (const zelk::NotFoundException&) {
      // A channel without "Type" or with an incomplete "Labels" is skipped.
    }
  }
}

std::unique_ptr<ChannelLabels> LabelsModel::make(mixer::Channel& channel, virtualdesk::Strip& strip,
                                                 zelk::Attribute& expandedMode, std::size_t chainLimit) {
  const std::wstring type = channel.getAttributes().find("Type").getValueAsString();
  if (type == L"Input") return std::make_unique<InputChannelLabels>(channel, strip);
  if (type == L"Bus") return std::make_unique<BusLabels>(channel, strip, true, &expandedMode, chainLimit);
  // A master takes its number from its own name, not from a link chain, and has no expanded form,
  // hence false and null.
  if (type == L"Master") return std::make_unique<BusLabels>(channel, strip, false, nullptr, chainLimit);
  if (type == L"VCA") return std::make_unique<VCALabels>(channel, strip);
  if (type == L"Matrix") return std::make_unique<MatrixLabels>(channel, strip);
  if (type == L"Solo Bus") return std::make_unique<ChannelLabels>(channel, strip);
  return nullptr;
}

}  // namespace labels
