#pragma once

// The label object of a bus ("<n> Bus") or master ("Mix L") channel. The
// labels follow the bus type ("AudioValue" of parameter "Type" of function
// "Bus": 0 aux, 1 group, 2 matrix, 3 the channel's own name) and the width
// (the channel's "Width", which channel grouping changes when channels are
// linked): a change of either rewrites the fixed label, and the user and
// short labels unless the user edited them. A bus (linked form) takes its
// number from the first channel of its link chain; while the status value
// "Expanded Stereo Busses Mode" is 1 the second and further channels of a
// chain get the short label "Bus <first>R". A master uses its own name.

#include <cstddef>
#include <cstdint>
#include <string>

#include "ChannelLabels.h"

namespace labels {

class BusLabels final : public ChannelLabels {
 public:
  // expandedMode: the status attribute, null for masters. chainLimit: the
  // most steps a walk along the link chain takes (the mixer's channel count).
  // A channel without "Bus", its "Type" or "Width" keeps the base defaults
  // and is never relabelled.
  BusLabels(mixer::Channel& channel, virtualdesk::Strip& strip, bool linkedForm, zelk::Attribute* expandedMode,
            std::size_t chainLimit);
  ~BusLabels() override;

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;
  void applyDefaultLabels(const std::string& name) override;

  std::string longLabel(std::int32_t type, bool useFirst) const { return label(type, useFirst, true); }
  std::string shortLabel(std::int32_t type, bool useFirst) const { return label(type, useFirst, false); }
  std::string expandedShortLabel(std::int32_t type, bool useFirst) const;

 private:
  std::string label(std::int32_t type, bool useFirst, bool longForm) const;
  mixer::Channel& firstOfChain() const;
  bool isFirstOfChain() const { return &firstOfChain() == &channel_; }
  void changed(zelk::Attribute& attribute);
  void relabel(std::int32_t oldType);
  void updateLinkedShortLabel();

  zelk::Attribute* type_ = nullptr;
  zelk::Attribute* width_ = nullptr;
  std::int32_t cachedType_ = 0;
  std::string linkedShortLabel_;
  bool linkedForm_;
  zelk::Attribute* expandedMode_;
  std::size_t chainLimit_;
};

}  // namespace labels
