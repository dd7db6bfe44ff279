#pragma once

// A test double of the plug-in "ChannelGrouping": it passes nothing on and
// writes every call it gets to a journal the test reads, one line per call:
//   "channel <name> absolute <function>/<parameter>/<attribute> = <value>"
//   "effect <name> relative <function>/<parameter>/<attribute> by <change>"
// (the value as the changed attribute's long, double or text). The test owns
// the object: add it to a zelktest::TestHost with add(). A test using it
// links zelk_door_ChannelGrouping.

#include <sstream>
#include <string>
#include <vector>

#include "channelgrouping/ChannelGrouping.h"
#include "platform/text.h"
#include "zelktest/plugin_stub.h"

namespace zelktest {

class RecordingGrouping final : public PluginStub<channelgrouping::ZelkChannelGrouping>,
                                public channelgrouping::ChannelGrouping,
                                public channelgrouping::EffectGrouping {
 public:
  RecordingGrouping() : PluginStub(channelgrouping::ZelkChannelGrouping::pluginName) {}

  channelgrouping::ChannelGrouping& channelGrouping() override { return *this; }
  channelgrouping::EffectGrouping& effectGrouping() override { return *this; }

  void setAbsolute(mixer::Channel& channel, const zelk::Attribute& changed, const std::string& function,
                   const std::string& parameter, const std::string& attribute) override {
    journal.push_back("channel " + channel.getName() + " absolute " + path(function, parameter, attribute) + " = " +
                      text(changed));
  }
  void setRelative(mixer::Channel& channel, double change, const tables::Table&, const std::string& function,
                   const std::string& parameter, const std::string& attribute) override {
    journal.push_back("channel " + channel.getName() + " relative " + path(function, parameter, attribute) + " by " +
                      number(change));
  }
  void setAbsolute(mixer::Effect& effect, const zelk::Attribute& changed, const std::string& function,
                   const std::string& parameter, const std::string& attribute) override {
    journal.push_back("effect " + effect.getName() + " absolute " + path(function, parameter, attribute) + " = " +
                      text(changed));
  }
  void setRelative(mixer::Effect& effect, double change, const tables::Table&, const std::string& function,
                   const std::string& parameter, const std::string& attribute) override {
    journal.push_back("effect " + effect.getName() + " relative " + path(function, parameter, attribute) + " by " +
                      number(change));
  }

  std::vector<std::string> journal;

 private:
  static std::string path(const std::string& f, const std::string& p, const std::string& a) {
    return f + "/" + p + "/" + a;
  }
  static std::string number(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
  }
  static std::string text(const zelk::Attribute& attribute) {
    switch (attribute.getType()) {
      case zelk::kTypeLong:
        return std::to_string(attribute.getValueAsLong());
      case zelk::kTypeDouble:
        return number(attribute.getValueAsDouble());
      case zelk::kTypeString:
        return plat::toUtf8(attribute.getValueAsString());
      default:
        return "?";
    }
  }
};

}  // namespace zelktest
