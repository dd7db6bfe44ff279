#pragma once

// Link chains of mixer channels (a stereo pair and the like), read from the
// item references "Last Attached Channel" and "Next Attached Channel", and the
// lookups of mixer attributes the solo objects bind. Every walk along a chain
// stops after limit steps (the mixer's channel count), so a chain that runs
// in a circle ends. Main thread only.

#include <cstddef>
#include <cstdint>
#include <string>

#include "mixer/Mixer.h"
#include "zelk/Attribute.h"

namespace channelgrouping {
class ChannelGrouping;
}

namespace miraksolo {

// The channel's reference of that name, when it refers to a channel; else null.
mixer::Channel* attachedChannel(const mixer::Channel& channel, const char* reference);
// "Last Attached Channel" followed back until it ends; the channel itself
// when it has none, or when the chain comes back on itself.
mixer::Channel& firstOfChain(mixer::Channel& channel, std::size_t limit);
// The channel after the first of the chain, or null.
mixer::Channel* partnerOf(mixer::Channel& first);
// 1 when the grouping service does not report the channel linked, else the
// "Width" of the first channel of its chain (1 without it).
std::int32_t linkWidth(mixer::Channel& channel, channelgrouping::ChannelGrouping& grouping, std::size_t limit);

// functions\function\Parameters\parameter\Attributes\attribute, or null.
zelk::Attribute* parameterAttribute(mixer::Functions& functions, const std::string& function,
                                    const std::string& parameter, const std::string& attribute);
// The channel's "Solo" function's parameter's "AudioValue", or null.
zelk::Attribute* soloAttribute(mixer::Channel& channel, const std::string& parameter,
                               const std::string& attribute = "AudioValue");

// The long of a change context; kNoContext for a set without a long context.
std::int32_t contextValue(const zelk::Attribute& context);

}  // namespace miraksolo
