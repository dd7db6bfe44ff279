#pragma once

// The channel link pages, one per bay, and the strip-logic mode switch that
// makes them build their shown lists again. Without the plug-in
// "GraphicalUI" there are no pages (traced once). Main thread only.

#include <memory>
#include <vector>

#include "ConfigChannelLink.h"
#include "LinkChain.h"
#include "channelgrouping/ChannelGrouping.h"
#include "zelk/Attribute.h"

namespace zelk {
class Plugins;
}

namespace channelgrouping {

class InputChannelGrouping final : public zelk::AttributeEventSink {
 public:
  InputChannelGrouping(zelk::Plugins& host, ChannelGrouping& grouping, const LinkChain<LinkedChannels>& chains);
  InputChannelGrouping(const InputChannelGrouping&) = delete;
  InputChannelGrouping& operator=(const InputChannelGrouping&) = delete;
  ~InputChannelGrouping();

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;
  std::size_t pageCount() const { return pages_.size(); }

 private:
  std::vector<std::unique_ptr<ConfigChannelLink>> pages_;
  zelk::Attribute* modeSwitch_ = nullptr;
};

}  // namespace channelgrouping
