#pragma once

// The started ZAZO: the bays, the channel side and the group side, and the
// answer to a changed assigned group (attach the channel, or refuse the group
// and write the channel back to group 0). Main thread only.

#include <memory>

#include "BayLogic.h"
#include "ChannelLogic.h"
#include "ZAZOGroupLogic.h"
#include "zelk/Plugins.h"

namespace zazo {

class ZAZOImpl {
 public:
  // ZAZO on the host's Status, Mixer and VirtualDesk trees; a missing item
  // or attribute throws zelk::NotFoundException; null without one of the
  // trees. Attaches no channel.
  static std::unique_ptr<ZAZOImpl> start(zelk::Plugins& host);

  // ZAZO on a channel side already filled and, if given, the bays; the
  // caller adds the groups through groups().
  ZAZOImpl(std::unique_ptr<ChannelLogic> channels, std::unique_ptr<BayLogic> bays, const ShowAttributes& show);
  ZAZOImpl(const ZAZOImpl&) = delete;
  ZAZOImpl& operator=(const ZAZOImpl&) = delete;

  ChannelLogic& channels() { return *channels_; }
  ZAZOGroupLogic& groups() { return *groups_; }

 private:
  void assignedGroupChanged(InputChannel& channel);

  std::unique_ptr<ChannelLogic> channels_;
  std::unique_ptr<BayLogic> bays_;
  std::unique_ptr<ZAZOGroupLogic> groups_;
  // The channel whose refused group is being written back to 0.
  InputChannel* refusing_ = nullptr;
};

}  // namespace zazo
