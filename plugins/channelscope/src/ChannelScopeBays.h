#pragma once

// The bay selections of the channel scope: per surface bay, the mixer
// channels and buses it shows in the current strip-logic mode, paired with
// their recall-scope switches of the isolation tree "Snapshot", the commands
// that toggle and set those switches, and the status arrays of the parameter
// "ChannelScope" that the channel-scope screen draws. Four kinds: fader bay,
// virtual fader bay, control bay and busses bay. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ChannelScopeCollectors.h"
#include "ChannelScopeSinks.h"
#include "isolation/Isolation.h"
#include "mixer/Mixer.h"
#include "staticautomation/StaticAutomation.h"
#include "striplogic/StripLogic.h"
#include "zelk/Attribute.h"
#include "zelk/Collection.h"

namespace channelscope {

struct BayType {
  std::wstring name;
  std::vector<std::string> channelBanks;
  std::vector<std::string> busBanks;
  std::vector<std::string> masterChannels;
};

struct BayRecord {
  std::wstring name;
  const BayType* type = nullptr;
  std::int32_t bayTypeIndex = 0;
  std::int32_t globalBayIndex = 0;
};

// What every bay selection is built from.
struct BayServices {
  ChannelScopeChannelAttributeEventSink& owner;
  striplogic::Modes& modes;
  std::string modeName;
  mixer::Mixer& mixer;
  // The isolation tree "Snapshot"; null without the plug-in "Isolation".
  isolation::Tree* snapshot;
  zelk::Attributes& channelScope;
  ScopeSet& scopeSet;
  // Null while "StaticAutomation" has no cue list control.
  staticautomation::CueListControl* cueList;
  // Fader kinds only.
  std::string faderLayout;
  std::wstring model;
  std::int32_t channelsPerLayer = 8;
  const zelk::Attribute* expandedChannelMode = nullptr;
  // Control bay only.
  zelk::Attributes* snapshotScope = nullptr;
};

// The recall-scope switch of a mixer channel in the tree "Snapshot"; null
// when the tree has none of that name or there is no tree.
zelk::Attribute* recallScopeOf(isolation::Tree* snapshot, const std::string& channel);

// Tells the cue list, when there is one, that the channel's scope changed.
void tellCueList(staticautomation::CueListControl* cueList, const std::string& channel);

// The mixer channels of a strip-logic bank's bay mapping, in strip order.
std::vector<mixer::Channel*> bankChannels(const BayServices& services, const std::string& group,
                                          const std::string& bank, std::size_t bayMapping);

class ChannelScopeBaySelection : public ChannelScopeChannelGlobalAttributeEventSink {
 public:
  ChannelScopeBaySelection(const BayServices& services, const BayRecord& bay);
  ChannelScopeBaySelection(const ChannelScopeBaySelection&) = delete;
  ChannelScopeBaySelection& operator=(const ChannelScopeBaySelection&) = delete;
  virtual ~ChannelScopeBaySelection() = default;

  virtual void showSubPage(std::int32_t page) = 0;
  virtual void showBay() = 0;
  virtual void publishChannelSelections() {}
  virtual void publishBusSelections() {}
  virtual void publishLinkedChannels() {}
  virtual void publishLinkedBusses() {}
  virtual void publishBusTypes() {}
  virtual void publishBusNames() {}
  virtual void publishChannelNames() {}
  virtual void publishVcaNames() {}
  virtual void toggleChannelScope(std::int32_t position) = 0;
  virtual void toggleBusScope(std::int32_t position) = 0;
  virtual void toggleMasterScope() {}
  virtual void setAllChannelScopes(bool allPages) = 0;
  virtual void clearAllChannelScopes(bool allPages) = 0;
  virtual void setAllBusScopes(bool allPages) = 0;
  virtual void clearAllBusScopes(bool allPages) = 0;
  virtual void setPageBusScopes() {}
  virtual void clearPageBusScopes() {}
  virtual std::int32_t layerCount() const { return 0; }
  virtual std::int32_t enabledBankCount() const { return 0; }
  virtual void publishAll() = 0;

  void bayChannelScopesChanged() override {}
  void bayBusScopesChanged() override {}
  void bayBusTypesChanged() override {}

  // The channels and buses shown, for tests and the benchmark.
  const std::vector<mixer::Channel*>& channels() const { return channels_; }
  const std::vector<mixer::Channel*>& buses() const { return buses_; }

 protected:
  // (recall-scope switch, mixer channel)
  using Pair = std::pair<zelk::Attribute*, mixer::Channel*>;

  zelk::Attribute& status(const std::string& name) const { return services_.channelScope.find(name); }
  zelk::Attribute& bayStatus(const std::string& suffix) const;
  std::vector<Pair> pairsOf(const std::vector<mixer::Channel*>& channels) const;
  // Flips the switch between 1 and 0 and tells the cue list.
  void toggle(const Pair& pair) const;
  void setScopes(const std::vector<Pair>& pairs, std::size_t first, std::size_t end, std::int32_t value) const;
  static std::wstring shortName(mixer::Channel& channel);
  static zelk::Attribute& shortNameAttribute(mixer::Channel& channel);
  static zelk::Attribute& busTypeAttribute(mixer::Channel& channel);
  static zelk::Attribute& linkTypeAttribute(mixer::Channel& channel);

