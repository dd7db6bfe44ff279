#pragma once

// Keeps "Link Type", "First Linked Channel Name" and "Width" of every mixer
// channel in step with the link chains: each channel's chain references are
// watched, and a change recomputes the chain it belongs to. Main thread only.

#include <memory>
#include <vector>

#include "LinkChain.h"
#include "mixer/Mixer.h"
#include "zelk/Attribute.h"

namespace zelk {
class Plugins;
}

namespace channelgrouping {

class ChannelImplEventSink {
 public:
  virtual void nextChanged(mixer::Channel& channel) = 0;
  virtual void previousChanged(mixer::Channel& channel) = 0;

 protected:
  ~ChannelImplEventSink() = default;
};

// One channel's watch on its two chain references.
class ChannelImpl final : public zelk::AttributeEventSink {
 public:
  ChannelImpl(mixer::Channel& channel, ChannelImplEventSink& owner);
  ChannelImpl(const ChannelImpl&) = delete;
  ChannelImpl& operator=(const ChannelImpl&) = delete;
  ~ChannelImpl();

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

 private:
  mixer::Channel& channel_;
  zelk::Attribute* next_ = nullptr;
  zelk::Attribute* previous_ = nullptr;
  ChannelImplEventSink& owner_;
};

class ChannelsImpl final : public ChannelImplEventSink {
 public:
  // Watches every channel of the mixer (none without one).
  ChannelsImpl(mixer::Mixer* mixer, const LinkChain<LinkedChannels>& chains);
  ChannelsImpl(const ChannelsImpl&) = delete;
  ChannelsImpl& operator=(const ChannelsImpl&) = delete;

  void nextChanged(mixer::Channel& channel) override;
  void previousChanged(mixer::Channel& channel) override;

  // "Link Type" of every channel of the channel's chain (0 for a channel
  // without partner).
  void updateLinkType(mixer::Channel& channel);
  // The fixed label of the channel's next partner, else of its previous one,
  // else empty.
  void updateFirstLinkedName(mixer::Channel& channel);

 private:
  std::int32_t positionOf(mixer::Channel& channel) const;

  mixer::Channels* channels_ = nullptr;
  const LinkChain<LinkedChannels>& chains_;
  std::vector<std::unique_ptr<ChannelImpl>> watches_;
};

}  // namespace channelgrouping
