#include "ChannelGroupingImpl.h"

#include <atomic>

#include "platform/debug_output.h"
#include "zelk/Plugin.h"

namespace channelgrouping {

std::size_t linkableCount(zelk::Plugins& host, bool effects) {
  mixer::Mixer* mixer = mixer::findMixer(host);
  if (mixer == nullptr) return 1;
  return effects ? mixer->effects().getCount() : mixer->channels().getCount();
}

copypaste::CopyPaste* findCopyService(zelk::Plugins& host) {
  copypaste::CopyPaste* copy = copypaste::findCopyPaste(host);
  static std::atomic<bool> traced{false};
  if (copy == nullptr && !traced.exchange(true)) {
    plat::debugOutput(L"ChannelGrouping: no plug-in \"CopyPaste\": channels are linked without copying settings\n");
  }
  return copy;
}

ChannelGroupingImpl::ChannelGroupingImpl(zelk::Plugins& host)
    : GroupingService(host, false), channels_(mixer::findMixer(host), engine_.chains()) {
  gang_.initialise(host);
}

EffectGroupingImpl::EffectGroupingImpl(zelk::Plugins& host) : GroupingService(host, true) { gang_.initialise(host); }

}  // namespace channelgrouping
