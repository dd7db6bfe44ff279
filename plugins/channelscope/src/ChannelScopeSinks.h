#pragma once

// The listeners of the channel scope's attribute collectors: the selection
// object hears of changes to publish for the bay on the screen, a bay
// selection of changes to its own per-bay status arrays.

namespace channelscope {

class ChannelScopeChannelAttributeEventSink {
 public:
  virtual void channelScopesChanged() = 0;
  virtual void busScopesChanged() = 0;
  virtual void channelLinksChanged() = 0;
  virtual void busLinksChanged() = 0;
  virtual void busTypesChanged() = 0;
  virtual void busNamesChanged() = 0;
  virtual void channelNamesChanged() = 0;
  virtual void vcaNamesChanged() = 0;

 protected:
  ~ChannelScopeChannelAttributeEventSink() = default;
};

class ChannelScopeChannelGlobalAttributeEventSink {
 public:
  virtual void bayChannelScopesChanged() = 0;
  virtual void bayBusScopesChanged() = 0;
  virtual void bayBusTypesChanged() = 0;

 protected:
  ~ChannelScopeChannelGlobalAttributeEventSink() = default;
};

}  // namespace channelscope