  BayServices services_;
  std::int32_t number_;  // global bay index + 1
  std::int32_t bayTypeIndex_;
  std::vector<mixer::Channel*> channels_;
  std::vector<mixer::Channel*> buses_;
  std::vector<Pair> channelPairs_;
  std::vector<Pair> busPairs_;
  ChannelScopeAttributes scopes_;
};

// A fader bay ("Dazedazo", "DazedazoKe1"), and with virtual = true a virtual
// fader bay, whose buses come from the group "Rovudivado".
class ChannelScopeDazedazoSelection : public ChannelScopeBaySelection {
 public:
  ChannelScopeDazedazoSelection(const BayServices& services, const BayRecord& bay, bool isVirtual = false);
  ~ChannelScopeDazedazoSelection() override;

  void showSubPage(std::int32_t page) override;
  void showBay() override;
  void publishChannelSelections() override;
  void publishBusSelections() override;
  void publishLinkedChannels() override;
  void publishLinkedBusses() override;
  void publishBusTypes() override;
  void publishBusNames() override;
  void publishChannelNames() override;
  void toggleChannelScope(std::int32_t position) override;
  void toggleBusScope(std::int32_t position) override;
  void setAllChannelScopes(bool allPages) override { channelPages(allPages, 1); }
  void clearAllChannelScopes(bool allPages) override { channelPages(allPages, 0); }
  void setAllBusScopes(bool allPages) override { busPages(allPages, 1); }
  void clearAllBusScopes(bool allPages) override { busPages(allPages, 0); }
  void setPageBusScopes() override { setAllBusScopes(false); }
  void clearPageBusScopes() override { clearAllBusScopes(false); }
  std::int32_t layerCount() const override { return layers_; }
  std::int32_t enabledBankCount() const override { return enabledBanks_; }
  void publishAll() override;

  void bayChannelScopesChanged() override;
  void bayBusScopesChanged() override;
  void bayBusTypesChanged() override;

 private:
  void channelPages(bool allPages, std::int32_t value);
  void busPages(bool allPages, std::int32_t value);
  // The pairs [first, end) of a sub page, bounded by the pairs there are.
  std::pair<std::size_t, std::size_t> pageRange(std::size_t count, std::size_t perPage, std::int32_t page) const;
  // The channels of the group the mixer channel is attached to, first to last.
  std::vector<mixer::Channel*> attachedGroup(mixer::Channel& channel) const;
  bool reducedChannelLimit() const;

  bool virtual_;
  std::wstring bayName_;
  std::int32_t subPageCount_ = 1;
  std::int32_t subPage_ = 0;
  std::int32_t layers_ = 0;
  std::int32_t enabledBanks_ = 0;
  ChannelLinkAttributes links_;
  NameAttributes channelNames_{&ChannelScopeChannelAttributeEventSink::channelNamesChanged};
  NameAttributes busNames_{&ChannelScopeChannelAttributeEventSink::busNamesChanged};
  BusTypeAttributes busTypes_;
};

// The control bay ("Rovudivado..."): VCAs as channels, masters as buses.
class ChannelScopeRovudivadoSelection : public ChannelScopeBaySelection {
 public:
  ChannelScopeRovudivadoSelection(const BayServices& services, const BayRecord& bay);
  ~ChannelScopeRovudivadoSelection() override;

  void showSubPage(std::int32_t) override { showBay(); }
  void showBay() override;
  void publishChannelSelections() override;
  void publishBusSelections() override;
  void publishVcaNames() override;
  void toggleChannelScope(std::int32_t position) override;
  void toggleBusScope(std::int32_t kind) override;
  void toggleMasterScope() override { toggleBusScope(8); }
  void setAllChannelScopes(bool) override { setScopes(channelPairs_, 0, channelPairs_.size(), 1); }
  void clearAllChannelScopes(bool) override { setScopes(channelPairs_, 0, channelPairs_.size(), 0); }
  void setAllBusScopes(bool) override { setScopes(busPairs_, 0, busPairs_.size(), 1); }
  void clearAllBusScopes(bool) override { setScopes(busPairs_, 0, busPairs_.size(), 0); }
  void publishAll() override;

  void bayChannelScopesChanged() override;
  void bayBusScopesChanged() override;

 private:
  zelk::Attribute* vcaScopes_[3] = {};
  NameAttributes vcaNames_{&ChannelScopeChannelAttributeEventSink::vcaNamesChanged};
};

// The busses bay ("Bussesbay"): buses only.
class ChannelScopeBussesBaySelection : public ChannelScopeBaySelection {
 public:
  ChannelScopeBussesBaySelection(const BayServices& services, const BayRecord& bay);
  ~ChannelScopeBussesBaySelection() override;

  void showSubPage(std::int32_t) override { showBay(); }
  void showBay() override;
  void publishBusSelections() override;
  void publishLinkedBusses() override;
  void publishBusTypes() override;
  void publishBusNames() override;
  void toggleChannelScope(std::int32_t) override {}
  void toggleBusScope(std::int32_t position) override;
  void setAllChannelScopes(bool) override {}
  void clearAllChannelScopes(bool) override {}
  void setAllBusScopes(bool) override { setScopes(busPairs_, 0, busPairs_.size(), 1); }
  void clearAllBusScopes(bool) override { setScopes(busPairs_, 0, busPairs_.size(), 0); }
  void setPageBusScopes() override { setAllBusScopes(true); }
  void clearPageBusScopes() override { clearAllBusScopes(true); }
  void publishAll() override;

  void bayBusScopesChanged() override;
  void bayBusTypesChanged() override;

 private:
  ChannelLinkAttributes links_;
  NameAttributes busNames_{&ChannelScopeChannelAttributeEventSink::busNamesChanged};
  BusTypeAttributes busTypes_;
};

}  // namespace channelscope
