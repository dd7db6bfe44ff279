/*
 * Builds the two services on their common template, whose engine takes the mixer's item count as
 * its bound.
 */
#include "ChannelGroupingImpl.h"

#include "zelk/Plugin.h"

namespace channelgrouping {

std::size_t linkableCount(zelk::Plugins& host, bool effects) {
  mixer::Mixer* mixer = mixer::findMixer(host);
  if (mixer == nullptr) return 1;
  return effects ? mixer->effects().getCount() : mixer->channels().getCount();
}

// channels_ refers to the chains inside engine_, a base member, which therefore outlives it.
ChannelGroupingImpl::ChannelGroupingImpl(zelk::Plugins& host)
    : GroupingService(host, false), channels_(mixer::findMixer(host), engine_.chains()) {
  gang_.initialise(host);
}

EffectGroupingImpl::EffectGroupingImpl(zelk::Plugins& host) : GroupingService(host, true) { gang_.initialise(host); }

}  // namespace channelgrouping
