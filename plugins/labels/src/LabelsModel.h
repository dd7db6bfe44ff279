#pragma once

// The label registry: one label object per mixer channel of a kind it knows
// ("Input", "Bus", "Master", "VCA", "Matrix", "Solo Bus"), made at start in
// the channels' order and deleted at stop in the same order. Mixer channel i
// is paired with virtual strip i. The plug-in makes one at its start and
// deletes it at its stop.

#include <memory>
#include <vector>

#include "ChannelLabels.h"
#include "zelk/Plugins.h"

namespace labels {

class LabelsModel {
 public:
  LabelsModel() = default;
  // Deletes every label object in creation order.
  ~LabelsModel();
  LabelsModel(const LabelsModel&) = delete;
  LabelsModel& operator=(const LabelsModel&) = delete;

  // Labels every channel of the host's mixer. False, labelling nothing,
  // when "Mixer", "VirtualDesk" or "Status" is not loaded. Throws
  // zelk::NotFoundException when the status lacks "System Information" /
  // "Core" / "Expanded Stereo Busses Mode", and zelk::InvalidIndexException
  // when the virtual desk has fewer strips than the mixer has channels.
  bool start(zelk::Plugins& host);

  // The same over trees of the caller's own.
  void label(mixer::Channels& channels, virtualdesk::Strips& strips, zelk::Attribute& expandedMode);

  const std::vector<std::unique_ptr<ChannelLabels>>& objects() const { return objects_; }

 private:
  // The label object of the channel's kind; null for a kind it leaves alone.
  static std::unique_ptr<ChannelLabels> make(mixer::Channel& channel, virtualdesk::Strip& strip,
                                             zelk::Attribute& expandedMode, std::size_t chainLimit);

  std::vector<std::unique_ptr<ChannelLabels>> objects_;
};

}  // namespace labels
