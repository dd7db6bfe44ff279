/*
 * Carries a change of a channel's chain reference from the watch on that channel to the one owner,
 * which walks the chain and rewrites the attributes derived from it. Positions in the mixer's
 * channel list, not in the chain, decide the link types. Exceptions end at the watch, so the code
 * that changed the link does not see them.
 */
#include "ChannelsImpl.h"

#include "Lookups.h"
#include "platform/text.h"
#include "zelk/Plugin.h"

namespace channelgrouping {

ChannelImpl::ChannelImpl(mixer::Channel& channel, ChannelImplEventSink& owner)
    : channel_(channel),
      next_(channel.getAttributes().lookup(LinkedChannels::next)),
      previous_(channel.getAttributes().lookup(LinkedChannels::previous)),
      owner_(owner) {
  if (next_ != nullptr) next_->addEventSink(this);
  if (previous_ != nullptr) previous_->addEventSink(this);
}

ChannelImpl::~ChannelImpl() {
  if (next_ != nullptr) next_->removeEventSink(this);
  if (previous_ != nullptr) previous_->removeEventSink(this);
}

void ChannelImpl::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  // The chain reference is stored whatever happens here; a partner without
  // the label path is traced, not thrown into the code that linked.
  try {
    if (&attribute == next_) {
      owner_.nextChanged(channel_);
    } else if (&attribute == previous_) {
      owner_.previousChanged(channel_);
    }
  } catch (...) {
    traceHandledError(L"the link attributes of channel \"" + plat::fromUtf8(channel_.getName()) +
                      L"\" were not all updated");
  }
}

ChannelsImpl::ChannelsImpl(mixer::Mixer* mixer, const LinkChain<LinkedChannels>& chains) : chains_(chains) {
  if (mixer == nullptr) return;
  channels_ = &mixer->channels();
  watches_.reserve(channels_->getCount());
  for (std::size_t i = 0; i < channels_->getCount(); ++i) {
    // The watch registers its own address as a sink, so it is held by pointer and does not move
    // with the vector.
    watches_.push_back(std::make_unique<ChannelImpl>(channels_->getAt(i), *this));
  }
}

void ChannelsImpl::nextChanged(mixer::Channel& channel) {
  updateLinkType(channel);
  updateFirstLinkedName(channel);
}

// The label step can throw for an incomplete partner; the link types are then already written, but
// the width is not.
void ChannelsImpl::previousChanged(mixer::Channel& channel) {
  updateLinkType(channel);
  updateFirstLinkedName(channel);
  chains_.updateWidth(channel);
}

// An unknown channel gets 0, the same as the first channel.
std::int32_t ChannelsImpl::positionOf(mixer::Channel& channel) const {
  if (channels_ == nullptr) return 0;
  for (std::size_t i = 0; i < channels_->getCount(); ++i) {
    if (&channels_->getAt(i) == &channel) return static_cast<std::int32_t>(i);
  }
  return 0;
}

void ChannelsImpl::updateLinkType(mixer::Channel& channel) {
  const std::vector<mixer::Channel*> chain = chains_.chain(channel);
  auto setType = [](mixer::Channel& item, std::int32_t type) {
    if (zelk::Attribute* linkType = item.getAttributes().lookup("Link Type")) linkType->setValue(type);
  };
  if (chain.size() < 2) {
    setType(channel, 0);
    return;
  }
  std::vector<std::int32_t> positions;
  positions.reserve(chain.size());
  for (mixer::Channel* item : chain)
    positions.push_back(positionOf(*item));
  const std::int32_t a = positions[0];
  const std::int32_t b = positions[1];
  // An end of the chain tells where its one partner sits: 1 directly after it, 2 directly before,
  // 3 further on, 4 further back. Positions 4 and 5 give 1 and 2; positions 0 and 16 give 3 and 4.
  setType(*chain[0], b == a + 1 ? 1 : a == b + 1 ? 2 : a < b ? 3 : 4);
  for (std::size_t i = 1; i < chain.size(); ++i) {
    const std::int32_t e = positions[i];
    const std::int32_t prev = positions[i - 1];
    if (i + 1 == chain.size()) {
      setType(*chain[i], e == prev + 1 ? 2 : prev == e + 1 ? 1 : e < prev ? 3 : 4);
    } else {
      const std::int32_t n = positions[i + 1];
      // An inner channel tells which sides are adjacent in rising order: 5 both, 6 just the next,
      // 7 just the previous, 8 neither. The chain 2, 3, 4, 10 gets 1, 5, 7, 4.
      if (e == prev + 1) {
        setType(*chain[i], n == e + 1 ? 5 : 7);
      } else {
        setType(*chain[i], n == e + 1 ? 6 : 8);
      }
    }
  }
}

void ChannelsImpl::updateFirstLinkedName(mixer::Channel& channel) {
  zelk::Attribute* name = channel.getAttributes().lookup("First Linked Channel Name");
  mixer::Channel* partner = chains_.next(channel);
  // The last channel of a chain has no next partner and so shows its previous one.
  if (partner == nullptr) partner = chains_.previous(channel);
  if (partner == nullptr) {
    if (name != nullptr) name->setValue(std::wstring());
    return;
  }
  const zelk::Attribute& label =
      partner->functions().find("Labels").parameters().find("Fixed").getAttributes().find("Text");
  if (name != nullptr) name->setValue(label.getValueAsString());
}

}  // namespace channelgrouping
