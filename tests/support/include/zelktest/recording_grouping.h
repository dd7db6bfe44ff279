#pragma once

// A test double of the plug-in "ChannelGrouping": it passes nothing on and
// writes every call it gets to a journal the test reads, one line per call:
//   "channel <name> absolute <function>/<parameter>/<attribute> = <value>"
//   "effect <name> relative <function>/<parameter>/<attribute> by <change>"
//   "channel pair <first> <second>[ from second]", "channel unlink <a> <b>", ...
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

// One service of the double, over channels or effects; kind names the items
// in the journal ("channel", "effect").
template <class Service, class T>
class RecordingGroupingService : public Service {
 public:
  RecordingGroupingService(const char* kind, std::vector<std::string>& journal) : kind_(kind), journal_(journal) {}

  void registerUnlinkedAttribute(const std::string& function, const std::string& parameter,
                                 const std::string& attribute) override {
    journal_.push_back(std::string(kind_) + " unlinked " + path(function, parameter, attribute));
  }
  bool isGanged(T&) override { return false; }
  bool isLinked(T&) override { return false; }
  void assignToLinked(T& item, const zelk::Attribute& changed, const std::string& function,
                      const std::string& parameter, const std::string& attribute) override {
    journal_.push_back(std::string(kind_) + " " + item.getName() + " absolute " + path(function, parameter, attribute) +
                       " = " + text(changed));
  }
  void changeLinkedBy(T& item, double& change, const tables::Table&, const std::string& function,
                      const std::string& parameter, const std::string& attribute) override {
    journal_.push_back(std::string(kind_) + " " + item.getName() + " relative " + path(function, parameter, attribute) +
                       " by " + number(change));
  }
  void linkChannels(const std::vector<T*>& items) override {
    std::string line = std::string(kind_) + " link";
    for (T* item : items)
      line += " " + item->getName();
    journal_.push_back(line);
  }
  void linkPair(T& first, T& second, bool fromSecond) override {
    journal_.push_back(std::string(kind_) + " pair " + first.getName() + " " + second.getName() +
                       (fromSecond ? " from second" : ""));
  }
  void unlink(T& first, T& second) override {
    journal_.push_back(std::string(kind_) + " unlink " + first.getName() + " " + second.getName());
  }
  void unlinkAlso(T& first, T& second) override { unlink(first, second); }
  void attach(T& first, T& second) override {
    journal_.push_back(std::string(kind_) + " attach " + first.getName() + " " + second.getName());
  }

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

  const char* kind_;
  std::vector<std::string>& journal_;
};

class RecordingGrouping final : public PluginStub<channelgrouping::ZelkChannelGrouping> {
 public:
  RecordingGrouping() : PluginStub(channelgrouping::ZelkChannelGrouping::pluginName) {}

  channelgrouping::ChannelGrouping* channelGrouping() override { return &channels_; }
  channelgrouping::EffectGrouping* effectGrouping() override { return &effects_; }

  std::vector<std::string> journal;

 private:
  class Channels final : public RecordingGroupingService<channelgrouping::ChannelGrouping, mixer::Channel> {
    using RecordingGroupingService::RecordingGroupingService;
  };
  class Effects final : public RecordingGroupingService<channelgrouping::EffectGrouping, mixer::Effect> {
    using RecordingGroupingService::RecordingGroupingService;
  };
  Channels channels_{"channel", journal};
  Effects effects_{"effect", journal};
};

}  // namespace zelktest
