#pragma once

// The plug-in "ChannelScope": which mixer channels a snapshot recall may
// change (the recall scope), bay by bay and layer by layer as the surface
// shows them, and which parameter groups a recall restores (the snapshot
// scope). It keeps no tree of its own: it reads and writes the "Scope" and
// "AutoMode" switches of the isolation tree "Snapshot" and publishes what the
// channel-scope screen draws in the status parameters "ChannelScope" and
// "Snapshot Scope" of the category "Snapshot". While "ConfigActive" is 1 the
// select keys toggle their channel's recall scope (selection mode
// "ChannelScopeSelect").

#include "platform/api.h"
#include "zelk/Plugin.h"

namespace channelscope {

class ZELK_EXPORT ZelkChannelScope : public zelk::Plugin {
 public:
  static constexpr wchar_t pluginName[] = L"ChannelScope";

 protected:
  ~ZelkChannelScope() override = default;
};

}  // namespace channelscope
