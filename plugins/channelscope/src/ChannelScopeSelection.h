#pragma once

// The central object of the channel scope: reads the bay types and bays of
// system\scope, builds one bay selection per bay for the current strip-logic
// mode (again after a mode switch on the models that switch modes), keeps
// the bay the screen shows, forwards the screen's and keys' commands to it
// and keeps the set of channels in scope. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ChannelScopeBays.h"
#include "ChannelScopeCollectors.h"
#include "ChannelScopeSinks.h"
#include "zelk/Attribute.h"
#include "zelk/Plugins.h"

namespace selection {
class Selection;
}

namespace channelscope {

// Where the configuration readers report a file that cannot be read.
using FaultReport = std::function<void(const std::wstring&)>;

class ChannelScopeSelection {
 public:
  virtual bool addToScope(mixer::Channel& channel) = 0;
  virtual void toggleChannel(std::int32_t position) = 0;
  virtual void toggleBus(std::int32_t position) = 0;
  virtual void selectMaster() = 0;
  virtual void selectBaySubPage(std::int32_t bay, std::int32_t page) = 0;
  virtual std::int32_t selectBay(std::int32_t bay) = 0;
  virtual void selectAllChannels() = 0;
  virtual void selectNoChannels() = 0;
  virtual void selectAllBusses() = 0;
  virtual void selectNoBusses() = 0;
  virtual void selectAllOnAllBays() = 0;
  virtual void selectNoneOnAllBays() = 0;
  virtual std::int32_t bayCount() const = 0;
  virtual std::int32_t layerCount() const = 0;
  virtual bool removeFromScope(mixer::Channel& channel) = 0;
  virtual const ScopeSet& scopeSet() const = 0;
  virtual ~ChannelScopeSelection() = default;
};

class ChannelScopeSelectionImpl final : public ChannelScopeSelection,
                                        public ChannelScopeChannelAttributeEventSink,
                                        public zelk::AttributeEventSink {
 public:
  // Every missing status attribute, plug-in, strip-logic mode or bank raises
  // out of here; a bay file that cannot be read is reported and read as far
  // as it goes. A configuration without any bay raises.
  ChannelScopeSelectionImpl(zelk::Plugins& host, const FaultReport& report);
  ~ChannelScopeSelectionImpl() override;

  bool addToScope(mixer::Channel& channel) override { return setScope(channel, 1); }
  void toggleChannel(std::int32_t position) override;
  void toggleBus(std::int32_t position) override;
  void selectMaster() override;
  void selectBaySubPage(std::int32_t bay, std::int32_t page) override;
  std::int32_t selectBay(std::int32_t bay) override;
  void selectAllChannels() override;
  void selectNoChannels() override;
  void selectAllBusses() override;
  void selectNoBusses() override;
  void selectAllOnAllBays() override;
  void selectNoneOnAllBays() override;
  std::int32_t bayCount() const override { return bayCount_->getValueAsLong(); }
  std::int32_t layerCount() const override { return layerCount_; }
  bool removeFromScope(mixer::Channel& channel) override { return setScope(channel, 0); }
  const ScopeSet& scopeSet() const override { return scopeSet_; }

  void channelScopesChanged() override;
  void busScopesChanged() override;
  void channelLinksChanged() override;
  void busLinksChanged() override;
  void busTypesChanged() override;
  void busNamesChanged() override;
  void channelNamesChanged() override;
  void vcaNamesChanged() override;

  // "Mode Switch In Progress" going to 0.
  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

  // For tests and the benchmark.
  const std::vector<std::unique_ptr<ChannelScopeBaySelection>>& baySelections() const { return selections_; }
  const std::vector<BayRecord>& bays() const { return bays_; }
  // Drops every bay selection and builds them for the mode, publishing all.
  void rebuild(const std::string& mode);

 private:
  bool setScope(mixer::Channel& channel, std::int32_t value);
  void readBayTypes(zelk::Plugins& host, const FaultReport& report);
  void readBays(zelk::Plugins& host, const FaultReport& report);
  void build(const std::string& mode);
  template <class Call>
  void onCurrent(Call call) {
    if (current_ != nullptr) call(*current_);
  }

  zelk::Attribute* bayCount_ = nullptr;
  zelk::Attribute* channelsPerLayer_ = nullptr;
  zelk::Attribute* configActive_ = nullptr;
  zelk::Attribute* enabledBanks_ = nullptr;
  zelk::Attribute* highestBanks_ = nullptr;
  zelk::Attribute* showScope_ = nullptr;
  zelk::Attribute* expandedChannelMode_ = nullptr;
  zelk::Attributes* channelScope_ = nullptr;
  zelk::Attributes* snapshotScope_ = nullptr;
  zelk::Attribute* modeSwitch_ = nullptr;
  zelk::Attribute* currentMode_ = nullptr;
  std::wstring model_;
  striplogic::StripLogic* stripLogic_ = nullptr;
  mixer::Mixer* mixer_ = nullptr;
  isolation::Tree* snapshot_ = nullptr;
  staticautomation::CueListControl* cueList_ = nullptr;
  selection::Selection* selection_ = nullptr;
  std::vector<std::unique_ptr<ChannelScopeBaySelection>> selections_;
  ChannelScopeBaySelection* current_ = nullptr;
  std::int32_t layerCount_ = 0;
  ScopeSet scopeSet_;
  std::vector<std::unique_ptr<BayType>> bayTypes_;
  std::vector<BayRecord> bays_;
  std::string modeName_ = "Default";
};

}  // namespace channelscope
