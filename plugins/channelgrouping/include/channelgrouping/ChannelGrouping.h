#pragma once

// The channel-grouping service of the plug-in "ChannelGrouping": carries a
// change made on one channel (or effect) to every channel (effect) that is
// stereo-linked or ganged with it, each partner once. Map logic calls it after
// a link wrote a mixer attribute. Main thread only.

#include <string>

#include "mixer/Mixer.h"
#include "platform/api.h"
#include "tables/Tables.h"
#include "zelk/Attribute.h"
#include "zelk/Plugin.h"
#include "zelk/PluginService.h"

namespace channelgrouping {

class ZELK_EXPORT ChannelGrouping {
 public:
  // Gives the same attribute of every partner of the channel the changed
  // attribute's value.
  virtual void setAbsolute(mixer::Channel& channel, const zelk::Attribute& changed, const std::string& function,
                           const std::string& parameter, const std::string& attribute) = 0;
  // Moves the same attribute of every partner by the change: in table steps
  // when the table increments by index, in value otherwise.
  virtual void setRelative(mixer::Channel& channel, double change, const tables::Table& table,
                           const std::string& function, const std::string& parameter, const std::string& attribute) = 0;

 protected:
  ~ChannelGrouping() = default;
};

class ZELK_EXPORT EffectGrouping {
 public:
  virtual void setAbsolute(mixer::Effect& effect, const zelk::Attribute& changed, const std::string& function,
                           const std::string& parameter, const std::string& attribute) = 0;
  virtual void setRelative(mixer::Effect& effect, double change, const tables::Table& table,
                           const std::string& function, const std::string& parameter, const std::string& attribute) = 0;

 protected:
  ~EffectGrouping() = default;
};

class ZELK_EXPORT ZelkChannelGrouping : public zelk::Plugin {
 public:
  static constexpr wchar_t pluginName[] = L"ChannelGrouping";

  virtual ChannelGrouping& channelGrouping() = 0;
  virtual EffectGrouping& effectGrouping() = 0;

 protected:
  ~ZelkChannelGrouping() override = default;
};

inline ZelkChannelGrouping* findChannelGrouping(zelk::Plugins& host) {
  return zelk::findPlugin<ZelkChannelGrouping>(host);
}

}  // namespace channelgrouping
