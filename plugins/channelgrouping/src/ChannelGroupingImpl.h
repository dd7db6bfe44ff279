#pragma once

// The two services of the plug-in: channel grouping (with the gang set-up
// and the channels' link attributes) and effect grouping (with the effect
// gang). Each forwards to its link-chain engine, adding its gang and the
// copy service of "CopyPaste" (a host of a test without it links without
// copying). Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "ChannelsImpl.h"
#include "Gang.h"
#include "GroupingImpl.h"
#include "channelgrouping/ChannelGrouping.h"
#include "copypaste/CopyPaste.h"

namespace zelk {
class Plugins;
}

namespace channelgrouping {

// Counts the mixer's items of the kind: the bound of every chain walk.
std::size_t linkableCount(zelk::Plugins& host, bool effects);

template <class Service, class Linked, class GangT>
class GroupingService : public Service {
 public:
  using T = typename Linked::Item;

  GroupingService(zelk::Plugins& host, bool effects)
      : engine_(linkableCount(host, effects)), copy_(copypaste::findCopyPaste(host)) {}

  GroupingImpl<Linked, GangT>& engine() { return engine_; }
  GangT& gang() { return gang_; }

  void registerUnlinkedAttribute(const std::string& function, const std::string& parameter,
                                 const std::string& attribute) override {
    engine_.registerUnlinkedAttribute(function, parameter, attribute);
  }
  bool isGanged(T& item) override { return engine_.isGanged(item, gang_); }
  bool isLinked(T& item) override { return engine_.isLinked(item); }
  void assignToLinked(T& item, const zelk::Attribute& source, const std::string& function, const std::string& parameter,
                      const std::string& attribute) override {
    engine_.assignToLinked(item, gang_, source, function, parameter, attribute);
  }
  void changeLinkedBy(T& item, double& delta, const tables::Table& table, const std::string& function,
                      const std::string& parameter, const std::string& attribute) override {
    engine_.changeLinkedBy(item, gang_, delta, table, function, parameter, attribute);
  }
  void linkChannels(const std::vector<T*>& items) override { engine_.linkList(items, copy_); }
  void linkPair(T& first, T& second, bool fromSecond) override { engine_.linkPair(first, second, fromSecond, copy_); }
  void unlink(T& first, T& second) override { engine_.unlink(first, second); }
  void unlinkAlso(T& first, T& second) override { engine_.unlink(first, second); }
  void attach(T& first, T& second) override { engine_.attach(first, second); }

 protected:
  ~GroupingService() = default;

  GroupingImpl<Linked, GangT> engine_;
  GangT gang_;
  copypaste::CopyPaste* copy_;
};

class ChannelGroupingImpl final : public GroupingService<ChannelGrouping, LinkedChannels, Gang> {
 public:
  explicit ChannelGroupingImpl(zelk::Plugins& host);

 private:
  ChannelsImpl channels_;
};

class EffectGroupingImpl final : public GroupingService<EffectGrouping, LinkedEffects, EffectGang> {
 public:
  explicit EffectGroupingImpl(zelk::Plugins& host);
};

}  // namespace channelgrouping
